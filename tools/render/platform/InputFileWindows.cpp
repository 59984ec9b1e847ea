/*
 * Gives the same input operations on Windows file handles. openInputDescriptor opens a file or
 * folder for shared reading, and readInputAt reads at an offset through an OVERLAPPED structure.
 * inspectInput tells disk files and folders apart from pipes. InputFile::read reads a whole file
 * up to a cap, recording its volume-and-index identity when that can be read. holdPipeInMemory
 * hands the drained bytes straight to a memory-backed DescriptorInputStream.
 */
#include "InputFile.h"

#include "DescriptorInputStream.h"
#include "engine/storage/CappedFileReader.h"

#include <windows.h>

namespace
{
FileIdentity identityOf (const BY_HANDLE_FILE_INFORMATION& information) noexcept
{
    // The 64-bit file index is joined from its high and low halves and paired with the volume
    // serial number.
    return { information.dwVolumeSerialNumber, ((std::uint64_t) information.nFileIndexHigh << 32) | information.nFileIndexLow };
}
} // namespace

InputHandle openInputDescriptor (const juce::File& file, juce::String& problem)
{
    // Backup semantics: a folder opens too, and is then refused as one.
    const auto handle = ::CreateFileW (file.getFullPathName().toWideCharPointer(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);

    if (handle == INVALID_HANDLE_VALUE)
    {
        const auto error = ::GetLastError();
        problem = (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) ? "it does not exist" : "it cannot be opened";
        // A failed CreateFileW returns INVALID_HANDLE_VALUE, which is turned into noInput so
        // callers compare against a single value.
        return noInput();
    }

    return handle;
}

InputHandle noInput() noexcept { return nullptr; }

void closeInput (InputHandle input) noexcept { ::CloseHandle (input); }

long long readInputAt (InputHandle input, void* destination, std::size_t size, juce::int64 offset) noexcept
{
    OVERLAPPED at {};
    // The 64-bit offset is split into 32-bit halves; for example, offset 0x100000010 gives
    // OffsetHigh 1 and Offset 0x10.
    at.Offset = (DWORD) ((std::uint64_t) offset & 0xffffffffu);
    at.OffsetHigh = (DWORD) ((std::uint64_t) offset >> 32);
    DWORD got = 0;

    // Each call is capped at 1 GiB. Reading past the end gives ERROR_HANDLE_EOF, which becomes 0
    // as on POSIX; any other failure becomes -1.
    if (::ReadFile (input, destination, (DWORD) juce::jmin (size, (std::size_t) (1 << 30)), &got, &at) == 0)
        return ::GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;

    return (long long) got;
}

std::optional<InputKind> inspectInput (InputHandle input) noexcept
{
    if (::GetFileType (input) != FILE_TYPE_DISK)
        return InputKind {}; // a pipe (a device is refused by the capped reader)

    BY_HANDLE_FILE_INFORMATION information {};

    if (::GetFileInformationByHandle (input, &information) == 0)
        return std::nullopt;

    const auto isFolder = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const auto length = (juce::int64) (((std::uint64_t) information.nFileSizeHigh << 32) | information.nFileSizeLow);
    return InputKind { isFolder, ! isFolder, length, identityOf (information) };
}

InputFile InputFile::read (const juce::File& file, std::size_t cap)
{
    InputFile result;
    const auto handle = openInputDescriptor (file, result.problem);

    if (handle == noInput())
        return result;

    // When inspection fails, the identity stays unset and the file is still read.
    if (const auto kind = inspectInput (handle))
        result.identity = kind->identity;

    auto read = vantiro::io::readCapped (handle, cap, vantiro::io::FileKinds::anyReadable);
    closeInput (handle);

    result.bytes = std::move (read.bytes);
    result.problem = read.problem;
    return result;
}

std::unique_ptr<DescriptorInputStream> holdPipeInMemory (InputHandle pipe, std::size_t cap, juce::String& problem)
{
    auto read = vantiro::io::readCapped (pipe, cap, vantiro::io::FileKinds::anyReadable);
    closeInput (pipe);

    if (! read.ok())
    {
        problem = read.problem;
        return nullptr;
    }

    // The bytes themselves are moved into the stream, with no temporary file behind them.
    return std::make_unique<DescriptorInputStream> (std::move (read.bytes));
}
