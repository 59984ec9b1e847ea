#pragma once

/** The oscillators' shape formulas hold their waveforms within 0...1 only for shapes in 0...1;
    a value outside (or NaN) is taken at the nearer end (NaN as 0).
*/
[[nodiscard]] inline float limitShape (float shape) noexcept
{
    if (! (shape >= 0.0f))
        return 0.0f;

    return shape > 1.0f ? 1.0f : shape;
}
