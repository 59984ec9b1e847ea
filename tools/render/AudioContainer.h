#pragma once

#include "DescriptorInputStream.h"
#include "SegmentedInputStream.h"

#include <juce_core/juce_core.h>

#include <vector>

/** What an audio file is, found by walking its chunk headers ourselves before any reader sees
    it. A WAV, RF64 or AIFF(-C) file is passed on as the pieces a reader needs (the format and
    the audio chunks under a header of our own); every other chunk is stepped over unread,
    whatever its size, so no reader parses metadata a stranger wrote. A chunk that claims more
    bytes than remain is refused. */
struct AudioContainer
{
    enum class Kind
    {
        wav,
        aiff,
        flac,
        unknown
    };

    Kind kind = Kind::unknown;
    std::vector<SegmentedInputStream::Piece> pieces; // wav and aiff: the file as the reader sees it
    juce::String problem;                            // words for the user; empty when it can be read

    static AudioContainer walk (DescriptorInputStream& file);

    /** Far more than any real file has; a file of empty chunks is refused without a long walk. */
    static constexpr int mostChunks = 1 << 16;
};
