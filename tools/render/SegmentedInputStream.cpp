/*
 * Presents a list of pieces as one continuous input stream: literal pieces are served from memory,
 * the others from the wrapped descriptor stream starting at their fileOffset. The constructor
 * fixes each literal piece's length to its byte count and adds up the total length. read walks the
 * pieces in order and copies whatever overlaps the current position. It stops early when the file
 * gives less than asked and records that as a short read. setPosition only moves the cursor, and
 * the file is repositioned for each piece read.
 */
#include "SegmentedInputStream.h"

#include <cstring>

SegmentedInputStream::SegmentedInputStream (std::unique_ptr<DescriptorInputStream> fileToRead, std::vector<Piece> piecesInOrder)
    : file (std::move (fileToRead)),
      pieces (std::move (piecesInOrder))
{
    for (auto& piece : pieces)
    {
        // A non-empty literal overrides any length it was given, so its length always matches its
        // bytes; an empty literal marks a piece taken from the file.
        if (piece.literal.getSize() > 0)
            piece.length = (juce::int64) piece.literal.getSize();

        totalLength += piece.length;
    }
}

int SegmentedInputStream::read (void* destination, int maxBytesToRead)
{
    auto* bytes = static_cast<char*> (destination);
    int done = 0;
    juce::int64 pieceStart = 0;

    // pieceStart is each piece's offset in the whole stream. For example, with a 44-byte literal
    // and then a 1000-byte file piece, reading 100 bytes at position 40 copies 4 literal bytes and
    // then 96 bytes from the piece's fileOffset onward.
    for (const auto& piece : pieces)
    {
        if (done >= maxBytesToRead)
            break;

        const auto here = position + done;

        if (here < pieceStart + piece.length)
        {
            const auto wanted = (int) juce::jmin ((juce::int64) (maxBytesToRead - done), pieceStart + piece.length - here);
            const auto got = readFromPiece (piece, here - pieceStart, bytes + done, wanted);
            done += got;

            // When the file returns fewer bytes than its piece claimed, the read ends here, so
            // later pieces are never joined on after a gap.
            if (got < wanted)
                break;
        }

        pieceStart += piece.length;
    }

    // Reaching the end of the stream also sets this, so hadShortRead reports running out of data
    // as well as a short file.
    if (done < maxBytesToRead)
        shortRead = true;

    position += done;
    return done;
}

int SegmentedInputStream::readFromPiece (const Piece& piece, juce::int64 offsetInPiece, char* destination, int count)
{
    if (piece.literal.getSize() > 0)
    {
        std::memcpy (destination, static_cast<const char*> (piece.literal.getData()) + offsetInPiece, (size_t) count);
        return count;
    }

    // The file is sought every time because reading the previous piece left its position
    // elsewhere.
    file->setPosition (piece.fileOffset + offsetInPiece);
    return file->read (destination, count);
}

bool SegmentedInputStream::setPosition (juce::int64 newPosition)
{
    // A negative position is clamped to zero; a position past the end is accepted, and read then
    // returns 0.
    position = juce::jmax ((juce::int64) 0, newPosition);
    return true;
}
