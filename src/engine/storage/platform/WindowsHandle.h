#pragma once

#include <utility>

namespace vantiro::presets
{
/** An open Windows handle that closes itself. A handle that failed to open carries the Windows
    error code, so the caller can tell why (a path leading out of its folder is
    ERROR_NOT_SAME_DEVICE, one through a link that may not be followed ERROR_CANT_RESOLVE_FILENAME). */
class WindowsHandle
{
public:
    WindowsHandle() noexcept = default;
    explicit WindowsHandle (void* openHandle) noexcept
        : handle (openHandle)
    {
    }
    WindowsHandle (WindowsHandle&& other) noexcept
        : handle (std::exchange (other.handle, nullptr)),
          failure (other.failure)
    {
    }

    WindowsHandle& operator= (WindowsHandle&& other) noexcept
    {
        if (this != &other)
        {
            reset();
            handle = std::exchange (other.handle, nullptr);
            failure = other.failure;
        }

        return *this;
    }

    ~WindowsHandle() { reset(); }

    WindowsHandle (const WindowsHandle&) = delete;
    WindowsHandle& operator= (const WindowsHandle&) = delete;

    static WindowsHandle failed (unsigned long errorCode) noexcept
    {
        WindowsHandle none;
        none.failure = errorCode == 0 ? 1u : errorCode;
        return none;
    }

    bool isOpen() const noexcept { return handle != nullptr; }
    void* get() const noexcept { return handle; }
    /** The Windows error of a failed open, 0 when open. */
    unsigned long error() const noexcept { return isOpen() ? 0 : failure; }

    /** Closes now and reports whether the close succeeded. */
    bool close() noexcept;

private:
    void reset() noexcept { close(); }

    void* handle = nullptr;
    unsigned long failure = 6; // ERROR_INVALID_HANDLE
};
} // namespace vantiro::presets
