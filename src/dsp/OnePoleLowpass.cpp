/*
 * Runs each channel's sample through lowpassStep on its own state, with mono using the left state.
 */
#include "dsp/OnePoleLowpass.h"

void OnePoleLowpass::processStereoSample (double& left, double& right) noexcept
{
    left = lowpassStep (left, stateLeft);
    right = lowpassStep (right, stateRight);
}

void OnePoleLowpass::processMonoSample (double& sample) noexcept
{
    sample = lowpassStep (sample, stateLeft);
}
