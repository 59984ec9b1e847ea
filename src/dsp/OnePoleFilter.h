#pragma once

/** The coefficients of a one-pole filter rearranged so that each sample's state update is a
    single multiply-add: state' = feedback * state + input * x. The filter's own output then
    follows from the old state without lengthening that chain. Mathematically the same filter
    as OnePoleLowpass and OnePoleHighpass; only the rounding differs (in the last bits).
*/
struct OnePoleRecursion
{
    double feedback;   // state' = feedback * state + input * x
    double input;
    double direct;     // low-pass output = direct * x + norm * state
    double norm;

    static OnePoleRecursion fromWarp (double warp, double norm) noexcept
    {
        const double feedback = (1.0 - warp) * norm;
        return { feedback, warp * (1.0 + feedback), warp * norm, norm };
    }
};

/** The pre-warped cutoff of a trapezoidal one-pole filter: tan (pi * hz / sampleRate), the
    angle held within [0, pi/2) so that a cutoff at or above Nyquist, a negative cutoff or a
    zero sample rate still gives a stable, finite filter.
*/
double onePoleWarp (float hz, float sampleRate) noexcept;
