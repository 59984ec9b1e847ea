#include "AudioInput.h"

#include "DescriptorInputStream.h"
#include "InputFile.h"
#include "engine/CappedFileReader.h"

#include <sys/mman.h>
#include <unistd.h>

namespace
{
// A FLAC frame holds at most 65535 samples and takes at least eight bytes, so no honest FLAC
// file promises more frames than this per byte.
constexpr juce::int64 mostFlacFramesPerByte = 8192;

constexpr double lowestSampleRate = 1000.0;
constexpr double highestSampleRate = 1536000.0;

bool writeAll (int fd, const juce::MemoryBlock& bytes)
{
    const auto* data = static_cast<const char*> (bytes.getData());
    size_t done = 0;

    while (done < bytes.getSize())
    {
        const auto written = ::write (fd, data + done, bytes.getSize() - done);

        if (written < 0 && errno == EINTR)
            continue;

        if (written <= 0)
            return false;

        done += (size_t) written;
    }

    return true;
}

/** A pipe cannot seek, and the audio readers must: what it holds moves into memory first. */
int holdInMemory (int pipeFd, juce::int64& length, juce::String& problem)
{
    auto read = vantiro::io::readCapped (pipeFd, AudioInput::pipeCap, vantiro::io::FileKinds::anyReadable);
    ::close (pipeFd);

    if (! read.ok())
    {
        problem = read.problem;
        return -1;
    }

    const auto fd = ::memfd_create ("vantiro-render-input", MFD_CLOEXEC);

    if (fd < 0 || ! writeAll (fd, read.bytes))
    {
        if (fd >= 0)
            ::close (fd);

        problem = "there is no memory to hold it";
        return -1;
    }

    length = (juce::int64) read.bytes.getSize();
    return fd;
}

void registerRenderableFormats (juce::AudioFormatManager& formats)
{
    formats.registerFormat (new juce::WavAudioFormat(), true);
    formats.registerFormat (new juce::AiffAudioFormat(), false);
#if JUCE_USE_FLAC
    formats.registerFormat (new juce::FlacAudioFormat(), false);
#endif
}

bool isFlac (const juce::AudioFormatReader& reader) { return reader.getFormatName().containsIgnoreCase ("FLAC"); }
} // namespace

AudioInput::~AudioInput() = default;

std::unique_ptr<AudioInput> AudioInput::open (const juce::File& file, juce::String& problem)
{
    const auto cannotRead = [&] (const juce::String& why)
    {
        problem = "cannot read the input " + file.getFullPathName() + ": " + why;
        return nullptr;
    };

    juce::String why;
    auto fd = openInputDescriptor (file, why);

    if (fd < 0)
        return cannotRead (why);

    struct stat info
    {
    };

    if (::fstat (fd, &info) != 0 || S_ISDIR (info.st_mode))
    {
        ::close (fd);
        return cannotRead (S_ISDIR (info.st_mode) ? "it is a folder" : "it cannot be read");
    }

    auto length = (juce::int64) info.st_size;

    if (! S_ISREG (info.st_mode) && (fd = holdInMemory (fd, length, why)) < 0)
        return cannotRead (why);

    std::unique_ptr<AudioInput> input (new AudioInput());
    input->fileIdentity = FileIdentity::of (info);

    auto stream = std::make_unique<DescriptorInputStream> (fd, length);
    input->stream = stream.get();

    juce::AudioFormatManager formats;
    registerRenderableFormats (formats);
    input->formatReader.reset (formats.createReaderFor (std::move (stream)));

    if (input->formatReader == nullptr)
    {
        problem = "unknown audio format: " + file.getFullPathName() + " (WAV, AIFF or FLAC expected)";
        return nullptr;
    }

    if (const auto headerProblem = input->checkHeader (length); headerProblem.isNotEmpty())
    {
        problem = "the input " + file.getFullPathName() + " " + headerProblem;
        return nullptr;
    }

    return input;
}

juce::String AudioInput::checkHeader (juce::int64 fileBytes) const
{
    const auto& r = *formatReader;
    const auto channels = (int) r.numChannels;

    if (channels < 1 || channels > 2)
        return "has " + juce::String (channels) + " channels; mono or stereo expected";

    if (! (r.sampleRate >= lowestSampleRate && r.sampleRate <= highestSampleRate))
        return "claims a sample rate of " + juce::String (r.sampleRate) + " Hz";

    const auto promised = r.lengthInSamples;
    const auto broken = "promises " + juce::String (promised) + " frames, more than the file holds";

    if (promised < 0)
        return broken;

    if (isFlac (r))
        return promised / mostFlacFramesPerByte > fileBytes ? broken : juce::String();

    const auto bytesPerFrame = (juce::int64) channels * (((juce::int64) r.bitsPerSample + 7) / 8);

    if (bytesPerFrame <= 0 || promised > fileBytes / bytesPerFrame)
        return broken;

    // The size alone leaves the header's own bytes unaccounted for: the last frame must be there.
    if (promised > 0)
    {
        juce::AudioBuffer<float> lastFrame (channels, 1);
        stream->forgetShortReads();
        formatReader->read (&lastFrame, 0, 1, promised - 1, true, channels > 1);

        if (stream->hadShortRead())
            return broken;
    }

    return {};
}

bool AudioInput::endedEarly() const noexcept
{
    // The FLAC decoder reads ahead in blocks and meets the end of the file before its last
    // frames are handed out: only the uncompressed readers ask for exactly what they need.
    return ! isFlac (*formatReader) && stream->hadShortRead();
}
