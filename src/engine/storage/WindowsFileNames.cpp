/*
 * Checks one file name against the rules Windows enforces. problemWith tests, in order, for
 * control characters, forbidden characters, a trailing dot or space, and device names, and returns
 * a message for the first that applies. isDeviceName upper-cases the part before the first dot and
 * compares it with the reserved names.
 */
#include "WindowsFileNames.h"

namespace vantiro::windowsnames
{
namespace
{
constexpr const char* forbiddenCharacters = "<>:\"/\\|?*";

// Takes ASCII digits and the three superscript digits that make COM and LPT device names.
bool isDigitOrSuperscript (juce::juce_wchar c) noexcept { return (c >= '0' && c <= '9') || c == 0xb9 || c == 0xb2 || c == 0xb3; }

/** The part Windows compares with its device names: up to the first dot, trailing blanks
    dropped ("NUL .txt" is the device as well). */
juce::String stemOf (const juce::String& name) { return name.upToFirstOccurrenceOf (".", false, false).trimEnd().toUpperCase(); }

juce::String quoted (const juce::String& name) { return "\"" + name + "\""; }
} // namespace

bool isDeviceName (const juce::String& name)
{
    const auto stem = stemOf (name);

    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL" || stem == "CONIN$" || stem == "CONOUT$")
        return true;

    // "com1.txt" gives the stem "COM1" (length 4, last character a digit), so it is a device.
    // "COM10" has length 5 and is not.
    return stem.length() == 4 && (stem.startsWith ("COM") || stem.startsWith ("LPT")) && isDigitOrSuperscript (stem[3]);
}

juce::String problemWith (const juce::String& name)
{
    for (auto c : name)
        if (c < 0x20)
            return "The name " + quoted (name.replaceCharacters ("\t\r\n", "???")) + " cannot be used: Windows does not allow control characters in names.";

    if (name.containsAnyOf (forbiddenCharacters))
        return "The name " + quoted (name) + " cannot be used: Windows does not allow < > : \" / \\ | ? * in names.";

    if (name.endsWithChar ('.') || name.endsWithChar (' '))
        return "The name " + quoted (name) + " cannot be used: Windows does not allow a name that ends in a dot or a space.";

    if (isDeviceName (name))
        return "The name " + quoted (name) + " cannot be used: Windows keeps it for a device.";

    return {};
}
} // namespace vantiro::windowsnames
