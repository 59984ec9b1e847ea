#pragma once

#include "DescriptorInputStream.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

/** A file as a reader is to see it: pieces of the file one after another, with headers of our
    own between them. The audio chunks stay in the file and are read from it when asked for;
    what the reader would otherwise have parsed (metadata of any size) is simply not there. */
class SegmentedInputStream final : public juce::InputStream
{
public:
    /** A run of bytes: written here (literal), or length bytes of the file from fileOffset. */
    struct Piece
    {
        juce::MemoryBlock literal;
        juce::int64 fileOffset = 0;
        juce::int64 length = 0;
    };

    SegmentedInputStream (std::unique_ptr<DescriptorInputStream> file, std::vector<Piece> pieces);

    juce::int64 getTotalLength() override { return totalLength; }
    bool isExhausted() override { return position >= totalLength; }
    int read (void* destination, int maxBytesToRead) override;
    juce::int64 getPosition() override { return position; }
    bool setPosition (juce::int64 newPosition) override;

    /** True when a read since the last forgetShortReads() came up short. */
    bool hadShortRead() const noexcept { return shortRead; }
    void forgetShortReads() noexcept { shortRead = false; }

private:
    int readFromPiece (const Piece& piece, juce::int64 offsetInPiece, char* destination, int count);

    std::unique_ptr<DescriptorInputStream> file;
    std::vector<Piece> pieces;
    juce::int64 totalLength = 0, position = 0;
    bool shortRead = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SegmentedInputStream)
};
