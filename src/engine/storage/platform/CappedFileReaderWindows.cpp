#include "engine/storage/CappedFileReader.h"

#include "WindowsFiles.h"

#include <windows.h>

#include <array>

namespace vantiro::io
{
namespace
{
CappedRead failure (const juce::String& problem)
{
    CappedRead result;
    result.problem = problem;
    return result;
}

/** Why a file on a disk cannot be read under the cap; empty when it can. */
juce::String checkDiskFile (void* file, std::size_t cap)
{
    BY_HANDLE_FILE_INFORMATION information {};

    if (::GetFileInformationByHandle (file, &information) == 0)
        return "it cannot be read";

    if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return "it is a folder";

    const auto size = ((std::uint64_t) information.nFileSizeHigh << 32) | information.nFileSizeLow;
    return size > cap ? "it is larger than " + describeSize (cap) : juce::String();
}

/** Waits until a quiet pipe has data or its writer has gone; false when it stayed quiet. A pipe
    handle cannot be waited on, so it is looked at every few milliseconds. */
bool waitForData (void* pipe, int timeoutMs)
{
    const auto startedAt = juce::Time::getMillisecondCounter();

    for (;;)
    {
        DWORD available = 0;

        if (::PeekNamedPipe (pipe, nullptr, 0, nullptr, &available, nullptr) == 0 || available > 0)
            return true; // a writer gone shows in the read that follows

        if (juce::Time::getMillisecondCounter() - startedAt >= (juce::uint32) timeoutMs)
            return false;

        ::Sleep (5);
    }
}
} // namespace

CappedRead readCapped (presets::NativeHandle file, std::size_t cap, FileKinds kinds, int quietTimeoutMs)
{
    const auto type = ::GetFileType (file);
    const auto isPipe = type == FILE_TYPE_PIPE;

    // Devices (NUL, CON, COM1 ...) are never read; pipes only where the caller takes them.
    if (type != FILE_TYPE_DISK && ! isPipe)
        return failure (type == FILE_TYPE_CHAR ? "it is a device" : "it cannot be read");

    if (isPipe && kinds == FileKinds::regularOnly)
        return failure ("it is not a regular file");

    if (! isPipe)
        if (const auto problem = checkDiskFile (file, cap); problem.isNotEmpty())
            return failure (problem);

    CappedRead result;
    const auto limit = cap + 1; // one byte more tells "too large" from "exactly the cap"
    std::array<char, 65536> chunk;

    while (result.bytes.getSize() < limit)
    {
        if (isPipe && ! waitForData (file, quietTimeoutMs))
            return failure ("nothing more arrived from it: its writer went quiet");

        const auto wanted = (DWORD) juce::jmin (chunk.size(), limit - result.bytes.getSize());
        DWORD got = 0;

        if (::ReadFile (file, chunk.data(), wanted, &got, nullptr) == 0)
        {
            const auto error = ::GetLastError();

            if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF)
                return result;

            return failure ("it cannot be read");
        }

        if (got == 0)
            return result;

        result.bytes.append (chunk.data(), got);
    }

    return failure ("it is larger than " + describeSize (cap));
}

CappedRead readCapped (const juce::File& file, std::size_t cap, FileKinds kinds, int quietTimeoutMs)
{
    const auto handle = ::CreateFileW (presets::windowsfiles::wide (file.getFullPathName()).c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);

    if (handle == INVALID_HANDLE_VALUE)
    {
        const auto error = ::GetLastError();
        return failure (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? "it does not exist" : "it cannot be opened");
    }

    const presets::WindowsHandle opened (handle);
    return readCapped (opened.get(), cap, kinds, quietTimeoutMs);
}
} // namespace vantiro::io
