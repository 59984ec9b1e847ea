/*
 * Writes to a POSIX descriptor as a juce::OutputStream. Any failure, with its errno, and the
 * furthest offset written are kept in a Record owned by the caller, so the caller can check them
 * once writing is done.
 */
#include "DescriptorOutputStream.h"

#include <cerrno>
#include <unistd.h>

DescriptorOutputStream::DescriptorOutputStream (int fdToWrite, Record& recordToKeep)
    : fd (fdToWrite),
      record (recordToKeep)
{
}

bool DescriptorOutputStream::setPosition (juce::int64 newPosition)
{
    if (::lseek (fd, (off_t) newPosition, SEEK_SET) < 0)
    {
        record.failed = true;
        record.error = errno;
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
        const auto written = ::write (fd, bytes + done, numBytes - done);

        // A write interrupted by a signal before it wrote anything is simply tried again.
        if (written < 0 && errno == EINTR)
            continue;

        if (written <= 0)
        {
            record.failed = true; // a full disk, a file size limit, an I/O error
            // A write that returns zero sets no errno, so EIO is recorded for it.
            record.error = written < 0 ? errno : EIO;
            return false;
        }

        done += (size_t) written;
    }

    position += (juce::int64) numBytes;
    // end keeps the highest offset reached, so seeking back to rewrite a header does not shrink
    // it.
    record.end = juce::jmax (record.end, position);
    return true;
}
