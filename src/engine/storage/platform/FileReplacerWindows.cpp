/*
 * Writes presets on Windows so that a name never holds a half-written file: the data first goes
 * into a hidden temporary file created exclusively in the same folder, is size-checked and
 * flushed, and only then takes the real name. replaceFile first inspects the name without
 * following reparse points and refuses links, folders, files that are not on disk and read-only
 * files; an existing file is then swapped out with ReplaceFileW and a new name is filled with
 * MoveFileExW. writeNewFile treats any entry at the name as taken, even a link that leads nowhere,
 * and moves without replacing. Both build full paths from the folder's final path, since those
 * calls take paths rather than handles.
 */
#include "engine/storage/FileReplacer.h"

#include "WindowsFiles.h"

#include <windows.h>
#include <winternl.h>

namespace vantiro::presets
{
using namespace windowsfiles;

namespace
{
// How many random names are tried when each one clashes before the create gives up.
constexpr int temporaryNameAttempts = 64;
constexpr long objectNameNotFound = (long) 0xC0000034; // STATUS_OBJECT_NAME_NOT_FOUND: nothing there at all
constexpr long danglingLink = (long) 0xC000000F;       // STATUS_NO_SUCH_FILE: what Wine says of a link leading nowhere

juce::String couldNotWrite (const juce::String& name) { return "The preset \"" + name + "\" could not be written."; }

// Callers check that folder is not empty before this reads back(): "C:\\" and "a" give "C:\\a",
// "C:\\p" and "a" give "C:\\p\\a".
std::wstring pathIn (const std::wstring& folder, const juce::String& name) { return folder + (folder.back() == L'\\' ? L"" : L"\\") + wide (name); }

/** What is at the target: nothing, a regular file, or a refusal. */
struct ExistingTarget
{
    bool exists = false;
    juce::String problem;
};

ExistingTarget inspectTarget (void* folder, const std::wstring& folderPath, const juce::String& name)
{
    const auto quoted = "\"" + name + "\"";
    long status = 0;
    // FILE_OPEN_REPARSE_POINT opens a link itself instead of its target, so the checks below see
    // the link.
    const auto target = openRelative (folder, wide (name), { FILE_READ_ATTRIBUTES, FILE_OPEN, FILE_OPEN_REPARSE_POINT, 0, &status });

    if (! target.isOpen())
    {
        if (status == objectNameNotFound)
            return {};

        if (status == danglingLink || target.error() == linkRefusedError)
            return { true, "The preset " + quoted + " is a link: presets are never written through links." };

        return { false, "The preset " + quoted + " could not be checked before writing." };
    }

    BY_HANDLE_FILE_INFORMATION information {};

    if (::GetFileInformationByHandle (target.get(), &information) == 0)
        return { false, "The preset " + quoted + " could not be checked before writing." };

    // Besides the reparse attribute, a handle whose final path is not folder plus name counts as a
    // link, which catches a system that followed one anyway.
    const auto isLink =
        (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 || ! isSamePath (finalPathOf (target.get()), pathIn (folderPath, name));

    if (isLink)
        return { true, "The preset " + quoted + " is a link: presets are never written through links." };

    if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return { true, "A folder named " + quoted + " is already there. Please choose another name." };

    // GetFileType tells a disk file from a pipe or device reached under that name.
    if (::GetFileType (target.get()) != FILE_TYPE_DISK)
        return { true, quoted + " is not a preset file and was left alone." };

    if ((information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0)
        return { true, "The preset " + quoted + " is read-only. Please choose another name." };

    return { true, {} };
}

bool writeAll (void* file, const char* data, std::size_t size) noexcept
{
    while (size > 0)
    {
        DWORD written = 0;
        // At most 1 << 20 bytes (1 MiB) per WriteFile, since DWORD is 32 bits and size_t may be
        // wider: 3.5 MiB takes four calls.
        const auto wanted = (DWORD) juce::jmin (size, (std::size_t) (1 << 20));

        // A write of zero bytes would never finish the loop, so it counts as failure.
        if (::WriteFile (file, data, wanted, &written, nullptr) == 0 || written == 0)
            return false;

        data += written;
        size -= written;
    }

    return true;
}

bool hasSize (void* file, std::size_t size) noexcept
{
    LARGE_INTEGER length {};
    // Confirms the file holds exactly size bytes once writing reported success.
    return ::GetFileSizeEx (file, &length) != 0 && (std::size_t) length.QuadPart == size;
}

/** The new file is hidden while it is written (no listing shows it); the name it is published
    under must not stay hidden. */
bool unhide (void* file) noexcept
{
    FILE_BASIC_INFO basic {};
    basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    // FILE_ATTRIBUTE_NORMAL clears the hidden bit; the zeroed times in FILE_BASIC_INFO leave the
    // file's times as they are.
    return ::SetFileInformationByHandle (file, FileBasicInfo, &basic, sizeof (basic)) != 0;
}

struct Temporary
{
    WindowsHandle file;
    juce::String name;
};

/** A new hidden file beside the target, created exclusively (never through a link). */
Temporary createTemporary (void* folder, const juce::String& name)
{
    juce::Random random;
    Temporary temporary;

    for (int attempt = 0; attempt < temporaryNameAttempts && ! temporary.file.isOpen(); ++attempt)
    {
        temporary.name = temporaryNameFor (name, random);
        temporary.file =
            openRelative (folder, wide (temporary.name),
                          { GENERIC_WRITE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, FILE_CREATE, FILE_NON_DIRECTORY_FILE, FILE_ATTRIBUTE_HIDDEN });

        // Only a clash with an existing name tries another name; any other failure stops at once.
        if (! temporary.file.isOpen() && temporary.file.error() != ERROR_FILE_EXISTS && temporary.file.error() != ERROR_ALREADY_EXISTS)
            break;
    }

    return temporary;
}

/** Writes, checks and flushes the temporary file; false when anything fell short. */
bool fillTemporary (Temporary& temporary, bool unhidden, const void* data, std::size_t size)
{
    auto* file = temporary.file.get();

    // The handle is closed before the file is moved or replaced, and a failed close also counts as
    // a failure; unhiding is skipped when ReplaceFileW will carry over the old file's attributes.
    return writeAll (file, static_cast<const char*> (data), size) && hasSize (file, size) && (! unhidden || unhide (file)) && ::FlushFileBuffers (file) != 0 &&
           temporary.file.close();
}
} // namespace

juce::String replaceFile (NativeHandle folder, const juce::String& name, const void* data, std::size_t size)
{
    // ReplaceFileW and MoveFileExW take paths, so the folder's real path is needed; empty means it
    // could not be told.
    const auto folderPath = finalPathOf (folder);

    if (folderPath.empty())
        return couldNotWrite (name);

    const auto target = inspectTarget (folder, folderPath, name);

    if (target.problem.isNotEmpty())
        return target.problem;

    auto temporary = createTemporary (folder, name);

    if (! temporary.file.isOpen())
        return couldNotWrite (name);

    const auto temporaryPath = pathIn (folderPath, temporary.name);
    const auto targetPath = pathIn (folderPath, name);

    // ReplaceFileW keeps what the old file had (its attributes, its security); a new name is
    // moved into place, through to the disk.
    const auto published = fillTemporary (temporary, ! target.exists, data, size) &&
                           (target.exists ? ::ReplaceFileW (targetPath.c_str(), temporaryPath.c_str(), nullptr, 0, nullptr, nullptr) != 0
                                          : ::MoveFileExW (temporaryPath.c_str(), targetPath.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0);

    if (! published)
    {
        // The handle is closed first so DeleteFileW can remove the temporary file.
        temporary.file.close();
        ::DeleteFileW (temporaryPath.c_str());
        return couldNotWrite (name);
    }

    return {};
}

NewFile writeNewFile (NativeHandle folder, const juce::String& name, const void* data, std::size_t size)
{
    const auto folderPath = finalPathOf (folder);
    // Filled in by the probe below when the open fails.
    long status = 0;

    if (folderPath.empty())
        return { NewFile::Result::failed, couldNotWrite (name) };

    // Anything of the name, even a link that leads nowhere, is the user's.
    if (openRelative (folder, wide (name), { FILE_READ_ATTRIBUTES, FILE_OPEN, FILE_OPEN_REPARSE_POINT, 0, &status }).isOpen() || status == danglingLink)
        return { NewFile::Result::nameTaken, {} };

    // Any failure other than a plain "not found" (access denied, say) is reported rather than
    // risking a name that is in use.
    if (status != objectNameNotFound)
        return { NewFile::Result::failed, couldNotWrite (name) };

    auto temporary = createTemporary (folder, name);

    if (! temporary.file.isOpen())
        return { NewFile::Result::failed, couldNotWrite (name) };

    const auto temporaryPath = pathIn (folderPath, temporary.name);

    // Always unhidden: the file is published under a name that nothing held before.
    if (! fillTemporary (temporary, true, data, size))
    {
        temporary.file.close();
        ::DeleteFileW (temporaryPath.c_str());
        return { NewFile::Result::failed, couldNotWrite (name) };
    }

    // Without MOVEFILE_REPLACE_EXISTING a name someone took meanwhile stays theirs.
    if (::MoveFileExW (temporaryPath.c_str(), pathIn (folderPath, name).c_str(), MOVEFILE_WRITE_THROUGH) == 0)
    {
        // Read before DeleteFileW, which would overwrite the last error.
        const auto error = ::GetLastError();
        ::DeleteFileW (temporaryPath.c_str());

        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
            return { NewFile::Result::nameTaken, {} };

        return { NewFile::Result::failed, couldNotWrite (name) };
    }

    return { NewFile::Result::written, {} };
}
} // namespace vantiro::presets
