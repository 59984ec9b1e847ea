/*
 * Checks the conversions between double and float sample buffers, in both the baseline and the
 * vector kernel. The first test narrows doubles to floats, both from a mono buffer and from
 * interleaved stereo frames split into two channels. Values past the float range, and infinities,
 * must clamp to the largest finite float of the same sign, and NaN must stay NaN. The second test
 * interleaves two float channels into frames, widens a mono float buffer, and splits the frames
 * back into channels, expecting every value to come through exactly.
 */
#include "dsp/SampleConversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// The largest finite float. The narrowing must clamp out-of-range doubles to this, or to its
// negative.
constexpr float largest = std::numeric_limits<float>::max();
constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

/** Doubles whose floats are known: ordinary values, and values past the float range. */
struct Case
{
    double value;
    float expected;
};

// 1.0e39 and -1.0e300 lie beyond the float range, so they and the two infinities clamp to plus or
// minus largest, while (double) largest itself narrows exactly.
const Case cases[] = { { 0.25, 0.25f },       { -1.5, -1.5f },         { 1.0e39, largest },          { -1.0e300, -largest },
                       { infinity, largest }, { -infinity, -largest }, { (double) largest, largest } };

// NaN never compares equal to itself, so a plain == would fail every poisoned sample.
bool sameFloat (float a, float b) { return (std::isnan (a) && std::isnan (b)) || a == b; }
} // namespace

TEST (SampleConversions, BackToFloatsHoldsTheRangeAndKeepsNaN)
{
    for (const auto kernel : { Kernel::baseline, Kernel::vector })
    {
        // Lengths around the vector widths, so that whole vectors and the rest are both met.
        for (const int n : { 1, 3, 4, 7, 8, 9, 23 })
        {
            SCOPED_TRACE (testing::Message() << n << (kernel == Kernel::vector ? " vector" : " baseline"));
            // frames holds n left/right pairs, so it needs 2 * n doubles.
            std::vector<double> mono ((size_t) n), frames (2 * (size_t) n);
            std::vector<float> expected ((size_t) n), left ((size_t) n), right ((size_t) n), out ((size_t) n);

            for (size_t i = 0; i < (size_t) n; ++i)
            {
                // Cycling through the seven cases means that n = 23 meets each of them several
                // times, at different positions within a vector.
                const auto& c = cases[i % std::size (cases)];
                // Every fifth sample (i = 4, 9, 14, 19) becomes NaN. Lengths 1, 3 and 4 have none,
                // and n = 7 has one, at index 4.
                const bool poisoned = i % 5 == 4;
                mono[i] = poisoned ? notANumber : c.value;
                expected[i] = poisoned ? std::numeric_limits<float>::quiet_NaN() : c.expected;
                frames[2 * i] = mono[i];
                // The right channel is the negation, so it checks that clamping is symmetric. -NaN
                // is still NaN, which sameFloat accepts.
                frames[2 * i + 1] = -mono[i];
            }

            toFloats (kernel, mono.data(), out.data(), n);
            fromFrames (kernel, frames.data(), left.data(), right.data(), n);

            for (size_t i = 0; i < (size_t) n; ++i)
            {
                EXPECT_TRUE (sameFloat (out[i], expected[i])) << i << ": " << out[i];
                EXPECT_TRUE (sameFloat (left[i], expected[i])) << i << ": " << left[i];
                // The right channel expects the negated value: -1.0e39 must clamp to -largest.
                EXPECT_TRUE (sameFloat (right[i], -expected[i])) << i << ": " << right[i];
            }
        }
    }
}

TEST (SampleConversions, FramesInterleaveTheChannelsAndComeBackApart)
{
    for (const auto kernel : { Kernel::baseline, Kernel::vector })
    {
        SCOPED_TRACE (kernel == Kernel::vector ? "vector" : "baseline");
        // 37 is not a multiple of the vector widths, so both the vector loop and the leftover
        // samples are exercised.
        constexpr int n = 37;
        std::vector<float> left (n), right (n), backLeft (n), backRight (n);
        std::vector<double> frames (2 * n), mono (n);

        for (size_t i = 0; i < n; ++i)
        {
            left[i] = 0.001f * (float) i;
            right[i] = -1.0f - (float) i;
        }

        toFrames (kernel, left.data(), right.data(), frames.data(), n);
        toDoubles (kernel, right.data(), mono.data(), n);

        for (size_t i = 0; i < n; ++i)
        {
            // Widening a float to a double is exact, so exact equality is the right check here.
            ASSERT_EQ (frames[2 * i], (double) left[i]) << i;
            ASSERT_EQ (frames[2 * i + 1], (double) right[i]) << i;
            ASSERT_EQ (mono[i], (double) right[i]) << i;
        }

        // The frames hold only doubles that came from floats, so narrowing them back must restore
        // the original floats bit for bit.
        fromFrames (kernel, frames.data(), backLeft.data(), backRight.data(), n);
        EXPECT_EQ (backLeft, left);
        EXPECT_EQ (backRight, right);
    }
}
