#pragma once

#include "FileIdentity.h"
#include "engine/storage/platform/NativeFile.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>
#include <optional>

class DescriptorInputStream;

/** A file named on the command line, read once through the capped reader: a regular file, a
    pipe such as bash's <(...), a FIFO or (on POSIX systems) a device. What is read and the
    identity used to keep outputs off it come from the same open file. */
struct InputFile
{
    juce::MemoryBlock bytes;
    FileIdentity identity;
    juce::String problem; // empty when the bytes are complete; otherwise why not, for the user

    bool ok() const noexcept { return problem.isEmpty(); }

    /** Reads at most cap bytes (a larger input is refused after cap + 1 bytes). */
    static InputFile read (const juce::File& file, std::size_t cap);

    /** The largest preset, state or automation file read: far above any real one. */
    static constexpr std::size_t documentCap = 1024 * 1024;
};

/* The command-line inputs as each system opens them (platform/InputFilePosix.cpp,
   platform/InputFileWindows.cpp). */

using InputHandle = vantiro::presets::NativeHandle;

/** Opens a command-line input without blocking (a FIFO without a writer opens at once) and
    without letting a terminal become the controlling one; noInput() with problem set on failure. */
InputHandle openInputDescriptor (const juce::File& file, juce::String& problem);

InputHandle noInput() noexcept;
void closeInput (InputHandle input) noexcept;

/** Reads up to size bytes at offset without moving any file position: the bytes read, 0 at the
    end, -1 on an error. */
long long readInputAt (InputHandle input, void* destination, std::size_t size, juce::int64 offset) noexcept;

/** What an open input is. */
struct InputKind
{
    bool isFolder = false;
    bool isRegular = false; // a regular file on a disk, which can be read anywhere in it
    juce::int64 length = 0; // of a regular file
    FileIdentity identity;
};

std::optional<InputKind> inspectInput (InputHandle input) noexcept;

/** A pipe cannot seek, and the audio readers must: what it holds (up to cap) is kept in memory
    and read from there. Takes the pipe and closes it; null with problem set on failure. */
std::unique_ptr<DescriptorInputStream> holdPipeInMemory (InputHandle pipe, std::size_t cap, juce::String& problem);
