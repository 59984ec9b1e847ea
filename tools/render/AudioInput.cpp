#include "AudioInput.h"

#include "AudioContainer.h"
#include "DescriptorInputStream.h"
#include "FlacStreamCheck.h"
#include "InputFile.h"
#include "SegmentedInputStream.h"
#include "engine/CappedFileReader.h"

#include <sys/mman.h>
#include <unistd.h>

namespace
{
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

std::unique_ptr<juce::AudioFormat> formatFor (AudioContainer::Kind kind)
{
    switch (kind)
    {
        case AudioContainer::Kind::wav: return std::make_unique<juce::WavAudioFormat>();
        case AudioContainer::Kind::aiff: return std::make_unique<juce::AiffAudioFormat>();
        case AudioContainer::Kind::flac: return std::make_unique<juce::FlacAudioFormat>();
        case AudioContainer::Kind::unknown: break;
    }

    return nullptr;
}

/** The whole file as one piece: a FLAC stream is read as it is, once it has been decoded. */
std::vector<SegmentedInputStream::Piece> wholeFile (juce::int64 length) { return { { {}, 0, length } }; }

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

    auto input = openDescriptor (fd, length, why);

    if (input == nullptr)
    {
        problem = why.isEmpty() ? "unknown audio format: " + file.getFullPathName() + " (WAV, AIFF or FLAC expected)"
                                : "the input " + file.getFullPathName() + " " + why;
        return nullptr;
    }

    input->fileIdentity = FileIdentity::of (info);
    return input;
}

std::unique_ptr<AudioInput> AudioInput::openDescriptor (int fd, juce::int64 length, juce::String& problem)
{
    auto file = std::make_unique<DescriptorInputStream> (fd, length);
    auto container = AudioContainer::walk (*file);

    if (container.problem.isEmpty() && container.kind == AudioContainer::Kind::flac)
        container.problem = FlacStreamCheck::check (*file);

    problem = container.problem;
    const auto format = formatFor (container.kind);

    if (problem.isNotEmpty() || format == nullptr)
        return nullptr;

    file->forgetShortReads();
    auto pieces = container.kind == AudioContainer::Kind::flac ? wholeFile (length) : std::move (container.pieces);
    auto stream = std::make_unique<SegmentedInputStream> (std::move (file), std::move (pieces));

    std::unique_ptr<AudioInput> input (new AudioInput());
    input->stream = stream.get();
    input->formatReader.reset (format->createReaderFor (stream.release(), true));

    if (input->formatReader == nullptr)
    {
        problem = "is not " + format->getFormatName() + " audio that can be read";
        return nullptr;
    }

    problem = input->checkHeader();
    return problem.isEmpty() ? std::move (input) : nullptr;
}

juce::String AudioInput::checkHeader() const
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
        return {}; // decoded whole already

    const auto bytesPerFrame = (juce::int64) channels * (((juce::int64) r.bitsPerSample + 7) / 8);

    if (bytesPerFrame <= 0 || promised > stream->getTotalLength() / bytesPerFrame)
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
