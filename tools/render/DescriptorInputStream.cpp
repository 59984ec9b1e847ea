/*
 * An input stream that reads either an owned descriptor, by offset, or a block held in memory, and
 * keeps its own position. read repeats until the request is filled or a read returns nothing. When
 * a read comes up short it sets a flag that stays set until forgetShortReads.
 */
#include "DescriptorInputStream.h"

#include <cstring>

DescriptorInputStream::DescriptorInputStream (InputHandle fdToOwn, juce::int64 lengthInBytes)
    : fd (fdToOwn),
      length (lengthInBytes)
{
}

// noInput() marks memory mode, so the destructor closes nothing.
DescriptorInputStream::DescriptorInputStream (juce::MemoryBlock bytes)
    : fd (noInput()),
      held (std::move (bytes)),
      length ((juce::int64) held.getSize())
{
}

DescriptorInputStream::~DescriptorInputStream()
{
    if (fd != noInput())
        closeInput (fd);
}

long long DescriptorInputStream::readAt (char* destination, std::size_t size, juce::int64 offset) const noexcept
{
    if (fd != noInput())
        return readInputAt (fd, destination, size, offset);

    // A read at or past the end yields 0, which ends read's loop.
    if (offset >= length)
        return 0;

    const auto count = (std::size_t) juce::jmin ((juce::int64) size, length - offset);
    std::memcpy (destination, static_cast<const char*> (held.getData()) + offset, count);
    return (long long) count;
}

int DescriptorInputStream::read (void* destination, int maxBytesToRead)
{
    auto* bytes = static_cast<char*> (destination);
    int done = 0;

    while (done < maxBytesToRead)
    {
        const auto got = readAt (bytes + done, (std::size_t) (maxBytesToRead - done), position + done);

        if (got <= 0)
            break;

        done += (int) got;
    }

    if (done < maxBytesToRead)
        shortRead = true;

    position += done;
    return done;
}

bool DescriptorInputStream::setPosition (juce::int64 newPosition)
{
    // A negative position clamps to 0; a position past the end is accepted, and reads there come
    // up short.
    position = juce::jmax ((juce::int64) 0, newPosition);
    return true;
}
