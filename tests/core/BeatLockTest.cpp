// Beat lock through the processor, as hosts drive it: a loop, a host that reports its position
// only now and then, and a transport that stands still.
#include "core/OfflineRenderer.h"
#include "core/VantiroQM5217AudioProcessor.h"
#include "dsp/TempoDivisions.h"
#include "engine/model/ParameterTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace params = vantiro::parameters;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr double tempo = 120.0;
constexpr double quarterNotesPerSample = tempo / 60.0 / sampleRate;

/** A host's transport: what it reports for the block starting at a sample, or nothing. */
struct ScriptedPlayHead final : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override { return report ? report (blockStart) : juce::nullopt; }

    std::function<juce::Optional<PositionInfo> (juce::int64)> report;
    juce::int64 blockStart = 0;
};

juce::Optional<juce::AudioPlayHead::PositionInfo> playingAt (double quarterNotes)
{
    juce::AudioPlayHead::PositionInfo info;
    info.setBpm (tempo);
    info.setIsPlaying (true);
    info.setPpqPosition (quarterNotes);
    return info;
}

/** The input at a sample of the song: the same at the same place of a loop. Near 440 Hz with
    a whole number of cycles in the looped test's loop, so that the input itself runs on
    smoothly across the jump. */
constexpr juce::int64 loopLength = 84032;

float carrier (juce::int64 songSample, int channel)
{
    const auto hz = 770.0 * sampleRate / (double) loopLength;
    return (float) (0.5 * std::sin (juce::MathConstants<double>::twoPi * hz * (double) songSample / sampleRate + channel));
}

/** A stereo processor with a synced tremolo, driven block by block from a script of the host's
    transport; the input at each sample comes from the song position the script gives it. */
class Host
{
public:
    Host (bool beatLock, float type)
    {
        processor.setParameter (params::sync, 1.0f);
        processor.setParameter (params::depth, 1.0f);
        processor.setParameter (params::tremoloType, type);
        processor.setParameter (params::rateSync, TempoDivisions::valueForIndex (8)); // "1/4"
        processor.setBeatLocked (beatLock);
        processor.setPlayHead (&playHead);
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    ~Host() { processor.setPlayHead (nullptr); }

    /** length samples, the block at each host sample fed from songSampleOf (hostSample). */
    juce::AudioBuffer<float> play (juce::int64 length, const std::function<juce::int64 (juce::int64)>& songSampleOf)
    {
        juce::AudioBuffer<float> output (2, (int) length);
        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;

        for (juce::int64 start = 0; start < length; start += blockSize)
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    block.setSample (channel, i, carrier (songSampleOf (start + i), channel));

            playHead.blockStart = start;
            processor.processBlock (block, midi);

            for (int channel = 0; channel < 2; ++channel)
                output.copyFrom (channel, (int) start, block, channel, 0, blockSize);
        }

        return output;
    }

    static constexpr int blockSize = 64;
    VantiroQM5217AudioProcessor processor;
    ScriptedPlayHead playHead;
};

float maxDifference (const juce::AudioBuffer<float>& a, int aFrom, const juce::AudioBuffer<float>& b, int bFrom, int length)
{
    float result = 0.0f;
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < length; ++i)
            result = std::max (result, std::abs (a.getSample (channel, aFrom + i) - b.getSample (channel, bFrom + i)));
    return result;
}

/** The largest change from one sample to the next within [from, to). */
float largestStep (const juce::AudioBuffer<float>& audio, int from, int to)
{
    float result = 0.0f;
    for (int channel = 0; channel < 2; ++channel)
        for (int i = std::max (from, 1); i < to; ++i)
            result = std::max (result, std::abs (audio.getSample (channel, i) - audio.getSample (channel, i - 1)));
    return result;
}
} // namespace

TEST (BeatLock, ALoopBackToItsStartReplaysTheFirstPass)
{
    // Three and a half beats looped (1313 blocks): at the loop's end the host jumps back to
    // beat 0, as DAWs do, and the "1/4" square jumps from the middle of its cycle to its start.
    const auto loopSample = [] (juce::int64 hostSample) { return hostSample % loopLength; };

    Host host (true, 0.5f); // the square LFO at full depth: the hardest edge a jump can make
    host.playHead.report = [&] (juce::int64 start) { return playingAt ((double) loopSample (start) * quarterNotesPerSample); };
    const auto output = host.play (2 * loopLength, loopSample);

    // After the filters have let go of what came before the jump (well under half a second).
    const int settled = 24000;
    EXPECT_LT (maxDifference (output, (int) loopLength + settled, output, settled, (int) loopLength - settled), 1.0e-5f);

    // No click at the jump: its steps are no larger than those of the square's own edges, which
    // the LFO's smoothing rounds off in the same way.
    const auto aroundTheJump = largestStep (output, (int) loopLength - 480, (int) loopLength + 480);
    const auto elsewhere = largestStep (output, settled, (int) loopLength - 480);
    RecordProperty ("largestStepAtTheJump", juce::String (aroundTheJump, 5).toStdString());
    RecordProperty ("largestStepElsewhere", juce::String (elsewhere, 5).toStdString());
    EXPECT_LE (aroundTheJump, elsewhere * 1.02f);
}

TEST (BeatLock, BetweenReportsTheSongGoesOnAtTheLastTempo)
{
    // An LV2 host's position comes with some blocks only: the others go on from it.
    const auto songSample = [] (juce::int64 hostSample) { return hostSample + 12345; };
    const auto positionAt = [&] (juce::int64 start) { return playingAt ((double) songSample (start) * quarterNotesPerSample); };

    Host everyBlock (true, 0.0f), someBlocks (true, 0.0f);
    everyBlock.playHead.report = positionAt;
    someBlocks.playHead.report = [&] (juce::int64 start) { return start % (5 * Host::blockSize) == 0 ? positionAt (start) : juce::nullopt; };

    const auto expected = everyBlock.play (48000, songSample);
    const auto heard = someBlocks.play (48000, songSample);
    EXPECT_LT (maxDifference (heard, 0, expected, 0, 48000), 1.0e-6f);
}

TEST (BeatLock, AHostsImpossibleTempoOrPositionIsIgnoredForItsBlock)
{
    // One block in the middle reports nonsense; the blocks after it report the truth again.
    // Nothing of it may stick: the song goes on from the last good report at the last good tempo.
    struct Case
    {
        const char* what;
        std::function<void (juce::AudioPlayHead::PositionInfo&)> spoil;
    };

    const std::vector<Case> table {
        { "a tempo that is not a number", [] (auto& info) { info.setBpm (std::nan ("")); } },
        { "a tempo finite as a double, infinite as a float", [] (auto& info) { info.setBpm (1.0e40); } },
        { "an infinite tempo", [] (auto& info) { info.setBpm (HUGE_VAL); } },
        { "a negative tempo", [] (auto& info) { info.setBpm (-120.0); } },
        { "a tempo below 1 BPM", [] (auto& info) { info.setBpm (0.5); } },
        { "a tempo above 999 BPM", [] (auto& info) { info.setBpm (1000.0); } },
        { "a position that is not a number", [] (auto& info) { info.setPpqPosition (std::nan ("")); } },
        { "an infinite position", [] (auto& info) { info.setPpqPosition (-HUGE_VAL); } },
        { "both",
          [] (auto& info)
          {
              info.setBpm (std::nan (""));
              info.setPpqPosition (std::nan (""));
          } },
    };

    const auto songSample = [] (juce::int64 hostSample) { return hostSample + 777; };
    const auto positionAt = [&] (juce::int64 start) { return playingAt ((double) songSample (start) * quarterNotesPerSample); };
    const juce::int64 spoiledBlock = 100 * Host::blockSize;

    Host honest (true, 0.0f);
    honest.playHead.report = positionAt;
    const auto expected = honest.play (24000, songSample);

    for (const auto& row : table)
    {
        Host host (true, 0.0f);
        host.playHead.report = [&] (juce::int64 start)
        {
            auto info = positionAt (start);
            if (start == spoiledBlock)
                row.spoil (*info);
            return info;
        };

        const auto heard = host.play (24000, songSample);
        EXPECT_LT (maxDifference (heard, 0, expected, 0, 24000), 1.0e-6f) << row.what;
    }
}

TEST (BeatLock, ATempoOfZeroIsTheSlowestRateNotAMistake)
{
    // A tempo of 0 is taken (the synced LFO runs at its floor), and so is the next good one.
    Host host (false, 0.0f);
    const auto reportTempo = [&] (double bpm)
    {
        host.playHead.report = [bpm] (juce::int64)
        {
            auto info = playingAt (0.0);
            info->setBpm (bpm);
            return info;
        };
    };
    const auto noSong = [] (juce::int64 sample) { return sample; };
    const auto& monitor = host.processor.getProcessingPath().getLfoMonitor();

    reportTempo (0.0);
    const auto slow = host.play (4800, noSong);
    EXPECT_NEAR (monitor.read().hz, 0.01f, 1.0e-6f);

    reportTempo (tempo);
    const auto quick = host.play (4800, noSong);
    EXPECT_NEAR (monitor.read().hz, 2.0f, 1.0e-3f);

    for (const auto* audio : { &slow, &quick })
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < audio->getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (audio->getSample (channel, i))) << i;
}

TEST (BeatLock, OffOrWithoutAPlayingSongTheTremoloRunsFree)
{
    struct Case
    {
        const char* what;
        bool beatLock;
        std::function<juce::Optional<juce::AudioPlayHead::PositionInfo> (juce::int64)> report;
    };

    const auto stopped = [] (juce::int64)
    {
        auto info = playingAt (7.25);
        info->setIsPlaying (false);
        return info;
    };
    const auto playing = [] (juce::int64 start) { return playingAt (3.0 + (double) start * quarterNotesPerSample); };
    const auto noPosition = [] (juce::int64)
    {
        juce::AudioPlayHead::PositionInfo info;
        info.setBpm (tempo);
        info.setIsPlaying (true);
        return juce::Optional<juce::AudioPlayHead::PositionInfo> (info);
    };

    Host reference (false, 0.0f);
    reference.playHead.report = noPosition;
    const auto free = reference.play (24000, [] (juce::int64 s) { return s; });

    const Case cases[] = { { "the option off, the song playing", false, playing },
                           { "the transport stopped", true, stopped },
                           { "no song position", true, noPosition } };

    for (const auto& c : cases)
    {
        Host host (c.beatLock, 0.0f);
        host.playHead.report = c.report;
        EXPECT_EQ (maxDifference (host.play (24000, [] (juce::int64 s) { return s; }), 0, free, 0, 24000), 0.0f) << c.what;
    }
}
