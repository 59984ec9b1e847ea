#pragma once

#include <cerrno>
#include <utility>

#include <unistd.h>

namespace vantiro::presets
{
/** An open file descriptor that closes itself; a negative value means "none", and for a failed
    open it carries the error as -errno so the caller can tell why. */
class FileDescriptor
{
public:
    FileDescriptor() noexcept = default;
    explicit FileDescriptor (int descriptorOrMinusErrno) noexcept
        : fd (descriptorOrMinusErrno)
    {
    }
    FileDescriptor (FileDescriptor&& other) noexcept
        : fd (std::exchange (other.fd, -EBADF))
    {
    }

    FileDescriptor& operator= (FileDescriptor&& other) noexcept
    {
        if (this != &other)
        {
            reset();
            fd = std::exchange (other.fd, -EBADF);
        }

        return *this;
    }

    ~FileDescriptor() { reset(); }

    FileDescriptor (const FileDescriptor&) = delete;
    FileDescriptor& operator= (const FileDescriptor&) = delete;

    bool isOpen() const noexcept { return fd >= 0; }
    int get() const noexcept { return fd; }
    /** The errno of a failed open, 0 when open. */
    int error() const noexcept { return fd < 0 ? -fd : 0; }

    /** Hands the descriptor over to the caller (fdopendir, for one). */
    int release() noexcept { return std::exchange (fd, -EBADF); }

    /** Closes now and reports whether the close succeeded (a delayed write error shows here). */
    bool close() noexcept
    {
        if (fd < 0)
            return false;

        return ::close (std::exchange (fd, -EBADF)) == 0;
    }

private:
    void reset() noexcept
    {
        if (fd >= 0)
            ::close (std::exchange (fd, -EBADF));
    }

    int fd = -EBADF;
};
} // namespace vantiro::presets
