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

inline constexpr std::array<const char*, count> texts { "8/1",  "4/1", "2/1",  "1/1",   "1/2D", "1/2",   "1/2T",  "1/4D", "1/4",  "1/4T",
                                                        "1/8D", "1/8", "1/8T", "1/16D", "1/16", "1/16T", "1/32D", "1/32", "1/32T" };

inline constexpr std::array<float, count> lengthsInEighths { 64.0f, 32.0f, 16.0f,  8.0f,  6.0f, 4.0f,   2.666f, 3.0f,  2.0f,  1.333f,
                                                             1.5f,  1.0f,  0.666f, 0.75f, 0.5f, 0.333f, 0.375f, 0.25f, 0.166f };

/*  The partition of the normalised rateSync value into the divisions, the one place that
    defines it: division i stands for the value i / 18 (in single precision), and takes every
    value above the one before it up to its own. The modules play by indexForValue, the sync knob
    names its value by it, and the patch documents store a division as the value it stands for.
*/

/** The value that division index stands for: index / 18 in single precision, an index outside
    0...18 held at the nearer end. The upper bound of the division's values, so that
    indexForValue (valueForIndex (i)) == i.
*/
[[nodiscard]] constexpr float valueForIndex (int index) noexcept
{
    const int held = index < 0 ? 0 : (index > count - 1 ? count - 1 : index);
    return static_cast<float> (held) / static_cast<float> (count - 1);
}

/** The division of a normalised rateSync value: 0 for values up to 0, i for values in
    (valueForIndex (i - 1), valueForIndex (i)], 18 above valueForIndex (17).
*/
[[nodiscard]] constexpr int indexForValue (float rateSync) noexcept
{
    if (rateSync <= 0.0f)
        return 0;

    for (int i = 1; i < count - 1; ++i)
        if (rateSync <= valueForIndex (i))
            return i;

    return count - 1;
}

/** A division's exact length in quarter notes, as a fraction. */
struct QuarterNotes
{
    int numerator;
    int denominator;
};

/** The exact lengths, by which a tremolo locked to the song's beat counts its cycles: the
    rounded lengths above would drift off the grid over a song (2.666 eighths against 8/3 puts a
    "1/2T" cycle a whole cycle off after some 250 bars).
*/
inline constexpr std::array<QuarterNotes, count> exactLengths { { { 32, 1 },
                                                                  { 16, 1 },
                                                                  { 8, 1 },
                                                                  { 4, 1 },
                                                                  { 3, 1 },
                                                                  { 2, 1 },
                                                                  { 4, 3 },
                                                                  { 3, 2 },
                                                                  { 1, 1 },
                                                                  { 2, 3 },
                                                                  { 3, 4 },
                                                                  { 1, 2 },
                                                                  { 1, 3 },
                                                                  { 3, 8 },
                                                                  { 1, 4 },
                                                                  { 1, 6 },
                                                                  { 3, 16 },
                                                                  { 1, 8 },
                                                                  { 1, 12 } } };

/** How many cycles of division index a span of quarter notes holds (negative for a negative
    span). */
[[nodiscard]] constexpr double cyclesIn (double quarterNotes, int index) noexcept
{
    const auto& length = exactLengths[static_cast<std::size_t> (index < 0 ? 0 : (index > count - 1 ? count - 1 : index))];
    return quarterNotes * static_cast<double> (length.denominator) / static_cast<double> (length.numerator);
}

[[nodiscard]] constexpr float lengthForValue (float rateSync) noexcept { return lengthsInEighths[static_cast<std::size_t> (indexForValue (rateSync))]; }

[[nodiscard]] constexpr const char* textForValue (float rateSync) noexcept { return texts[static_cast<std::size_t> (indexForValue (rateSync))]; }
} // namespace TempoDivisions
