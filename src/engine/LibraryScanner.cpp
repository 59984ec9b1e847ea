/*
 * Builds a Library tree of preset files below a root folder. run opens the root through
 * ConfinedFolder, and scanFolder descends from it, with each level listed by entriesOf through
 * descriptors reached beneath the root, never by plain path. Subfolders are scanned before a
 * folder's own files, so their items are numbered first. Every item goes into one flat
 * library.items list, and each folder keeps the ids of its files. A visited set of device and
 * inode pairs spans the whole run, so a folder reached twice is scanned once.
 */
#include "LibraryScanner.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace vantiro::presets
{
namespace
{
juce::StringArray wildcardsOf (const juce::String& pattern)
{
    // Split as the toolkit's directory iterator splits a pattern, so the menu lists what it did.
    auto wildcards = juce::StringArray::fromTokens (pattern, ";,", "\"'");
    wildcards.trim();
    wildcards.removeEmptyStrings();
    return wildcards;
}

// A closed probe, such as a path that leads out of the folder or fails to open, counts as neither
// kind.
bool isKind (const FileDescriptor& fd, mode_t kind) noexcept
{
    struct stat info
    {
    };
    return fd.isOpen() && ::fstat (fd.get(), &info) == 0 && (info.st_mode & S_IFMT) == kind;
}
} // namespace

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
    // Case is ignored wherever the platform's file names ignore it.
    for (const auto& wildcard : wildcards)
        if (name.matchesWildcard (wildcard, ! juce::File::areFileNamesCaseSensitive()))
            return true;

    return false;
}

bool LibraryScanner::scanFolder (const juce::StringArray& components, const juce::File& asFile, LibraryFolder& into, int depth)
{
    auto fd = folder.openBeneath (components, O_RDONLY | O_DIRECTORY);
    struct stat info
    {
    };

    if (! fd.isOpen() || ::fstat (fd.get(), &info) != 0 || ! S_ISDIR (info.st_mode))
        return false;

    // The first path to reach a folder keeps it. A later one, such as a link back up the tree,
    // returns false, and the caller drops the slot it added.
    if (! visited.insert ({ info.st_dev, info.st_ino }).second)
        return false;

    into.name = asFile.getFileName();
    const auto entries = entriesOf (components, std::move (fd));

    // The root has depth 0. A folder at maximumScanDepth still lists its files, but its subfolders
    // are skipped.
    if (withSubfolders && depth < maximumScanDepth)
    {
        for (const auto& entry : entries)
        {
            if (! entry.isFolder)
                continue;

            auto below = components;
            below.add (entry.name);
            // The slot is added before the recursion so that it is filled in place, and it is
            // popped again when the subfolder fails or was already visited.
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
        // Each id is the item's index plus one: the first item pushed gets 1.
        into.itemIds.push_back ((int) library.items.size());
    }

    return true;
}

std::vector<LibraryScanner::Entry> LibraryScanner::entriesOf (const juce::StringArray& components, FileDescriptor fd) const
{
    std::vector<Entry> entries;
    auto* directory = ::fdopendir (fd.get());

    if (directory == nullptr)
        return entries;

    // The descriptor is released only once fdopendir has succeeded; from then on, closedir below
    // closes it along with the stream.
    fd.release(); // the directory stream owns it now

    while (const auto* entry = ::readdir (directory))
    {
        const auto* rawName = entry->d_name;

        if (std::strcmp (rawName, ".") == 0 || std::strcmp (rawName, "..") == 0)
            continue;

        // A name that is not UTF-8 would not survive the round trip through a stored path.
        if (! juce::CharPointer_UTF8::isValidString (rawName, (int) std::strlen (rawName)))
            continue;

        const auto name = juce::String::fromUTF8 (rawName);

        if (problemWithName (name).isNotEmpty())
            continue;

        auto path = components;
        path.add (name);
        // O_PATH resolves the entry under the same confinement without opening it for reading.
        // Folders are kept whatever their name; files are kept only when they match a wildcard and
        // are regular.
        const auto probe = folder.openBeneath (path, O_PATH);

        if (isKind (probe, S_IFDIR))
            entries.push_back ({ name, true });
        else if (matches (name) && isKind (probe, S_IFREG))
            entries.push_back ({ name, false });
    }

    ::closedir (directory);

    // The directory's own order is arbitrary; a listing a person reads goes by name.
    std::sort (entries.begin(), entries.end(), [] (const Entry& a, const Entry& b) { return compareNames (a.name, b.name) < 0; });
    return entries;
}
} // namespace vantiro::presets
