/*
 * Reads a whole file or descriptor, but never more than cap bytes. The File overload opens the
 * path non-blocking and passes the descriptor on. The descriptor overload first checks the kind
 * and size from fstat, then reads in 64 KiB chunks until end of file. A pipe that has no data yet
 * is waited on with poll for up to quietTimeoutMs. Each failure returns a CappedRead holding only
 * a short reason such as "it is a folder".
 */
#include "engine/storage/CappedFileReader.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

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

juce::String checkKind (const struct stat& info, std::size_t cap, FileKinds kinds)
{
    // A folder is refused whatever kinds allows. Size is compared only for regular files: st_size
    // means nothing for pipes, which the read loop caps instead.
    if (S_ISDIR (info.st_mode))
        return "it is a folder";

    if (kinds == FileKinds::regularOnly && ! S_ISREG (info.st_mode))
        return "it is not a regular file";

    if (S_ISREG (info.st_mode) && (std::size_t) info.st_size > cap)
        return "it is larger than " + describeSize (cap);

    return {};
}

/** Waits until a quiet pipe has data or its writer has gone; false when it stayed quiet. */
bool waitForData (int fd, int timeoutMs)
{
    pollfd request { fd, POLLIN, 0 };

    for (;;)
    {
        const auto ready = ::poll (&request, 1, timeoutMs);

        if (ready > 0)
            return true;

        // Zero means the timeout ran out. An EINTR polls again with the full timeout.
        if (ready == 0 || errno != EINTR)
            return false;
    }
}
} // namespace

CappedRead readCapped (int fd, std::size_t cap, FileKinds kinds, int quietTimeoutMs)
{
    struct stat info
    {
    };

    if (::fstat (fd, &info) != 0)
        return failure ("it cannot be read");

    if (const auto problem = checkKind (info, cap, kinds); problem.isNotEmpty())
        return failure (problem);

    CappedRead result;
    const auto limit = cap + 1; // one byte more tells "too large" from "exactly the cap"
    std::array<char, 65536> chunk;

    while (result.bytes.getSize() < limit)
    {
        // For cap 4096, limit is 4097, so one read asks for at most 4097 bytes.
        const auto wanted = juce::jmin (chunk.size(), limit - result.bytes.getSize());
        const auto got = ::read (fd, chunk.data(), wanted);

        if (got > 0)
        {
            result.bytes.append (chunk.data(), (std::size_t) got);
            continue;
        }

        // End of file: the bytes read so far, with an empty problem.
        if (got == 0)
            return result;

        if (errno == EINTR)
            continue;

        // O_NONBLOCK gives EAGAIN when a pipe is empty but its writer is still open.
        if (errno == EAGAIN || errno == EWOULDBLOCK)
        {
            if (waitForData (fd, quietTimeoutMs))
                continue;

            return failure ("nothing more arrived from it: its writer went quiet");
        }

        return failure ("it cannot be read");
    }

    // Reached once limit bytes have arrived: a source without a size, or a file that grew after
    // fstat.
    return failure ("it is larger than " + describeSize (cap));
}

CappedRead readCapped (const juce::File& file, std::size_t cap, FileKinds kinds, int quietTimeoutMs)
{
    // O_NONBLOCK keeps opening a FIFO with no writer from blocking. O_NOCTTY keeps a terminal from
    // becoming the controlling one, and O_CLOEXEC keeps the descriptor out of child processes.
    const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);

    if (fd < 0)
        return failure (errno == ENOENT || errno == ENOTDIR ? "it does not exist" : "it cannot be opened");

    auto result = readCapped (fd, cap, kinds, quietTimeoutMs);
    ::close (fd);
    return result;
}
} // namespace vantiro::io
