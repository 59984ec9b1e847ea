/*
 * Tests the processor's ProcessingPath by driving it through an OfflineRenderer, which hands it
 * audio block by block and can call back with the sample position before each block, so a test can
 * change parameters or inspect state mid-render. A Rig owns one processor and renderer, sets
 * parameter values first and then prepares the renderer. Each test checks its expectations against
 * exact sample values, a reference Rig given the same settings, or the state the path reports
 * afterwards. That state covers ramp and buffer lengths, bypass gain, active and target type,
 * crossfading and the LFO monitor.
 */
#include "core/OfflineRenderer.h"
#include "core/VantiroQM5217AudioProcessor.h"
#include "dsp/RateCurve.h"
#include "dsp/TempoDivisions.h"
#include "engine/audio/LfoMonitor.h"
#include "engine/model/ParameterTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

namespace params = vantiro::parameters;

namespace
{
using Values = std::map<int, float>;

// Each channel gets a 0.5-amplitude sine whose phase is offset by the channel index in radians, so
// the channels of a stereo buffer differ; at 220 Hz and 48 kHz one cycle spans about 218 samples.
juce::AudioBuffer<float> sineSignal (int channels, int length, double frequency = 220.0, double sampleRate = 48000.0)
{
    juce::AudioBuffer<float> audio (channels, length);

    for (int channel = 0; channel < channels; ++channel)
        for (int i = 0; i < length; ++i)
            audio.setSample (channel, i, (float) (0.5 * std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate + channel)));

    return audio;
}

juce::AudioBuffer<float> constantSignal (int channels, int length, float value)
{
    juce::AudioBuffer<float> audio (channels, length);
    for (int channel = 0; channel < channels; ++channel)
        juce::FloatVectorOperations::fill (audio.getWritePointer (channel), value, length);
    return audio;
}

/** A processor with some values set, rendering through the host-like renderer. */
struct Rig
{
    // Parameters are written before prepare so that preparation already sees them; the outcome of
    // prepare is kept in prepared for tests to assert on.
    explicit Rig (const Values& values, OfflineRenderer::Settings settings = {}, int channels = 2)
        : renderer (processor, settings)
    {
        for (const auto& [index, value] : values)
            processor.setParameter (index, value);

        prepared = renderer.prepare (channels);
    }

    const ProcessingPath& path() const { return processor.getProcessingPath(); }

    // Declared before renderer so that it is constructed first; the renderer's initializer
    // receives this processor, and members are built in declaration order.
    VantiroQM5217AudioProcessor processor;
    OfflineRenderer renderer;
    bool prepared = false;
};

// Checks every channel of a over samples [from, to), with to = -1 meaning the end of a; b must
// have at least as many channels and samples. An empty range yields 0.
float maxAbsDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int from = 0, int to = -1)
{
    float result = 0.0f;
    to = to < 0 ? a.getNumSamples() : to;
    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        for (int i = from; i < to; ++i)
            result = std::max (result, std::abs (a.getSample (channel, i) - b.getSample (channel, i)));
    return result;
}

// The largest jump between neighbouring samples on any channel, used to catch clicks from a module
// switching under the output.
float largestStep (const juce::AudioBuffer<float>& audio)
{
    float result = 0.0f;
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        for (int i = 1; i < audio.getNumSamples(); ++i)
            result = std::max (result, std::abs (audio.getSample (channel, i) - audio.getSample (channel, i - 1)));
    return result;
}
} // namespace

TEST (ProcessingPath, RampLengthFollowsTheSampleRate)
{
    // The pairs 34049/34050 pin the exact rate at which the ramp grows from 1024 to 2048 samples;
    // above that, each higher band of rates doubles it again up to 8192.
    const std::pair<double, int> table[] = { { 32000.0, 1024 }, { 34049.0, 1024 }, { 34050.0, 2048 },  { 44100.0, 2048 }, { 48000.0, 2048 },
                                             { 88200.0, 4096 }, { 96000.0, 4096 }, { 176400.0, 8192 }, { 192000.0, 8192 } };

    for (const auto& [rate, length] : table)
    {
        OfflineRenderer::Settings settings;
        settings.sampleRate = rate;
        Rig rig ({}, settings);
        ASSERT_TRUE (rig.prepared);
        EXPECT_EQ (rig.path().getRampLength(), length) << rate;
        // The work buffer length stays at 16384 whatever the rate.
        EXPECT_EQ (rig.path().getBufferLength(), 16384);
    }
}

TEST (ProcessingPath, FootswitchRampsToDryAndThenLeavesTheAudioAlone)
{
    // Level 0 silences the processed signal, so the output shows the dry weight directly.
    Rig rig ({ { params::level, 0.0f } });
    // With constant input 1.0 and level 0, an output of 0 at sample 1000 means the dry weight is 0
    // while the effect is on.
    auto audio = constantSignal (2, 1024, 1.0f);
    rig.renderer.process (audio);
    EXPECT_FLOAT_EQ (audio.getSample (0, 1000), 0.0f);

    rig.processor.setParameter (params::onBypass, 0.0f);
    auto ramp = constantSignal (2, 2048, 1.0f);
    rig.renderer.process (ramp);

    // Sample i is expected at (i + 1) / 2048, e.g. i = 97 gives 98 / 2048 ≈ 0.048; stepping by 97
    // spot-checks about 22 points of the ramp on the right channel.
    for (int i = 0; i < 2048; i += 97)
        EXPECT_NEAR (ramp.getSample (1, i), (float) (i + 1) / 2048.0f, 1.0e-5f) << i;
    EXPECT_FLOAT_EQ (ramp.getSample (0, 2047), 1.0f);
    // Once the 2048-sample ramp has run, the reported bypass gain is back at 0.
    EXPECT_EQ (rig.path().getBypassGain(), 0.0f);

    auto after = sineSignal (2, 4096);
    const auto input = after;
    rig.renderer.process (after);
    // Exact equality: a fully bypassed block must not be touched at all, not even multiplied by 1.
    EXPECT_EQ (maxAbsDifference (after, input), 0.0f) << "bypassed blocks pass untouched";

    // Back on: a ramp of the same length towards the processed signal.
    rig.processor.setParameter (params::onBypass, 1.0f);
    auto back = constantSignal (2, 2048, 1.0f);
    rig.renderer.process (back);
    // The reverse ramp falls as 1 - (i + 1) / 2048: at i = 1023 the dry weight is 0.5, and at i =
    // 2047 it reaches 0.
    EXPECT_NEAR (back.getSample (0, 1023), 1.0f - 1024.0f / 2048.0f, 1.0e-5f);
    EXPECT_NEAR (back.getSample (0, 2047), 0.0f, 1.0e-5f);
}

TEST (ProcessingPath, NegativeFootswitchRampsToDryWithoutTheShortcut)
{
    Rig rig ({ { params::level, 0.0f } });
    rig.processor.setParameter (params::onBypass, -1.0f);

    auto ramp = constantSignal (2, 4096, 1.0f);
    rig.renderer.process (ramp);
    // A value of -1 ramps to dry at the same speed as 0, reaching 0.5 after 1024 samples and 1.0
    // by the end.
    EXPECT_NEAR (ramp.getSample (0, 1023), 1024.0f / 2048.0f, 1.0e-5f);
    EXPECT_FLOAT_EQ (ramp.getSample (0, 4095), 1.0f);
    EXPECT_EQ (rig.path().getBypassGain(), 0.0f);

    // A type change still happens while the modules run behind the dry signal.
    rig.processor.setParameter (params::tremoloType, 1.0f);
    // 8192 samples cover the 2400-sample delay plus the 2048-sample crossfade at 48 kHz, so the
    // switch can complete even though the output is dry.
    auto more = sineSignal (2, 8192);
    rig.renderer.process (more);
    EXPECT_EQ (params::indexOf (rig.path().getActiveType()), 2);
}

TEST (ProcessingPath, LayoutsMonoStereoAndMonoToStereo)
{
    OfflineRenderer::Settings monoToStereo;
    // The processor then reports one input channel, yet the renderer is given a two-channel
    // buffer.
    monoToStereo.monoInStereoOut = true;

    for (const float stereoMode : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (stereoMode);
        Rig wide ({ { params::stereo, stereoMode }, { params::depth, 1.0f } }, monoToStereo);
        ASSERT_TRUE (wide.prepared);
        EXPECT_EQ (wide.processor.getTotalNumInputChannels(), 1);
        auto audio = sineSignal (2, 24000);
        wide.renderer.process (audio);

        Rig mono ({ { params::stereo, stereoMode }, { params::depth, 1.0f } }, {}, 1);
        ASSERT_TRUE (mono.prepared);
        auto monoAudio = sineSignal (1, 24000);
        mono.renderer.process (monoAudio);

        // This AudioBuffer constructor refers to the existing channel data instead of copying it,
        // so leftOnly and rightOnly view channels 0 and 1 of audio.
        juce::AudioBuffer<float> leftOnly (audio.getArrayOfWritePointers(), 1, audio.getNumSamples());
        EXPECT_EQ (maxAbsDifference (leftOnly, monoAudio), 0.0f) << "the left side is the mono result";

        juce::AudioBuffer<float> rightOnly (audio.getArrayOfWritePointers() + 1, 1, audio.getNumSamples());
        // With stereo on, the right side must differ from the mono result by more than 0.1; with
        // it off, both sides must equal the mono result exactly.
        if (stereoMode > 0.0f)
        {
            EXPECT_GT (maxAbsDifference (rightOnly, monoAudio), 0.1f) << "the right side gets the inverted LFO";
        }
        else
        {
            EXPECT_EQ (maxAbsDifference (rightOnly, monoAudio), 0.0f);
        }
    }
}

TEST (ProcessingPath, TypeChangeWaitsFiftyMillisecondsThenCrossfades)
{
    struct Write
    {
        juce::int64 at;
        float value;
    };

    struct Case
    {
        const char* name;
        std::vector<Write> writes;
        int finalType;
        juce::int64 fadeStartsAt; // -1: no crossfade
    };

    // 48 kHz: the delay is 2400 samples, counted from the block in which the write is seen.
    const Case cases[] = {
        { "one write", { { 0, 0.5f } }, 1, 2432 },
        { "second write restarts the delay", { { 0, 0.5f }, { 1024, 1.0f } }, 2, 1024 + 2432 },
        { "there and back within 50 ms", { { 0, 1.0f }, { 640, 0.0f } }, 0, -1 },
        { "any value up to 0.5 is the square", { { 0, 0.1f } }, 1, 2432 },
        { "no change", { { 0, 0.0f } }, 0, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        OfflineRenderer::Settings settings;
        settings.blockSize = 64;
        Rig rig ({}, settings);
        Rig reference ({}, settings);

        juce::int64 fadeStart = -1;
        auto audio = sineSignal (2, 9600);
        // The copy is rendered by a rig that receives no writes, giving the baseline for the
        // comparisons below.
        auto expected = audio;
        reference.renderer.process (expected);

        rig.renderer.process (audio,
                              [&] (juce::int64 position)
                              {
                                  for (const auto& write : c.writes)
                                      if (write.at == position)
                                          rig.processor.setParameter (params::tremoloType, write.value);

                                  if (fadeStart < 0 && rig.path().isCrossfading())
                                      fadeStart = position - 64; // it started with the previous block
                              });

        EXPECT_EQ (fadeStart, c.fadeStartsAt);
        EXPECT_EQ (params::indexOf (rig.path().getActiveType()), c.finalType);
        EXPECT_FALSE (rig.path().isCrossfading());

        // Before the fade starts, the output must be bit-identical to the reference; after it
        // starts, it must differ by more than 0.01.
        const auto unchangedUntil = c.fadeStartsAt < 0 ? audio.getNumSamples() : (int) c.fadeStartsAt;
        EXPECT_EQ (maxAbsDifference (audio, expected, 0, unchangedUntil), 0.0f) << "nothing changes before the crossfade";
        if (c.fadeStartsAt >= 0)
        {
            EXPECT_GT (maxAbsDifference (audio, expected, unchangedUntil), 0.01f);
        }
    }
}

TEST (ProcessingPath, CrossfadeLastsOneRampAndEndsOnTheNewModule)
{
    OfflineRenderer::Settings settings;
    settings.blockSize = 32;
    // Starting at 0.5 (index 1), the write of 0 at position 0 switches to index 0.
    Rig rig ({ { params::tremoloType, 0.5f } }, settings);

    std::vector<bool> fading;
    auto audio = sineSignal (2, 12000);
    rig.renderer.process (audio,
                          [&] (juce::int64 position)
                          {
                              if (position == 0)
                                  rig.processor.setParameter (params::tremoloType, 0.0f);
                              fading.push_back (rig.path().isCrossfading());
                          });

    // Seen before each block: the fade starts inside one block and ends with the 64th.
    const auto blocksFading = std::count (fading.begin(), fading.end(), true);
    // At 48 kHz the ramp is 2048 samples, i.e. 64 blocks of 32. The callback before the block in
    // which the fade starts still reads false, so 63 of the readings are true.
    EXPECT_EQ (blocksFading, 2048 / 32 - 1);
    EXPECT_EQ (params::indexOf (rig.path().getActiveType()), 0);
}

TEST (ProcessingPath, ChangingBackMidFadeStaysSmooth)
{
    // At 16 kHz the crossfade (1024 samples) outlasts the 50 ms delay (800 samples), so a change
    // back can arrive while the fade runs.
    OfflineRenderer::Settings settings;
    settings.sampleRate = 16000.0;
    settings.blockSize = 32;

    // Changing back 0, 96 or 160 samples (0, 3 or 5 blocks) after the fade is first seen always
    // falls inside the 1024-sample fade.
    for (const int backAfter : { 0, 96, 160 })
    {
        SCOPED_TRACE (backAfter);
        Rig rig ({ { params::depth, 1.0f }, { params::rate, 0.1f } }, settings);
        auto audio = sineSignal (2, 16000, 100.0, settings.sampleRate);
        juce::int64 fadeSeenAt = -1;
        bool reversedMidFade = false;

        rig.renderer.process (audio,
                              [&] (juce::int64 position)
                              {
                                  if (position == 0)
                                      rig.processor.setParameter (params::tremoloType, 1.0f);
                                  if (fadeSeenAt < 0 && rig.path().isCrossfading())
                                      fadeSeenAt = position;
                                  if (fadeSeenAt >= 0 && position == fadeSeenAt + backAfter)
                                      rig.processor.setParameter (params::tremoloType, 0.0f);
                                  // Set only when, during the fade, the target has turned back to
                                  // index 0, which proves the reversal happened mid-fade rather
                                  // than after it.
                                  if (fadeSeenAt >= 0 && rig.path().isCrossfading() && params::indexOf (rig.path().getTargetType()) == 0)
                                      reversedMidFade = true;
                              });

        EXPECT_TRUE (reversedMidFade);
        EXPECT_EQ (params::indexOf (rig.path().getActiveType()), 0);
        EXPECT_FALSE (rig.path().isCrossfading());
        // A 100 Hz sine of 0.5 moves at most 0.02 per sample here; a module restarting under
        // the output would jump by far more.
        EXPECT_LT (largestStep (audio), 0.04f);
    }
}

TEST (ProcessingPath, TempoChangeReachesTheLfoAtTheNextBlock)
{
    const Values synced { { params::sync, 1.0f }, { params::depth, 1.0f } };
    Rig steady (synced);
    Rig changed (synced);

    auto a = sineSignal (2, 8192);
    auto b = a;
    steady.renderer.process (a);
    changed.renderer.process (b,
                              [&] (juce::int64 position)
                              {
                                  // The tempo changes only from this position on, so the first
                                  // 4096 samples must match exactly; the comparison after it
                                  // starts 512 samples later to leave room for the block in which
                                  // the change is picked up.
                                  if (position == 4096)
                                      changed.renderer.setTempo (60.0);
                              });

    EXPECT_EQ (maxAbsDifference (a, b, 0, 4096), 0.0f);
    EXPECT_GT (maxAbsDifference (a, b, 4096 + 512), 0.01f);
}

TEST (ProcessingPath, PrepareEndsRampsAndCrossfadesAtOnce)
{
    Rig rig ({});
    auto audio = sineSignal (2, 2560);
    rig.processor.setParameter (params::tremoloType, 1.0f);
    // 2560 samples pass the 2400-sample delay, so the crossfade has begun; the 512 that follow are
    // far short of the 2048-sample ramp, so both the fade and the bypass ramp are still running.
    rig.renderer.process (audio);
    rig.processor.setParameter (params::onBypass, 0.0f);
    auto more = sineSignal (2, 512);
    rig.renderer.process (more);
    ASSERT_TRUE (rig.path().isCrossfading());
    ASSERT_GT (rig.path().getBypassGain(), 0.0f);

    // prepareToPlay must finish both at once: the target type becomes active and the bypass gain
    // is back at 0.
    rig.processor.prepareToPlay (48000.0, 512);
    EXPECT_FALSE (rig.path().isCrossfading());
    EXPECT_EQ (params::indexOf (rig.path().getActiveType()), 2);
    EXPECT_EQ (rig.path().getBypassGain(), 0.0f);
}

TEST (ProcessingPath, LongBlocksAreProcessedInPieces)
{
    const Values values { { params::depth, 0.9f }, { params::stereo, 1.0f }, { params::tremoloType, 1.0f } };

    // 1-sample blocks, 7-sample blocks (which do not divide 40000) and a single 40000-sample block
    // (longer than the work buffer) must all match the reference exactly, so splitting a block
    // must not change the result.
    for (const int blockSize : { 1, 7, 40000 })
    {
        SCOPED_TRACE (blockSize);
        OfflineRenderer::Settings small;
        small.blockSize = blockSize;
        Rig rig (values, small);
        Rig reference (values);

        auto audio = sineSignal (2, 40000);
        auto expected = audio;
        rig.renderer.process (audio);
        reference.renderer.process (expected);
        EXPECT_EQ (maxAbsDifference (audio, expected), 0.0f);
    }
}

TEST (ProcessingPath, TheAnnouncedBlockSizeDoesNotSizeTheBuffers)
{
    // A host may announce any block size; memory must not follow it (2^27 frames would be
    // gigabytes). The blocks that do come are processed in pieces.
    const Values values { { params::depth, 0.8f }, { params::tremoloType, 0.5f } };
    Rig reference (values);
    Rig rig (values);

    // Even 1 << 27 and the largest int leave the buffer at workBufferLength.
    for (const int announced : { 1, 512, 1 << 27, std::numeric_limits<int>::max() })
    {
        rig.processor.prepareToPlay (48000.0, announced);
        EXPECT_EQ (rig.path().getBufferLength(), ProcessingPath::workBufferLength) << announced;
    }

    auto audio = sineSignal (2, 40000);
    auto expected = audio;
    juce::MidiBuffer midi;
    // A 40000-sample block passed straight to processBlock, longer than the work buffer, must give
    // the same result as the renderer.
    rig.processor.processBlock (audio, midi);
    reference.renderer.process (expected);
    EXPECT_EQ (maxAbsDifference (audio, expected), 0.0f);
}

TEST (ProcessingPath, UnpreparedOrEmptyBlocksPassThrough)
{
    // Never prepared, so processBlock must leave the audio exactly as it came in.
    VantiroQM5217AudioProcessor processor;
    auto audio = sineSignal (2, 256);
    const auto input = audio;
    juce::MidiBuffer midi;
    processor.processBlock (audio, midi);
    EXPECT_EQ (maxAbsDifference (audio, input), 0.0f);
}

TEST (ProcessingPath, OutputStaysFiniteForExtremeInput)
{
    Rig rig ({ { params::depth, 1.0f }, { params::level, 1.0f }, { params::rate, 1.0f } });
    // Full depth, level and rate, with ±1e30 alternating on the left and a constant 1e30 on the
    // right; ASSERT stops at the first non-finite sample and reports its index.
    auto audio = constantSignal (2, 8192, 1.0e30f);
    for (int i = 0; i < 8192; i += 2)
        audio.setSample (0, i, -1.0e30f);
    rig.renderer.process (audio);

    for (int i = 0; i < 8192; ++i)
        ASSERT_TRUE (std::isfinite (audio.getSample (0, i)) && std::isfinite (audio.getSample (1, i))) << i;
}

// The footswitch LED follows the LFO through what the audio path publishes after every block:
// the playing module's phase and rate, counted, never anything stale or of another module.
TEST (ProcessingPath, PublishesThePlayingLfosPhaseAndRateAfterEveryBlock)
{
    Rig rig ({ { params::rate, 0.5f } });
    // A reference to the monitor is held across renders; each read returns a snapshot with a block
    // count, phase and rate.
    const auto& monitor = rig.path().getLfoMonitor();
    const auto before = monitor.read();

    auto audio = sineSignal (2, 4096);
    rig.renderer.process (audio);
    const auto first = monitor.read();
    // The counts are unsigned, so the difference is taken in that order.
    EXPECT_GT (first.blocks - before.blocks, 0u);
    EXPECT_FLOAT_EQ (first.hz, RateCurve::hzForValue (0.5f));
    EXPECT_GE (first.phase, 0.0f);
    EXPECT_LT (first.phase, 1.0f);

    // One more block of 480 samples moves the phase on by rate × time, round the circle.
    auto block = sineSignal (2, 480);
    rig.renderer.process (block);
    const auto second = monitor.read();
    EXPECT_EQ (second.blocks - first.blocks, 1u);
    // The phase wraps at 1: e.g. 0.9 followed by 0.1 gives 0.1 - 0.9 + 1 = 0.2.
    const auto advance = second.phase - first.phase + (second.phase < first.phase ? 1.0f : 0.0f);
    // The expected advance is hz × 480 / 48000, that is hz × 0.01.
    EXPECT_NEAR (advance, first.hz * 480.0f / 48000.0f, 1.0e-4f);

    // Synced at the renderer's tempo: a quarter note at 120 BPM is 2 Hz.
    rig.renderer.setTempo (120.0);
    rig.processor.setParameter (params::sync, 1.0f);
    rig.processor.setParameter (params::rateSync, TempoDivisions::valueForIndex (8)); // "1/4"
    rig.renderer.process (block);
    EXPECT_NEAR (monitor.read().hz, 2.0f, 1.0e-3f);

    // Fully bypassed, nothing runs and nothing is published.
    rig.processor.setParameter (params::onBypass, 0.0f);
    // 8192 samples let the 2048-sample ramp to dry finish, after which the count must stop moving.
    auto longer = sineSignal (2, 8192);
    rig.renderer.process (longer);
    const auto bypassed = monitor.read();
    rig.renderer.process (block);
    EXPECT_EQ (monitor.read().blocks, bypassed.blocks);
}

TEST (LfoMonitor, ReadsBackWhatWasPublished)
{
    LfoMonitor monitor;
    // A new monitor starts with a block count of 0.
    EXPECT_EQ (monitor.read().blocks, 0u);

    // The pairs cover a phase of 0, a phase just below 1 and one in between; read must return
    // exactly what was published.
    for (const auto& [phase, hz] : { std::pair { 0.0f, 0.01f }, std::pair { 0.999f, 20.0f }, std::pair { 0.25f, 6.0f } })
    {
        monitor.publish (phase, hz);
        EXPECT_EQ (monitor.read().phase, phase);
        EXPECT_EQ (monitor.read().hz, hz);
    }

    // Each publish adds one to the count, so three publishes give 3.
    EXPECT_EQ (monitor.read().blocks, 3u);
}
