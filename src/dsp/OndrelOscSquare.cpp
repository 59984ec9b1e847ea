/*
 * A pulse oscillator: the shape sets a duty cycle, and each phase gives 1 before it and 0 from it
 * on. nextSample evaluates the current phase and then advances it. renderBlock first writes the
 * block's phases and then turns them into pulses in place through the chosen kernel, using the
 * same comparison either way.
 */
#include "dsp/OndrelOscSquare.h"

#include "dsp/Lanes.h"
#include "dsp/Shape.h"

namespace
{
/** 1 before the duty cycle, 0 from it on; for a phase or a vector of phases. */
template <typename T>
VANTIRO_INLINE T pulse (const T& p, float dutyCycle) noexcept
{
    using lanes::splat;
    return p < splat<T> (dutyCycle) ? splat<T> (1.0f) : splat<T> (0.0f);
}
} // namespace

void OndrelOscSquare::setShape (float shape) noexcept
{
    shapeValue = limitShape (shape);
    // For a shape in 0...1 the duty spans 0.15 to 0.85, so the pulse never vanishes: shape 0 gives
    // 0.15, 0.5 gives 0.5, and 1 gives 0.85.
    dutyCycle = shapeValue * 0.7f + 0.15f;
}

float OndrelOscSquare::valueAt (float p, float duty) noexcept { return pulse (p, duty); }

float OndrelOscSquare::nextSample() noexcept
{
    const float p = phase;
    const float y = valueAt (p, dutyCycle);
    phase = advancePhase (p, phaseIncrement);
    return y;
}

void OndrelOscSquare::renderBlock (float* values, int numSamples) noexcept { renderBlock (kernelForThisProcessor(), values, numSamples); }

void OndrelOscSquare::renderBlock (Kernel kernel, float* values, int numSamples) noexcept
{
    renderPhases (kernel, values, numSamples);
    shapeFromPhases (kernel, values, numSamples);
}

void OndrelOscSquare::shapeFromPhases (Kernel kernel, float* values, int numSamples) const noexcept
{
    const float duty = dutyCycle;

    lanes::runIn (kernel, [&] (auto lanes) VANTIRO_INLINE_BODY
                  { lanes::transformInPlace<decltype (lanes)> (values, numSamples, [duty] (const auto& p) VANTIRO_INLINE_BODY { return pulse (p, duty); }); });
}
