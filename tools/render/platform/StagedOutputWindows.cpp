/*
 * Writes a render output so that the destination changes only once the whole output has been
 * written. A path that opens as something other than a disk file, such as a pipe, is opened for
 * writing; the output is staged in a delete-on-close temporary file, and publish copies it across.
 * Any other path is resolved through its links, and the output is staged in a hidden,
 * delete-pending file with a random name beside the target. publish then registers that name with
 * InterruptCleanup, cancels the pending delete, unhides and flushes the file, and moves it over
 * the target. The caller writes through createStream, then finish checks the data, then publish.
 */
#include "StagedOutput.h"

#include "InterruptCleanup.h"

#include <windows.h>

#include <array>

namespace
{
// Opening with every share mode does not stop other processes from reading, writing or deleting
// the file.
constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Paths are held as UTF-8 std::string and converted through juce::String for the wide-character
// API.
std::wstring wide (const std::string& utf8) { return juce::String::fromUTF8 (utf8.c_str()).toWideCharPointer(); }

std::string utf8 (const std::wstring& text) { return juce::String (text.c_str()).toStdString(); }

// Gives the system message, trimmed of trailing spaces, line breaks and full stops and lowercased
// to fit inside "(...)". When there is no message text, the result is just the code, such as
// "error 5".
juce::String describeError (DWORD error)
{
    std::array<wchar_t, 512> text {};
    const auto length =
        ::FormatMessageW (FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text.data(), (DWORD) text.size(), nullptr);

    if (length == 0)
        return "error " + juce::String ((int) error);

    return juce::String (text.data(), length).trim().trimCharactersAtEnd (".").toLowerCase();
}

/** Where an open file really is, links resolved, without the "\\?\" the system puts in front. */
std::wstring finalPathOf (HANDLE handle)
{
    std::array<wchar_t, 4096> path {};
    const auto length = ::GetFinalPathNameByHandleW (handle, path.data(), (DWORD) path.size(), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);

    // A return value as large as the buffer means the buffer was too small, so an empty path is
    // returned.
    if (length == 0 || length >= path.size())
        return {};

    return { path.data(), length };
}

std::wstring nameOf (const std::wstring& path)
{
    const auto separator = path.find_last_of (L"\\/");
    return separator == std::wstring::npos ? path : path.substr (separator + 1);
}

std::wstring folderOf (const std::wstring& path)
{
    const auto separator = path.find_last_of (L"\\/");
    return separator == std::wstring::npos ? std::wstring (L".") : path.substr (0, separator);
}

// Sets or clears the pending delete: while set, the file is removed once its last handle closes.
bool setDeleteOnClose (HANDLE file, bool deleteIt) noexcept
{
    FILE_DISPOSITION_INFO disposition {};
    disposition.DeleteFile = deleteIt ? TRUE : FALSE;
    return ::SetFileInformationByHandle (file, FileDispositionInfo, &disposition, sizeof (disposition)) != 0;
}

// FILE_ATTRIBUTE_NORMAL replaces the hidden attribute set when the file was created.
bool unhide (HANDLE file) noexcept
{
    FILE_BASIC_INFO basic {};
    basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    return ::SetFileInformationByHandle (file, FileBasicInfo, &basic, sizeof (basic)) != 0;
}

// Failure gives nullptr instead of INVALID_HANDLE_VALUE, so callers and members test against
// nullptr.
HANDLE openExisting (const std::wstring& path, DWORD access, DWORD flags) noexcept
{
    const auto handle = ::CreateFileW (path.c_str(), access, shareAll, nullptr, OPEN_EXISTING, flags, nullptr);
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}
} // namespace

StagedOutput::StagedOutput (const juce::File& requested)
    : requestedFile (requested)
{
}

// stagingPath is set only from publish's keep until a successful move, so here it marks a name
// left on disk.
StagedOutput::~StagedOutput()
{
    // The staging file goes with its handle (delete on close) unless it was published.
    if (staging != nullptr)
        ::CloseHandle (staging);

    if (destination != nullptr)
        ::CloseHandle (destination);

    if (! stagingPath.empty())
    {
        const InterruptCleanup::Deferral deferral;
        ::DeleteFileW (wide (stagingPath).c_str());
        InterruptCleanup::forget (keptSlot);
    }
}

std::unique_ptr<StagedOutput> StagedOutput::prepare (const juce::File& requestedFile, juce::String& problem)
{
    std::unique_ptr<StagedOutput> output (new StagedOutput (requestedFile));
    juce::String why;

    output->targetPath = requestedFile.getFullPathName().toStdString();
    // FILE_FLAG_BACKUP_SEMANTICS also opens folders, so a folder reaches stageReplacement, which
    // refuses it.
    const auto opened = openExisting (wide (output->targetPath), FILE_READ_ATTRIBUTES, FILE_FLAG_BACKUP_SEMANTICS);
    const auto isSpecialFile = opened != nullptr && ::GetFileType (opened) != FILE_TYPE_DISK;

    if (opened != nullptr)
        ::CloseHandle (opened);

    if (! (isSpecialFile ? output->openInPlace (nullptr, why) : output->stageReplacement (why)))
    {
        problem = output->cannotWrite (why);
        return nullptr;
    }

    return output;
}

bool StagedOutput::openInPlace (void*, juce::String& why)
{
    regular = false;
    // No share mode: the device or pipe is held exclusively while writing.
    destination = openExisting (wide (targetPath), GENERIC_WRITE, 0);

    if (destination == nullptr)
    {
        const auto error = ::GetLastError();
        why = error == ERROR_PIPE_BUSY || error == ERROR_PIPE_NOT_CONNECTED ? juce::String ("nobody is reading from it") : describeError (error);
        return false;
    }

    // Checked again, because the path may have become a disk file since prepare looked.
    if (::GetFileType (destination) == FILE_TYPE_DISK)
    {
        why = "it changed while it was opened";
        return false;
    }

    return stageNameless (why);
}

bool StagedOutput::stageReplacement (juce::String& why)
{
    const auto requested = wide (targetPath);

    // CreateFileW follows links, so the handle, and hence finalPathOf, belongs to the file the
    // link leads to.
    if (const auto existingFile = openExisting (requested, FILE_READ_ATTRIBUTES, FILE_FLAG_BACKUP_SEMANTICS))
    {
        // Through every link: the file replaced is the one a link leads to, never the link.
        BY_HANDLE_FILE_INFORMATION information {};
        const auto known = ::GetFileInformationByHandle (existingFile, &information) != 0;
        const auto resolved = finalPathOf (existingFile);
        ::CloseHandle (existingFile);

        if (! known || resolved.empty())
        {
            why = "it cannot be looked at";
            return false;
        }

        if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        {
            why = "it is a folder";
            return false;
        }

        // The volume serial number and the 64-bit file index, joined from its two halves, identify
        // the file.
        existing = FileIdentity { information.dwVolumeSerialNumber, ((std::uint64_t) information.nFileIndexHigh << 32) | information.nFileIndexLow };
        targetPath = utf8 (resolved);
        return stageBesideTarget (why);
    }

    // Nothing exists at the path: the folder is resolved and the requested name is added to it.
    const auto folder = openExisting (folderOf (requested), FILE_READ_ATTRIBUTES, FILE_FLAG_BACKUP_SEMANTICS);
    const auto folderPath = folder != nullptr ? finalPathOf (folder) : std::wstring();

    if (folder != nullptr)
        ::CloseHandle (folder);

    if (folderPath.empty())
    {
        why = "its folder does not exist";
        return false;
    }

    targetPath = utf8 (folderPath + L"\\" + nameOf (requested));
    return stageBesideTarget (why);
}

bool StagedOutput::stageBesideTarget (juce::String& why)
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const auto target = wide (targetPath);
    juce::Random random;
    DWORD error = ERROR_FILE_EXISTS;

    // error starts as ERROR_FILE_EXISTS so that the first attempt runs; a new name is drawn only
    // after a name clash.
    for (int attempt = 0; attempt < 100 && staging == nullptr && error == ERROR_FILE_EXISTS; ++attempt)
    {
        // For example, C:\out\mix.wav gives C:\out\.mix.wav. followed by six random letters or
        // digits.
        auto name = folderOf (target) + L"\\." + nameOf (target) + L".";

        for (int i = 0; i < 6; ++i)
            name += (wchar_t) letters[random.nextInt ((int) sizeof (letters) - 1)];

        // Hidden, and gone with its handle until it is published: whatever ends the process
        // before then, even TerminateProcess, leaves nothing in the folder.
        const auto created = ::CreateFileW (name.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_HIDDEN, nullptr);

        if (created == INVALID_HANDLE_VALUE)
        {
            error = ::GetLastError();
            continue;
        }

        // A file that cannot be set to delete itself is removed by name, and the search stops with
        // that error.
        if (! setDeleteOnClose (created, true))
        {
            error = ::GetLastError();
            ::CloseHandle (created);
            ::DeleteFileW (name.c_str());
            break;
        }

        staging = created;
        // Not registered with InterruptCleanup: while the delete is pending, the file leaves
        // nothing behind.
        stagingName = name;
    }

    if (staging == nullptr)
    {
        why = "its folder does not take new files (" + describeError (error) + ")";
        return false;
    }

    return true;
}

bool StagedOutput::stageNameless (juce::String& why)
{
    std::array<wchar_t, MAX_PATH + 1> folder {};
    std::array<wchar_t, MAX_PATH + 1> name {};

    // With 0 as the unique number, GetTempFileNameW creates an empty file under a unique name.
    if (::GetTempPathW ((DWORD) folder.size(), folder.data()) == 0 || ::GetTempFileNameW (folder.data(), L"vqm", 0, name.data()) == 0)
    {
        why = "no temporary file could be made (" + describeError (::GetLastError()) + ")";
        return false;
    }

    // GetTempFileNameW made the file; it is opened again to go with its handle.
    const auto created = ::CreateFileW (name.data(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, TRUNCATE_EXISTING,
                                        FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);

    // If the file cannot be reopened, it is deleted by name instead.
    if (created == INVALID_HANDLE_VALUE)
    {
        why = "no temporary file could be made (" + describeError (::GetLastError()) + ")";
        ::DeleteFileW (name.data());
        return false;
    }

    staging = created;
    return true;
}

juce::String StagedOutput::describeFailure() const { return record.failed ? describeError ((DWORD) record.error) : juce::String ("the write failed"); }

std::unique_ptr<juce::OutputStream> StagedOutput::createStream() { return std::make_unique<DescriptorOutputStream> (staging, record); }

// Same three checks as on POSIX: no stream failure, buffers flushed, size equal to record.end.
bool StagedOutput::finish (juce::String& problem)
{
    if (record.failed)
        return refuse (problem, describeFailure());

    if (::FlushFileBuffers (staging) == 0)
        return refuse (problem, describeError (::GetLastError()));

    LARGE_INTEGER size {};

    if (::GetFileSizeEx (staging, &size) == 0 || size.QuadPart != record.end)
        return refuse (problem, "the written file is not complete");

    return true;
}

bool StagedOutput::publish (juce::String& problem)
{
    juce::String why;

    if (! regular)
    {
        if (! copyStagedInto (destination, why))
            return refuse (problem, why);

        const auto closed = ::CloseHandle (destination) != 0;
        destination = nullptr;
        // A close that fails gives refuse's result with the error.
        return closed || refuse (problem, describeError (::GetLastError()));
    }

    // The Deferral holds the lock the console handler takes, so the handler waits until this block
    // ends. It sees either no slot or a registered name.
    const InterruptCleanup::Deferral deferral;

    // From here the name is ours to remove until it has become the target's.
    stagingPath = utf8 (stagingName);
    // The pending delete is cleared next, so the name must already be registered for removal.
    keptSlot = InterruptCleanup::keep (stagingPath.c_str());

    // && stops at the first failing step; the handle is closed in every case.
    const auto ready = setDeleteOnClose (staging, false) && unhide (staging) && ::FlushFileBuffers (staging) != 0;
    const auto closed = ::CloseHandle (staging) != 0;
    staging = nullptr;

    if (! ready || ! closed)
        return refuse (problem, describeError (::GetLastError()));

    // MOVEFILE_WRITE_THROUGH returns only once the move is on disk; REPLACE_EXISTING overwrites
    // the target.
    if (::MoveFileExW (stagingName.c_str(), wide (targetPath).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0)
        return refuse (problem, describeError (::GetLastError()));

    stagingPath.clear();
    InterruptCleanup::forget (keptSlot);
    keptSlot = -1;
    return true;
}

bool StagedOutput::copyStagedInto (vantiro::presets::NativeHandle fd, juce::String& why)
{
    std::array<char, 65536> chunk;
    juce::int64 copied = 0;

    while (copied < record.end)
    {
        OVERLAPPED at {};
        // The 64-bit offset is split in two: copied = 5000000000 gives Offset 705032704 and
        // OffsetHigh 1.
        at.Offset = (DWORD) ((std::uint64_t) copied & 0xffffffffu);
        at.OffsetHigh = (DWORD) ((std::uint64_t) copied >> 32);
        DWORD got = 0;

        // A read returning 0 before record.end means the staged file is shorter than what was
        // recorded.
        if (::ReadFile (staging, chunk.data(), (DWORD) juce::jmin ((juce::int64) chunk.size(), record.end - copied), &got, &at) == 0 || got == 0)
        {
            why = "the staged copy cannot be read back";
            return false;
        }

        for (DWORD done = 0; done < got;)
        {
            DWORD written = 0;

            // No offset is passed, so each write goes where the destination's previous write
            // ended.
            if (::WriteFile (fd, chunk.data() + done, got - done, &written, nullptr) == 0 || written == 0)
            {
                why = describeError (::GetLastError());
                return false;
            }

            done += written;
        }

        copied += got;
    }

    return true;
}
