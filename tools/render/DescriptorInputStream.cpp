#include "DescriptorInputStream.h"

#include <cerrno>
#include <unistd.h>

DescriptorInputStream::DescriptorInputStream (int fdToOwn, juce::int64 lengthInBytes)
    : fd (fdToOwn),
      length (lengthInBytes)
{
}

DescriptorInputStream::~DescriptorInputStream() { ::close (fd); }

int DescriptorInputStream::read (void* destination, int maxBytesToRead)
{
    auto* bytes = static_cast<char*> (destination);
    int done = 0;

    while (done < maxBytesToRead)
    {
        const auto got = ::pread (fd, bytes + done, (size_t) (maxBytesToRead - done), (off_t) (position + done));

        if (got > 0)
            done += (int) got;
        else if (got < 0 && errno == EINTR)
            continue;
        else
            break;
    }

    if (done < maxBytesToRead)
        shortRead = true;

    position += done;
    return done;
}

bool DescriptorInputStream::setPosition (juce::int64 newPosition)
{
    position = juce::jmax ((juce::int64) 0, newPosition);
    return true;
}
