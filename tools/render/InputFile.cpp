/*
 * Opens a command-line input without blocking and reads it once through the capped reader. The
 * file's identity is taken with fstat from the same descriptor the bytes come from, so both
 * describe one open file. A problem is left in the result for the user at the first failing step.
 */
#include "InputFile.h"

#include "engine/CappedFileReader.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

int openInputDescriptor (const juce::File& file, juce::String& problem)
{
    const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);

    if (fd < 0)
        problem = (errno == ENOENT || errno == ENOTDIR) ? "it does not exist" : "it cannot be opened";

    return fd;
}

InputFile InputFile::read (const juce::File& file, std::size_t cap)
{
    InputFile result;
    const auto fd = openInputDescriptor (file, result.problem);

    if (fd < 0)
        return result;

    struct stat info
    {
    };

    if (::fstat (fd, &info) != 0)
    {
        ::close (fd);
        result.problem = "it cannot be read";
        return result;
    }

    // The identity is taken before the read and from the descriptor, not from the path, so a file
    // swapped in after the open cannot lend its identity to these bytes.
    result.identity = FileIdentity::of (info);
    auto read = vantiro::io::readCapped (fd, cap, vantiro::io::FileKinds::anyReadable);
    ::close (fd);

    result.bytes = std::move (read.bytes);
    result.problem = read.problem;

    // A FIFO nobody has opened for writing reads as empty at once: say why rather than "empty".
    if (result.ok() && result.bytes.isEmpty() && S_ISFIFO (info.st_mode))
        result.problem = "nobody is writing to it";

    return result;
}
