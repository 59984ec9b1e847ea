// The LFO locked to the song position: a cycle of the synced division on every multiple of its
// length from the song's start, whatever the block size, the tempo or the sample rate.
#include "dsp/OndrelSineWave.h"
#include "dsp/OndrelSquareWave.h"
#include "dsp/OndrelTriangleWave.h"
#include "dsp/TempoDivisions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
/** The division's exact length in quarter notes, written out here rather than taken from the
    table under test. */
double quarterNotesOf (const char* division)
{
    const juce::String text (division);
    const auto dotted = text.endsWithChar ('D');
    const auto triplet = text.endsWithChar ('T');
    const auto fraction = text.trimCharactersAtEnd ("DT");
    const auto wholeNotes =
        fraction.upToFirstOccurrenceOf ("/", false, false).getDoubleValue() / fraction.fromFirstOccurrenceOf ("/", false, false).getDoubleValue();
    return 4.0 * wholeNotes * (dotted ? 1.5 : 1.0) * (triplet ? 2.0 / 3.0 : 1.0);
}

float rateSyncValueOf (const char* division)
{
    for (int i = 0; i < TempoDivisions::count; ++i)
        if (juce::String (TempoDivisions::texts[(size_t) i]) == division)
            return TempoDivisions::valueForIndex (i);

    ADD_FAILURE() << "no division " << division;
    return 0.0f;
}

double expectedPhase (double quarterNotes, double length)
{
    const auto cycles = quarterNotes / length;
    return cycles - std::floor (cycles);
}

/** A prepared module with sync on at the division, fed silence. */
template <typename Module>
std::unique_ptr<Module> lockedModule (float sampleRate, const char* division, int maxBlock)
{
    auto module = std::make_unique<Module>();
    module->setSampleRate (sampleRate);
    module->setMaxBlockSize (maxBlock);
    module->resetAll();
    module->setParam (moduleSyncOn, 1.0f);
    module->setParam (moduleRateSync, rateSyncValueOf (division));
    module->setParam (moduleDepth, 1.0f);
    module->prepare();
    return module;
}
} // namespace

TEST (BeatLock, ThePhaseFollowsTheSongPosition)
{
    const char* divisions[] = { "8/1", "1/1", "1/2D", "1/2T", "1/4", "1/4T", "1/8D", "1/16T", "1/32T" };
    const double tempi[] = { 60.0, 123.4, 200.0 };
    const float sampleRates[] = { 44100.0f, 96000.0f };
    const int blockSizes[] = { 1, 64, 4096 };

    for (const auto* division : divisions)
        for (const auto tempo : tempi)
            for (const auto sampleRate : sampleRates)
                for (const auto blockSize : blockSizes)
                {
                    SCOPED_TRACE (testing::Message() << division << " at " << tempo << " BPM, " << sampleRate << " Hz, blocks of " << blockSize);
                    auto module = lockedModule<OndrelSineWave> (sampleRate, division, blockSize);
                    const auto length = quarterNotesOf (division);
                    const auto perSample = tempo / 60.0 / sampleRate;

                    // From before the song's start (a count-in) well into it.
                    const auto start = -3.7;
                    std::vector<float> left ((size_t) blockSize), right ((size_t) blockSize);
                    double worst = 0.0;

                    for (juce::int64 done = 0; done < (juce::int64) sampleRate / 2; done += blockSize)
                    {
                        module->setSongPosition (SongPosition { start + (double) done * perSample, perSample });
                        module->processStereo (left.data(), right.data(), blockSize);

                        const auto expected = expectedPhase (start + (double) (done + blockSize) * perSample, length);
                        auto error = std::abs ((double) module->getLfo().getPhase() - expected);
                        error = std::min (error, 1.0 - error); // 0.9999999 and 0 are neighbours on the circle
                        worst = std::max (worst, error);
                    }

                    EXPECT_LT (worst, 1.0e-6);
                }
}

TEST (BeatLock, ACycleStartsOnEveryMultipleOfTheDivision)
{
    // A triplet division over a long song: the exact length keeps its cycles on the grid where
    // the rounded one (2.666 eighths) would have drifted by a whole cycle.
    const auto length = quarterNotesOf ("1/2T");
    const double perSample = 120.0 / 60.0 / 48000.0;
    auto module = lockedModule<OndrelSineWave> (48000.0f, "1/2T", 16);
    std::vector<float> left (16), right (16);

    for (const double cycle : { 0.0, 1.0, 77.0, 3000.0 })
    {
        SCOPED_TRACE (cycle);
        module->setSongPosition (SongPosition { cycle * length - 8.0 * perSample, perSample });
        module->processStereo (left.data(), right.data(), 8);
        EXPECT_NEAR (module->getLfo().getPhase(), 0.0f, 1.0e-6f) << "the cycle starts at the block's ninth sample";
    }
}

TEST (BeatLock, ActsOnlyWithSyncAndAPosition)
{
    auto locked = lockedModule<OndrelSquareWave> (48000.0f, "1/4", 64);
    auto free = lockedModule<OndrelSquareWave> (48000.0f, "1/4", 64);
    std::vector<float> a (64, 0.25f), b (64, 0.25f), c (64, 0.25f), d (64, 0.25f);

    locked->setSongPosition (std::nullopt);
    locked->processStereo (a.data(), b.data(), 64);
    free->processStereo (c.data(), d.data(), 64);
    EXPECT_EQ (a, c) << "no position: the LFO runs free";

    locked->setParam (moduleSyncOn, 0.0f);
    locked->applyParam (moduleSyncOn);
    locked->setSongPosition (SongPosition { 0.37, 1.0 / 24000.0 });
    EXPECT_FALSE (locked->isLockedToSong()) << "sync off: the rate knob's LFO, whatever the host plays";
}

TEST (BeatLock, TheLockLetsGoWhereTheSongWas)
{
    // When the transport stops, the LFO runs on at the division's rate from the phase the song
    // left it at: no jump.
    auto module = lockedModule<OndrelTriangleWave> (48000.0f, "1/8", 64);
    std::vector<float> left (64), right (64);
    const double perSample = 120.0 / 60.0 / 48000.0;

    module->setSongPosition (SongPosition { 10.3, perSample });
    module->processStereo (left.data(), right.data(), 64);
    const auto where = module->getLfo().getPhase();

    module->setSongPosition (std::nullopt);
    module->processStereo (left.data(), right.data(), 1);
    EXPECT_NEAR (module->getLfo().getPhase(), where + module->getLfo().getPhaseIncrement(), 1.0e-6f);
}
