#include "wrappers/StandaloneApp.h"

#include "wrappers/StandaloneAudioStart.h"

#include <juce_audio_plugin_client/utility/juce_IncludeModuleHeaders.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace
{
constexpr int quitRetryMilliseconds = 100;
}

StandaloneApp::StandaloneApp()
{
    // Where the toolkit's own Standalone keeps its settings, so that a musician's saved audio
    // setup and window position stay where they were (on Linux ~/.config/<name>.settings).
    juce::PropertiesFile::Options options;
    options.applicationName = getApplicationName();
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
#if JUCE_LINUX || JUCE_BSD
    options.folderName = "~/.config";
#endif
    properties.setStorageParameters (options);
}

StandaloneApp::~StandaloneApp() = default;

const juce::String StandaloneApp::getApplicationName() { return juce::CharPointer_UTF8 (JucePlugin_Name); }

const juce::String StandaloneApp::getApplicationVersion() { return JucePlugin_VersionString; }

void StandaloneApp::initialise (const juce::String&)
{
    auto* settings = properties.getUserSettings();

    if (settings->getXmlValue (StandaloneAudioStart::audioSetupKey) == nullptr)
        StandaloneAudioStart::chooseFirstSetup (*settings, StandaloneAudioStart::findRunningJack().get());

    const auto savedOnJack = StandaloneAudioStart::savedSetupIsJack (*settings);

    const auto background = juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
    window = std::make_unique<juce::StandaloneFilterWindow> (getApplicationName(), background, settings, false);
    muteInputWhenFallenBack (savedOnJack);
    window->setVisible (true);
}

void StandaloneApp::muteInputWhenFallenBack (bool savedOnJack)
{
    auto& holder = *window->pluginHolder;

    if (StandaloneAudioStart::inputMustBeMuted (savedOnJack, holder.deviceManager.getCurrentAudioDeviceType()))
        holder.getMuteInputValue() = true;
}

void StandaloneApp::shutdown()
{
    window = nullptr;
    properties.saveIfNeeded();
}

void StandaloneApp::systemRequestedQuit()
{
    if (window != nullptr)
        window->pluginHolder->savePluginState();

    // An open menu or dialog closes first; the quit is asked again once it has.
    if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
    {
        juce::Timer::callAfterDelay (quitRetryMilliseconds,
                                     []
                                     {
                                         if (auto* app = juce::JUCEApplicationBase::getInstance())
                                             app->systemRequestedQuit();
                                     });
        return;
    }

    quit();
}

// The toolkit's Standalone entry point asks for the application this way and owns the object.
juce::JUCEApplicationBase* juce_CreateApplication() { return new StandaloneApp(); }
