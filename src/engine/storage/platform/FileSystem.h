#pragma once

#include "NativeFile.h"

#include <juce_core/juce_core.h>

#include <compare>
#include <cstdint>
#include <optional>
#include <vector>

/** The few questions the preset code asks of the operating system about files it has open,
    answered on the open file itself (never on a path that could change in between). Each system
    answers them in its own source: FileSystemPosix.cpp, FileSystemWindows.cpp. */
namespace vantiro::presets
{
enum class FileKind
{
    missing, // not open, or not there
    folder,
    regular, // a regular file on a disk
    other    // a device, a pipe, a socket, a link that was not followed
};

FileKind kindOf (const NativeFile& file) noexcept;

/** Which file an open file is, however it was reached: the same identity is the same file. */
struct FileId
{
    std::uint64_t volume = 0;
    std::uint64_t file = 0;

    auto operator<=> (const FileId&) const = default;
};

std::optional<FileId> identityOf (const NativeFile& file) noexcept;

/** The names in an open folder ("." and ".." left out, and on POSIX systems names that are not
    UTF-8, which could not survive a stored path), in the folder's own order. */
std::vector<juce::String> namesIn (NativeFile folder);

/** Why an open failed, in the terms the preset code acts on. */
enum class OpenProblem
{
    none,
    missing,      // nothing of that name, or a folder on the way is not one
    leadsOutside, // a link or ".." that leads out of the confined folder
    tooManyLinks, // a loop of links, or a link where none may be followed
    denied,
    inTheWay, // something that is no folder stands where a folder is to be made
    other
};

OpenProblem problemOf (const NativeFile& file) noexcept;

/** A folder opened by its full path the usual way (it may be a link), readable and writable
    into with replaceFile and writeNewFile. */
NativeFile openFolder (const juce::File& folder);

/** The file's location with every link in the part of its path that exists resolved; the rest
    kept as written. */
juce::File realLocation (const juce::File& file);

/** Why this system cannot store a file of that name (Windows reserves device names and some
    characters); empty when it can. */
juce::String systemProblemWithName (const juce::String& name);
} // namespace vantiro::presets
