/*
 * Answers the same questions with Win32 and native calls on a handle. GetFileInformationByHandle
 * gives the kind and the identity, GetFileInformationByHandleEx lists a folder, and the Windows
 * error a failed open carries is sorted into an OpenProblem. The windowsfiles helpers shared with
 * the other Windows sources convert to wide text, ask for a handle's final path, compare paths
 * without regard to case, and open names relative to an open folder with NtCreateFile. openFolder
 * and realLocation open by full path with FILE_FLAG_BACKUP_SEMANTICS, which CreateFileW needs to
 * open a folder at all.
 */
#include "FileSystem.h"

#include "WindowsFiles.h"
#include "engine/storage/WindowsFileNames.h"

#include <windows.h>
#include <winternl.h>

#include <array>
#include <cwctype>

namespace vantiro::presets
{
bool WindowsHandle::close() noexcept
{
    if (handle == nullptr)
        return false;

    // std::exchange clears the member before CloseHandle runs, so a second close or the destructor
    // finds nullptr and never closes the handle twice.
    return ::CloseHandle (std::exchange (handle, nullptr)) != 0;
}

namespace windowsfiles
{
std::wstring wide (const juce::String& text) { return text.toWideCharPointer(); }

std::wstring finalPathOf (void* handle)
{
    std::wstring path (MAX_PATH, L'\0');

    for (int attempt = 0; attempt < 3; ++attempt)
    {
        // On success the reply is the length without the terminator. When the buffer is too small,
        // the reply is the size needed including it, so a reply not below path.size() means grow
        // and call again.
        const auto length = ::GetFinalPathNameByHandleW (handle, path.data(), (DWORD) path.size(), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);

        if (length == 0)
            return {};

        if (length < path.size())
        {
            path.resize (length);
            return path;
        }

        // For example, with a buffer of 260 and a reply of 300, the buffer grows to 301 and the
        // call is repeated. If three rounds give no fit, the answer is empty.
        path.resize (length + 1);
    }

    return {};
}

bool isSamePath (const std::wstring& first, const std::wstring& second)
{
    // Strings of different lengths are never the same path. Equal lengths are compared ordinally
    // with case ignored.
    return first.size() == second.size() && ::CompareStringOrdinal (first.data(), (int) first.size(), second.data(), (int) second.size(), TRUE) == CSTR_EQUAL;
}

bool isWithin (const std::wstring& path, const std::wstring& folder)
{
    if (folder.empty() || path.size() < folder.size())
        return false;

    if (! isSamePath (path.substr (0, folder.size()), folder))
        return false;

    return path.size() == folder.size() || folder.back() == L'\\' || path[folder.size()] == L'\\';
}

WindowsHandle openRelative (void* folder, const std::wstring& name, const RelativeOpen& how)
{
    // UNICODE_STRING needs a writable buffer, so the name is copied. Its lengths are in bytes, not
    // characters, and no terminator is counted.
    auto text = name;
    UNICODE_STRING unicodeName { (USHORT) (text.size() * sizeof (wchar_t)), (USHORT) (text.size() * sizeof (wchar_t)), text.data() };
    OBJECT_ATTRIBUTES attributes;
    // With folder as the root directory, the name is looked up inside that open folder only, and
    // case is ignored as in ordinary Windows names.
    InitializeObjectAttributes (&attributes, &unicodeName, OBJ_CASE_INSENSITIVE, folder, nullptr);
    IO_STATUS_BLOCK io {};
    HANDLE opened = nullptr;

    // SYNCHRONIZE together with FILE_SYNCHRONOUS_IO_NONALERT gives a handle that reads and writes
    // synchronously. All three share modes let other programs keep the file open, rename it or
    // delete it meanwhile.
    const auto status =
        ::NtCreateFile (&opened, how.access | SYNCHRONIZE, &attributes, &io, nullptr, how.attributes, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        how.disposition, how.options | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);

    if (how.status != nullptr)
        *how.status = status;

    // The NTSTATUS becomes a Win32 error so that problemOf sorts it like the error of any other
    // failed open.
    if (! NT_SUCCESS (status))
        return WindowsHandle::failed (::RtlNtStatusToDosError (status));

    return WindowsHandle (opened);
}

unsigned long folderAccess() noexcept { return FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE; }
} // namespace windowsfiles

namespace
{
std::optional<BY_HANDLE_FILE_INFORMATION> informationOf (const NativeFile& file) noexcept
{
    BY_HANDLE_FILE_INFORMATION information {};

    if (! file.isOpen() || ::GetFileInformationByHandle (file.get(), &information) == 0)
        return std::nullopt;

    return information;
}
} // namespace

FileKind kindOf (const NativeFile& file) noexcept
{
    if (! file.isOpen())
        return FileKind::missing;

    // A handle that is not on a disk, such as a pipe or a console, counts as other before any disk
    // query is made.
    if (::GetFileType (file.get()) != FILE_TYPE_DISK)
        return FileKind::other;

    const auto information = informationOf (file);

    if (! information.has_value())
        return FileKind::missing;

    // A link opened as itself is neither what it leads to nor a file of its own.
    if ((information->dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return FileKind::other;

    return (information->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::folder : FileKind::regular;
}

std::optional<FileId> identityOf (const NativeFile& file) noexcept
{
    const auto information = informationOf (file);

    if (! information.has_value())
        return std::nullopt;

    // The volume serial number is paired with a 64-bit file index built from its two halves: high
    // 1 and low 2 give 0x100000002.
    return FileId { information->dwVolumeSerialNumber, ((std::uint64_t) information->nFileIndexHigh << 32) | information->nFileIndexLow };
}

std::vector<juce::String> namesIn (NativeFile folder)
{
    std::vector<juce::String> names;
    // Entries are read in place from this buffer, hence the 8-byte alignment; 64 KiB holds many
    // entries per call.
    alignas (8) std::array<char, 64 * 1024> buffer {};
    // The first call uses the restart class, so the listing starts at the folder's first entry
    // whatever the handle read before; later calls continue from there. The loop ends when the
    // call fails, which is also how it reports that no entries remain.
    auto kind = FileIdBothDirectoryRestartInfo;

    while (::GetFileInformationByHandleEx (folder.get(), kind, buffer.data(), (DWORD) buffer.size()) != 0)
    {
        kind = FileIdBothDirectoryInfo;

        for (std::size_t offset = 0;;)
        {
            const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*> (buffer.data() + offset);
            // FileNameLength counts bytes, and the name has no terminator.
            const std::wstring name (entry->FileName, entry->FileNameLength / sizeof (wchar_t));

            if (name != L"." && name != L"..")
                names.push_back (juce::String (name.c_str()));

            // A NextEntryOffset of 0 marks the last entry of the current batch.
            if (entry->NextEntryOffset == 0)
                break;

            offset += entry->NextEntryOffset;
        }
    }

    return names;
}

OpenProblem problemOf (const NativeFile& file) noexcept
{
    switch (file.error())
    {
        case 0: return OpenProblem::none;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        // A name Windows cannot parse is treated like a name that is not there.
        case ERROR_INVALID_NAME: return OpenProblem::missing;
        case windowsfiles::leadsOutsideError: return OpenProblem::leadsOutside;
        case windowsfiles::linkRefusedError: return OpenProblem::tooManyLinks;
        case ERROR_ACCESS_DENIED:
        // A sharing violation means the file is there but cannot be opened now, so it is reported
        // as denied.
        case ERROR_SHARING_VIOLATION: return OpenProblem::denied;
        case ERROR_DIRECTORY:
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return OpenProblem::inTheWay;
        default: return OpenProblem::other;
    }
}

NativeFile openFolder (const juce::File& folder)
{
    const auto handle = ::CreateFileW (windowsfiles::wide (folder.getFullPathName()).c_str(), windowsfiles::folderAccess(),
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);

    if (handle == INVALID_HANDLE_VALUE)
        return WindowsHandle::failed (::GetLastError());

    WindowsHandle opened (handle);

    // With backup semantics, CreateFileW opens a regular file just as well. Anything that is not a
    // folder is therefore answered with ERROR_DIRECTORY, which problemOf reads as inTheWay, and
    // the opened handle closes when the function returns.
    if (kindOf (opened) != FileKind::folder)
        return WindowsHandle::failed (ERROR_DIRECTORY);

    return opened;
}

juce::File realLocation (const juce::File& file)
{
    // Resolve what exists of the path through the file system, keep the rest as written.
    auto existing = file;
    juce::StringArray missing;

    while (! existing.exists() && existing.getParentDirectory() != existing)
    {
        missing.insert (0, existing.getFileName());
        existing = existing.getParentDirectory();
    }

    // FILE_READ_ATTRIBUTES is all that GetFinalPathNameByHandleW needs, and the handle closes when
    // opened goes out of scope.
    const auto handle = ::CreateFileW (windowsfiles::wide (existing.getFullPathName()).c_str(), FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);

    if (handle == INVALID_HANDLE_VALUE)
        return file;

    const WindowsHandle opened (handle);
    auto path = juce::String (windowsfiles::finalPathOf (opened.get()).c_str());

    if (path.isEmpty())
        return file;

    // Strips the extended-length prefix: \\?\UNC\server\share becomes \\server\share, and \\?\C:\x
    // becomes C:\x.
    if (path.startsWith ("\\\\?\\UNC\\"))
        path = "\\\\" + path.substring (8);
    else if (path.startsWith ("\\\\?\\"))
        path = path.substring (4);

    auto result = juce::File (path);
    for (const auto& part : missing)
        result = result.getChildFile (part);
    return result;
}

juce::String systemProblemWithName (const juce::String& name) { return windowsnames::problemWith (name); }
} // namespace vantiro::presets
