/*
 * Builds and stores the JACK device setup the Standalone opens on when no audio setup was saved.
 * findRunningJack probes for a server and makes that setup. chooseFirstSetup stores it with the
 * input unmuted. savedSetupIsJack and inputMustBeMuted later decide whether the system that
 * actually opened needs its input muted.
 */
#include "wrappers/StandaloneAudioStart.h"

namespace StandaloneAudioStart
{
std::unique_ptr<juce::XmlElement> makeJackSetup (const juce::String& inputDevice, const juce::String& outputDevice)
{
    // The attributes the device manager writes for a chosen device; a channel mask of "0"
    // means no channel, where a missing one would mean the default ones (all inputs connected).
    auto setup = std::make_unique<juce::XmlElement> ("DEVICESETUP");
    setup->setAttribute ("deviceType", jackTypeName);
    setup->setAttribute ("audioInputDeviceName", inputDevice);
    setup->setAttribute ("audioOutputDeviceName", outputDevice);
    setup->setAttribute ("audioDeviceInChans", "0");
    return setup;
}

std::unique_ptr<juce::XmlElement> findRunningJack()
{
    const std::unique_ptr<juce::AudioIODeviceType> jack { juce::AudioIODeviceType::createAudioIODeviceType_JACK() };

    // Null when this build or system offers no JACK device type.
    if (jack == nullptr)
        return {};

    jack->scanForDevices();
    const auto inputs = jack->getDeviceNames (true);
    const auto outputs = jack->getDeviceNames (false);

    // Only outputs are required: the StringArray index operator gives an empty string when out of
    // range, so missing inputs yield an empty input name.
    if (outputs.isEmpty())
        return {};

    return makeJackSetup (inputs[jack->getDefaultDeviceIndex (true)], outputs[jack->getDefaultDeviceIndex (false)]);
}

bool chooseFirstSetup (juce::PropertySet& settings, const juce::XmlElement* runningJack)
{
    // A saved setup is never overwritten, so a second call, or one after a device was chosen,
    // changes nothing.
    if (runningJack == nullptr || settings.getXmlValue (audioSetupKey) != nullptr)
        return false;

    settings.setValue (audioSetupKey, runningJack);
    // Stored as false so that the holder leaves the JACK input live.
    settings.setValue (muteInputKey, false);
    return true;
}

bool savedSetupIsJack (const juce::PropertySet& settings)
{
    const auto saved = settings.getXmlValue (audioSetupKey);
    // A missing setup counts as not JACK.
    return saved != nullptr && saved->getStringAttribute ("deviceType") == jackTypeName;
}

// For example, saved on JACK but opened on ALSA gives true; opened on JACK, or not saved on JACK,
// gives false.
bool inputMustBeMuted (bool savedOnJack, const juce::String& openedType) noexcept { return savedOnJack && openedType != jackTypeName; }
} // namespace StandaloneAudioStart
