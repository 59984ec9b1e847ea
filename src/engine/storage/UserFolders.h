#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>

/** The user's home and documents folders, looked up once.

    On Windows they are the shell's own folders (FOLDERID_Profile, FOLDERID_Documents:
    platform/UserFoldersWindows.cpp). On Linux (platform/UserFoldersPosix.cpp) they are found
    the way the toolkit finds them but read with the care of every other file from outside.

    The toolkit reads ~/.config/user-dirs.dirs whole and blocking on every lookup: a FIFO there
    hangs the host, /dev/zero exhausts its memory, and a host asking for program names while it
    scans would read the disk for each. Here the file is read once per home, non-blocking, only
    when it is a regular file of at most 64 KiB; otherwise it counts as absent. For every file
    within that cap the answer is the toolkit's own, so nobody's presets move.
*/
namespace vantiro::userfolders
{
#if ! defined(_WIN32)
/** The largest user-dirs.dirs that is read; a larger one is treated as absent. */
inline constexpr std::size_t maximumUserDirsBytes = 64 * 1024;

/** $HOME when it names a folder by its full path, the account's home when HOME is unset, and
    none when HOME is set but empty or relative: such a home would put the user's files at the
    root or below whatever folder the host happens to run in. */
std::optional<juce::File> home();

/** The documents folder for this home given the text of its user-dirs.dirs: the first
    XDG_DOCUMENTS_DIR line whose folder exists ("$HOME" standing for the home), else
    home/Documents. */
juce::File documentsFolderFrom (const juce::File& home, const juce::String& userDirsText);

/** documentsFolderFrom with this home's user-dirs.dirs, read through the capped reader. */
juce::File lookUpDocumentsFolder (const juce::File& home);
#else
/** The user's profile folder; none when Windows cannot tell it. */
std::optional<juce::File> home();
#endif

/** The user's documents folder, looked up once for each home the process sees (tests and tools
    change HOME; hosts do not). None when there is no home. Any thread. */
std::optional<juce::File> documentsFolder();
} // namespace vantiro::userfolders
