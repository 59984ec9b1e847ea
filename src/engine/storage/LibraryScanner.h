#pragma once

#include "ConfinedFolder.h"
#include "PresetLibrary.h"

#include <set>
#include <vector>

namespace vantiro::presets
{
/** The library below a root folder as it is on disk now (see Library for the order). */
Library scanLibrary (const juce::File& rootFolder, const juce::String& pattern = wildcard, bool searchSubfolders = true);

/** Walks the library from one open root, each folder once (by its file identity, so a loop of
    links or a second way into a folder adds nothing), never deeper than maximumScanDepth, and
    only where the root's confinement lets it go. */
class LibraryScanner
{
public:
    LibraryScanner (const juce::File& rootFolder, const juce::String& pattern, bool searchSubfolders, Library& result);

    void run();

private:
    struct Entry
    {
        juce::String name;
        bool isFolder = false;
    };

    bool matches (const juce::String& name) const;
    /** False when the folder cannot be read or was read before (a loop, or a second way in). */
    bool scanFolder (const juce::StringArray& components, const juce::File& asFile, LibraryFolder& into, int depth);
    /** The folder's sub-folders and matching regular files, sorted by name. What a link leads
        to decides its kind, as long as it leads somewhere inside. */
    std::vector<Entry> entriesOf (const juce::StringArray& components, NativeFile openFolder) const;

    const juce::File root;
    const ConfinedFolder folder;
    const juce::StringArray wildcards;
    const bool withSubfolders;
    Library& library;
    std::set<FileId> visited;

    JUCE_DECLARE_NON_COPYABLE (LibraryScanner)
};
} // namespace vantiro::presets
