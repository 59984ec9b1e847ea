#pragma once

#include <array>
#include <cstddef>

/** The 19 note divisions of the synced LFO rate, from "8/1" to "1/32T", with the LFO period
    of each in eighth notes. The lengths are the product's own constants: 2.666 rather than
    8/3, 0.166 rather than 1/6, so that synced rates match the established ones exactly.
*/
namespace TempoDivisions
{
inline constexpr int count = 19;

inline constexpr std::array<const char*, count> texts {
    "8/1", "4/1", "2/1", "1/1", "1/2D", "1/2", "1/2T", "1/4D", "1/4", "1/4T",
    "1/8D", "1/8", "1/8T", "1/16D", "1/16", "1/16T", "1/32D", "1/32", "1/32T"
};

inline constexpr std::array<float, count> lengthsInEighths {
    64.0f, 32.0f, 16.0f, 8.0f, 6.0f, 4.0f, 2.666f, 3.0f, 2.0f, 1.333f,
    1.5f, 1.0f, 0.666f, 0.75f, 0.5f, 0.333f, 0.375f, 0.25f, 0.166f
};

/** The division of a normalised rateSync value: 0 for values up to 0, i for values in
    ((i - 1) / 18, i / 18], 18 above 17 / 18, the bounds being the single-precision quotients float (i) / 18.0f.
    The editor's sync knob and the modules share this partition.
*/
[[nodiscard]] constexpr int indexForValue (float rateSync) noexcept
{
    if (rateSync <= 0.0f)
        return 0;

    for (int i = 1; i < count - 1; ++i)
        if (rateSync <= static_cast<float> (i) / 18.0f)
            return i;

    return count - 1;
}

[[nodiscard]] constexpr float lengthForValue (float rateSync) noexcept
{
    return lengthsInEighths[static_cast<std::size_t> (indexForValue (rateSync))];
}

[[nodiscard]] constexpr const char* textForValue (float rateSync) noexcept
{
    return texts[static_cast<std::size_t> (indexForValue (rateSync))];
}
} // namespace TempoDivisions
