/*
 * Answers the file questions through POSIX calls on an open descriptor. fstat gives the kind and
 * the identity, fdopendir and readdir list a folder, and the error a failed open left in the
 * descriptor is sorted into an OpenProblem. realLocation and systemProblemWithName work on paths
 * and names instead, and on this system no name is refused.
 */
#include "FileSystem.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace vantiro::presets
{
FileKind kindOf (const NativeFile& file) noexcept
{
    struct stat info
    {
    };

    // A closed descriptor and a failed fstat both count as missing, so no kind is ever reported
    // for a file that cannot be queried.
    if (! file.isOpen() || ::fstat (file.get(), &info) != 0)
        return FileKind::missing;

    if (S_ISDIR (info.st_mode))
        return FileKind::folder;

    return S_ISREG (info.st_mode) ? FileKind::regular : FileKind::other;
}

std::optional<FileId> identityOf (const NativeFile& file) noexcept
{
    struct stat info
    {
    };

    if (! file.isOpen() || ::fstat (file.get(), &info) != 0)
        return std::nullopt;

    // Device and inode number are taken together because an inode number alone repeats across file
    // systems.
    return FileId { (std::uint64_t) info.st_dev, (std::uint64_t) info.st_ino };
}

std::vector<juce::String> namesIn (NativeFile folder)
{
    std::vector<juce::String> names;
    auto* directory = ::fdopendir (folder.get());

    if (directory == nullptr)
        return names;

    // Released only after fdopendir succeeded. When it fails, the descriptor still belongs to
    // folder and closes with it when the function returns.
    folder.release(); // the directory stream owns it now

    while (const auto* entry = ::readdir (directory))
    {
        const auto* rawName = entry->d_name;

        if (std::strcmp (rawName, ".") == 0 || std::strcmp (rawName, "..") == 0)
            continue;

        // A name that is not UTF-8 would not survive the round trip through a stored path.
        if (! juce::CharPointer_UTF8::isValidString (rawName, (int) std::strlen (rawName)))
            continue;

        names.push_back (juce::String::fromUTF8 (rawName));
    }

    ::closedir (directory);
    return names;
}

OpenProblem problemOf (const NativeFile& file) noexcept
{
    switch (file.error())
    {
        case 0: return OpenProblem::none;
        case ENOENT: return OpenProblem::missing;
        case EXDEV: return OpenProblem::leadsOutside;
        case ELOOP: return OpenProblem::tooManyLinks;
        case EACCES:
        case EPERM: return OpenProblem::denied;
        case ENOTDIR:
        case EEXIST: return OpenProblem::inTheWay;
        default: return OpenProblem::other;
    }
}

NativeFile openFolder (const juce::File& folder)
{
    const auto fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // On failure the descriptor holds the negated errno, so the reason travels with the value
    // instead of depending on errno still being set later.
    return FileDescriptor (fd >= 0 ? fd : -errno);
}

juce::File realLocation (const juce::File& file)
{
    // Resolve what exists of the path through the file system, keep the rest as written.
    auto existing = file;
    juce::StringArray missing;

    // Walks up until a part exists or the root is reached, since the root is its own parent. For
    // /a/b/new/x where only /a/b exists, missing becomes ["new", "x"] and existing becomes /a/b.
    while (! existing.exists() && existing.getParentDirectory() != existing)
    {
        missing.insert (0, existing.getFileName());
        existing = existing.getParentDirectory();
    }

    char resolved[PATH_MAX] {};
    // If even the existing part cannot be resolved, the path comes back exactly as given.
    if (::realpath (existing.getFullPathName().toRawUTF8(), resolved) == nullptr)
        return file;

    auto result = juce::File (juce::String::fromUTF8 (resolved));
    for (const auto& part : missing)
        result = result.getChildFile (part);
    return result;
}

juce::String systemProblemWithName (const juce::String&) { return {}; }
} // namespace vantiro::presets
