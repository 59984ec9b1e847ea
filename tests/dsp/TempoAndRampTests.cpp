/*
 * Checks three groups of behaviour. First, the ramp length chosen for a sample rate, which
 * rampLengthForSampleRate, SmoothVolume and the sine module's fade must all agree on. Second, how
 * a normalised value in 0..1 maps to one of the tempo divisions, whose ranges are bounded by k/18
 * computed in float. Third, how OndrelSquareWave turns its free rate, or its synced division plus
 * the host tempo, into an LFO frequency. The LFO tests also pin down when changes take effect: a
 * new tempo or rate waits for the next block or for applyParam, while slope acts at once.
 */
#include "dsp/OndrelSineWave.h"
#include "dsp/OndrelSquareWave.h"
#include "dsp/RampLength.h"
#include "dsp/SmoothVolume.h"
#include "dsp/TempoDivisions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (RampLength, PerSampleRate)
{
    struct Case
    {
        float sampleRate;
        int length;
    };
    // The ramp length steps from 1024 to 2048 at 34050 Hz, to 4096 at 68000 Hz and to 8192 at
    // 136000 Hz, and stays at 8192 up to 768 kHz. The float just below each step is checked too.
    const Case cases[] = { { 8000.0f, 1024 },    { 32000.0f, 1024 },  { 34049.996f, 1024 }, { 34050.0f, 2048 },  { 44100.0f, 2048 },
                           { 48000.0f, 2048 },   { 67999.99f, 2048 }, { 68000.0f, 4096 },   { 88200.0f, 4096 },  { 96000.0f, 4096 },
                           { 135999.98f, 4096 }, { 136000.0f, 8192 }, { 176400.0f, 8192 },  { 192000.0f, 8192 }, { 768000.0f, 8192 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sampleRate);
        EXPECT_EQ (rampLengthForSampleRate (c.sampleRate), c.length);

        SmoothVolume smoother;
        smoother.setSampleRate (c.sampleRate);
        EXPECT_EQ (smoother.getRampLength(), c.length);

        // The fade length is only checked after the full set-up sequence has run: sample rate,
        // block size, resetAll, then prepare.
        OndrelSineWave module;
        module.setSampleRate (c.sampleRate);
        module.setMaxBlockSize (64);
        module.resetAll();
        module.prepare();
        EXPECT_EQ (module.getFadeLength(), c.length);
    }
}

TEST (TempoDivisions, ThresholdsAreTheSinglePrecisionEighteenths)
{
    // The lengths are in eighth notes, one for each of the nineteen divisions in texts. For
    // example, "8/1" is 64 eighths and "1/32T" is 0.166 eighths.
    const float lengths[] = { 64, 32, 16, 8, 6, 4, 2.666f, 3, 2, 1.333f, 1.5f, 1, 0.666f, 0.75f, 0.5f, 0.333f, 0.375f, 0.25f, 0.166f };
    const char* texts[] = { "8/1",  "4/1", "2/1",  "1/1",   "1/2D", "1/2",   "1/2T",  "1/4D", "1/4",  "1/4T",
                            "1/8D", "1/8", "1/8T", "1/16D", "1/16", "1/16T", "1/32D", "1/32", "1/32T" };

    // For each k from 0 to 17, the float k/18 still belongs to index k and the next float above it
    // belongs to k + 1, so each range includes its top bound.
    for (int k = 0; k <= 17; ++k)
    {
        SCOPED_TRACE (k);
        // The bound is computed as a float division, so the test holds the exact single-precision
        // value as the threshold rather than a double.
        const float bound = (float) k / 18.0f;
        const float above = std::nextafter (bound, 2.0f);

        EXPECT_EQ (TempoDivisions::indexForValue (bound), k);
        EXPECT_EQ (TempoDivisions::indexForValue (above), k + 1);
        EXPECT_EQ (OndrelSineWave::divisionLength (bound), lengths[k]);
        EXPECT_EQ (OndrelSineWave::divisionLength (above), lengths[k + 1]);
        EXPECT_STREQ (TempoDivisions::textForValue (bound), texts[k]);
    }

    // Values outside 0..1 clamp: anything at or below 0 gives index 0, and anything at or above 1
    // gives the last index, 18.
    EXPECT_EQ (TempoDivisions::indexForValue (-1.0f), 0);
    EXPECT_EQ (TempoDivisions::indexForValue (1.0f), 18);
    EXPECT_EQ (TempoDivisions::indexForValue (7.0f), 18);
}

TEST (TempoDivisions, EachIndexStandsForTheValueAtTheTopOfItsRange)
{
    for (int k = 0; k < TempoDivisions::count; ++k)
    {
        SCOPED_TRACE (k);
        // valueForIndex returns the top of index k's range, k/18, which indexForValue maps
        // straight back to k.
        const float value = TempoDivisions::valueForIndex (k);
        EXPECT_EQ (value, (float) k / 18.0f);
        EXPECT_EQ (TempoDivisions::indexForValue (value), k);

        if (k < TempoDivisions::count - 1)
        {
            EXPECT_EQ (TempoDivisions::indexForValue (std::nextafter (value, 2.0f)), k + 1);
        }
    }

    // Out-of-range indices clamp: negative indices give 0, and indices past the end give 1.
    EXPECT_EQ (TempoDivisions::valueForIndex (-3), 0.0f);
    EXPECT_EQ (TempoDivisions::valueForIndex (19), 1.0f);
    EXPECT_EQ (TempoDivisions::valueForIndex (1000), 1.0f);
}

namespace
{
// Prepares the module up to, but not including, prepare(), so that callers can set parameters
// before prepare() takes them up.
OndrelSquareWave& preparedAt (OndrelSquareWave& module, float sampleRate)
{
    module.setSampleRate (sampleRate);
    module.setMaxBlockSize (16384);
    module.resetAll();
    return module;
}
} // namespace

TEST (LfoRate, FreeRates)
{
    struct Case
    {
        float rate;
        float hz;
        float tolerance;
    };
    // The free rate maps 0 to 0.01 Hz and 1 to 20 Hz along a curve rather than a straight line:
    // 0.5 gives about 6 Hz, not 10. A negative rate or a NaN rate gives exactly the 0.01 Hz floor.
    const Case cases[] = { { 0.0f, 0.01f, 0.0f },
                           { 0.25f, 2.3737f, 1e-4f },
                           { 0.5f, 5.9998f, 1e-4f },
                           { 0.75f, 11.539f, 1e-3f },
                           { 1.0f, 20.0f, 1e-4f },
                           { -0.5f, 0.01f, 0.0f },
                           { std::numeric_limits<float>::quiet_NaN(), 0.01f, 0.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        OndrelSquareWave module;
        preparedAt (module, 44100.0f).setParam (2, c.rate);
        module.prepare();
        EXPECT_NEAR (module.getLfo().getFrequency(), c.hz, c.tolerance);
        // The phase advances by frequency / sample rate on each sample, so the phase is counted in
        // cycles.
        EXPECT_FLOAT_EQ (module.getLfo().getPhaseIncrement(), module.getLfo().getFrequency() / 44100.0f);
    }
}

TEST (LfoRate, SyncedRates)
{
    struct Case
    {
        float rateSync;
        float tempo;
        float hz;
    };
    // Parameter 7 turns sync on and parameter 3 picks the division. The frequency is tempo / (30 *
    // eighths). At 120 bpm, "1/4T" is 1.333 eighths, 0.33325 s, which gives 3.0008 Hz. At 90 bpm,
    // "1/4" is 2 eighths, about 0.667 s, which gives 1.5 Hz. A tempo of zero or below falls back
    // to the floor.
    const Case cases[] = { { 0.5f, 120.0f, 3.0008f },      // "1/4T"
                           { 0.0f, 120.0f, 1.0f / 16.0f }, // "8/1": 64 eighths
                           { 1.0f, 120.0f, 24.0964f },     // "1/32T": 0.166 eighths
                           { 8.0f / 18.0f, 90.0f, 1.5f },  // "1/4" at 90 bpm
                           { 0.5f, 0.0f, 0.01f },          // no tempo: the floor
                           { 0.5f, -120.0f, 0.01f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rateSync << " at " << c.tempo << " bpm");
        OndrelSquareWave module;
        preparedAt (module, 48000.0f);
        module.setParam (3, c.rateSync);
        module.setParam (7, 1.0f);
        module.setTempo (c.tempo);
        module.prepare();
        EXPECT_NEAR (module.getLfo().getFrequency(), c.hz, 1e-4f);
    }
}

// With sync on and the division left as it is, 120 bpm gives the 1/4T rate of 3.0008 Hz, and
// halving the tempo halves that.
TEST (LfoRate, TempoChangeActsFromTheNextBlockWithoutPhaseJump)
{
    OndrelSquareWave module;
    preparedAt (module, 48000.0f);
    module.setParam (7, 1.0f);
    module.setTempo (120.0f);
    module.prepare();

    std::vector<float> block (1000, 0.0f);
    module.processMono (block.data(), 1000);
    EXPECT_NEAR (module.getLfo().getFrequency(), 3.0008f, 1e-4f);

    const float phase = module.getLfo().getPhase();
    module.setTempo (60.0f);
    EXPECT_NEAR (module.getLfo().getFrequency(), 3.0008f, 1e-4f); // not before the block

    module.processMono (block.data(), 1);
    EXPECT_NEAR (module.getLfo().getFrequency(), 1.5004f, 1e-4f);
    // After one sample at 60 bpm, the phase has moved on by exactly one increment at the new rate.
    // The new frequency is in force before the block's first sample, and the phase is not reset.
    EXPECT_FLOAT_EQ (module.getLfo().getPhase(), phase + 1.5004f / 48000.0f);
}

// A new free rate (parameter 2) is held back until applyParam(2), whereas the slope (parameter 4)
// changes the duty cycle at once. Slope 1 gives a duty cycle of 0.85.
TEST (LfoRate, RateWaitsForApplyButSlopeActsAtOnce)
{
    OndrelSquareWave module;
    preparedAt (module, 48000.0f).prepare();

    const float hz = module.getLfo().getFrequency();
    module.setParam (2, 1.0f);
    EXPECT_EQ (module.getLfo().getFrequency(), hz);
    module.applyParam (2);
    EXPECT_FLOAT_EQ (module.getLfo().getFrequency(), 20.0f);

    module.setParam (4, 1.0f);
    EXPECT_FLOAT_EQ (module.getLfo().getDutyCycle(), 0.85f);
}
