/*
 * Checks the sine, square and triangle tremolo modules sample by sample against the
 * reference::Tremolo transcription. ModuleAndReference forwards every parameter, apply, tempo and
 * prepare call to both. It processes copies of the same block through each and returns the largest
 * difference, which most tests require to stay within 1e-6. Each test runs once per module type.
 * Together they cover fixed settings and long runs with automation-like changes in varying block
 * sizes, in both kernels. They also cover depth zero, stereo inversion, mono processing, the
 * on/off crossfade, the level ramp, buffer growth past the prepared block size, extreme inputs and
 * recovery from NaN.
 */
#include "ReferenceTremolo.h"

#include "common/TestNoise.h"
#include "dsp/OndrelSineWave.h"
#include "dsp/OndrelSquareWave.h"
#include "dsp/OndrelTriangleWave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace
{
/** A test signal with content across the band and a DC offset that the high-passes must remove. */
std::vector<float> testSignal (int n, int seed)
{
    std::vector<float> x ((size_t) n);
    // The noise state starts from 12345 plus the seed, and the sine's step is 0.0625 * (seed + 1)
    // radians per sample, so each seed gives a different signal. The 0.1 term is the DC offset.
    unsigned state = 12345u + (unsigned) seed;

    for (int i = 0; i < n; ++i)
    {
        const float noise = test_noise::next (state);
        x[(size_t) i] = 0.6f * std::sin ((float) i * 0.0625f * (float) (seed + 1)) + 0.2f * noise + 0.1f;
    }

    return x;
}

/** The module's own block processing in the kernel given (right null for mono). */
void processIn (Kernel kernel, ModuleModel& module, float* left, float* right, int numSamples)
{
    // Exactly one of the three casts matches a module built by ModuleAndReference. Any other type
    // of module is left unprocessed.
    if (auto* sine = dynamic_cast<OndrelSineWave*> (&module))
        sine->process (kernel, left, right, numSamples);
    if (auto* square = dynamic_cast<OndrelSquareWave*> (&module))
        square->process (kernel, left, right, numSamples);
    if (auto* triangle = dynamic_cast<OndrelTriangleWave*> (&module))
        triangle->process (kernel, left, right, numSamples);
}

/** A module and the reference transcription, driven through the same calls. Unless a kernel is
    named, the module processes through its processStereo and processMono.
*/
class ModuleAndReference
{
public:
    // Types 0, 1 and 2 select sine, square and triangle, for both the module and the reference.
    ModuleAndReference (int type, float sampleRate)
        : ref (type == 0   ? reference::Wave::sine
               : type == 1 ? reference::Wave::square
                           : reference::Wave::triangle)
    {
        if (type == 0)
            module = std::make_unique<OndrelSineWave>();
        if (type == 1)
            module = std::make_unique<OndrelSquareWave>();
        if (type == 2)
            module = std::make_unique<OndrelTriangleWave>();

        module->setSampleRate (sampleRate);
        // Starting at 16384 is what the buffer-growth test checks before it sends a longer block.
        module->setMaxBlockSize (16384);
        module->resetAll();
        ref.setSampleRate (sampleRate);
        ref.resetAll();
    }

    void setParam (int index, float value)
    {
        module->setParam (index, value);
        ref.setParam (index, value);
    }
    void applyParam (int index)
    {
        module->applyParam (index);
        ref.applyParam (index);
    }
    void setAndApply (int index, float value)
    {
        setParam (index, value);
        applyParam (index);
    }
    void setTempo (float bpm)
    {
        module->setTempo (bpm);
        // The reference keeps its tempo in a plain field, which its prepare and process read.
        ref.tempo = bpm;
    }
    void prepare()
    {
        module->prepare();
        ref.prepare();
    }

    /** Processes a block both ways and returns the largest difference. */
    double processStereo (std::vector<float> left, std::vector<float> right)
    {
        // The vectors arrive by value, so the caller's signal is left as it was and the reference
        // gets an identical copy of the input.
        auto refLeft = left, refRight = right;
        const int n = (int) left.size();
        if (kernel.has_value())
            processIn (*kernel, *module, left.data(), right.data(), n);
        else
            module->processStereo (left.data(), right.data(), n);

        ref.process (refLeft.data(), refRight.data(), n);
        // The module's output is kept, so that tests can compare it with expected values of their
        // own.
        lastLeft = left;
        lastRight = right;
        return std::max (largestDifference (left, refLeft), largestDifference (right, refRight));
    }

    double processMono (std::vector<float> samples)
    {
        auto refSamples = samples;
        const int n = (int) samples.size();
        if (kernel.has_value())
            processIn (*kernel, *module, samples.data(), nullptr, n);
        else
            module->processMono (samples.data(), n);

        // A null right pointer tells the reference to process one channel. lastRight keeps
        // whatever the last stereo block left there.
        ref.process (refSamples.data(), nullptr, n);
        lastLeft = samples;
        return largestDifference (samples, refSamples);
    }

    // The difference is taken in float and then widened. b must be at least as long as a.
    static double largestDifference (const std::vector<float>& a, const std::vector<float>& b)
    {
        double worst = 0.0;
        for (size_t i = 0; i < a.size(); ++i)
            worst = std::max (worst, (double) std::abs (a[i] - b[i]));
        return worst;
    }

    std::unique_ptr<ModuleModel> module;
    reference::Tremolo ref;
    std::optional<Kernel> kernel;
    std::vector<float> lastLeft, lastRight;
};

// Returns -1 when the module is none of the three types.
float lfoPhase (const ModuleModel& module)
{
    if (auto* sine = dynamic_cast<const OndrelSineWave*> (&module))
        return sine->getLfo().getPhase();
    if (auto* square = dynamic_cast<const OndrelSquareWave*> (&module))
        return square->getLfo().getPhase();
    if (auto* triangle = dynamic_cast<const OndrelTriangleWave*> (&module))
        return triangle->getLfo().getPhase();
    return -1.0f;
}

class TremoloModule : public testing::TestWithParam<int>
{
};

// Names each instance after its module type, so that failures read as Sine, Square or Triangle.
const char* moduleName (const testing::TestParamInfo<int>& info) { return info.param == 0 ? "Sine" : info.param == 1 ? "Square" : "Triangle"; }
} // namespace

INSTANTIATE_TEST_SUITE_P (AllTypes, TremoloModule, testing::Values (0, 1, 2), moduleName);

TEST_P (TremoloModule, GoldenOutputWithFixedSettings)
{
    ModuleAndReference m (GetParam(), 44100.0f);
    m.setParam (1, 1.0f); // stereo
    m.setParam (2, 0.8f); // rate
    m.setParam (4, 0.3f); // slope
    m.setParam (5, 0.9f); // depth
    m.setParam (6, 0.7f); // level
    m.prepare();

    // Two different seeds make the channels differ, so a mix-up between left and right would show.
    EXPECT_LE (m.processStereo (testSignal (8192, 1), testSignal (8192, 2)), 1e-6);
}

// The block sizes include 1 and 2 samples, odd lengths and 4096, so the vector loops keep meeting
// partial vectors. A ramp can also span several blocks.
TEST_P (TremoloModule, MatchesTheReferenceOverLongRunsWithParameterChanges)
{
    struct Case
    {
        Kernel kernel;
        float sampleRate;
        bool stereo;
    };

    // Both the vector loops and the baseline that processors without AVX2 run.
    const Case cases[] = { { Kernel::vector, 44100.0f, true },  { Kernel::vector, 96000.0f, true },   { Kernel::vector, 44100.0f, false },
                           { Kernel::vector, 96000.0f, false }, { Kernel::baseline, 44100.0f, true }, { Kernel::baseline, 96000.0f, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.sampleRate << (c.stereo ? " stereo" : " mono") << (c.kernel == Kernel::vector ? " vector" : " baseline"));
        const float sampleRate = c.sampleRate;
        const bool stereo = c.stereo;

        ModuleAndReference m (GetParam(), sampleRate);
        m.kernel = c.kernel;
        m.setTempo (128.0f);
        m.prepare();

        const int sizes[] = { 512, 1, 17, 64, 300, 4096, 777, 2, 512, 1500 };
        double worst = 0.0;

        for (int block = 0; block < 120; ++block)
        {
            const float t = (float) block;

            // A change in most blocks, as automation would bring them.
            switch (block % 9)
            {
                // fmod keeps each automated value within 0..1 while it changes from one block to
                // the next.
                case 0: m.setAndApply (2, std::fmod (t * 0.137f, 1.0f)); break;
                case 1: m.setParam (4, std::fmod (t * 0.291f, 1.0f)); break;
                case 2: m.setParam (5, std::fmod (t * 0.413f, 1.0f)); break;
                case 3: m.setAndApply (6, std::fmod (t * 0.173f, 1.0f)); break;
                case 4: m.setParam (1, block % 2 == 0 ? 1.0f : 0.0f); break;
                case 5:
                    // Sync is on only in blocks 5, 41, 77 and 113, where block % 4 == 1, and off
                    // in the other case-5 blocks.
                    m.setAndApply (7, block % 4 == 1 ? 1.0f : 0.0f);
                    m.setAndApply (3, std::fmod (t * 0.057f, 1.0f));
                    break;
                case 6: m.setTempo (60.0f + t); break;
                case 7:
                    // The module is switched off only in blocks 7, 34, 61, 88 and 115. Case 8
                    // switches it back on in the next block, so each fade out is reversed after a
                    // single block.
                    if (block % 27 == 7)
                        m.setAndApply (0, 0.0f);
                    break;
                case 8: m.setAndApply (0, 1.0f); break;
            }

            const int n = sizes[block % 10];
            const double d = stereo ? m.processStereo (testSignal (n, block), testSignal (n, block + 500)) : m.processMono (testSignal (n, block));
            worst = std::max (worst, d);
        }

        EXPECT_LE (worst, 1e-6);
    }
}

TEST_P (TremoloModule, DepthZeroLeavesOnlyTheTwoHighpasses)
{
    ModuleAndReference m (GetParam(), 44100.0f);
    m.setParam (5, 0.0f);
    m.prepare();

    // The two high-passes alone, written out here.
    reference::OnePole in, out;
    // The expected output is the input through a 33 Hz high-pass followed by a 10 Hz high-pass,
    // each with its own state.
    in.sampleRate = out.sampleRate = 44100.0f;
    in.setCutoff (33.0f);
    out.setCutoff (10.0f);

    const auto x = testSignal (4096, 3);
    m.processMono (x);

    for (size_t i = 0; i < x.size(); ++i)
    {
        const double expected = out.high (in.high (x[i], in.stateLeft), out.stateLeft);
        ASSERT_NEAR (m.lastLeft[i], expected, 1e-6) << "sample " << i;
    }

    // A constant input decays to nothing.
    for (int block = 0; block < 40; ++block)
        m.processMono (std::vector<float> (4096, 0.5f));

    // 40 blocks of 4096 samples of constant 0.5 are enough for the DC to fall below 1e-4.
    EXPECT_NEAR (m.lastLeft.back(), 0.0f, 1e-4f);
}

TEST_P (TremoloModule, StereoModeInvertsTheRightChannel)
{
    ModuleAndReference m (GetParam(), 48000.0f);
    m.setParam (1, 1.0f);
    m.setParam (5, 1.0f);
    m.prepare();

    // With depth 1 the two channels' gains add up to 1: the sum of identical inputs is the
    // input through the two high-passes alone.
    reference::OnePole in, out;
    in.sampleRate = out.sampleRate = 48000.0f;
    in.setCutoff (33.0f);
    out.setCutoff (10.0f);

    const auto x = testSignal (24000, 4);
    m.processStereo (x, x);

    double worst = 0.0, leftLoudRightQuiet = 0.0;

    for (size_t i = 0; i < x.size(); ++i)
    {
        const double expected = out.high (in.high (x[i], in.stateLeft), out.stateLeft);
        worst = std::max (worst, std::abs (m.lastLeft[i] + m.lastRight[i] - expected));
        // A sample where the left is louder than the right by more than 0.3 shows that the two
        // channels are modulated in opposition rather than together.
        leftLoudRightQuiet = std::max (leftLoudRightQuiet, std::abs ((double) m.lastLeft[i]) - std::abs ((double) m.lastRight[i]));
    }

    EXPECT_LE (worst, 1e-5);
    EXPECT_GT (leftLoudRightQuiet, 0.3);
}

TEST_P (TremoloModule, MonoProcessingIgnoresTheStereoMode)
{
    ModuleAndReference plain (GetParam(), 48000.0f), stereo (GetParam(), 48000.0f);
    stereo.setParam (1, 1.0f);
    plain.prepare();
    stereo.prepare();

    const auto x = testSignal (5000, 5);
    plain.processMono (x);
    stereo.processMono (x);
    // Exact equality: with a mono block, the stereo setting must have no effect at all.
    EXPECT_EQ (plain.lastLeft, stereo.lastLeft);
}

TEST_P (TremoloModule, SwitchingOffFadesToTheExactDryInputAndFreezesTheLfo)
{
    ModuleAndReference m (GetParam(), 44100.0f);
    m.setParam (5, 1.0f);
    m.prepare();

    m.processStereo (testSignal (1000, 6), testSignal (1000, 7));
    m.setAndApply (0, 0.0f);

    // 2048 frames of crossfade at 44.1 kHz, processed and checked against the reference.
    EXPECT_LE (m.processStereo (testSignal (2100, 8), testSignal (2100, 9)), 1e-6);

    const float phase = m.ref.lfo.phase;
    const auto left = testSignal (3000, 10), right = testSignal (3000, 11);
    m.processStereo (left, right);
    // Once the fade has finished, the output must equal the input bit for bit, with no high-pass
    // or level left applied.
    EXPECT_EQ (m.lastLeft, left);
    EXPECT_EQ (m.lastRight, right);

    // The reference's phase is read before the dry block and the module's after it. Equality shows
    // that the two agreed and that the module's LFO did not advance while it was off.
    EXPECT_EQ (lfoPhase (*m.module), phase);

    // Back on halfway through a fade: it turns back from where it stood.
    m.setAndApply (0, 1.0f);
    EXPECT_LE (m.processStereo (testSignal (3000, 12), testSignal (3000, 13)), 1e-6);
    m.setAndApply (0, 0.0f);
    // 1000 samples cover only part of the 2048-frame fade, so the next switch-on must turn back
    // from partway through it.
    EXPECT_LE (m.processStereo (testSignal (1000, 14), testSignal (1000, 15)), 1e-6);
    m.setAndApply (0, 1.0f);
    EXPECT_LE (m.processStereo (testSignal (3000, 16), testSignal (3000, 17)), 1e-6);
}

TEST_P (TremoloModule, LevelRampsLinearlyOverTheRampLength)
{
    ModuleAndReference m (GetParam(), 44100.0f);
    m.setParam (5, 0.0f);
    m.prepare();
    m.setAndApply (6, 1.0f);
    // With depth 0, only the level and the high-passes act. The 3000-sample block outlasts the
    // 2048-sample ramp, so the level settles at 1.
    EXPECT_LE (m.processMono (testSignal (3000, 18)), 1e-6);

    m.setAndApply (6, 0.0f);
    m.processMono (testSignal (2048, 19));
    // The ramp ends exactly on the 2048th sample: the last sample is exactly zero, while sample
    // 2046 is not yet zero.
    EXPECT_EQ (m.lastLeft.back(), 0.0f);
    EXPECT_NE (m.lastLeft[2046], 0.0f);
}

TEST_P (TremoloModule, GrowsItsBuffersForALongerBlockAndProcessesItWhole)
{
    ModuleAndReference m (GetParam(), 48000.0f);
    m.prepare();
    ASSERT_EQ (m.module->getMaxBlockSize(), 16384);

    EXPECT_LE (m.processStereo (testSignal (20000, 20), testSignal (20000, 21)), 1e-6);
    // The buffers grow to exactly the block size, and the block is processed in one piece, still
    // matching the reference.
    EXPECT_EQ (m.module->getMaxBlockSize(), 20000);

    // A fade across such a block uses the grown buffers.
    m.setAndApply (0, 0.0f);
    EXPECT_LE (m.processStereo (testSignal (30000, 22), testSignal (30000, 23)), 1e-6);
    EXPECT_EQ (m.module->getMaxBlockSize(), 30000);
}

TEST_P (TremoloModule, FiniteInputsGiveFiniteOutputs)
{
    constexpr float big = std::numeric_limits<float>::max();

    struct Case
    {
        float sampleRate;
        float tempo;
        float rate;
        float depth;
        float level;
    };
    // The cases cover a sample rate of 0, tempos of 0 and 1e38, a rate of 1e6 at 100 Hz, and depth
    // or level of 1e30. Here only finiteness is checked, not agreement with the reference.
    const Case cases[] = { { 0.0f, 120.0f, 0.5f, 0.5f, 0.5f },     { 48000.0f, 0.0f, 0.5f, 1.0f, 1.0f },      { 48000.0f, 1.0e38f, 0.5f, 1.0f, 1.0f },
                           { 100.0f, 120.0f, 1.0e6f, 1.0f, 1.0f }, { 48000.0f, 120.0f, 0.5f, 1.0e30f, 1.0f }, { 48000.0f, 120.0f, 0.5f, 1.0f, 1.0e30f } };

    const auto allFinite = [] (const std::vector<float>& x) { return std::all_of (x.begin(), x.end(), [] (float v) { return std::isfinite (v); }); };

    for (const auto kernel : { Kernel::baseline, Kernel::vector })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz, tempo " << c.tempo << ", rate " << c.rate << ", depth " << c.depth << ", level "
                                             << c.level << (kernel == Kernel::vector ? ", vector" : ", baseline"));
            ModuleAndReference m (GetParam(), c.sampleRate);
            m.kernel = kernel;
            m.setParam (1, 1.0f);
            m.setParam (2, c.rate);
            m.setParam (5, c.depth);
            m.setParam (6, c.level);
            // Sync is switched on for every case whose tempo differs from 120, so the extreme
            // tempos actually reach the LFO.
            m.setParam (7, c.tempo != 120.0f ? 1.0f : 0.0f);
            m.setTempo (c.tempo);
            m.prepare();

            std::vector<float> left (1000), right (1000);
            for (size_t i = 0; i < left.size(); ++i)
            {
                // Inputs at plus and minus the largest float, alternating on every sample, push
                // the filters and gains as far as a finite input can.
                left[i] = i % 2 == 0 ? big : -big;
                right[i] = i % 3 == 0 ? big : 0.0f;
            }

            m.processStereo (left, right);
            EXPECT_TRUE (allFinite (m.lastLeft) && allFinite (m.lastRight));

            m.processMono (left);
            EXPECT_TRUE (allFinite (m.lastLeft));
        }
    }
}

TEST_P (TremoloModule, NaNInputDoesNotOutliveItsBlock)
{
    for (const auto kernel : { Kernel::baseline, Kernel::vector })
    {
        SCOPED_TRACE (kernel == Kernel::vector ? "vector" : "baseline");
        ModuleAndReference m (GetParam(), 48000.0f);
        m.kernel = kernel;
        m.prepare();

        auto poisoned = testSignal (256, 24);
        // A single NaN in the middle of a block. Only the block after it is checked, so NaN output
        // within this block is allowed.
        poisoned[100] = std::numeric_limits<float>::quiet_NaN();
        m.processStereo (poisoned, poisoned);

        m.processStereo (testSignal (256, 25), testSignal (256, 26));

        for (size_t i = 0; i < 256; ++i)
            ASSERT_TRUE (std::isfinite (m.lastLeft[i]) && std::isfinite (m.lastRight[i])) << i;
    }
}
