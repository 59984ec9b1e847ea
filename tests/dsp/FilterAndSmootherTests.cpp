/*
 * Checks the one-pole lowpass and highpass filters and the SmoothVolume gain ramp against values
 * worked out independently in the tests. For the filters it covers the prewarped coefficients, the
 * -3 dB point, DC behaviour, per-channel state and degenerate settings. It also checks that block
 * processing (baseline and vector kernels, double and float inputs) follows the per-sample
 * recursion, and which states settleState drops. For SmoothVolume it checks that the first ramp
 * jumps, that later ramps step linearly over a number of samples set by the sample rate, and that
 * the block and float paths apply the per-sample gains.
 */
#include "dsp/OnePoleHighpass.h"
#include "dsp/OnePoleLowpass.h"
#include "dsp/SmoothVolume.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    // Runs two seconds of sine but measures only the second half, after the start-up transient has
    // died away; the filter is a by-value copy, so the caller's filter is left unprocessed.
    const int n = (int) (sampleRate * 2.0);

    for (int i = 0; i < n; ++i)
    {
        // The input sine has unit amplitude, so the output's peak is directly the gain at hz.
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
    struct Case
    {
        float sampleRate;
        float cutoff;
    };
    const Case cases[] = { { 44100.0f, 100.0f }, { 48000.0f, 33.0f }, { 96000.0f, 10.0f }, { 8000.0f, 3000.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.cutoff << " Hz at " << c.sampleRate);
        const auto lp = makeFilter<OnePoleLowpass> (c.sampleRate, c.cutoff);
        // The expected prewarp is tan(pi * fc / fs), computed here in double: 100 Hz at 44100 Hz
        // gives tan(0.0071239...), about 0.0071239, which is the literal checked below.
        const double warp = std::tan ((double) c.cutoff * pi / (double) c.sampleRate);
        EXPECT_DOUBLE_EQ (lp.getWarp(), warp);
        // The normalising factor is 1 / (warp + 1); with a warp of 0.0071239 that is about
        // 0.99293.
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
        // At its cutoff a one-pole has a gain of 1/sqrt(2), about 0.7071 (-3 dB), and this must
        // hold for the lowpass and the highpass alike.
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
        // The input is rewritten on every pass because the filters work in place and would
        // otherwise be fed their own output.
        low = 1.0;
        lp.processMonoSample (low);
        high = 1.0;
        // The right channel gets a different constant, -2, so the test shows the highpass drives
        // each channel's DC to zero, not only the left's.
        highRight = -2.0;
        hp.processStereoSample (high, highRight);
    }

    // After one second at a 100 Hz cutoff only the DC gains remain: 1 through the lowpass and 0
    // through the highpass.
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
        // The right channel is fed silence and must stay exactly zero, so no left signal leaks
        // into it; the left must match a separate mono filter sample for sample.
        double l = std::sin (i * 0.1), r = 0.0, m = l;
        stereo.processStereoSample (l, r);
        mono.processMonoSample (m);
        EXPECT_EQ (l, m);
        EXPECT_EQ (r, 0.0);
    }
}

TEST (OnePoleFilters, UnpreparedFiltersPassOrBlock)
{
    // Default-constructed filters with no sample rate or cutoff set: the highpass must pass its
    // input untouched and the lowpass must output zero.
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
    struct Case
    {
        float sampleRate;
        float cutoff;
    };
    // Cases at and above Nyquist (24000 and 36000 Hz at 48 kHz, and 100 Hz at a 133.33 Hz rate), a
    // negative cutoff, a zero sample rate and a NaN cutoff.
    const Case cases[] = { { 48000.0f, 24000.0f }, { 48000.0f, 36000.0f }, { 133.33333f, 100.0f },
                           { 48000.0f, -50.0f },   { 0.0f, 100.0f },       { 48000.0f, std::numeric_limits<float>::quiet_NaN() } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.cutoff << " Hz at " << c.sampleRate);
        auto lp = makeFilter<OnePoleLowpass> (c.sampleRate, c.cutoff);
        auto hp = makeFilter<OnePoleHighpass> (c.sampleRate, c.cutoff);

        for (int i = 0; i < 10000; ++i)
        {
            // The input cycles through -3 to 3 (i % 7 minus 3); the loose bound of 100 catches
            // growth or non-finite values rather than checking a response.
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
/** The same filter twice, one driven sample by sample and one by blocks of varied sizes. */
template <typename Filter>
void expectBlocksFollowTheSamples (Kernel kernel, float sampleRate, float cutoff, double tolerance)
{
    // Two filters with the same settings: bySample is the reference, and byBlock must follow it
    // across every block boundary, carrying its state from one block into the next.
    auto bySample = makeFilter<Filter> (sampleRate, cutoff);
    auto byBlock = makeFilter<Filter> (sampleRate, cutoff);
    // Interleaved stereo, with left at 2i and right at 2i + 1, sized for the largest block of 600
    // frames.
    std::vector<double> frames (2 * 600);
    unsigned noise = 7u;
    int done = 0;

    // Sizes run from 1 to 600, many of them odd, so blocks end at many different offsets; together
    // they make 1215 frames run on one continuing state.
    for (const int n : { 1, 3, 4, 5, 17, 64, 511, 2, 600, 8 })
    {
        for (size_t i = 0; i < (size_t) n; ++i)
        {
            // A linear congruential step. noise >> 8 keeps the top 24 bits, and dividing by
            // 16777216 (2^24) maps them into [0, 1).
            noise = noise * 1664525u + 1013904223u;
            // A sine plus noise centred by the -0.5, then a +0.3 offset so the highpass has DC to
            // remove.
            frames[2 * i] = std::sin ((double) (done + (int) i) * 0.01) + (double) (noise >> 8) / 16777216.0 - 0.5 + 0.3;
            // The right channel is a different function of the left, so swapped or mixed channels
            // would show up.
            frames[2 * i + 1] = -0.5 * frames[2 * i] + 0.2;
        }

        // The reference runs on a copy of the same frames, in place and one frame at a time.
        auto expected = frames;
        for (size_t i = 0; i < (size_t) n; ++i)
            bySample.processStereoSample (expected[2 * i], expected[2 * i + 1]);

        byBlock.processStereoBlock (kernel, frames.data(), n);

        // Every sample of both channels is compared; with a tolerance of 0 the match must be
        // bit-exact.
        for (size_t i = 0; i < 2 * (size_t) n; ++i)
            ASSERT_NEAR (frames[i], expected[i], tolerance) << "frame " << done + (int) i / 2 << (i % 2 == 0 ? " left" : " right");

        done += n;
    }

    // Mono goes on from the left channel's state.
    std::vector<double> mono (300, 0.25), expected (300, 0.25);
    for (auto& x : expected)
        bySample.processMonoSample (x);

    byBlock.processMonoBlock (kernel, mono.data(), (int) mono.size());

    for (size_t i = 0; i < mono.size(); ++i)
        ASSERT_NEAR (mono[i], expected[i], tolerance) << "mono sample " << i;
}
} // namespace

TEST (OnePoleFilters, BlocksRunTheSameRecursionAsSingleSamples)
{
    struct Case
    {
        float sampleRate;
        float cutoff;
    };
    // Includes a cutoff near Nyquist and a zero sample rate, so the block paths must match the
    // per-sample path on degenerate coefficients too.
    const Case cases[] = { { 44100.0f, 100.0f }, { 48000.0f, 33.0f }, { 96000.0f, 10.0f }, { 48000.0f, 20000.0f }, { 0.0f, 10.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.cutoff << " Hz at " << c.sampleRate);

        // The baseline is the per-sample recursion itself; the vector kernel only groups its sums
        // differently.
        expectBlocksFollowTheSamples<OnePoleLowpass> (Kernel::baseline, c.sampleRate, c.cutoff, 0.0);
        expectBlocksFollowTheSamples<OnePoleHighpass> (Kernel::baseline, c.sampleRate, c.cutoff, 0.0);
        expectBlocksFollowTheSamples<OnePoleLowpass> (Kernel::vector, c.sampleRate, c.cutoff, 1e-12);
        expectBlocksFollowTheSamples<OnePoleHighpass> (Kernel::vector, c.sampleRate, c.cutoff, 1e-12);
    }
}

TEST (OnePoleFilters, FloatInputsGiveWhatTheirDoublesGive)
{
    // The conversion happens as the filter reads, so the result must be the in-place pass over
    // the converted samples, tail samples included (up to where the compiler fuses a multiply
    // and an add, a last bit).
    for (const auto kernel : { Kernel::baseline, Kernel::vector })
    {
        SCOPED_TRACE (kernel == Kernel::vector ? "vector" : "baseline");
        auto fromDoubles = makeFilter<OnePoleHighpass> (48000.0f, 33.0f);
        auto fromFloats = makeFilter<OnePoleHighpass> (48000.0f, 33.0f);
        std::vector<float> left (600), right (600);
        std::vector<double> expected (2 * 600), frames (2 * 600), mono (600);
        int done = 0;

        for (const int n : { 1, 3, 4, 5, 17, 64, 511, 2, 600, 8 })
        {
            for (size_t i = 0; i < (size_t) n; ++i)
            {
                // Left and right are floats, and the double reference is built from those very
                // float values, so only the point of conversion can differ.
                left[i] = (float) std::sin ((double) (done + (int) i) * 0.013) + 0.3f;
                right[i] = -0.5f * left[i] + 0.2f;
                expected[2 * i] = left[i];
                expected[2 * i + 1] = right[i];
            }

            fromDoubles.processStereoBlock (kernel, expected.data(), n);
            // Reads the two float channels and writes interleaved doubles into frames.
            fromFloats.processStereoBlock (kernel, left.data(), right.data(), frames.data(), n);

            for (size_t i = 0; i < 2 * (size_t) n; ++i)
                ASSERT_NEAR (frames[i], expected[i], 1e-12) << "frame " << done + (int) i / 2 << (i % 2 == 0 ? " left" : " right");

            // The mono pass reuses the float left samples: they are copied into expected for the
            // in-place double reference, and the float overload reads them directly into mono.
            std::copy (left.begin(), left.begin() + n, expected.begin());
            fromDoubles.processMonoBlock (kernel, expected.data(), n);
            fromFloats.processMonoBlock (kernel, left.data(), mono.data(), n);

            for (size_t i = 0; i < (size_t) n; ++i)
                ASSERT_NEAR (mono[i], expected[i], 1e-12) << "mono sample " << done + (int) i;

            done += n;
        }
    }
}

TEST (OnePoleFilters, SettlingLetsGoOfPoisonedAndVanishingStatesOnly)
{
    struct Case
    {
        double input;
        bool kept;
    };
    // NaN, infinity and a vanishing 1e-29 must be dropped by settleState, while 1e-20 and an
    // ordinary -0.5 must survive unchanged.
    const Case cases[] = { { std::numeric_limits<double>::quiet_NaN(), false },
                           { std::numeric_limits<double>::infinity(), false },
                           { 1.0e-29, false },
                           { 1.0e-20, true },
                           { -0.5, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.input);
        auto settledFilter = makeFilter<OnePoleLowpass> (48000.0f, 100.0f);
        auto untouched = makeFilter<OnePoleLowpass> (48000.0f, 100.0f);
        double a = c.input, b = c.input;
        settledFilter.processMonoSample (a);
        untouched.processMonoSample (b);

        settledFilter.settleState();

        // Feeding zero into both twins exposes the state through the output: exactly 0 if
        // settleState cleared it, otherwise the untouched twin's value.
        double settled = 0.0, plain = 0.0;
        settledFilter.processMonoSample (settled);
        untouched.processMonoSample (plain);

        if (c.kept)
            EXPECT_EQ (settled, plain);
        else
            EXPECT_EQ (settled, 0.0);
    }
}

namespace
{
// Feeds 1.0 through the smoother, so the returned sample is the gain applied to that sample; each
// call also advances the ramp by one sample.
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
    // The first startRamp after construction jumps, so the very first sample already has a gain of
    // 1.
    s.startRamp();
    EXPECT_EQ (gainOfNextSample (s), 1.0);

    // After a reset the next ramp jumps again, to the target that was kept.
    s.setTarget (0.3f);
    s.startRamp();
    s.reset();
    s.startRamp();
    // Targets are floats, so the expected gain is 0.3f widened to double, not the double 0.3.
    EXPECT_EQ (gainOfNextSample (s), (double) 0.3f);
}

TEST (SmoothVolume, RampMovesInExactStepsAndLandsOnTheTarget)
{
    struct Case
    {
        float sampleRate;
        int length;
        float from;
        float to;
    };
    // Ramp lengths in samples per rate: 2048 at 44.1 kHz, 1024 at 32 kHz, 4096 at 96 kHz and 8192
    // at 192 kHz; both rising and falling ramps are covered.
    const Case cases[] = { { 44100.0f, 2048, 1.0f, 2.0f },
                           { 44100.0f, 2048, 1.0f, 0.0f },
                           { 32000.0f, 1024, 0.5f, 1.5f },
                           { 96000.0f, 4096, 2.0f, 1.0f },
                           { 192000.0f, 8192, 0.0f, 1.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.from << " to " << c.to << " at " << c.sampleRate);
        SmoothVolume s;
        s.setSampleRate (c.sampleRate);
        s.setTarget (c.from);
        // The first ramp jumps to from; the second one, started right after it, is the ramp being
        // measured.
        s.startRamp();
        s.setTarget (c.to);
        s.startRamp();

        // Linear steps computed in double: 1 to 2 over 2048 samples gives 1/2048 per sample, so
        // sample 1 is 1.00048828125 and sample 2048 is exactly 2.
        const double step = ((double) c.to - (double) c.from) / c.length;

        // This is an exact comparison, so each gain must equal from + step * i itself, not a
        // drifting running sum.
        for (int i = 1; i <= c.length; ++i)
            ASSERT_EQ (gainOfNextSample (s), (double) c.from + step * i) << "sample " << i;

        // After the last step the gain holds exactly at the target.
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

    // Without a startRamp the new target is only stored, and the gain stays at 1 for all 5000
    // samples checked.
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

    // 1024 samples is half of the 2048-sample ramp that the expectations below imply at 48 kHz, so
    // the gain stands at 0.5.
    for (int i = 0; i < 1024; ++i)
        gainOfNextSample (s);

    EXPECT_DOUBLE_EQ (s.getCurrentGain(), 0.5);
    s.setTarget (0.0f);
    s.startRamp();
    // The new ramp starts from 0.5, not from the old target of 1, and its first sample steps 0.5 /
    // 2048 toward 0.
    EXPECT_DOUBLE_EQ (gainOfNextSample (s), 0.5 - 0.5 / 2048.0);
}

TEST (SmoothVolume, BlocksApplyTheGainsOfTheSampleRamp)
{
    SmoothVolume perSample, perBlock, perStereoBlock;

    for (auto* s : { &perSample, &perBlock, &perStereoBlock })
    {
        s->setSampleRate (44100.0f);
        s->setTarget (0.2f);
        s->startRamp();
        s->setTarget (1.7f);
        s->startRamp();
    }

    std::vector<double> gains (700), frames (2 * 700);
    int done = 0;

    // The blocks total 2124 samples. The 2048-sample ramp at 44.1 kHz ends inside the fifth block,
    // 634 samples after the 1414 already done, and the last block of 10 is wholly steady.
    for (const int n : { 1, 13, 700, 700, 700, 10 })
    {
        // Refilled for every block because the block calls multiply in place: the ones become the
        // gains themselves, and the right channel's -2.0 becomes -2 times the gain.
        std::fill (gains.begin(), gains.end(), 1.0);
        for (size_t i = 0; i < gains.size(); ++i)
        {
            frames[2 * i] = 1.0;
            frames[2 * i + 1] = -2.0;
        }

        perBlock.processMonoBlock (gains.data(), n);
        perStereoBlock.processStereoBlock (frames.data(), n);

        for (size_t i = 0; i < (size_t) n; ++i)
        {
            const double gain = gainOfNextSample (perSample);
            ASSERT_DOUBLE_EQ (gains[i], gain) << "sample " << done + (int) i;
            ASSERT_DOUBLE_EQ (frames[2 * i], gain) << "frame " << done + (int) i;
            ASSERT_DOUBLE_EQ (frames[2 * i + 1], -2.0 * gain) << "frame " << done + (int) i;
        }

        done += n;
    }

    // After the ramp the held gain is the float target 1.7f widened to double, and the final
    // 10-sample block shows the same value.
    EXPECT_EQ (perBlock.getCurrentGain(), (double) 1.7f);
    EXPECT_FALSE (perBlock.isRamping());
    EXPECT_EQ (gains[9], (double) 1.7f);
}

TEST (SmoothVolume, FloatOutputsAreTheHeldFloatsOfTheDoubleBlocks)
{
    constexpr auto largest = std::numeric_limits<float>::max();
    // The inputs include values past float's range (±1e39, and 3e38, which the 1.7 gain lifts to
    // about 5.1e38) and a NaN, cycled so that each block sees a different mix.
    const double inputs[] = { 0.5, -1.25, 1.0e39, -1.0e39, std::numeric_limits<double>::quiet_NaN(), 3.0e38 };

    for (const auto kernel : { Kernel::baseline, Kernel::vector })
    {
        SCOPED_TRACE (kernel == Kernel::vector ? "vector" : "baseline");
        SmoothVolume inPlace, toFloats;

        for (auto* s : { &inPlace, &toFloats })
        {
            s->setSampleRate (44100.0f);
            s->setTarget (0.2f);
            s->startRamp();
            s->setTarget (1.7f);
            s->startRamp(); // a ramp through the first blocks, the steady gain after it
        }

        std::vector<double> source (2 * 700), expected (2 * 700);
        std::vector<float> left (700), right (700), mono (700);
        int done = 0;

        for (const int n : { 1, 13, 700, 700, 700, 10 })
        {
            for (size_t i = 0; i < 2 * (size_t) n; ++i)
                source[i] = inputs[(i + (size_t) done) % std::size (inputs)];

            // The expected float result is the double output clamped to float's largest finite
            // magnitude, with NaN passed through, so out-of-range results must saturate instead of
            // becoming infinity.
            const auto held = [&] (double x) { return std::isnan (x) ? x : std::clamp (x, (double) -largest, (double) largest); };

            expected = source;
            inPlace.processStereoBlock (kernel, expected.data(), n);
            toFloats.processStereoBlock (kernel, source.data(), left.data(), right.data(), n);

            for (size_t i = 0; i < (size_t) n; ++i)
            {
                const auto l = (float) held (expected[2 * i]), r = (float) held (expected[2 * i + 1]);
                // NaN never equals itself, so a NaN on both sides counts as a match.
                ASSERT_TRUE (left[i] == l || (std::isnan (left[i]) && std::isnan (l))) << "frame " << done + (int) i << ": " << left[i] << " " << l;
                ASSERT_TRUE (right[i] == r || (std::isnan (right[i]) && std::isnan (r))) << "frame " << done + (int) i << ": " << right[i] << " " << r;
            }

            // Mono goes on along the same ramp.
            expected = source;
            // The mono pass reads the first n source values and continues both smoothers' ramps
            // from where the stereo block left them.
            inPlace.processMonoBlock (kernel, expected.data(), n);
            toFloats.processMonoBlock (kernel, source.data(), mono.data(), n);

            for (size_t i = 0; i < (size_t) n; ++i)
            {
                const auto m = (float) held (expected[i]);
                ASSERT_TRUE (mono[i] == m || (std::isnan (mono[i]) && std::isnan (m))) << "sample " << done + (int) i << ": " << mono[i] << " " << m;
            }

            done += n;
        }
    }
}
