#pragma once

#include <cmath>

/** The LFO rate while it runs free: a logarithmic taper of the normalised rate value up to
    20 Hz, with 30 % of that (6 Hz) at half travel. The modules play it and the rate knob shows
    it, so both take it from here.
*/
namespace RateCurve
{
/** The slowest rate of any LFO: at its rest position the knob still moves it, so it never reads
    as a stopped 0.00 Hz.
*/
inline constexpr float lowestHz = 0.01f;

/** The rate in Hz of a normalised rate value, never below lowestHz (a NaN gives lowestHz). */
[[nodiscard]] inline float hzForValue (float rate) noexcept
{
    // 5.445 is the base whose curve passes 30 % of full scale at half travel.
    const float hz = (std::pow (5.445f, rate) - 1.0f) / 4.445f * 20.0f;
    return hz >= lowestHz ? hz : lowestHz;
}
} // namespace RateCurve
