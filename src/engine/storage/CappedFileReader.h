#pragma once

#include "engine/model/SizeText.h"
#include "platform/NativeFile.h"

#include <juce_core/juce_core.h>

#include <cstddef>

/** Reads what another person's file holds without trusting what kind of file it is.

    Every byte the plug-in and its tools read from outside passes through here: at most the cap
    plus one byte is ever read (so /dev/zero or a huge file costs nothing), a pipe or FIFO with a
    writer is read like a file, a FIFO nobody writes to ends at once instead of blocking, and a
    writer that goes quiet for too long is given up on. What is checked is what is read: the
    checks run on the open file, never on a path that could be swapped in between.
*/
namespace vantiro::io
{
struct CappedRead
{
    juce::MemoryBlock bytes;
    juce::String problem; // empty when the bytes are complete; otherwise why not, for the user

    bool ok() const noexcept { return problem.isEmpty(); }
};

/** Which kinds of file a caller accepts. */
enum class FileKinds
{
    regularOnly, // presets and settings: a regular file and nothing else
    anyReadable  // command-line inputs: pipes, FIFOs and devices too, still capped
};

inline constexpr int defaultQuietWriterTimeoutMs = 10000;

/** Reads an open file (it stays open; the caller owns it). A POSIX descriptor may be
    non-blocking: an empty pipe is waited on with poll, up to quietTimeoutMs at a time. Each
    system reads in its own source (platform/CappedFileReaderPosix.cpp, ...Windows.cpp). */
CappedRead readCapped (presets::NativeHandle file, std::size_t cap, FileKinds kinds, int quietTimeoutMs = defaultQuietWriterTimeoutMs);

/** Opens the path non-blocking (a FIFO without a writer never blocks the open) and reads it. */
CappedRead readCapped (const juce::File& file, std::size_t cap, FileKinds kinds, int quietTimeoutMs = defaultQuietWriterTimeoutMs);
} // namespace vantiro::io
