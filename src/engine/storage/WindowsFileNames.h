#pragma once

#include <juce_core/juce_core.h>

/** The names Windows cannot store as files, whichever system checks them: presets move between
    systems, and a name made on Linux must be refused the same way when it arrives on Windows.
    Windows uses these on its own file system (platform/FileSystemWindows.cpp); the rules are
    kept apart so that they can be tested anywhere.
*/
namespace vantiro::windowsnames
{
/** Why Windows cannot store a file of this name, for the user; empty when it can. Refused: the
    names of devices (CON, PRN, AUX, NUL, COM0-COM9, LPT0-LPT9, COM¹-COM³, LPT¹-LPT³, CONIN$,
    CONOUT$) without regard to case and with any extension, a trailing dot or space, control
    characters, and the characters < > : " / \ | ? *. */
juce::String problemWith (const juce::String& name);

/** True when the name, whatever its extension, names a device. */
bool isDeviceName (const juce::String& name);
} // namespace vantiro::windowsnames
