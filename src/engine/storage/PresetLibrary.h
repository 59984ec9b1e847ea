#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

class ProgramBank;

/** The preset files under the preset folder, and the load, compare and save flows.

    Stored preset paths keep their document form (relative to the preset folder, '\' as the
    separator, with the extension) so that projects and presets move between systems; they are
    turned into native paths only here, when the file system is touched. Since '\' separates
    and control characters cannot survive a document, no name holding one enters a stored path.

    Everything below the preset folder is reached through a ConfinedFolder: links are followed
    only while they stay inside, nothing is written through a link, and only regular files of at
    most 1 MiB are read as presets, checked on the descriptor that is then read.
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

/** The order every listing of presets and folders follows (the menu, previous/next and the
    save browser): by name without regard to case, with runs of digits compared as numbers, so
    "Chop 2" comes before "Chop 10" and "deep" sits beside "Deep". Names that differ only in
    case (possible on this file system) are put in a fixed order so the listing never depends
    on the directory. Negative, zero or positive, like strcmp. */
int compareNames (const juce::String& first, const juce::String& second) noexcept;

/** The library as read from disk. Item IDs run from 1 in library order: a folder's sub-folders
    come first, each completely and recursively, then the folder's own files; each group sorted
    by compareNames. Hidden files and folders count. Read by scanLibrary (LibraryScanner.h).

    Only regular files are items. A folder is read once however many links lead to it (the
    first way in name order wins), and no deeper than maximumScanDepth below the root;
    links leading out of the root, dangling links and names a stored path cannot carry are
    left out. */
struct Library
{
    LibraryFolder root;
    std::vector<LibraryItem> items; // item ID n is items[n - 1]

    /** 0 when the file is not an item. */
    int idOf (const juce::File& file) const;
};

inline constexpr int maximumScanDepth = 16;

/** The file a stored path names inside the root folder (the stored form uses '\'). */
juce::File resolve (const juce::File& rootFolder, const juce::String& storedPath);

/** A file's path relative to the root folder in the stored form; the full path when the file
    is not inside the folder. */
juce::String toStoredPath (const juce::File& rootFolder, const juce::File& file);

/** True when the file lies inside the folder, after resolving '..' and symbolic links. */
bool isInside (const juce::File& folder, const juce::File& file);

/** Why a name cannot be part of a stored preset path ('\' separates stored paths, control
    characters do not survive a document, and Windows cannot store some names at all); empty
    when it can. */
juce::String problemWithName (const juce::String& name);

/** True when the stored path names a regular file inside the root folder. */
bool isSavedPreset (const juce::File& rootFolder, const juce::String& storedPath);

/** Creates the preset folder (and its parents) when it is missing. */
void ensurePresetFolder();

/** What became of a load. */
struct LoadOutcome
{
    int result = 0;       // the document's load result (0 when nothing could be read)
    juce::String problem; // for the user, when the preset could not be used
};

/** Reads the preset a stored path names and applies it to the bank's active channel. Codes: 0 nothing
    applied (unreadable, not a patch, outside the preset folder), 1 loaded, 2 another product's
    (nothing applied), 4 loaded but written by a newer version. */
LoadOutcome loadPreset (ProgramBank& bank, const juce::File& rootFolder, const juce::String& storedPath);

/** Writes the bank's preset document through a temporary file (an existing preset is
    never lost by a failed write, and keeps its permission bits). Refuses targets outside the
    root folder or reached through a link, read-only presets and names problemWithName refuses.
    Returns an empty string on success, otherwise the problem in words for the user. */
juce::String savePreset (const ProgramBank& bank, const juce::File& rootFolder, const juce::File& target);

/** True when the bank's current values differ from the preset file's (false when it cannot be read). */
bool differsFromPreset (const ProgramBank& bank, const juce::File& rootFolder, const juce::String& storedPath);

/** The three-line message shown when a preset was written by a newer version. */
juce::String newerVersionMessage (const juce::String& storedPath);
} // namespace vantiro::presets
