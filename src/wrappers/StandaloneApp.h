#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace juce
{
class StandaloneFilterWindow;
}

/** The Standalone application: the toolkit's plug-in window and settings file, opened on the
    audio system StandaloneAudioStart chooses. The toolkit creates it through
    juce_CreateApplication(), since the build sets JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP. */
class StandaloneApp final : public juce::JUCEApplication
{
public:
    StandaloneApp();
    ~StandaloneApp() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;

private:
    void muteInputWhenFallenBack (bool savedOnJack);

    juce::ApplicationProperties properties;
    std::unique_ptr<juce::StandaloneFilterWindow> window;
};
