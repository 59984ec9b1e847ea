#pragma once

#include "InputFile.h"

#include <juce_core/juce_core.h>

/** Reads a file through a handle the caller has already checked, so the file read is the file
    checked (or bytes a pipe delivered, held in memory). Remembers when a read came up short: the
    audio readers fill a short read with silence, which would hide a header that promises more
    than the file holds. */
class DescriptorInputStream final : public juce::InputStream
{
public:
    /** Takes ownership of fd, a seekable file of the given length. */
    DescriptorInputStream (InputHandle fd, juce::int64 length);
    /** Reads the bytes given. */
    explicit DescriptorInputStream (juce::MemoryBlock bytes);
    ~DescriptorInputStream() override;

    juce::int64 getTotalLength() override { return length; }
    bool isExhausted() override { return position >= length; }
    int read (void* destination, int maxBytesToRead) override;
    juce::int64 getPosition() override { return position; }
    bool setPosition (juce::int64 newPosition) override;

    bool hadShortRead() const noexcept { return shortRead; }
    void forgetShortReads() noexcept { shortRead = false; }

private:
    long long readAt (char* destination, std::size_t size, juce::int64 offset) const noexcept;

    const InputHandle fd;
    const juce::MemoryBlock held;
    const juce::int64 length;
    juce::int64 position = 0;
    bool shortRead = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DescriptorInputStream)
};
