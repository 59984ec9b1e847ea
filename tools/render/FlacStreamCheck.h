#pragma once

#include "DescriptorInputStream.h"

#include <juce_core/juce_core.h>

#include <cstdint>

/** Decodes a whole FLAC stream through libFLAC before a frame of it is rendered, because the
    toolkit's reader renders what it cannot decode as silence and cuts the frame count to 32
    bits. The stream must say how many frames it holds, no more than its bytes could hold, and
    decode to exactly that many without an error (and to its MD5 signature, when it has one). */
class FlacStreamCheck
{
public:
    /** Empty when the stream is sound; otherwise words for the user. Leaves file anywhere. */
    static juce::String check (DescriptorInputStream& file);

    /** The most frames a FLAC file of this many bytes can hold: every frame of it as small as
        the format allows (see the source). */
    static std::uint64_t mostFramesIn (juce::int64 fileBytes) noexcept;

    /** The toolkit's reader keeps the frame count in 32 bits. */
    static constexpr std::uint64_t mostFramesRead = 0xffffffffu;
};
