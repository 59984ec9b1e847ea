#include "dsp/SmoothVolume.h"

#include "dsp/RampLength.h"

#include <algorithm>

void SmoothVolume::setSampleRate (float hz) noexcept
{
    sampleRate = hz;
    rampLength = rampLengthForSampleRate (hz);
    rampLengthValue = static_cast<double> (rampLength);
}

void SmoothVolume::reset() noexcept
{
    jumpToTarget = true;
    rampCounter = 0;
    currentGain = 0.0;
    gainIncrement = 0.0;
}

void SmoothVolume::setTarget (float gain) noexcept
{
    targetGain = static_cast<double> (gain);
}

void SmoothVolume::startRamp() noexcept
{
    if (jumpToTarget)
    {
        currentGain = targetGain;
        jumpToTarget = false;
    }

    rampCounter = 0;
    gainIncrement = (targetGain - currentGain) * (1.0 / rampLengthValue);
}

void SmoothVolume::advanceOneSample() noexcept
{
    if (rampCounter < rampLength)
    {
        ++rampCounter;
        currentGain = currentGain + gainIncrement;

        // The last step lands on the target exactly, whatever the rounding of the steps.
        if (rampCounter == rampLength)
            currentGain = targetGain;
    }
}

void SmoothVolume::processStereoSample (double& left, double& right) noexcept
{
    advanceOneSample();
    left *= currentGain;
    right *= currentGain;
}

void SmoothVolume::processMonoSample (double& sample) noexcept
{
    advanceOneSample();
    sample *= currentGain;
}

bool SmoothVolume::advanceRamp (double* gains, int numSamples) noexcept
{
    if (rampCounter >= rampLength || numSamples <= 0)
        return false;

    const int steps = std::min (numSamples, rampLength - static_cast<int> (rampCounter));
    const double start = currentGain;
    const double increment = gainIncrement;

    // Each gain from the ramp's start rather than by accumulation, so the samples are
    // independent of one another; the two differ by a few units of rounding at most.
    for (int i = 0; i < steps; ++i)
        gains[i] = start + increment * static_cast<double> (i + 1);

    rampCounter = static_cast<std::int16_t> (rampCounter + steps);

    if (rampCounter == rampLength)
        gains[steps - 1] = targetGain;

    currentGain = gains[steps - 1];

    for (int i = steps; i < numSamples; ++i)
        gains[i] = currentGain;

    return true;
}
