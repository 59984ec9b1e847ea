#include "dsp/OndrelOscSquare.h"

#include "dsp/Shape.h"
#include "dsp/WaveKernels.h"

void OndrelOscSquare::setShape (float shape) noexcept
{
    shapeValue = limitShape (shape);
    dutyCycle = shapeValue * 0.7f + 0.15f;
}

float OndrelOscSquare::nextSample() noexcept
{
    const float p = phase;
    const float y = valueAt (p, dutyCycle);
    phase = advancePhase (p, phaseIncrement);
    return y;
}

void OndrelOscSquare::renderBlock (float* values, int numSamples) noexcept
{
    renderPhases (values, numSamples);
    WaveKernels::pulse (values, numSamples, dutyCycle);
}
