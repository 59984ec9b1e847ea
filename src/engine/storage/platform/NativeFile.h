#pragma once

/** The operating system's own kind of open file, as the file code below the preset folder holds
    it: a descriptor on POSIX systems, a handle on Windows. Whatever is checked is checked on it,
    and whatever is read or written goes through it. */
#if defined(_WIN32)
 #include "WindowsHandle.h"
#else
 #include "FileDescriptor.h"
#endif

namespace vantiro::presets
{
#if defined(_WIN32)
using NativeFile = WindowsHandle;
using NativeHandle = void*;
#else
using NativeFile = FileDescriptor;
using NativeHandle = int;
#endif
} // namespace vantiro::presets
