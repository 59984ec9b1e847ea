#include "dsp/OscBaseClass.h"

#include "dsp/RampLength.h"

#include <cmath>

OscBaseClass::OscBaseClass() noexcept
{
    OscBaseClass::clearState();
    OscBaseClass::initParameters();
}

void OscBaseClass::setSampleRate (float hz) noexcept
{
    sampleRate = hz;
    rampLength = rampLengthForSampleRate (hz);
    rampStep = 1.0f / static_cast<float> (rampLength);
}

void OscBaseClass::clearState() noexcept
{
    phase = 0.0f;
    phaseIncrement = 0.0f;
    rampCounter = 0;
    incrementA = 0.0f;
    incrementB = 0.0f;
}

void OscBaseClass::initParameters() noexcept
{
    frequency = 0.0f;
    amplitude = 1.0f;
    rampCountdown = 0;
}

void OscBaseClass::update() noexcept
{
    phaseIncrement = frequency / sampleRate;

    // A zero sample rate or an infinite frequency has no meaningful advance: hold still.
    if (! std::isfinite (phaseIncrement))
        phaseIncrement = 0.0f;
}

void OscBaseClass::setFrequency (float hz) noexcept { frequency = hz; }
float OscBaseClass::getFrequency() const noexcept { return frequency; }
void OscBaseClass::setPhase (float newPhase) noexcept { phase = wrapPhase (newPhase); }
float OscBaseClass::getPhase() const noexcept { return phase; }
void OscBaseClass::setAmplitude (float newAmplitude) noexcept { amplitude = newAmplitude; }
float OscBaseClass::getAmplitude() const noexcept { return amplitude; }

void OscBaseClass::captureIncrement() noexcept
{
    rampCountdown = rampLength;
    rampCounter = 0;
    incrementA = phaseIncrement;
    incrementB = phaseIncrement;
}

float OscBaseClass::wrapPhase (float p) noexcept
{
    if (! std::isfinite (p))
        return 0.0f;

    p -= std::floor (p);

    // A tiny negative phase rounds up to exactly 1 above.
    return p < 1.0f ? p : 0.0f;
}

void OscBaseClass::renderPhases (float* phases, int numSamples) noexcept
{
    float p = phase;
    const float increment = phaseIncrement;

    if (increment >= 0.0f && increment < 1.0f && p >= 0.0f && p < 1.0f)
    {
        // The sum stays below 2, so one subtraction wraps it. The wrap is a loop exit rather
        // than a select, which keeps the compare off the chain of additions.
        int i = 0;

        while (i < numSamples)
        {
            for (; i < numSamples; ++i)
            {
                phases[i] = p;
                p += increment;

                if (p >= 1.0f)
                    break;
            }

            if (i < numSamples)
            {
                p -= 1.0f;
                ++i;
            }
        }
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
        {
            phases[i] = p;
            p = advancePhase (p, increment);
        }
    }

    phase = p;
}
