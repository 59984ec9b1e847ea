/*
 * Writes to a Windows file handle as a juce::OutputStream. Any failure, with its Windows error
 * code, and the furthest offset written are kept in a Record owned by the caller, so the caller
 * can check them once writing is done.
 */
#include "DescriptorOutputStream.h"

#include <windows.h>

DescriptorOutputStream::DescriptorOutputStream (vantiro::presets::NativeHandle fdToWrite, Record& recordToKeep)
    : fd (fdToWrite),
      record (recordToKeep)
{
}

bool DescriptorOutputStream::setPosition (juce::int64 newPosition)
{
    LARGE_INTEGER to {};
    to.QuadPart = newPosition;

    // SetFilePointerEx returns zero on failure, and the position is then left unchanged.
    if (::SetFilePointerEx (fd, to, nullptr, FILE_BEGIN) == 0)
    {
        record.failed = true;
        record.error = (int) ::GetLastError();
        return false;
    }

    position = newPosition;
    return true;
}

bool DescriptorOutputStream::write (const void* data, size_t numBytes)
{
    const auto* bytes = static_cast<const char*> (data);
    size_t done = 0;

    while (done < numBytes)
    {
        DWORD written = 0;
        // WriteFile takes a DWORD count, so each call is capped at 1 << 30 bytes (1 GiB) and
        // larger buffers are written over several calls.
        const auto wanted = (DWORD) juce::jmin (numBytes - done, (size_t) (1 << 30));

        if (::WriteFile (fd, bytes + done, wanted, &written, nullptr) == 0 || written == 0)
        {
            record.failed = true; // a full disk, a quota, an I/O error
            // A call that writes nothing may leave no last error, so ERROR_WRITE_FAULT is recorded
            // in that case.
            record.error = (int) (written == 0 && ::GetLastError() == 0 ? ERROR_WRITE_FAULT : ::GetLastError());
            return false;
        }

        done += written;
    }

    position += (juce::int64) numBytes;
    record.end = juce::jmax (record.end, position);
    return true;
}
