/*
 * Opens, inspects and reads input files through POSIX descriptors. openInputDescriptor,
 * readInputAt and inspectInput give callers a descriptor, positioned reads, and whether the input
 * is a folder or a regular file, with its size and identity. InputFile::read takes the whole file
 * up to a cap, together with its device-and-inode identity. holdPipeInMemory drains a pipe and
 * copies its bytes into an anonymous memory file, so the audio readers can read it through a
 * descriptor as they would any file.
 */
#include "InputFile.h"

#include "DescriptorInputStream.h"
#include "engine/storage/CappedFileReader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The identity is the device and inode pair, which is the same for every path to one file.
FileIdentity identityOf (const struct stat& info) noexcept { return { (std::uint64_t) info.st_dev, (std::uint64_t) info.st_ino }; }

bool writeAll (int fd, const juce::MemoryBlock& bytes)
{
    const auto* data = static_cast<const char*> (bytes.getData());
    size_t done = 0;

    while (done < bytes.getSize())
    {
        const auto written = ::write (fd, data + done, bytes.getSize() - done);

        if (written < 0 && errno == EINTR)
            continue;

        if (written <= 0)
            return false;

        done += (size_t) written;
    }

    return true;
}
} // namespace

int openInputDescriptor (const juce::File& file, juce::String& problem)
{
    // O_NONBLOCK keeps the open of a FIFO with no writer from blocking, and O_NOCTTY keeps a
    // terminal from becoming the controlling terminal.
    const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);

    if (fd < 0)
        problem = (errno == ENOENT || errno == ENOTDIR) ? "it does not exist" : "it cannot be opened";

    return fd;
}

// -1 matches what a failed open returns, so callers test for one value.
int noInput() noexcept { return -1; }

void closeInput (int input) noexcept { ::close (input); }

long long readInputAt (int input, void* destination, std::size_t size, juce::int64 offset) noexcept
{
    for (;;)
    {
        // pread reads at the offset without moving the descriptor's position; it returns 0 at the
        // end of the file and -1 on error.
        const auto got = ::pread (input, destination, size, (off_t) offset);

        if (got >= 0 || errno != EINTR)
            return got;
    }
}

std::optional<InputKind> inspectInput (int input) noexcept
{
    struct stat info
    {
    };

    if (::fstat (input, &info) != 0)
        return std::nullopt;

    return InputKind { S_ISDIR (info.st_mode), S_ISREG (info.st_mode), (juce::int64) info.st_size, identityOf (info) };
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

    // fstat is run on the open descriptor, not the path, so the identity describes the file
    // actually read.
    if (::fstat (fd, &info) != 0)
    {
        ::close (fd);
        result.problem = "it cannot be read";
        return result;
    }

    result.identity = identityOf (info);
    auto read = vantiro::io::readCapped (fd, cap, vantiro::io::FileKinds::anyReadable);
    ::close (fd);

    result.bytes = std::move (read.bytes);
    result.problem = read.problem;

    // A FIFO nobody has opened for writing reads as empty at once: say why rather than "empty".
    if (result.ok() && result.bytes.isEmpty() && S_ISFIFO (info.st_mode))
        result.problem = "nobody is writing to it";

    return result;
}

std::unique_ptr<DescriptorInputStream> holdPipeInMemory (int pipeFd, std::size_t cap, juce::String& problem)
{
    auto read = vantiro::io::readCapped (pipeFd, cap, vantiro::io::FileKinds::anyReadable);
    ::close (pipeFd);

    if (! read.ok())
    {
        problem = read.problem;
        return nullptr;
    }

    // The audio readers read through a descriptor, as from any file: one in memory.
    const auto fd = ::memfd_create ("vantiro-render-input", MFD_CLOEXEC);

    // A short write into the memory file is reported the same way as a failed creation; the
    // descriptor is closed in both cases.
    if (fd < 0 || ! writeAll (fd, read.bytes))
    {
        if (fd >= 0)
            ::close (fd);

        problem = "there is no memory to hold it";
        return nullptr;
    }

    return std::make_unique<DescriptorInputStream> (fd, (juce::int64) read.bytes.getSize());
}
