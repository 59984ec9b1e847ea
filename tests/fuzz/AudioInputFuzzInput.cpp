/*
 * Replays one fuzz input as an audio file: the bytes are copied into an anonymous in-memory file,
 * and its descriptor goes to AudioInput::openDescriptor. If the input is accepted, the reader must
 * report one or two channels, a rate from 1 kHz to 1.536 MHz and a non-negative length. Then up to
 * 4096 frames are read from its start and from its end, and any broken promise aborts.
 */
#include "AudioInputFuzzInput.h"
#include "SmallStack.h"

#include "AudioInput.h"

#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
void require (bool condition)
{
    if (! condition)
        std::abort();
}

int descriptorHolding (const std::uint8_t* data, std::size_t size)
{
    const auto fd = ::memfd_create ("audio-input-fuzz", MFD_CLOEXEC);
    require (fd >= 0);

    // write may take fewer bytes than asked, so the loop carries on from where it stopped; an
    // empty input skips the loop.
    for (std::size_t done = 0; done < size;)
    {
        const auto written = ::write (fd, data + done, size - done);
        require (written > 0);
        done += (std::size_t) written;
    }

    return fd;
}

void readFrames (juce::AudioFormatReader& reader, juce::int64 start, int frames)
{
    juce::AudioBuffer<float> buffer ((int) reader.numChannels, frames);
    reader.read (&buffer, 0, frames, start, true, reader.numChannels > 1);
}
} // namespace

void feedAudioInput (const std::uint8_t* data, std::size_t size)
{
    juce::String problem;
    const auto input = AudioInput::openDescriptor (descriptorHolding (data, size), (juce::int64) size, problem);

    if (input == nullptr)
        return;

    auto& reader = input->reader();
    require (reader.numChannels == 1 || reader.numChannels == 2);
    require (reader.sampleRate >= 1000.0 && reader.sampleRate <= 1536000.0);
    require (reader.lengthInSamples >= 0);

    const auto length = reader.lengthInSamples;
    constexpr juce::int64 framesRead = 4096;

    // Example: 10000 frames reads 0...4095, then 5904...9999; 100 frames reads all 100 here and
    // skips the second read.
    readFrames (reader, 0, (int) juce::jmin (length, framesRead));

    if (length > framesRead)
        readFrames (reader, length - framesRead, (int) framesRead);
}

void feedAudioInputOnSmallStack (const std::uint8_t* data, std::size_t size) { runOnSmallStack (feedAudioInput, data, size); }
