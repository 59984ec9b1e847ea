/*
 * Table-driven tests of StandaloneAudioStart. chooseFirstSetup gets settings with a missing, empty
 * or ALSA saved setup, together with a JACK setup or nullptr, and must either save that JACK setup
 * and unmute the input or leave both untouched. inputMustBeMuted is checked for pairs of saved and
 * opened device types.
 */
#include "wrappers/StandaloneAudioStart.h"

#include <gtest/gtest.h>

namespace
{
namespace start = StandaloneAudioStart;

const auto alsaSetup = R"(<DEVICESETUP deviceType="ALSA" audioOutputDeviceName="hw:0"/>)";

/** The setup the device manager will read: its type, devices and the input channels it connects. */
void expectJackSetupWithNoInputChannel (const juce::XmlElement& setup)
{
    EXPECT_EQ (setup.getStringAttribute ("deviceType"), "JACK");
    EXPECT_EQ (setup.getStringAttribute ("audioInputDeviceName"), "system");
    EXPECT_EQ (setup.getStringAttribute ("audioOutputDeviceName"), "system");
    // Present and empty: a missing mask would make the toolkit connect every capture port.
    ASSERT_TRUE (setup.hasAttribute ("audioDeviceInChans"));
    // The mask is parsed as binary, and an empty string parses to zero.
    juce::BigInteger inputs;
    inputs.parseString (setup.getStringAttribute ("audioDeviceInChans"), 2);
    EXPECT_TRUE (inputs.isZero());
    EXPECT_FALSE (setup.hasAttribute ("audioDeviceOutChans"));
}

struct FirstStartCase
{
    const char* name;
    // A missing key and an empty value are distinct rows.
    const char* savedSetup; // nullptr: the key is missing
    bool jackRunning;
    bool choosesJack;
};

const FirstStartCase firstStartCases[] = {
    { "never started, JACK running", nullptr, true, true },
    { "no device ever chosen (the toolkit saves an empty value), JACK running", "", true, true },
    { "never started, no JACK", nullptr, false, false },
    { "ALSA chosen, JACK running", alsaSetup, true, false },
};

TEST (StandaloneAudioStart, UnsavedSettingsOpenOnARunningJackWithTheInputLive)
{
    for (const auto& row : firstStartCases)
    {
        SCOPED_TRACE (row.name);
        juce::PropertySet settings;
        if (row.savedSetup != nullptr)
            settings.setValue (start::audioSetupKey, juce::String (row.savedSetup));
        // Stored as muted first, so the test can see chooseFirstSetup clear it or leave it alone.
        settings.setValue (start::muteInputKey, true);
        const juce::String before = settings.getValue (start::audioSetupKey);

        const auto jack = start::makeJackSetup ("system", "system");
        // Rows without JACK pass nullptr, and for those rows nothing may be chosen.
        EXPECT_EQ (start::chooseFirstSetup (settings, row.jackRunning ? jack.get() : nullptr), row.choosesJack);

        if (row.choosesJack)
        {
            const auto saved = settings.getXmlValue (start::audioSetupKey);
            ASSERT_NE (saved, nullptr);
            expectJackSetupWithNoInputChannel (*saved);
            // The default here is true, so the check passes only if false was stored.
            EXPECT_FALSE (settings.getBoolValue (start::muteInputKey, true));
            EXPECT_TRUE (start::savedSetupIsJack (settings));
        }
        else
        {
            EXPECT_EQ (settings.getValue (start::audioSetupKey), before);
            // The default here is false, so the check passes only if the stored true survived.
            EXPECT_TRUE (settings.getBoolValue (start::muteInputKey, false));
        }
    }
}

struct MuteCase
{
    const char* name;
    const char* savedSetup;
    const char* openedType;
    bool muted;
};

const MuteCase muteCases[] = {
    { "JACK saved, JACK opened", R"(<DEVICESETUP deviceType="JACK"/>)", "JACK", false },
    { "JACK saved, no server: ALSA opened", R"(<DEVICESETUP deviceType="JACK"/>)", "ALSA", true },
    { "JACK saved, nothing opened", R"(<DEVICESETUP deviceType="JACK"/>)", "", true },
    { "ALSA saved, ALSA opened", alsaSetup, "ALSA", false },
    { "nothing saved, ALSA opened", "", "ALSA", false },
};

TEST (StandaloneAudioStart, AnInputLeftLiveForJackIsMutedWhenAnotherSystemOpens)
{
    for (const auto& row : muteCases)
    {
        SCOPED_TRACE (row.name);
        juce::PropertySet settings;
        settings.setValue (start::audioSetupKey, juce::String (row.savedSetup));
        // Only a saved JACK setup combined with some other opened type, or none, expects the input
        // muted.
        EXPECT_EQ (start::inputMustBeMuted (start::savedSetupIsJack (settings), row.openedType), row.muted);
    }
}
} // namespace
