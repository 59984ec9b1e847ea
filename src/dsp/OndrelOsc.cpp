#include "dsp/OndrelOsc.h"

#include "dsp/Shape.h"
#include "dsp/WaveKernels.h"

#include <cmath>

namespace
{
constexpr float twoPi = 6.2831855f;
constexpr float bendLimit = 0.225424f;

/** One step of the bend: maps -1 and +1 to themselves and, for |c| < 0.25, is monotonic. */
inline float bend (float d, float c) noexcept
{
    return (2.0f * d * d - 1.0f) * c + d - c;
}

inline float bentCosine (float cosine, float c) noexcept
{
    float d = cosine;
    d = bend (d, c);
    d = bend (d, c);
    d = bend (d, c);
    return d * 0.5f + 0.5f;
}
} // namespace

void OndrelOsc::setShape (float shape) noexcept
{
    shapeValue = limitShape (shape);
    shapeCoefficient = (1.0f - shapeValue) * bendLimit * 2.0f - bendLimit;
}

float OndrelOsc::valueAt (float p, float coefficient) noexcept
{
    return bentCosine (std::cos (twoPi * p), coefficient);
}

float OndrelOsc::nextSample() noexcept
{
    const float p = phase;
    const float y = valueAt (p, shapeCoefficient);
    phase = advancePhase (p, phaseIncrement);
    return y;
}

void OndrelOsc::renderBlock (float* values, int numSamples) noexcept
{
    renderPhases (values, numSamples);
    WaveKernels::bentCosine (values, numSamples, shapeCoefficient);
}
