/*
 * Opens an audio file through a descriptor: a regular file is read in place, and a pipe's bytes
 * are held in memory. It then runs the container walk and, for FLAC, a full decode before any JUCE
 * reader is made. The reader reads through a SegmentedInputStream over the walk's pieces, or over
 * the whole file for FLAC. checkHeader then refuses channel counts, rates and promised lengths the
 * file cannot back, and endedEarly later reports reads that ran out.
 */
#include "AudioInput.h"

#include "AudioContainer.h"
#include "DescriptorInputStream.h"
#if JUCE_USE_FLAC
 #include "FlacStreamCheck.h"
#endif
#include "InputFile.h"
#include "SegmentedInputStream.h"

namespace
{
constexpr double lowestSampleRate = 1000.0;
constexpr double highestSampleRate = 1536000.0;

// Null for unknown input and for FLAC in a build without it; openStream then fails with an empty
// problem, which open words as an unknown format.
std::unique_ptr<juce::AudioFormat> formatFor (AudioContainer::Kind kind)
{
    switch (kind)
    {
        case AudioContainer::Kind::wav: return std::make_unique<juce::WavAudioFormat>();
        case AudioContainer::Kind::aiff: return std::make_unique<juce::AiffAudioFormat>();
#if JUCE_USE_FLAC
        case AudioContainer::Kind::flac: return std::make_unique<juce::FlacAudioFormat>();
#else
        case AudioContainer::Kind::flac: break; // this build reads WAV and AIFF only
#endif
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
    // Returns nullptr, which becomes the empty unique_ptr the caller returns.
    const auto cannotRead = [&] (const juce::String& why)
    {
        problem = "cannot read the input " + file.getFullPathName() + ": " + why;
        return nullptr;
    };

    juce::String why;
    const auto fd = openInputDescriptor (file, why);

    if (fd == noInput())
        return cannotRead (why);

    const auto kind = inspectInput (fd);

    if (! kind.has_value() || kind->isFolder)
    {
        // No stream owns the descriptor yet, so it is closed here.
        closeInput (fd);
        return cannotRead (kind.has_value() ? "it is a folder" : "it cannot be read");
    }

    // The descriptor stream takes ownership of fd; a pipe goes through holdPipeInMemory, capped at
    // pipeCap.
    auto stream = kind->isRegular ? std::make_unique<DescriptorInputStream> (fd, kind->length) : holdPipeInMemory (fd, pipeCap, why);

    if (stream == nullptr)
        return cannotRead (why);

    auto input = openStream (std::move (stream), why);

    if (input == nullptr)
    {
        // An empty why means the walk found nothing wrong but no reader matched the kind.
        problem = why.isEmpty() ? "unknown audio format: " + file.getFullPathName() + " (" + expectedFormats + " expected)"
                                : "the input " + file.getFullPathName() + " " + why;
        return nullptr;
    }

    input->fileIdentity = kind->identity;
    return input;
}

std::unique_ptr<AudioInput> AudioInput::openDescriptor (InputHandle fd, juce::int64 length, juce::String& problem)
{
    return openStream (std::make_unique<DescriptorInputStream> (fd, length), problem);
}

std::unique_ptr<AudioInput> AudioInput::openStream (std::unique_ptr<DescriptorInputStream> file, juce::String& problem)
{
    const auto length = file->getTotalLength();
    auto container = AudioContainer::walk (*file);

#if JUCE_USE_FLAC
    if (container.problem.isEmpty() && container.kind == AudioContainer::Kind::flac)
        container.problem = FlacStreamCheck::check (*file);
#endif

    problem = container.problem;
    const auto format = formatFor (container.kind);

    if (problem.isNotEmpty() || format == nullptr)
        return nullptr;

    // The walk and the FLAC check may have read past the end; the flag is cleared so only the
    // reader's own reads count.
    file->forgetShortReads();
    auto pieces = container.kind == AudioContainer::Kind::flac ? wholeFile (length) : std::move (container.pieces);
    auto stream = std::make_unique<SegmentedInputStream> (std::move (file), std::move (pieces));

    std::unique_ptr<AudioInput> input (new AudioInput());
    // The reader deletes the stream, so this pointer is only borrowed, for short-read checks.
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

    // Written as a negation so that a NaN rate, for which every comparison is false, is refused
    // too.
    if (! (r.sampleRate >= lowestSampleRate && r.sampleRate <= highestSampleRate))
        return "claims a sample rate of " + juce::String (r.sampleRate) + " Hz";

    const auto promised = r.lengthInSamples;
    const auto broken = "promises " + juce::String (promised) + " frames, more than the file holds";

    if (promised < 0)
        return broken;

    // FlacStreamCheck has already decoded every promised frame.
    if (isFlac (r))
        return {}; // decoded whole already

    // Bits are rounded up to whole bytes: 24-bit stereo gives 6, 12-bit mono gives 2.
    const auto bytesPerFrame = (juce::int64) channels * (((juce::int64) r.bitsPerSample + 7) / 8);

    // The whole stream length, header included, is an upper bound, and dividing avoids overflowing
    // a multiplication: a 1,000,036-byte stream at 6 bytes a frame passes up to 166,672 frames.
    if (bytesPerFrame <= 0 || promised > stream->getTotalLength() / bytesPerFrame)
        return broken;

    // The size alone leaves the header's own bytes unaccounted for: the last frame must be there.
    if (promised > 0)
    {
        juce::AudioBuffer<float> lastFrame (channels, 1);
        stream->forgetShortReads();
        // Reads the last promised frame; a short read there means the audio runs out before it.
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
