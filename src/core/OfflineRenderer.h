#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

/** Runs audio through a processor the way a host does: a bus layout for the buffer's channels,
    prepareToPlay, blocks of a fixed size, a play head with a tempo. Tests, benchmarks and the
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

    void setTempo (double bpm) noexcept { playHead.tempo = bpm; }

private:
    struct FixedTempoPlayHead final : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override;

        double tempo = 120.0;
        double sampleRate = 48000.0;
        juce::int64 position = 0;
    };

    juce::AudioProcessor& processor;
    Settings settings;
    FixedTempoPlayHead playHead;
    juce::AudioBuffer<float> block;
    juce::MidiBuffer midi;
};
