#include "dsp/OnePoleHighpass.h"
#include "dsp/OnePoleLowpass.h"
#include "dsp/SmoothVolume.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr double pi = 3.14159265358979323846;

template <typename Filter>
Filter makeFilter (float sampleRate, float cutoff)
{
    Filter f;
    f.setSampleRate (sampleRate);
    f.setCutoff (cutoff);
    return f;
}

/** Amplitude of the filter's steady-state response to a unit sine. */
template <typename Filter>
double steadyStateGain (Filter f, double hz, double sampleRate)
{
    double peak = 0.0;
    const int n = (int) (sampleRate * 2.0);

    for (int i = 0; i < n; ++i)
    {
        double x = std::sin (2.0 * pi * hz * i / sampleRate);
        f.processMonoSample (x);
        if (i > n / 2)
            peak = std::max (peak, std::abs (x));
    }

    return peak;
}
} // namespace

TEST (OnePoleFilters, WarpIsThePrewarpedCutoff)
{
    struct Case { float sampleRate; float cutoff; };
    const Case cases[] = { { 44100.0f, 100.0f }, { 48000.0f, 33.0f }, { 96000.0f, 10.0f }, { 8000.0f, 3000.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.cutoff << " Hz at " << c.sampleRate);
        const auto lp = makeFilter<OnePoleLowpass> (c.sampleRate, c.cutoff);
        const double warp = std::tan ((double) c.cutoff * pi / (double) c.sampleRate);
        EXPECT_DOUBLE_EQ (lp.getWarp(), warp);
        EXPECT_DOUBLE_EQ (lp.getNorm(), 1.0 / (warp + 1.0));
        EXPECT_EQ (lp.getCutoff(), c.cutoff);
    }

    EXPECT_NEAR (makeFilter<OnePoleLowpass> (44100.0f, 100.0f).getWarp(), 0.0071239, 1e-7);
}

TEST (OnePoleFilters, MinusThreeDecibelsAtTheCutoff)
{
    for (const double cutoff : { 10.0, 100.0, 2000.0 })
    {
        SCOPED_TRACE (cutoff);
        EXPECT_NEAR (steadyStateGain (makeFilter<OnePoleLowpass> (48000.0f, (float) cutoff), cutoff, 48000.0), std::sqrt (0.5), 1e-3);
        EXPECT_NEAR (steadyStateGain (makeFilter<OnePoleHighpass> (48000.0f, (float) cutoff), cutoff, 48000.0), std::sqrt (0.5), 1e-3);
    }
}

TEST (OnePoleFilters, ConstantInputConvergesToItselfThroughTheLowpassAndToZeroThroughTheHighpass)
{
    auto lp = makeFilter<OnePoleLowpass> (44100.0f, 100.0f);
    auto hp = makeFilter<OnePoleHighpass> (44100.0f, 100.0f);
    double low = 0.0, high = 1.0, highRight = 1.0;

    for (int i = 0; i < 44100; ++i)
    {
        low = 1.0;
        lp.processMonoSample (low);
        high = 1.0;
        highRight = -2.0;
        hp.processStereoSample (high, highRight);
    }

    EXPECT_NEAR (low, 1.0, 1e-12);
    EXPECT_NEAR (high, 0.0, 1e-12);
    EXPECT_NEAR (highRight, 0.0, 1e-12);
}

TEST (OnePoleFilters, StereoChannelsKeepTheirOwnStateAndMonoUsesTheLeft)
{
    auto stereo = makeFilter<OnePoleHighpass> (48000.0f, 50.0f);
    auto mono = makeFilter<OnePoleHighpass> (48000.0f, 50.0f);

    for (int i = 0; i < 100; ++i)
    {
        double l = std::sin (i * 0.1), r = 0.0, m = l;
        stereo.processStereoSample (l, r);
        mono.processMonoSample (m);
        EXPECT_EQ (l, m);
        EXPECT_EQ (r, 0.0);
    }
}

TEST (OnePoleFilters, UnpreparedFiltersPassOrBlock)
{
    OnePoleHighpass hp;
    OnePoleLowpass lp;
    double high = 0.75, low = 0.75;
    hp.processMonoSample (high);
    lp.processMonoSample (low);
    EXPECT_EQ (high, 0.75);
    EXPECT_EQ (low, 0.0);
}

TEST (OnePoleFilters, DegenerateCutoffsStayFiniteAndStable)
{
    struct Case { float sampleRate; float cutoff; };
    const Case cases[] = { { 48000.0f, 24000.0f }, { 48000.0f, 36000.0f }, { 133.33333f, 100.0f },
                           { 48000.0f, -50.0f }, { 0.0f, 100.0f }, { 48000.0f, std::numeric_limits<float>::quiet_NaN() } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.cutoff << " Hz at " << c.sampleRate);
        auto lp = makeFilter<OnePoleLowpass> (c.sampleRate, c.cutoff);
        auto hp = makeFilter<OnePoleHighpass> (c.sampleRate, c.cutoff);

        for (int i = 0; i < 10000; ++i)
        {
            double a = (i % 7) - 3.0, b = a;
            lp.processMonoSample (a);
            hp.processMonoSample (b);
            ASSERT_TRUE (std::isfinite (a) && std::abs (a) < 100.0) << a;
            ASSERT_TRUE (std::isfinite (b) && std::abs (b) < 100.0) << b;
        }
    }
}

namespace
{
double gainOfNextSample (SmoothVolume& s)
{
    double x = 1.0;
    s.processMonoSample (x);
    return x;
}
} // namespace

TEST (SmoothVolume, FirstRampJumpsToTheTarget)
{
    SmoothVolume s;
    s.setSampleRate (44100.0f);
    s.setTarget (1.0f);
    s.startRamp();
    EXPECT_EQ (gainOfNextSample (s), 1.0);

    // After a reset the next ramp jumps again, to the target that was kept.
    s.setTarget (0.3f);
    s.startRamp();
    s.reset();
    s.startRamp();
    EXPECT_EQ (gainOfNextSample (s), (double) 0.3f);
}

TEST (SmoothVolume, RampMovesInExactStepsAndLandsOnTheTarget)
{
    struct Case { float sampleRate; int length; float from; float to; };
    const Case cases[] = { { 44100.0f, 2048, 1.0f, 2.0f }, { 44100.0f, 2048, 1.0f, 0.0f },
                           { 32000.0f, 1024, 0.5f, 1.5f }, { 96000.0f, 4096, 2.0f, 1.0f }, { 192000.0f, 8192, 0.0f, 1.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.from << " to " << c.to << " at " << c.sampleRate);
        SmoothVolume s;
        s.setSampleRate (c.sampleRate);
        s.setTarget (c.from);
        s.startRamp();
        s.setTarget (c.to);
        s.startRamp();

        const double step = ((double) c.to - (double) c.from) / c.length;

        for (int i = 1; i <= c.length; ++i)
            ASSERT_EQ (gainOfNextSample (s), (double) c.from + step * i) << "sample " << i;

        for (int i = 0; i < 100; ++i)
            ASSERT_EQ (gainOfNextSample (s), (double) c.to);
    }
}

TEST (SmoothVolume, SetTargetAloneChangesNothingAudible)
{
    SmoothVolume s;
    s.setTarget (1.0f);
    s.startRamp();

    for (int i = 0; i < 2048; ++i) // the (flat) ramp of the jump runs out
        gainOfNextSample (s);

    s.setTarget (0.0f);

    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ (gainOfNextSample (s), 1.0);
}

TEST (SmoothVolume, NewRampStartsFromWhereTheGainStands)
{
    SmoothVolume s;
    s.setSampleRate (48000.0f);
    s.setTarget (0.0f);
    s.startRamp();
    s.setTarget (1.0f);
    s.startRamp();

    for (int i = 0; i < 1024; ++i)
        gainOfNextSample (s);

    EXPECT_DOUBLE_EQ (s.getCurrentGain(), 0.5);
    s.setTarget (0.0f);
    s.startRamp();
    EXPECT_DOUBLE_EQ (gainOfNextSample (s), 0.5 - 0.5 / 2048.0);
}

TEST (SmoothVolume, BlockRampMatchesTheSampleRamp)
{
    SmoothVolume perSample, perBlock;

    for (auto* s : { &perSample, &perBlock })
    {
        s->setSampleRate (44100.0f);
        s->setTarget (0.2f);
        s->startRamp();
        s->setTarget (1.7f);
        s->startRamp();
    }

    std::vector<double> gains (700);
    int done = 0;

    for (const int n : { 1, 13, 700, 700, 700 })
    {
        ASSERT_TRUE (perBlock.advanceRamp (gains.data(), n));

        for (int i = 0; i < n; ++i)
            ASSERT_NEAR (gains[(size_t) i], gainOfNextSample (perSample), 1e-13) << "sample " << done + i;

        done += n;
    }

    EXPECT_EQ (perBlock.getCurrentGain(), (double) 1.7f);
    EXPECT_FALSE (perBlock.advanceRamp (gains.data(), 10));
}
