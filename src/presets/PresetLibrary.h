#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

class VantiroQM5217AudioProcessor;

/** The preset files under the preset folder, and the load, compare and save flows.

    Stored preset paths keep their document form (relative to the preset folder, '\' as the
    separator, with the extension) so that projects and presets move between systems; they are
    turned into native paths only here, when the file system is touched. Nothing here ever writes
    outside the preset folder, and only regular files of at most 1 MiB are read as presets.
*/
namespace vantiro::presets
{
inline constexpr const char* extension = ".dqmp";
inline constexpr const char* wildcard = "*.dqmp";
inline constexpr const char* downloadPage = "https://www.dravon-audio.com/downloads";

/** One folder of the library: its sub-folders first, then its own preset files. */
struct LibraryFolder
{
    juce::String name;
    std::vector<LibraryFolder> subfolders;
    std::vector<int> itemIds; // of the folder's own files, in listing order
};

struct LibraryItem
{
    juce::File file;
    juce::String name; // file name without extension
};

/** The library as read from disk. Item IDs run from 1 in library order: a folder's sub-folders
    come first, each completely and recursively, then the folder's own files; entries are taken
    in the order the directory listing gives them. Hidden files and folders count. */
struct Library
{
    LibraryFolder root;
    std::vector<LibraryItem> items; // item ID n is items[n - 1]

    /** 0 when the file is not an item. */
    int idOf (const juce::File& file) const;
};

Library scanLibrary (const juce::File& rootFolder, const juce::String& pattern = wildcard, bool searchSubfolders = true);

/** The file a stored path names inside the root folder (the stored form uses '\'). */
juce::File resolve (const juce::File& rootFolder, const juce::String& storedPath);

/** A file's path relative to the root folder in the stored form; the full path when the file
    is not inside the folder. */
juce::String toStoredPath (const juce::File& rootFolder, const juce::File& file);

/** True when the file lies inside the folder, after resolving '..' and symbolic links. */
bool isInside (const juce::File& folder, const juce::File& file);

/** Creates the preset folder (and its parents) when it is missing. */
void ensurePresetFolder();

/** What became of a load. */
struct LoadOutcome
{
    int result = 0;        // the processor's load result (0 when nothing could be read)
    juce::String problem;  // for the user, when the preset could not be used
};

/** Reads the preset a stored path names and hands it to the processor. Codes: 0 nothing
    applied (unreadable, not a patch, outside the preset folder), 1 loaded, 2 another product's
    (nothing applied), 4 loaded but written by a newer version. */
LoadOutcome loadPreset (VantiroQM5217AudioProcessor& processor, const juce::File& rootFolder, const juce::String& storedPath);

/** Writes the processor's preset document through a temporary file (an existing preset is
    never lost by a failed write). Refuses targets outside the root folder. Returns an empty
    string on success, otherwise the problem in words for the user. */
juce::String savePreset (VantiroQM5217AudioProcessor& processor, const juce::File& rootFolder, const juce::File& target);

/** True when the processor's values differ from the preset file's (false when it cannot be read). */
bool differsFromPreset (VantiroQM5217AudioProcessor& processor, const juce::File& rootFolder, const juce::String& storedPath);

/** The three-line message shown when a preset was written by a newer version. */
juce::String newerVersionMessage (const juce::String& storedPath);
} // namespace vantiro::presets
