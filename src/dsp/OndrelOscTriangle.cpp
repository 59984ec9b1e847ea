/*
 * Computes a triangle LFO whose corner moves with the shape control, either one sample at a time
 * through nextSample or a whole block through renderBlock. Both paths evaluate the same triangle
 * function on a scalar or a vector of phases, so they follow one formula. setShape derives the
 * breakpoint and the two slopes that every path reads, so it has to run before rendering.
 */
#include "dsp/OndrelOscTriangle.h"

#include "dsp/Lanes.h"
#include "dsp/Shape.h"

namespace
{
/** Falling from 1 to 0 before the breakpoint, rising after it; for a phase or a vector of
    phases.
*/
template <typename T>
VANTIRO_INLINE T triangle (const T& p, float breakpoint, float fallScale, float riseScale) noexcept
{
    const T falling = 1.0f - p * fallScale;
    const T rising = (p - breakpoint) * riseScale;
    // At the breakpoint itself the rising branch takes over at 0, where the falling one ends: with
    // breakpoint 0.5, falling gives 1 - 0.5 * 2 = 0 there.
    return p < lanes::splat<T> (breakpoint) ? falling : rising;
}
} // namespace

void OndrelOscTriangle::setShape (float shape) noexcept
{
    shapeValue = limitShape (shape);
    // Maps shape 0...1 onto breakpoints 0.0002...0.9998, so neither 1 / breakpoint nor 1 / (1 -
    // breakpoint) divides by zero; shape 0.5 gives breakpoint 0.5 and both scales 2.
    breakpoint = shapeValue * 0.9996f + 0.0002f;
    fallScale = 1.0f / breakpoint;
    riseScale = 1.0f / (1.0f - breakpoint);
}

float OndrelOscTriangle::valueAt (float p, float corner, float fall, float rise) noexcept { return triangle (p, corner, fall, rise); }

float OndrelOscTriangle::nextSample() noexcept
{
    const float p = phase;
    const float y = valueAt (p, breakpoint, fallScale, riseScale);
    // The value comes from the phase held at the call, and only then does the phase advance.
    phase = advancePhase (p, phaseIncrement);
    return y;
}

void OndrelOscTriangle::renderBlock (float* values, int numSamples) noexcept { renderBlock (kernelForThisProcessor(), values, numSamples); }

void OndrelOscTriangle::renderBlock (Kernel kernel, float* values, int numSamples) noexcept
{
    renderPhases (kernel, values, numSamples);
    shapeFromPhases (kernel, values, numSamples);
}

void OndrelOscTriangle::shapeFromPhases (Kernel kernel, float* values, int numSamples) const noexcept
{
    // Copied to locals so the vector lambda captures plain values by copy rather than this.
    const float corner = breakpoint, fall = fallScale, rise = riseScale;

    lanes::runIn (kernel,
                  [&] (auto lanes) VANTIRO_INLINE_BODY {
                      lanes::transformInPlace<decltype (lanes)> (values, numSamples,
                                                                 [=] (const auto& p) VANTIRO_INLINE_BODY { return triangle (p, corner, fall, rise); });
                  });
}
