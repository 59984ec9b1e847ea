# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the posix-threads GCC, whose
# std::thread and std::mutex the engine and the toolkit use).
# Usage: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/windows/MinGW-w64-x86_64.cmake ...
# scripts/build-windows.sh configures with it, and adds the folder of the libraries it builds to
# CMAKE_FIND_ROOT_PATH.

set (CMAKE_SYSTEM_NAME Windows)
set (CMAKE_SYSTEM_PROCESSOR x86_64)

set (VANTIRO_MINGW_TRIPLE x86_64-w64-mingw32)
set (CMAKE_C_COMPILER ${VANTIRO_MINGW_TRIPLE}-gcc-posix)
set (CMAKE_CXX_COMPILER ${VANTIRO_MINGW_TRIPLE}-g++-posix)
set (CMAKE_RC_COMPILER ${VANTIRO_MINGW_TRIPLE}-windres)

# Headers, libraries and packages come from the MinGW sysroot (and the folders the caller adds),
# never from the build machine's /usr; programs (cmake, pkg-config, juceaide) from the machine.
list (APPEND CMAKE_FIND_ROOT_PATH /usr/${VANTIRO_MINGW_TRIPLE})
set (CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set (CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set (CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set (CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The static libraries scripts/windows-libraries.sh built (headers, libraries, CMake packages and
# pkg-config files), found before the sysroot's, and pkg-config kept off the machine's own.
if (VANTIRO_WINDOWS_LIBRARIES)
    list (PREPEND CMAKE_FIND_ROOT_PATH "${VANTIRO_WINDOWS_LIBRARIES}")
    set (ENV{PKG_CONFIG_LIBDIR} "${VANTIRO_WINDOWS_LIBRARIES}/lib/pkgconfig:/usr/${VANTIRO_MINGW_TRIPLE}/lib/pkgconfig")
    set (ENV{PKG_CONFIG_PATH} "")
endif()
