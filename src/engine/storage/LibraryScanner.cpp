/*
 * Builds a Library by walking the root folder through one ConfinedFolder: scanLibrary hands the
 * result to a scanner and runs it, and scanFolder recurses from the root. Each folder's file
 * identity goes into visited, so a folder reached a second time is dropped. Each folder's entries
 * are read and sorted once; its sub-folders are scanned first, then its matching regular files are
 * appended to items, so item IDs follow that depth-first order. A root that cannot be opened
 * leaves the library empty.
 */
#include "LibraryScanner.h"

#include <algorithm>

namespace vantiro::presets
{
namespace
{
// An empty pattern yields no wildcards, so matches refuses every file while folders are still
// walked; "*.a; *.b" yields the two wildcards "*.a" and "*.b".
juce::StringArray wildcardsOf (const juce::String& pattern)
{
    // Split as the toolkit's directory iterator splits a pattern, so the menu lists what it did.
    auto wildcards = juce::StringArray::fromTokens (pattern, ";,", "\"'");
    wildcards.trim();
    wildcards.removeEmptyStrings();
    return wildcards;
}
} // namespace

Library scanLibrary (const juce::File& rootFolder, const juce::String& pattern, bool searchSubfolders)
{
    Library library;
    LibraryScanner (rootFolder, pattern, searchSubfolders, library).run();
    return library;
}

LibraryScanner::LibraryScanner (const juce::File& rootFolder, const juce::String& pattern, bool searchSubfolders, Library& result)
    : root (rootFolder),
      folder (rootFolder),
      wildcards (wildcardsOf (pattern)),
      withSubfolders (searchSubfolders),
      library (result)
{
}

void LibraryScanner::run()
{
    if (folder.isOpen())
        scanFolder ({}, root, library.root, 0);
}

bool LibraryScanner::matches (const juce::String& name) const
{
    // Case is ignored exactly where the file system ignores it, so the listing matches what
    // opening the file would find.
    for (const auto& wildcard : wildcards)
        if (name.matchesWildcard (wildcard, ! juce::File::areFileNamesCaseSensitive()))
            return true;

    return false;
}

bool LibraryScanner::scanFolder (const juce::StringArray& components, const juce::File& asFile, LibraryFolder& into, int depth)
{
    auto fd = folder.openFolderBeneath (components);
    const auto identity = identityOf (fd);

    if (kindOf (fd) != FileKind::folder || ! identity.has_value())
        return false;

    // insert reports false for an identity already seen, which stops a link looping back to an
    // ancestor as well as a second way into a folder.
    if (! visited.insert (*identity).second)
        return false;

    into.name = asFile.getFileName();
    const auto entries = entriesOf (components, std::move (fd));

    // The root is depth 0, so folders at maximumScanDepth are still listed but never descended
    // into.
    if (withSubfolders && depth < maximumScanDepth)
    {
        for (const auto& entry : entries)
        {
            if (! entry.isFolder)
                continue;

            auto below = components;
            below.add (entry.name);
            // The slot is built in place so the recursion can fill it; a folder that fails is
            // popped again, leaving no empty entry. Scanning sub-folders first gives their files
            // the lower IDs: a root with folder A holding x, and its own file y, makes x ID 1 and
            // y ID 2.
            into.subfolders.emplace_back();

            if (! scanFolder (below, asFile.getChildFile (entry.name), into.subfolders.back(), depth + 1))
                into.subfolders.pop_back();
        }
    }

    for (const auto& entry : entries)
    {
        if (entry.isFolder)
            continue;

        const auto file = asFile.getChildFile (entry.name);
        library.items.push_back ({ file, file.getFileNameWithoutExtension() });
        // The new item's ID equals the new size because IDs are 1-based.
        into.itemIds.push_back ((int) library.items.size());
    }

    return true;
}

std::vector<LibraryScanner::Entry> LibraryScanner::entriesOf (const juce::StringArray& components, NativeFile openFolder) const
{
    std::vector<Entry> entries;

    for (const auto& name : namesIn (std::move (openFolder)))
    {
        // Names a stored path cannot carry are left out, folders included, so nothing below them
        // is scanned.
        if (problemWithName (name).isNotEmpty())
            continue;

        auto path = components;
        path.add (name);
        // The kind is asked through the confined folder, so a link counts as what it leads to.
        const auto kind = folder.kindBeneath (path);

        if (kind == FileKind::folder)
            entries.push_back ({ name, true });
        else if (matches (name) && kind == FileKind::regular)
            entries.push_back ({ name, false });
    }

    // The directory's own order is arbitrary; a listing a person reads goes by name.
    std::sort (entries.begin(), entries.end(), [] (const Entry& a, const Entry& b) { return compareNames (a.name, b.name) < 0; });
    return entries;
}
} // namespace vantiro::presets
