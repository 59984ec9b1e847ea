/*
 * Computes each high-pass sample as the input minus lowpassStep's result on that channel's state,
 * with the left state serving mono.
 */
#include "dsp/OnePoleHighpass.h"

void OnePoleHighpass::processStereoSample (double& left, double& right) noexcept
{
    const double xl = left, xr = right;
    left = xl - lowpassStep (xl, stateLeft);
    right = xr - lowpassStep (xr, stateRight);
}

void OnePoleHighpass::processMonoSample (double& sample) noexcept
{
    const double x = sample;
    sample = x - lowpassStep (x, stateLeft);
}
