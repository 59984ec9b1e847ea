/*
 * Decides from a file's first twelve bytes whether it is a WAV, RF64, AIFF(-C) or FLAC stream. For
 * the chunked formats it walks every chunk header inside the container's stated size and keeps
 * only the first format chunk and the first audio chunk. From those two it builds pieces, which
 * are literal header bytes mixed with byte ranges of the file, and a SegmentedInputStream shows
 * them to a reader as a minimal file. Header pieces are pushed with a zero size and overwritten
 * once totalLength has measured what follows them, so their order in the vector matters. A refusal
 * comes back as text in problem, with pieces left empty.
 */
#include "AudioContainer.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>

namespace
{
using Bytes = std::array<std::uint8_t, 28>;
using Piece = SegmentedInputStream::Piece;

constexpr juce::int64 chunkHeaderBytes = 8;

/** Where a chunk's body lies in the file. */
struct Chunk
{
    // bodyOffset is the file offset just past the chunk's 8-byte header; length leaves out any pad
    // byte.
    juce::int64 bodyOffset = 0, length = 0;
};

// True only when all count bytes arrived; the stream's read keeps going after partial reads, so
// false means the file ended or failed.
bool readAt (DescriptorInputStream& file, juce::int64 offset, void* destination, int count)
{
    file.setPosition (offset);
    return file.read (destination, count) == count;
}

bool hasId (const std::uint8_t* bytes, const char* id) noexcept { return std::memcmp (bytes, id, 4) == 0; }

// Only printable ASCII survives, so a message never carries control bytes: the id bytes 'd', 'a',
// 0x01, 'a' give "'da?a'".
juce::String describeId (const std::uint8_t* id)
{
    juce::String text;

    for (int i = 0; i < 4; ++i)
        text << (id[i] >= 0x20 && id[i] < 0x7f ? juce::String::charToString ((juce::juce_wchar) id[i]) : "?");

    return "'" + text + "'";
}

std::uint32_t readLength (const std::uint8_t* bytes, bool bigEndian) noexcept
{
    return bigEndian ? juce::ByteOrder::bigEndianInt (bytes) : juce::ByteOrder::littleEndianInt (bytes);
}

// Byte i of the value is the i-th least significant, and big-endian puts it at index 3 - i: length
// 0x102 gives 00 00 01 02 for AIFF and 02 01 00 00 for RIFF.
juce::MemoryBlock chunkHeader (const char* id, std::uint32_t length, bool bigEndian)
{
    juce::MemoryBlock header (id, 4);
    std::array<std::uint8_t, 4> size {};

    for (int i = 0; i < 4; ++i)
        size[(size_t) (bigEndian ? 3 - i : i)] = (std::uint8_t) (length >> (8 * i));

    header.append (size.data(), size.size());
    return header;
}

void appendLittleEndian64 (juce::MemoryBlock& block, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i)
    {
        const auto byte = (std::uint8_t) (value >> (8 * i));
        block.append (&byte, 1);
    }
}

/** A chunk as the reader sees it: our header, its body from the file, and the pad byte. */
void appendChunk (std::vector<Piece>& pieces, const char* id, std::uint32_t lengthField, const Chunk& chunk, bool bigEndian)
{
    // A literal with zero offset and length stands for those bytes; the next piece copies the body
    // from the file.
    pieces.push_back ({ chunkHeader (id, lengthField, bigEndian), 0, 0 });
    pieces.push_back ({ {}, chunk.bodyOffset, chunk.length });

    // Chunks start on even offsets, so an odd body is followed by one zero byte; the true argument
    // clears the block.
    if ((chunk.length & 1) != 0)
        pieces.push_back ({ juce::MemoryBlock (1, true), 0, 0 });
}

// A literal counts its bytes and a file range its length, so the sum is the size of the file the
// reader sees.
juce::int64 totalLength (const std::vector<Piece>& pieces)
{
    juce::int64 total = 0;

    for (const auto& piece : pieces)
        total += piece.literal.getSize() > 0 ? (juce::int64) piece.literal.getSize() : piece.length;

    return total;
}

/** Steps through the chunks in [start, end); visit sees each one's id and extent. The length
    of a chunk can be replaced (RF64 keeps its data length in ds64). */
juce::String walkChunks (DescriptorInputStream& file, juce::int64 start, juce::int64 end, bool bigEndian,
                         const std::function<juce::int64 (const std::uint8_t*, std::uint32_t)>& lengthOf,
                         const std::function<void (const std::uint8_t*, const Chunk&)>& visit)
{
    int chunks = 0;

    // The loop ends when fewer than eight bytes remain before end, so a tail shorter than a header
    // is ignored.
    for (auto position = start; position + chunkHeaderBytes <= end; ++chunks)
    {
        if (chunks >= AudioContainer::mostChunks)
            return "has more than " + juce::String (AudioContainer::mostChunks) + " chunks";

        std::array<std::uint8_t, chunkHeaderBytes> header {};

        if (! readAt (file, position, header.data(), (int) header.size()))
            return "cannot be read";

        const auto length = lengthOf (header.data(), readLength (header.data() + 4, bigEndian));
        const auto remaining = end - position - chunkHeaderBytes;

        // Only the body is checked against what remains, not the pad byte, so a last odd chunk
        // without its pad passes; position then goes past end and the loop stops.
        if (length > remaining)
            return "has a " + describeId (header.data()) + " chunk of " + juce::String (length) + " bytes, more than the file holds (" +
                   juce::String (remaining) + " bytes remain)";

        visit (header.data(), { position + chunkHeaderBytes, length });
        // A chunk at 12 with a 5-byte body puts the next header at 12 + 8 + 5 + 1 = 26.
        position += chunkHeaderBytes + length + (length & 1);
    }

    return {};
}

/** The end of the container whose header says size bytes follow its first eight; a missing
    pad byte at the very end is forgiven. */
std::optional<juce::int64> containerEnd (std::uint64_t size, juce::int64 fileLength)
{
    // size counts the bytes after the first eight. A size above the whole file's length is
    // refused, and otherwise the end is clamped to the file: for a 1000-byte file, size 995 gives
    // end 1000 and size 1001 is refused.
    if (size > (std::uint64_t) fileLength)
        return std::nullopt;

    return juce::jmin ((juce::int64) size + chunkHeaderBytes, fileLength);
}

juce::String describeOversize (const char* container, std::uint64_t size, juce::int64 fileLength)
{
    // The clamp keeps a 64-bit ds64 size above INT64_MAX from printing as a negative number.
    return "has a " + juce::String (container) + " header claiming " + juce::String ((juce::int64) juce::jmin (size, (std::uint64_t) INT64_MAX)) +
           " bytes, more than the file holds (" + juce::String (fileLength) + " bytes)";
}

struct Ds64
{
    std::uint64_t riffSize = 0, dataSize = 0, sampleCount = 0;
};

juce::String readDs64 (DescriptorInputStream& file, juce::int64 fileLength, Ds64& ds64)
{
    std::array<std::uint8_t, chunkHeaderBytes> header {};
    Bytes body {};

    // ds64 is looked for only as the first chunk, straight after the 12-byte RF64 header.
    if (! readAt (file, 12, header.data(), (int) header.size()) || ! hasId (header.data(), "ds64"))
        return "is an RF64 file without its ds64 chunk";

    const auto length = juce::ByteOrder::littleEndianInt (header.data() + 4);

    // The body must hold the 28 bytes read here and fit after offset 20 (12 bytes of file header
    // plus 8 of chunk header); bytes past the first 28 are not read.
    if (length < body.size() || (juce::int64) length > fileLength - 20 || ! readAt (file, 20, body.data(), (int) body.size()))
        return "has a ds64 chunk that does not fit";

    ds64.riffSize = juce::ByteOrder::littleEndianInt64 (body.data());
    ds64.dataSize = juce::ByteOrder::littleEndianInt64 (body.data() + 8);
    ds64.sampleCount = juce::ByteOrder::littleEndianInt64 (body.data() + 16);
    return {};
}

AudioContainer walkWav (DescriptorInputStream& file, juce::int64 fileLength, const std::uint8_t* header)
{
    AudioContainer result;
    result.kind = AudioContainer::Kind::wav;
    const auto isRf64 = hasId (header, "RF64");
    Ds64 ds64;
    std::uint64_t size = juce::ByteOrder::littleEndianInt (header + 4);

    if (isRf64)
    {
        if ((result.problem = readDs64 (file, fileLength, ds64)).isNotEmpty())
            return result;

        size = ds64.riffSize;
    }

    const auto end = containerEnd (size, fileLength);

    if (! end)
    {
        result.problem = describeOversize (isRf64 ? "RF64" : "RIFF", size, fileLength);
        return result;
    }

    std::optional<Chunk> format, data;
    // Only an RF64 data chunk whose field is 0xffffffff takes its length from ds64. The clamp
    // keeps the value positive after the cast, so walkChunks's remaining-bytes check refuses a
    // huge claim instead of seeing it wrap negative.
    const auto lengthOf = [&] (const std::uint8_t* id, std::uint32_t length) -> juce::int64
    {
        const auto fromDs64 = isRf64 && length == 0xffffffffu && hasId (id, "data");
        return fromDs64 ? (juce::int64) juce::jmin (ds64.dataSize, (std::uint64_t) INT64_MAX / 2) : (juce::int64) length;
    };
    // Later duplicates are stepped over like any other chunk.
    const auto visit = [&] (const std::uint8_t* id, const Chunk& chunk)
    {
        if (hasId (id, "fmt ") && ! format)
            format = chunk;
        else if (hasId (id, "data") && ! data)
            data = chunk;
    };

    // Chunks start at 12, after the id, size and "WAVE"; for RF64 the ds64 chunk is walked too but
    // not kept.
    if ((result.problem = walkChunks (file, 12, *end, false, lengthOf, visit)).isNotEmpty())
        return result;

    // Sixteen bytes is the smallest format body: format tag, channels, rate, byte rate, block
    // align and bits per sample.
    if (! format || format->length < 16)
        result.problem = format ? "has a 'fmt ' chunk too short to describe its audio" : "has no 'fmt ' chunk";
    else if (! data)
        result.problem = "has no 'data' chunk";

    if (result.problem.isNotEmpty())
        return result;

    auto& pieces = result.pieces;
    pieces.push_back ({ chunkHeader (isRf64 ? "RF64" : "RIFF", 0, false), 0, 0 }); // the size is set below
    pieces.back().literal.append ("WAVE", 4);

    if (isRf64)
        pieces.push_back ({ chunkHeader ("ds64", 28, false), 0, 0 }); // its body is set below

    appendChunk (pieces, "fmt ", (std::uint32_t) format->length, *format, false);
    appendChunk (pieces, "data", isRf64 ? 0xffffffffu : (std::uint32_t) data->length, *data, false);

    // This is everything after the first eight bytes; the 28 ds64 body bytes are added by hand
    // because they are not in the pieces yet. For WAV, 12 + (8 + 16) + (8 + 1001 + 1) = 1046 bytes
    // gives 1038.
    const auto contentSize = (std::uint64_t) (totalLength (pieces) + (isRf64 ? 28 : 0) - chunkHeaderBytes);

    if (isRf64)
    {
        // pieces[1] is the ds64 header pushed above; three 64-bit fields and a zero table count
        // fill the 28 bytes it promised.
        auto& ds64Piece = pieces[1].literal;
        appendLittleEndian64 (ds64Piece, contentSize);
        appendLittleEndian64 (ds64Piece, (std::uint64_t) data->length);
        appendLittleEndian64 (ds64Piece, ds64.sampleCount);
        ds64Piece.append ("\0\0\0\0", 4); // no table
    }

    // Only the first eight bytes are overwritten, so "WAVE" stays; RF64 puts 0xffffffff in its
    // 32-bit size so the reader uses ds64's.
    pieces.front().literal.copyFrom (chunkHeader (isRf64 ? "RF64" : "RIFF", isRf64 ? 0xffffffffu : (std::uint32_t) contentSize, false).getData(), 0, 8);
    return result;
}

AudioContainer walkAiff (DescriptorInputStream& file, juce::int64 fileLength, const std::uint8_t* header)
{
    AudioContainer result;
    result.kind = AudioContainer::Kind::aiff;
    const std::uint64_t size = juce::ByteOrder::bigEndianInt (header + 4);
    const auto end = containerEnd (size, fileLength);

    if (! end)
    {
        result.problem = describeOversize ("FORM", size, fileLength);
        return result;
    }

    std::optional<Chunk> common, sound;
    const auto lengthOf = [] (const std::uint8_t*, std::uint32_t length) { return (juce::int64) length; };
    const auto visit = [&] (const std::uint8_t* id, const Chunk& chunk)
    {
        if (hasId (id, "COMM") && ! common)
            common = chunk;
        else if (hasId (id, "SSND") && ! sound)
            sound = chunk;
    };

    // Chunks start at 12, after "FORM", its size and the form type, with big-endian lengths.
    if ((result.problem = walkChunks (file, 12, *end, true, lengthOf, visit)).isNotEmpty())
        return result;

    // An SSND body opens with a 32-bit offset to the audio and a 32-bit block size, eight bytes in
    // all.
    std::array<std::uint8_t, 4> offset {};

    // Eighteen bytes cover COMM's channel count, frame count, sample size and 80-bit sample rate.
    if (! common || common->length < 18)
        result.problem = common ? "has a COMM chunk too short to describe its audio" : "has no COMM chunk";
    else if (! sound || sound->length < 8 || ! readAt (file, sound->bodyOffset, offset.data(), 4))
        result.problem = "has no SSND chunk";
    else if ((juce::int64) juce::ByteOrder::bigEndianInt (offset.data()) > sound->length - 8)
        result.problem = "has an SSND chunk whose audio starts outside it";

    if (result.problem.isNotEmpty())
        return result;

    auto& pieces = result.pieces;
    pieces.push_back ({ chunkHeader ("FORM", 0, true), 0, 0 }); // the size is set below
    // The form type is copied from the input, so "AIFF" or "AIFC" stays as it was; only COMM and
    // SSND follow it.
    pieces.back().literal.append (header + 8, 4);
    appendChunk (pieces, "COMM", (std::uint32_t) common->length, *common, true);
    appendChunk (pieces, "SSND", (std::uint32_t) sound->length, *sound, true);

    const auto contentSize = (std::uint32_t) (totalLength (pieces) - chunkHeaderBytes);
    pieces.front().literal.copyFrom (chunkHeader ("FORM", contentSize, true).getData(), 0, 8);
    return result;
}
} // namespace

AudioContainer AudioContainer::walk (DescriptorInputStream& file)
{
    const auto fileLength = file.getTotalLength();
    std::array<std::uint8_t, 12> header {};
    AudioContainer unknown;

    // A file shorter than 12 bytes fails this read but may still start with "fLaC"; the partial
    // read leaves its first bytes in header.
    if (! readAt (file, 0, header.data(), (int) header.size()))
    {
        if (fileLength >= 4 && hasId (header.data(), "fLaC"))
            unknown.kind = Kind::flac; // a FLAC file is checked by its own decoder

        return unknown;
    }

    if ((hasId (header.data(), "RIFF") || hasId (header.data(), "RF64")) && hasId (header.data() + 8, "WAVE"))
        return walkWav (file, fileLength, header.data());

    if (hasId (header.data(), "FORM") && (hasId (header.data() + 8, "AIFF") || hasId (header.data() + 8, "AIFC")))
        return walkAiff (file, fileLength, header.data());

    // Tags of ID3v2 may stand before a FLAC stream; its decoder steps over them.
    if (hasId (header.data(), "fLaC") || std::memcmp (header.data(), "ID3", 3) == 0)
        unknown.kind = Kind::flac;

    // An unknown kind carries no problem, and the caller words that case itself.
    return unknown;
}
