# The Windows build: cross-compiled with MinGW-w64 (cmake/windows/MinGW-w64-x86_64.cmake), the C
# libraries built static by scripts/windows-libraries.sh, the tests run under Wine. Included by
# cmake/VantiroJuce.cmake for Windows only, before any target is made.

# The toolkit's GUI sources hold more sections than the default object format allows.
add_compile_options (-Wa,-mbig-obj)

# Every binary carries its C and C++ runtime and the libraries it links, so it imports only the
# DLLs Windows itself ships: a library is found as its static archive, never as a DLL's import one.
add_link_options (-static -static-libgcc -static-libstdc++)
# Release binaries ship without their symbol tables.
add_link_options ($<$<CONFIG:Release>:-s>)
set (CMAKE_FIND_LIBRARY_SUFFIXES .a)

# Neither FLAC nor Ogg Vorbis is built for Windows: the toolkit reads and writes WAV and AIFF there.
list (REMOVE_ITEM VANTIRO_JUCE_DEFINITIONS JUCE_USE_FLAC=1 JUCE_USE_OGGVORBIS=1)
list (APPEND VANTIRO_JUCE_DEFINITIONS JUCE_USE_FLAC=0 JUCE_USE_OGGVORBIS=0)
set (VANTIRO_CODEC_PACKAGES libpng libjpeg zlib)

# The VST2 include names (cmake/vst2sdk) lead to Debian's fst headers, which live among the build
# machine's own headers: a copy of their folder alone goes on the MinGW include path.
find_path (VANTIRO_FST_INCLUDE_DIR pluginterfaces/fst/aeffect.h PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if (NOT VANTIRO_FST_INCLUDE_DIR)
    message (FATAL_ERROR "The VST2 headers of Debian's fst-dev are missing (/usr/include/pluginterfaces/fst)")
endif()
set (vantiro_fst_shim "${CMAKE_BINARY_DIR}/fst-shim")
file (COPY "${VANTIRO_FST_INCLUDE_DIR}/pluginterfaces/fst" DESTINATION "${vantiro_fst_shim}/pluginterfaces")
include_directories (SYSTEM "${vantiro_fst_shim}")

# Test programs run under Wine, in a prefix of this build folder's own (scripts/wine-run.sh).
if (CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set (CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_SOURCE_DIR}/scripts/wine-run.sh" --root "${CMAKE_BINARY_DIR}/wine" --text)
endif()

# The test areas that build for Windows so far: the hosting area there is our own small host of
# the Windows VST3 and VST2 builds.
set (VANTIRO_WINDOWS_TEST_AREAS dsp engine core hosting)
