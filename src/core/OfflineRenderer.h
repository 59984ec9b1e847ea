#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

/** Runs audio through a processor the way a host does: a bus layout for the buffer's channels,
    prepareToPlay, blocks of a fixed size, a play head with a playing transport: a tempo and a
    song position that moves on with the samples at the tempo of the moment. Tests, benchmarks and the
    command-line renderer all process audio through this, never through a copy of the audio path.
*/
class OfflineRenderer
{
public:
    struct Settings
    {
        double sampleRate = 48000.0;
        int blockSize = 512;
        double tempo = 120.0;
        /** The song position of the first sample, in quarter notes. */
        double startBeat = 0.0;
        bool hasPlayHead = true;
        /** Feed one input channel and take two output channels. */
        bool monoInStereoOut = false;
    };

    /** Called before each block with the block's first sample: the place to automate. */
    using BlockCallback = std::function<void (juce::int64 firstSample)>;

    OfflineRenderer (juce::AudioProcessor& processorToUse, const Settings& settingsToUse);
    ~OfflineRenderer();

    /** Sets the layout and prepares the processor; false when it refuses the layout. */
    bool prepare (int numChannels);

    /** Processes the buffer in place (in blocks), continuing the timeline of earlier calls.
        With monoInStereoOut the buffer needs two channels, the first holding the input. */
    void process (juce::AudioBuffer<float>& audio, const BlockCallback& beforeEachBlock = {});

    /** From the next block on; the song goes on from where it stands. */
    void setTempo (double bpm) noexcept { playHead.setTempo (bpm); }

private:
    struct RenderPlayHead final : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override;
        void setTempo (double bpm) noexcept;
        /** The song position at the present sample: counted from the last tempo change in whole
            samples, so that it does not depend on the block size. */
        double quarterNotes() const noexcept;

        double tempo = 120.0;
        double sampleRate = 48000.0;
        juce::int64 position = 0;
        double quarterNotesAtTempoChange = 0.0;
        juce::int64 positionAtTempoChange = 0;
    };

    juce::AudioProcessor& processor;
    Settings settings;
    RenderPlayHead playHead;
    juce::AudioBuffer<float> block;
    juce::MidiBuffer midi;
};
