#include "engine/storage/FileReplacer.h"

#include "FileDescriptor.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantiro::presets
{
namespace
{
constexpr int temporaryNameAttempts = 64;

/** What is at the target: nothing, a regular file (with its permission bits) or a refusal. */
struct ExistingTarget
{
    bool exists = false;
    mode_t permissions = 0;
    juce::String problem;
};

bool isReadOnly (int folder, const char* name, const struct stat& info) noexcept
{
    // No write bit at all is a file someone marked read-only, even for a user who could write
    // it anyway; otherwise ask whether this user may write it.
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::faccessat (folder, name, W_OK, AT_EACCESS) != 0;
}

ExistingTarget inspectTarget (int folder, const juce::String& name)
{
    struct stat info
    {
    };
    const auto* rawName = name.toRawUTF8();
    const auto quoted = "\"" + name + "\"";

    if (::fstatat (folder, rawName, &info, AT_SYMLINK_NOFOLLOW) != 0)
    {
        if (errno == ENOENT)
            return {};

        return { false, 0, "The preset " + quoted + " could not be checked before writing." };
    }

    if (S_ISLNK (info.st_mode))
        return { true, 0, "The preset " + quoted + " is a link: presets are never written through links." };

    if (S_ISDIR (info.st_mode))
        return { true, 0, "A folder named " + quoted + " is already there. Please choose another name." };

    if (! S_ISREG (info.st_mode))
        return { true, 0, quoted + " is not a preset file and was left alone." };

    if (isReadOnly (folder, rawName, info))
        return { true, 0, "The preset " + quoted + " is read-only. Please choose another name." };

    return { true, info.st_mode & 0777, {} };
}

bool writeAll (int fd, const char* data, std::size_t size) noexcept
{
    while (size > 0)
    {
        const auto written = ::write (fd, data, size);

        if (written < 0 && errno == EINTR)
            continue;

        if (written <= 0)
            return false;

        data += written;
        size -= (std::size_t) written;
    }

    return true;
}

bool hasSize (int fd, std::size_t size) noexcept
{
    struct stat info
    {
    };
    return ::fstat (fd, &info) == 0 && S_ISREG (info.st_mode) && (std::size_t) info.st_size == size;
}

bool fsyncRetrying (int fd) noexcept
{
    while (::fsync (fd) != 0)
        if (errno != EINTR)
            return false;

    return true;
}

/** Writes, checks and flushes the temporary file; false when anything fell short. */
bool fillTemporary (FileDescriptor& file, const ExistingTarget& target, const void* data, std::size_t size)
{
    // The permission bits of the preset being replaced, whatever the umask says.
    if (target.exists && ::fchmod (file.get(), target.permissions) != 0)
        return false;

    return writeAll (file.get(), static_cast<const char*> (data), size) && hasSize (file.get(), size) && fsyncRetrying (file.get()) && file.close();
}

juce::String couldNotWrite (const juce::String& name) { return "The preset \"" + name + "\" could not be written."; }

struct Temporary
{
    FileDescriptor file;
    juce::String name;
};

/** A new hidden file beside the target, created exclusively and never through a link. */
Temporary createTemporary (int folder, const juce::String& name)
{
    juce::Random random;
    Temporary temporary;

    for (int attempt = 0; attempt < temporaryNameAttempts && ! temporary.file.isOpen(); ++attempt)
    {
        temporary.name = temporaryNameFor (name, random);
        const auto created = ::openat (folder, temporary.name.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);

        if (created >= 0)
            temporary.file = FileDescriptor (created);
        else if (errno != EEXIST && errno != EINTR)
            break;
    }

    return temporary;
}

/** Gives the temporary file its name unless the name is taken, and leaves no temporary file
    behind: 0, or the errno (EEXIST when the name is taken). */
int publishWithoutReplacing (int folder, const char* temporaryName, const char* name) noexcept
{
    if (::renameat2 (folder, temporaryName, folder, name, RENAME_NOREPLACE) == 0)
        return 0;

    auto error = errno;

    // File systems that cannot rename without replacing can still refuse to link over a name.
    if (error == EINVAL || error == ENOSYS)
        error = ::linkat (folder, temporaryName, folder, name, 0) == 0 ? 0 : errno;

    ::unlinkat (folder, temporaryName, 0);
    return error;
}

/** The rename itself only lasts once the folder has reached the disk. */
juce::String flushFolder (int folder, const juce::String& name)
{
    if (! fsyncRetrying (folder))
        return "The preset \"" + name + "\" was written, but the folder holding it could not be flushed to the disk.";

    return {};
}
} // namespace

juce::String replaceFile (int folder, const juce::String& name, const void* data, std::size_t size)
{
    const auto target = inspectTarget (folder, name);

    if (target.problem.isNotEmpty())
        return target.problem;

    auto temporary = createTemporary (folder, name);

    if (! temporary.file.isOpen())
        return couldNotWrite (name);

    const auto* rawTemporary = temporary.name.toRawUTF8();

    if (! fillTemporary (temporary.file, target, data, size) || ::renameat (folder, rawTemporary, folder, name.toRawUTF8()) != 0)
    {
        ::unlinkat (folder, rawTemporary, 0);
        return couldNotWrite (name);
    }

    return flushFolder (folder, name);
}

NewFile writeNewFile (int folder, const juce::String& name, const void* data, std::size_t size)
{
    struct stat info
    {
    };

    if (::fstatat (folder, name.toRawUTF8(), &info, AT_SYMLINK_NOFOLLOW) == 0)
        return { NewFile::Result::nameTaken, {} };

    if (errno != ENOENT)
        return { NewFile::Result::failed, couldNotWrite (name) };

    auto temporary = createTemporary (folder, name);

    if (! temporary.file.isOpen())
        return { NewFile::Result::failed, couldNotWrite (name) };

    const auto* rawTemporary = temporary.name.toRawUTF8();

    if (! fillTemporary (temporary.file, {}, data, size))
    {
        ::unlinkat (folder, rawTemporary, 0);
        return { NewFile::Result::failed, couldNotWrite (name) };
    }

    const auto published = publishWithoutReplacing (folder, rawTemporary, name.toRawUTF8());

    if (published == EEXIST)
        return { NewFile::Result::nameTaken, {} };

    if (published != 0)
        return { NewFile::Result::failed, couldNotWrite (name) };

    if (auto problem = flushFolder (folder, name); problem.isNotEmpty())
        return { NewFile::Result::failed, problem };

    return { NewFile::Result::written, {} };
}
} // namespace vantiro::presets
