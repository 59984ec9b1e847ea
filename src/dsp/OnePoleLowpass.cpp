#include "dsp/OnePoleLowpass.h"

OnePoleLowpass::OnePoleLowpass() noexcept
{
    OnePoleLowpass::clearState();
    OnePoleLowpass::initParameters();
}

void OnePoleLowpass::clearState() noexcept
{
    stateLeft = 0.0;
    stateRight = 0.0;
}

void OnePoleLowpass::initParameters() noexcept
{
    cutoff = 0.0f;
    warp = 0.0;
    norm = 0.0;
}

void OnePoleLowpass::setCutoff (float hz) noexcept
{
    cutoff = hz;
    warp = onePoleWarp (hz, sampleRate);
    norm = 1.0 / (warp + 1.0);
}

void OnePoleLowpass::processStereoSample (double& left, double& right) noexcept
{
    const double xl = left;
    const double yl = (xl * warp + stateLeft) * norm;
    stateLeft = (xl - yl) * warp + yl;
    left = yl;

    const double xr = right;
    const double yr = (xr * warp + stateRight) * norm;
    stateRight = (xr - yr) * warp + yr;
    right = yr;
}

void OnePoleLowpass::processMonoSample (double& sample) noexcept
{
    const double x = sample;
    const double y = (x * warp + stateLeft) * norm;
    stateLeft = (x - y) * warp + y;
    sample = y;
}
