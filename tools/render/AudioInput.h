#pragma once

#include "FileIdentity.h"
#include "InputFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

class DescriptorInputStream;
class SegmentedInputStream;

/** The audio file to render, opened once and checked before a single frame is rendered: its
    kind (a regular file, or a pipe read up to a cap), its chunks (see AudioContainer), its
    format, its channel count and rate, and that the header promises no more frames than the
    file holds (a FLAC stream is decoded whole first, see FlacStreamCheck). The Windows build
    reads WAV and AIFF only. */
class AudioInput
{
public:
    ~AudioInput();

    /** Null with problem set (words for the user) when the file cannot be rendered. */
    static std::unique_ptr<AudioInput> open (const juce::File& file, juce::String& problem);

    /** The same for a seekable descriptor of the given length, which it takes ownership of;
        problem says what is wrong with the input (it follows the input's name). */
    static std::unique_ptr<AudioInput> openDescriptor (InputHandle fd, juce::int64 length, juce::String& problem);

    /** The same for a stream of a file or of bytes held in memory. */
    static std::unique_ptr<AudioInput> openStream (std::unique_ptr<DescriptorInputStream> file, juce::String& problem);

    /** The formats this build reads, for messages. */
#if JUCE_USE_FLAC
    static constexpr const char* expectedFormats = "WAV, AIFF or FLAC";
#else
    static constexpr const char* expectedFormats = "WAV or AIFF";
#endif

    juce::AudioFormatReader& reader() const noexcept { return *formatReader; }
    const FileIdentity& identity() const noexcept { return fileIdentity; }

    /** True when a read since opening came up short: the file ended before its header said. */
    bool endedEarly() const noexcept;

    /** Input from a pipe is held in memory; a larger one is refused. */
    static constexpr std::size_t pipeCap = 256u * 1024 * 1024;

private:
    AudioInput() = default;
    juce::String checkHeader() const;

    FileIdentity fileIdentity;
    SegmentedInputStream* stream = nullptr; // owned by the reader
    std::unique_ptr<juce::AudioFormatReader> formatReader;
};
