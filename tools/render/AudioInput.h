#pragma once

#include "FileIdentity.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

class DescriptorInputStream;

/** The audio file to render, opened once and checked before a single frame is rendered: its
    kind (a regular file, or a pipe read up to a cap), its format, its channel count and rate,
    and that the header promises no more frames than the file holds. */
class AudioInput
{
public:
    ~AudioInput();

    /** Null with problem set (words for the user) when the file cannot be rendered. */
    static std::unique_ptr<AudioInput> open (const juce::File& file, juce::String& problem);

    juce::AudioFormatReader& reader() const noexcept { return *formatReader; }
    const FileIdentity& identity() const noexcept { return fileIdentity; }

    /** True when a read since opening came up short: the file ended before its header said. */
    bool endedEarly() const noexcept;

    /** Input from a pipe is held in memory; a larger one is refused. */
    static constexpr std::size_t pipeCap = 256u * 1024 * 1024;

private:
    AudioInput() = default;
    juce::String checkHeader (juce::int64 fileBytes) const;

    FileIdentity fileIdentity;
    DescriptorInputStream* stream = nullptr; // owned by the reader
    std::unique_ptr<juce::AudioFormatReader> formatReader;
};
