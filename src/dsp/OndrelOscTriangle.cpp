#include "dsp/OndrelOscTriangle.h"

#include "dsp/Shape.h"
#include "dsp/WaveKernels.h"

void OndrelOscTriangle::setShape (float shape) noexcept
{
    shapeValue = limitShape (shape);
    breakpoint = shapeValue * 0.9996f + 0.0002f;
    fallScale = 1.0f / breakpoint;
    riseScale = 1.0f / (1.0f - breakpoint);
}

float OndrelOscTriangle::nextSample() noexcept
{
    const float p = phase;
    const float y = valueAt (p, breakpoint, fallScale, riseScale);
    phase = advancePhase (p, phaseIncrement);
    return y;
}

void OndrelOscTriangle::renderBlock (float* values, int numSamples) noexcept
{
    renderPhases (values, numSamples);
    WaveKernels::triangle (values, numSamples, breakpoint, fallScale, riseScale);
}
