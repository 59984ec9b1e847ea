#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

/** The audio system the Standalone opens on, and whether its input is live.

    The toolkit's device manager lists ALSA first and opens the first system that has devices,
    so left alone the Standalone never opens on JACK. Musicians who run a JACK server (or
    PipeWire's) expect to find it there: when no audio settings were saved and a server answers,
    the settings are given a JACK setup before the toolkit's window reads them.

    Under JACK the input is live and connected to nothing: the musician patches a source into it,
    so there is no path from the capture ports back to the speakers. On any other system the
    input stays muted at first, as the toolkit has it, against that feedback.

    The settings keys are the toolkit's own (its StandalonePluginHolder reads and writes them).
*/
namespace StandaloneAudioStart
{
inline constexpr auto jackTypeName = "JACK";
inline constexpr auto audioSetupKey = "audioSetup";
inline constexpr auto muteInputKey = "shouldMuteInput";

/** The JACK setup the device manager reads: the named devices, the outputs on and no input
    channel chosen, so the toolkit registers the input ports but connects nothing to them. */
std::unique_ptr<juce::XmlElement> makeJackSetup (const juce::String& inputDevice, const juce::String& outputDevice);

/** The JACK setup on the server's first devices, as the toolkit would choose them; null when no
    JACK server answers or the library is missing. Opens a short-lived client of the server. */
std::unique_ptr<juce::XmlElement> findRunningJack();

/** Gives settings without a saved audio setup the running JACK server's setup, input live; true
    when it did. The toolkit leaves an empty value when no device was ever chosen. */
bool chooseFirstSetup (juce::PropertySet& settings, const juce::XmlElement* runningJack);

/** True when the saved setup names JACK: the input was left live for JACK only. */
bool savedSetupIsJack (const juce::PropertySet& settings);

/** The input must be muted when a JACK setup with its live input was saved but another system
    opened (no server running): that system's input is connected to the speakers' room. */
bool inputMustBeMuted (bool savedOnJack, const juce::String& openedType) noexcept;
} // namespace StandaloneAudioStart
