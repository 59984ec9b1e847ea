/*
 * Decodes a whole FLAC stream with libFLAC before any reader sees it. Callbacks read through the
 * DescriptorInputStream and share one Decoding record through clientData. The metadata is read
 * first, so STREAMINFO's promised frame count can be checked against a bound from the file size
 * and a cap before any audio is decoded. Frames are then counted, never kept, until the promise is
 * met, an error is noted or a block overruns. Finishing the decoder compares the MD5 signature.
 */
#include "FlacStreamCheck.h"

#include <FLAC/stream_decoder.h>

#include <climits>
#include <memory>

namespace
{
// The smallest FLAC frame: a 4-byte header, a 1-byte frame number, the block size in 16 bits, a
// CRC-8, one constant subframe (an 8-bit header and at least one bit of value, padded to two
// bytes) and a CRC-16. It decodes to at most 65536 frames. The stream itself starts with "fLaC"
// and a 38-byte STREAMINFO block.
constexpr std::uint64_t smallestFrameBytes = 4 + 1 + 2 + 1 + 2 + 2;
constexpr std::uint64_t largestBlock = 65536;
constexpr juce::int64 smallestStreamHeader = 4 + 38;

struct DecoderDeleter
{
    void operator() (FLAC__StreamDecoder* decoder) const noexcept { FLAC__stream_decoder_delete (decoder); }
};

/** What the decoder saw, filled in by its callbacks. */
struct Decoding
{
    DescriptorInputStream& file;
    bool hasStreamInfo = false;
    // promised comes from STREAMINFO; decoded adds up the block sizes of the frames handed out.
    std::uint64_t promised = 0, decoded = 0;
    bool overran = false;
    bool failed = false;
    FLAC__StreamDecoderErrorStatus error {};
};

Decoding& decodingOf (void* clientData) noexcept { return *static_cast<Decoding*> (clientData); }

// libFLAC asks in size_t and the stream reads in int, so the request is clamped; zero bytes report
// the end of the stream.
FLAC__StreamDecoderReadStatus readBytes (const FLAC__StreamDecoder*, FLAC__byte buffer[], size_t* bytes, void* clientData)
{
    const auto got = decodingOf (clientData).file.read (buffer, (int) juce::jmin (*bytes, (size_t) INT_MAX));
    *bytes = (size_t) juce::jmax (got, 0);
    return *bytes == 0 ? FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM : FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
}

FLAC__StreamDecoderSeekStatus seekTo (const FLAC__StreamDecoder*, FLAC__uint64 offset, void* clientData)
{
    // Seeking exactly to the end is allowed; any offset past it is refused.
    if (offset > (FLAC__uint64) decodingOf (clientData).file.getTotalLength())
        return FLAC__STREAM_DECODER_SEEK_STATUS_ERROR;

    decodingOf (clientData).file.setPosition ((juce::int64) offset);
    return FLAC__STREAM_DECODER_SEEK_STATUS_OK;
}

FLAC__StreamDecoderTellStatus tell (const FLAC__StreamDecoder*, FLAC__uint64* offset, void* clientData)
{
    *offset = (FLAC__uint64) decodingOf (clientData).file.getPosition();
    return FLAC__STREAM_DECODER_TELL_STATUS_OK;
}

FLAC__StreamDecoderLengthStatus lengthOf (const FLAC__StreamDecoder*, FLAC__uint64* length, void* clientData)
{
    *length = (FLAC__uint64) decodingOf (clientData).file.getTotalLength();
    return FLAC__STREAM_DECODER_LENGTH_STATUS_OK;
}

FLAC__bool atEnd (const FLAC__StreamDecoder*, void* clientData) { return decodingOf (clientData).file.isExhausted(); }

// Samples are ignored and only block sizes count: with 10000 promised and 4096-frame blocks, the
// third block brings the total to 12288 and aborts the decode.
FLAC__StreamDecoderWriteStatus countFrames (const FLAC__StreamDecoder*, const FLAC__Frame* frame, const FLAC__int32* const[], void* clientData)
{
    auto& decoding = decodingOf (clientData);
    decoding.decoded += frame->header.blocksize;

    if (decoding.decoded <= decoding.promised)
        return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;

    decoding.overran = true;
    return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
}

void keepStreamInfo (const FLAC__StreamDecoder*, const FLAC__StreamMetadata* metadata, void* clientData)
{
    if (metadata->type != FLAC__METADATA_TYPE_STREAMINFO)
        return;

    auto& decoding = decodingOf (clientData);
    decoding.hasStreamInfo = true;
    decoding.promised = metadata->data.stream_info.total_samples;
}

// Only the first error is described; later ones just leave failed set.
void noteError (const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus status, void* clientData)
{
    auto& decoding = decodingOf (clientData);

    if (! decoding.failed)
        decoding.error = status;

    decoding.failed = true;
}

juce::String describe (FLAC__StreamDecoderErrorStatus status)
{
    switch (status)
    {
        case FLAC__STREAM_DECODER_ERROR_STATUS_LOST_SYNC: return "it loses the frame sync: damaged or cut off";
        case FLAC__STREAM_DECODER_ERROR_STATUS_BAD_HEADER: return "a frame header is damaged";
        case FLAC__STREAM_DECODER_ERROR_STATUS_FRAME_CRC_MISMATCH: return "a frame fails its checksum";
        case FLAC__STREAM_DECODER_ERROR_STATUS_UNPARSEABLE_STREAM: return "a part of it cannot be parsed";
        default: break;
    }

    return "a decoding error";
}

// A total of 0 in STREAMINFO means the length is unknown, so such a stream is refused before any
// audio is decoded.
juce::String checkPromise (const Decoding& decoding, juce::int64 fileBytes)
{
    if (! decoding.hasStreamInfo)
        return "has no FLAC stream information";

    if (decoding.promised == 0)
        return "does not say how many frames it holds";

    const auto promised = juce::String ((juce::int64) decoding.promised);

    if (decoding.promised > FlacStreamCheck::mostFramesIn (fileBytes))
        return "promises " + promised + " frames, more than " + juce::String (fileBytes) + " bytes of FLAC can hold";

    if (decoding.promised > FlacStreamCheck::mostFramesRead)
        return "promises " + promised + " frames; at most " + juce::String ((juce::int64) FlacStreamCheck::mostFramesRead) + " can be read";

    return {};
}

/** Decodes frame by frame up to the promised length, stopping at the first error. */
void decodeAll (FLAC__StreamDecoder& decoder, const Decoding& decoding)
{
    // The loop also stops when a step fails or when the decoder reaches the end or aborts, as
    // countFrames makes it do on overrun.
    while (! decoding.failed && ! decoding.overran && decoding.decoded < decoding.promised)
    {
        if (! FLAC__stream_decoder_process_single (&decoder))
            return;

        const auto state = FLAC__stream_decoder_get_state (&decoder);

        if (state == FLAC__STREAM_DECODER_END_OF_STREAM || state == FLAC__STREAM_DECODER_ABORTED)
            return;
    }
}
} // namespace

std::uint64_t FlacStreamCheck::mostFramesIn (juce::int64 fileBytes) noexcept
{
    // 1042 bytes leave 1000 after the stream header, room for 83 smallest frames of 65536 frames
    // each, 5,439,488 in all.
    if (fileBytes <= smallestStreamHeader)
        return 0;

    return ((std::uint64_t) (fileBytes - smallestStreamHeader) / smallestFrameBytes) * largestBlock;
}

juce::String FlacStreamCheck::check (DescriptorInputStream& file)
{
    const std::unique_ptr<FLAC__StreamDecoder, DecoderDeleter> decoder (FLAC__stream_decoder_new());

    if (decoder == nullptr)
        return "cannot be decoded: there is no memory for a FLAC decoder";

    Decoding decoding { file };
    // The container walk has already read the start, so decoding begins again at offset 0.
    file.setPosition (0);
    // MD5 checking has to be set before the decoder is initialised.
    FLAC__stream_decoder_set_md5_checking (decoder.get(), true);

    if (FLAC__stream_decoder_init_stream (decoder.get(), readBytes, seekTo, tell, lengthOf, atEnd, countFrames, keepStreamInfo, noteError, &decoding) !=
        FLAC__STREAM_DECODER_INIT_STATUS_OK)
        return "cannot be decoded: the FLAC decoder did not start";

    // Only the metadata is read here, so the promise is checked before any audio frame is decoded.
    FLAC__stream_decoder_process_until_end_of_metadata (decoder.get());

    if (decoding.failed)
        return "is not a FLAC stream that can be decoded (" + describe (decoding.error) + ")";

    if (const auto problem = checkPromise (decoding, file.getTotalLength()); problem.isNotEmpty())
        return problem;

    decodeAll (*decoder, decoding);

    if (decoding.failed)
        return "cannot be decoded after " + juce::String ((juce::int64) decoding.decoded) + " of the " + juce::String ((juce::int64) decoding.promised) +
               " frames it promises (" + describe (decoding.error) + ")";

    if (decoding.overran)
        return "holds more frames than the " + juce::String ((juce::int64) decoding.promised) + " it promises";

    if (decoding.decoded < decoding.promised)
        return "ends after " + juce::String ((juce::int64) decoding.decoded) + " of the " + juce::String ((juce::int64) decoding.promised) +
               " frames it promises";

    // With MD5 checking on, finish returns false when the decoded audio does not match the
    // signature.
    if (! FLAC__stream_decoder_finish (decoder.get()))
        return "does not match its MD5 signature";

    return {};
}
