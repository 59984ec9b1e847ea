/*
 * Runs a processor over a buffer as a host would. prepare sets the bus layout and prepares the
 * processor, and process feeds fixed-size blocks through a scratch buffer and copies them back.
 * The play head's sample position advances with each block. The destructor releases the processor
 * and detaches the play head this object owns.
 */
#include "OfflineRenderer.h"

OfflineRenderer::OfflineRenderer (juce::AudioProcessor& processorToUse, const Settings& settingsToUse)
    : processor (processorToUse),
      settings (settingsToUse)
{
    playHead.tempo = settings.tempo;
    playHead.sampleRate = settings.sampleRate;
    playHead.quarterNotesAtTempoChange = settings.startBeat;
}

OfflineRenderer::~OfflineRenderer()
{
    processor.releaseResources();
    processor.setPlayHead (nullptr);
}

bool OfflineRenderer::prepare (int numChannels)
{
    // monoInStereoOut forces mono in and stereo out; otherwise one channel gives mono/mono, two
    // give stereo/stereo, and any other count gives stereo in and mono out.
    const auto in = settings.monoInStereoOut || numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    const auto out = settings.monoInStereoOut || numChannels == 2 ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::mono();

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (in);
    layout.outputBuses.add (out);

    if (! processor.setBusesLayout (layout))
        return false;

    processor.setPlayHead (settings.hasPlayHead ? &playHead : nullptr);
    processor.setRateAndBufferSizeDetails (settings.sampleRate, settings.blockSize);
    processor.prepareToPlay (settings.sampleRate, settings.blockSize);
    block.setSize (out.size(), settings.blockSize);
    return true;
}

void OfflineRenderer::process (juce::AudioBuffer<float>& audio, const BlockCallback& beforeEachBlock)
{
    const auto numChannels = block.getNumChannels();
    const auto numInputs = processor.getTotalNumInputChannels();

    for (int start = 0; start < audio.getNumSamples(); start += settings.blockSize)
    {
        // The last block may be short: 1000 samples in blocks of 512 give 512, then 488.
        const auto length = juce::jmin (settings.blockSize, audio.getNumSamples() - start);

        if (beforeEachBlock)
            beforeEachBlock (playHead.position);

        // Like a host: the output channels beyond the inputs arrive with whatever is in them.
        juce::AudioBuffer<float> view (block.getArrayOfWritePointers(), numChannels, length);
        for (int channel = 0; channel < numChannels; ++channel)
        {
            if (channel < numInputs)
                view.copyFrom (channel, 0, audio, channel, start, length);
            else
                view.clear (channel, 0, length);
        }

        processor.processBlock (view, midi);

        // Only the channels the buffer has are copied back, so a mono buffer keeps the first
        // output channel only.
        for (int channel = 0; channel < juce::jmin (numChannels, audio.getNumChannels()); ++channel)
            audio.copyFrom (channel, start, view, channel, 0, length);

        playHead.position += length;
    }
}

juce::Optional<juce::AudioPlayHead::PositionInfo> OfflineRenderer::RenderPlayHead::getPosition() const
{
    PositionInfo info;
    info.setBpm (tempo);
    info.setTimeInSamples (position);
    info.setTimeInSeconds ((double) position / sampleRate);
    info.setPpqPosition (quarterNotes());
    info.setIsPlaying (true);
    return info;
}

void OfflineRenderer::RenderPlayHead::setTempo (double bpm) noexcept
{
    // The beats reached so far are frozen before the tempo changes, so the new tempo counts only
    // from this sample on.
    quarterNotesAtTempoChange = quarterNotes();
    positionAtTempoChange = position;
    tempo = bpm;
}

double OfflineRenderer::RenderPlayHead::quarterNotes() const noexcept
{
    // Example: 24000 samples after a change, at 120 bpm and 48 kHz, add 24000 * 120 / 60 / 48000 =
    // 1 quarter note.
    return quarterNotesAtTempoChange + (double) (position - positionAtTempoChange) * tempo / 60.0 / sampleRate;
}
