#pragma once

/** Length in samples of the gain ramps and fades at a sample rate: about 45 ms at the common
    rates, in a power of two so that 1 / length is exact.
*/
[[nodiscard]] constexpr int rampLengthForSampleRate (double sampleRate) noexcept
{
    if (sampleRate < 34050.0)
        return 1024;

    if (sampleRate < 68000.0)
        return 2048;

    if (sampleRate < 136000.0)
        return 4096;

    return 8192;
}
