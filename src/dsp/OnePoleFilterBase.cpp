#include "dsp/OnePoleFilterBase.h"

OnePoleFilterBase::OnePoleFilterBase() noexcept
{
    OnePoleFilterBase::clearState();
    OnePoleFilterBase::initParameters();
}

void OnePoleFilterBase::clearState() noexcept
{
    stateLeft = 0.0;
    stateRight = 0.0;
}

void OnePoleFilterBase::initParameters() noexcept
{
    cutoff = 0.0f;
    warp = 0.0;
    norm = 0.0;
}

void OnePoleFilterBase::setCutoff (float hz) noexcept
{
    cutoff = hz;
    warp = onePoleWarp (hz, sampleRate);
    norm = 1.0 / (warp + 1.0);
}
