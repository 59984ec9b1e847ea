// The names Windows cannot store are refused on every system, so a preset named on Linux meets the
// same rule when it reaches Windows.
#include "engine/storage/WindowsFileNames.h"

#include <gtest/gtest.h>

namespace windowsnames = vantiro::windowsnames;

TEST (WindowsFileNames, DevicesAndWhatWindowsCannotStoreAreRefusedTheRestAllowed)
{
    struct Row
    {
        const char* name;
        bool refused;
    };

    const Row table[] {
        { "Warble.dqmp", false },   { "CON", true },
        { "con.dqmp", true },       { "Nul.dqmp", true },
        { "NUL .dqmp", true }, // blanks before the dot: still the device
        { "AUX.tar.dqmp", true },   { "PRN.dqmp", true },
        { "COM0.dqmp", true },      { "COM1.dqmp", true },
        { "lpt9.dqmp", true },      { "CONIN$.dqmp", true },
        { "conout$", true },        { "Nullify.dqmp", false },
        { "COM10.dqmp", false },    { "LPT.dqmp", false },
        { "CONSOLE.dqmp", false },  { "My CON.dqmp", false },
        { "Trailing.", true },      { "Trailing ", true },
        { "Tab\there.dqmp", true }, { "a<b.dqmp", true },
        { "a>b.dqmp", true },       { "a:b.dqmp", true },
        { "a\"b.dqmp", true },      { "a|b.dqmp", true },
        { "a?b.dqmp", true },       { "a*b.dqmp", true },
        { "a\\b.dqmp", true },      { "a/b.dqmp", true },
        { ".hidden.dqmp", false },  { "Ünïcode – ok.dqmp", false },
    };

    for (const auto& row : table)
    {
        const auto name = juce::String::fromUTF8 (row.name);
        EXPECT_EQ (windowsnames::problemWith (name).isNotEmpty(), row.refused) << row.name;
    }

    // The superscript digits Windows also counts as port numbers.
    for (const auto superscript : { 0xb9, 0xb2, 0xb3 })
    {
        for (const auto* port : { "COM", "LPT" })
        {
            const auto name = juce::String (port) + juce::String::charToString ((juce::juce_wchar) superscript) + ".dqmp";
            EXPECT_TRUE (windowsnames::isDeviceName (name)) << name;
            EXPECT_TRUE (windowsnames::problemWith (name).contains (name)) << "the message names the name";
        }
    }
}
