#pragma once

#include "FileIdentity.h"

#include <juce_core/juce_core.h>

#include <cstddef>

/** A file named on the command line, read once through the capped reader: a regular file, a
    pipe such as bash's <(...), a FIFO or a device. What is read and the identity used to keep
    outputs off it come from the same open descriptor. */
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

/** Opens a command-line input without blocking (a FIFO without a writer opens at once) and
    without letting a terminal become the controlling one; -1 with problem set on failure. */
int openInputDescriptor (const juce::File& file, juce::String& problem);
