#pragma once

#include <cstddef>
#include <vector>

/** The tests' noise: a small linear congruential generator, the same every run and on every
    system, so a failing case can be run again as it was. */
namespace test_noise
{
/** The next value, in -0.5...0.5. */
inline float next (unsigned& state) noexcept
{
    state = state * 1664525u + 1013904223u;
    return (float) (state >> 8) / 16777216.0f - 0.5f;
}

/** length values from a seed. */
inline std::vector<float> block (int length, unsigned seed)
{
    std::vector<float> values ((std::size_t) length);

    for (auto& value : values)
        value = next (seed);

    return values;
}
} // namespace test_noise
