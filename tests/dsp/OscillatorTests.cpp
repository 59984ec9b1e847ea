/*
 * Checks the three oscillator classes against each other and against the plain reference LFO: the
 * first sample is the peak, there are spot values per shape and phase, the square duty is counted
 * in samples, update keeps the phase, the phase stays in range under extreme increments, block
 * rendering matches per-sample rendering, and phase accumulation is bit exact. AnyOsc wraps each
 * class behind one interface so every table runs over all kinds. Its start method fixes the set-up
 * order that each test relies on.
 */
#include "ReferenceTremolo.h"

#include "dsp/OndrelOsc.h"
#include "dsp/OndrelOscSquare.h"
#include "dsp/OndrelOscTriangle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
// The int cast of these values, 0, 1 and 2, is what the trace messages print to name the kind.
enum class Kind
{
    sine,
    square,
    triangle
};

/** The three oscillators behind one face, for tables over all of them. */
struct AnyOsc
{
    // Creates exactly one concrete oscillator, matching the kind, so osc is non-null for all three
    // enumerators.
    explicit AnyOsc (Kind k)
        : kind (k)
    {
        if (kind == Kind::sine)
            osc = std::make_unique<OndrelOsc>();
        if (kind == Kind::square)
            osc = std::make_unique<OndrelOscSquare>();
        if (kind == Kind::triangle)
            osc = std::make_unique<OndrelOscTriangle>();
    }

    // Forwards to whichever concrete type osc holds, found by dynamic_cast, because the shape and
    // rendering calls are reached through the concrete classes here rather than through
    // OscBaseClass.
    void setShape (float shape)
    {
        if (auto* s = dynamic_cast<OndrelOsc*> (osc.get()))
            s->setShape (shape);
        if (auto* s = dynamic_cast<OndrelOscSquare*> (osc.get()))
            s->setShape (shape);
        if (auto* s = dynamic_cast<OndrelOscTriangle*> (osc.get()))
            s->setShape (shape);
    }

    void renderBlock (float* values, int n)
    {
        if (auto* s = dynamic_cast<OndrelOsc*> (osc.get()))
            s->renderBlock (values, n);
        if (auto* s = dynamic_cast<OndrelOscSquare*> (osc.get()))
            s->renderBlock (values, n);
        if (auto* s = dynamic_cast<OndrelOscTriangle*> (osc.get()))
            s->renderBlock (values, n);
    }

    // The kernel overload lets a test choose between the baseline and vector loops explicitly,
    // while the plain overload leaves the choice to the oscillator.
    void renderBlock (Kernel kernel, float* values, int n)
    {
        if (auto* s = dynamic_cast<OndrelOsc*> (osc.get()))
            s->renderBlock (kernel, values, n);
        if (auto* s = dynamic_cast<OndrelOscSquare*> (osc.get()))
            s->renderBlock (kernel, values, n);
        if (auto* s = dynamic_cast<OndrelOscTriangle*> (osc.get()))
            s->renderBlock (kernel, values, n);
    }

    // Set-up order shared by every test: shape, sample rate, reset, frequency, then update, which
    // computes the increment as hz / sampleRate (checked in the update test).
    void start (float sampleRate, float hz, float shape)
    {
        setShape (shape);
        osc->setSampleRate (sampleRate);
        osc->resetAll();
        osc->setFrequency (hz);
        osc->update();
    }

    Kind kind;
    std::unique_ptr<OscBaseClass> osc;
};

// Reads the waveform at one exact phase from a fresh oscillator. The value comes from the phase
// set here, before nextSample advances it, so the 1 Hz rate only picks a tiny increment.
float valueAtPhase (Kind kind, float shape, float phase)
{
    AnyOsc any (kind);
    any.start (48000.0f, 1.0f, shape);
    any.osc->setPhase (phase);
    return any.osc->nextSample();
}
} // namespace

// At phase 0 every kind is at 1 whatever the rate: cos(0) gives 1 for the sine, 0 < duty gives 1
// for the square, and 1 - 0 * fall gives 1 for the triangle.
TEST (Oscillators, FirstValueIsThePeak)
{
    for (const auto kind : { Kind::sine, Kind::square, Kind::triangle })
    {
        for (const float hz : { 0.01f, 6.0f, 20.0f, 1000.0f })
        {
            SCOPED_TRACE (testing::Message() << int (kind) << " at " << hz << " Hz");
            AnyOsc any (kind);
            any.start (44100.0f, hz, 0.5f);
            EXPECT_FLOAT_EQ (any.osc->nextSample(), 1.0f);
        }
    }
}

TEST (Oscillators, ValuesPerShapeAndPhase)
{
    struct Case
    {
        Kind kind;
        float shape;
        float phase;
        float expected;
        float tolerance;
    };

    // Worked against the reference formulas: sine at shape 0.5 has no bend, so phase 0.25 gives
    // cos(pi/2) * 0.5 + 0.5 = 0.5. The two sine bends mirror each other, since value(1, p) = 1 -
    // value(0, 0.5 - p), for example 0.3464 against 0.6536. The square duty is 0.15 + 0.7 * shape,
    // from 0.15 to 0.85. The triangle breakpoint at shape 0 is 0.0002, so 1 - 0.0001 / 0.0002 =
    // 0.5. At shape 1 it is 0.9998, so (0.9999 - 0.9998) * 5000 = 0.5, with the looser tolerance
    // taking up float division.
    const Case cases[] = {
        // the raised cosine and its bends
        { Kind::sine, 0.5f, 0.0f, 1.0f, 1e-6f },
        { Kind::sine, 0.5f, 0.25f, 0.5f, 1e-6f },
        { Kind::sine, 0.5f, 0.5f, 0.0f, 1e-6f },
        { Kind::sine, 0.0f, 0.125f, 0.3464f, 1e-4f },
        { Kind::sine, 0.0f, 0.25f, 0.0175f, 1e-4f },
        { Kind::sine, 0.0f, 0.375f, 0.0004f, 1e-4f },
        { Kind::sine, 1.0f, 0.125f, 0.9996f, 1e-4f },
        { Kind::sine, 1.0f, 0.25f, 0.9825f, 1e-4f },
        { Kind::sine, 1.0f, 0.375f, 0.6536f, 1e-4f },
        { Kind::sine, 0.0f, 0.0f, 1.0f, 1e-6f },
        { Kind::sine, 1.0f, 0.5f, 0.0f, 1e-6f },
        // the pulse: 1 strictly before the duty cycle (0.15 exactly at shape 0)
        { Kind::square, 0.5f, 0.4999f, 1.0f, 0.0f },
        { Kind::square, 0.5f, 0.5001f, 0.0f, 0.0f },
        { Kind::square, 0.0f, 0.1499f, 1.0f, 0.0f },
        { Kind::square, 0.0f, 0.15f, 0.0f, 0.0f },
        { Kind::square, 1.0f, 0.8499f, 1.0f, 0.0f },
        { Kind::square, 1.0f, 0.8501f, 0.0f, 0.0f },
        // the triangle: falls to the breakpoint, rises after it
        { Kind::triangle, 0.5f, 0.25f, 0.5f, 1e-6f },
        { Kind::triangle, 0.5f, 0.5f, 0.0f, 1e-6f },
        { Kind::triangle, 0.5f, 0.75f, 0.5f, 1e-6f },
        { Kind::triangle, 0.0f, 0.0001f, 0.5f, 1e-3f },
        { Kind::triangle, 0.0f, 0.0002f, 0.0f, 1e-6f },
        { Kind::triangle, 0.0f, 0.5001f, 0.5f, 1e-6f },
        { Kind::triangle, 1.0f, 0.4999f, 0.5f, 1e-6f },
        { Kind::triangle, 1.0f, 0.9999f, 0.5f, 1e-3f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "kind " << int (c.kind) << " shape " << c.shape << " phase " << c.phase);
        EXPECT_NEAR (valueAtPhase (c.kind, c.shape, c.phase), c.expected, c.tolerance);
    }
}

// An increment of 1 / 100 = 0.01 with duty 0.5 puts phases 0 to 0.49 below the duty, giving 50
// ones per 100 samples. Three cycles show the edge drift does not grow past one sample.
TEST (Oscillators, SquareAtOneHertzAndHundredHertzGivesFiftyOnesThenFiftyZeros)
{
    AnyOsc any (Kind::square);
    any.start (100.0f, 1.0f, 0.5f);

    for (int cycle = 0; cycle < 3; ++cycle)
    {
        int ones = 0;
        for (int i = 0; i < 100; ++i)
            ones += any.osc->nextSample() == 1.0f ? 1 : 0;

        // Float accumulation of the phase may move one edge by a sample.
        EXPECT_NEAR (ones, 50, 1) << "cycle " << cycle;
    }
}

// After 1000 samples the phase is some non-trivial value. The exact EXPECT_EQ shows update only
// recomputes the increment, 12 / 48000, and leaves the phase untouched.
TEST (Oscillators, UpdateChangesTheIncrementButNotThePhase)
{
    AnyOsc any (Kind::triangle);
    any.start (48000.0f, 5.0f, 0.5f);

    for (int i = 0; i < 1000; ++i)
        any.osc->nextSample();

    const float phase = any.osc->getPhase();
    any.osc->setFrequency (12.0f);
    any.osc->update();

    EXPECT_EQ (any.osc->getPhase(), phase);
    EXPECT_FLOAT_EQ (any.osc->getPhaseIncrement(), 12.0f / 48000.0f);
}

// The increments here are at or above 1, negative, 1e30, infinite (5 / 0) and 5e30 (5 / 1e-30).
// Every value must stay in [0, 1] and every phase in [0, 1), and block and per-sample rendering
// must end on the same phase. The count of 257 is odd, so block loops also end on a partial run.
TEST (Oscillators, PhaseStaysInRangeForAnyIncrement)
{
    struct Case
    {
        float sampleRate;
        float hz;
    };

    const Case cases[] = {
        { 48000.0f, 47999.0f },  // just below the sample rate
        { 48000.0f, 48000.0f },  // an increment of exactly 1
        { 48000.0f, 130000.0f }, // several cycles per sample
        { 48000.0f, -7.5f },     // backwards
        { 1.0f, 1.0e30f },       // enormous
        { 0.0f, 5.0f },          // no sample rate
        { 1.0e-30f, 5.0f },
    };

    for (const auto kind : { Kind::sine, Kind::square, Kind::triangle })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "kind " << int (kind) << ", " << c.hz << " Hz at " << c.sampleRate);
            AnyOsc single (kind), block (kind);
            single.start (c.sampleRate, c.hz, 0.3f);
            block.start (c.sampleRate, c.hz, 0.3f);

            std::vector<float> blockValues (257);
            block.renderBlock (blockValues.data(), 257);

            for (int i = 0; i < 257; ++i)
            {
                const float y = single.osc->nextSample();
                ASSERT_TRUE (y >= 0.0f && y <= 1.0f) << y;
                ASSERT_TRUE (blockValues[(size_t) i] >= 0.0f && blockValues[(size_t) i] <= 1.0f) << blockValues[(size_t) i];
                const float p = single.osc->getPhase();
                ASSERT_TRUE (p >= 0.0f && p < 1.0f) << p;
            }

            EXPECT_EQ (block.osc->getPhase(), single.osc->getPhase());
        }
    }
}

// Twenty blocks of mixed lengths: every third block is 1000 and the others are 1 + block * 37,
// from 38 up to 704 at block 19, so every length fits the buffer. The square tolerance is 0
// because its values are only 0 or 1 and its phases must agree exactly.
TEST (Oscillators, BlockRenderingMatchesTheWrittenFormulas)
{
    // Long runs over many increments and shapes, against the plain formulas with the phase
    // advanced sample by sample; the phase must agree exactly, the values within rounding.
    const float shapes[] = { 0.0f, 0.1f, 0.37f, 0.5f, 0.8f, 1.0f };
    const float rates[] = { 0.01f, 0.7f, 5.9998f, 20.0f, 333.3f, 12345.0f };

    for (const auto kernel : { Kernel::baseline, Kernel::vector })
    {
        for (const auto kind : { Kind::sine, Kind::square, Kind::triangle })
        {
            for (const float shape : shapes)
            {
                for (const float hz : rates)
                {
                    SCOPED_TRACE (testing::Message() << "kind " << int (kind) << " shape " << shape << " at " << hz << " Hz"
                                                     << (kernel == Kernel::vector ? ", vector" : ", baseline"));
                    AnyOsc any (kind);
                    any.start (48000.0f, hz, shape);

                    reference::Lfo ref;
                    ref.wave = kind == Kind::sine ? reference::Wave::sine : kind == Kind::square ? reference::Wave::square : reference::Wave::triangle;
                    ref.sampleRate = 48000.0f;
                    ref.frequency = hz;
                    ref.setShape (shape);
                    ref.update();

                    std::vector<float> values (1000);
                    double worst = 0.0;

                    for (int block = 0; block < 20; ++block)
                    {
                        const int n = block % 3 == 0 ? 1000 : 1 + block * 37;
                        any.renderBlock (kernel, values.data(), n);

                        for (int i = 0; i < n; ++i)
                            worst = std::max (worst, (double) std::abs (values[(size_t) i] - ref.next()));

                        ASSERT_EQ (any.osc->getPhase(), ref.phase);
                    }

                    EXPECT_LE (worst, kind == Kind::square ? 0.0 : 5e-7);
                }
            }
        }
    }
}

// The baseline kernel must reproduce nextSample bit for bit over 5000 samples. The vector kernel
// is held only to rounding in the test above, so it is left out here.
TEST (Oscillators, BaselineBlocksAreTheSampleValuesExactly)
{
    for (const auto kind : { Kind::sine, Kind::square, Kind::triangle })
    {
        for (const float shape : { 0.0f, 0.3f, 1.0f })
        {
            SCOPED_TRACE (testing::Message() << "kind " << int (kind) << " shape " << shape);
            AnyOsc single (kind), block (kind);
            single.start (44100.0f, 7.3f, shape);
            block.start (44100.0f, 7.3f, shape);

            std::vector<float> values (5000);
            block.renderBlock (Kernel::baseline, values.data(), 5000);

            for (size_t i = 0; i < values.size(); ++i)
                ASSERT_EQ (values[i], single.osc->nextSample()) << "sample " << i;
        }
    }
}

// Shapes beyond 0..1, 1e30 and NaN are passed unclamped to setShape, and only the output range is
// required to hold.
TEST (Oscillators, ShapesOutsideTheRangeKeepTheWaveformInRange)
{
    for (const auto kind : { Kind::sine, Kind::square, Kind::triangle })
    {
        for (const float shape : { -3.0f, 1.5f, 1.0e30f, std::numeric_limits<float>::quiet_NaN() })
        {
            SCOPED_TRACE (testing::Message() << "kind " << int (kind) << " shape " << shape);
            AnyOsc any (kind);
            any.start (1000.0f, 3.0f, shape);

            for (int i = 0; i < 1000; ++i)
            {
                const float y = any.osc->nextSample();
                ASSERT_TRUE (y >= 0.0f && y <= 1.0f) << y;
            }
        }
    }
}

// The expected phase p uses the same float add and single subtraction of 1 as the reference
// Lfo::next, so any rearranged summation in renderPhases that rounds differently fails the exact
// comparison.
TEST (Oscillators, BlockPhasesEqualTheSampleBySampleAdditionExactly)
{
    // Increments chosen to hit every path: a tie halfway between two ulps of the top binade
    // (3/2 ulp), one of a lower binade, one too small to move the phase near 1, and ordinary ones.
    const float increments[] = { 3.0f * 0x1p-25f, 1001.0f * 0x1p-27f, 0x1p-26f,          1.0e-9f,     1.0f / 3.0f,
                                 0.999999f,       6.0f / 48000.0f,    0.01f / 192000.0f, 0.123456789f };

    for (const auto kernel : { Kernel::baseline, Kernel::vector })
    {
        for (const float increment : increments)
        {
            SCOPED_TRACE (testing::Message() << increment << (kernel == Kernel::vector ? " vector" : " baseline"));
            OndrelOscSquare block, single;

            for (auto* osc : { &block, &single })
            {
                osc->setShape (0.5f);
                osc->setSampleRate (1.0f);
                osc->resetAll();
                osc->setFrequency (increment); // at 1 Hz the increment is the frequency itself
                osc->update();
            }

            ASSERT_EQ (block.getPhaseIncrement(), increment);
            std::vector<float> phases (4096);
            float p = 0.0f;

            for (int round = 0; round < 40; ++round)
            {
                // Even rounds render 4096 phases. Odd rounds render 1 + (round * 101) % 3000, from
                // 102 at round 1 to 940 at round 39, so block boundaries fall at irregular points.
                const int n = round % 2 == 0 ? 4096 : 1 + round * 101 % 3000;
                block.renderPhases (kernel, phases.data(), n);

                for (int i = 0; i < n; ++i)
                {
                    ASSERT_EQ (phases[(size_t) i], p) << "round " << round << " sample " << i;
                    p = p + increment;
                    if (p >= 1.0f)
                        p -= 1.0f;
                }
            }

            // Start the second one mid-cycle, where the runs begin inside a binade.
            single.setPhase (0.7f);
            // The block phases are compared before each nextSample, because a phase is recorded
            // before it is advanced.
            block.setPhase (0.7f);
            block.renderPhases (kernel, phases.data(), 4096);

            for (int i = 0; i < 4096; ++i)
            {
                ASSERT_EQ (phases[(size_t) i], single.getPhase()) << "sample " << i;
                single.nextSample();
            }
        }
    }
}
