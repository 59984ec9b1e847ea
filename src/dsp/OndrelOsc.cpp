#include "dsp/OndrelOsc.h"

#include "dsp/Lanes.h"
#include "dsp/Shape.h"

namespace
{
constexpr float twoPi = 6.2831855f;
constexpr float bendLimit = 0.225424f;

/*  The formulas are templates over the value type: float for nextSample, the baseline and the
    odd samples at the end of a block, and a vector of eight floats for the rest. A select on
    vectors is a blend, so the vector loops have no branches.
*/

/** cos (x) for x in [0, 2pi], within about two units of single-precision rounding of the
    exact value: cos (x) = sin (pi/2 - x) on [0, pi] and sin (x - 3pi/2) on (pi, 2pi] bring the
    argument into [-pi/2, pi/2], where the odd Taylor polynomial of degree 13 is accurate to
    7e-10. The subtractions are exact wherever the reduced argument's error would count (x
    within a factor of two of the constant), and pi/2 and 3pi/2 are each split into a float and
    a small remainder. Estrin's form for the polynomial keeps the chain of dependent operations
    short. The result is held within [-1, 1], which the rounding of the polynomial could pass by
    a hair near the peaks.
*/
template <typename T>
VANTIRO_INLINE T cosine (const T& x) noexcept
{
    using lanes::splat;

    constexpr float halfPiHigh = 1.57079637f;      // float (pi / 2)
    constexpr float halfPiLow = -4.37113900e-8f;   // pi / 2 - halfPiHigh
    constexpr float threeHalfPiHigh = 4.71238899f; // float (3 pi / 2)
    constexpr float threeHalfPiLow = -1.19248805e-8f;
    constexpr float pi = 3.14159274f;

    const T rising = (splat<T> (halfPiHigh) - x) + halfPiLow;
    const T falling = (x - threeHalfPiHigh) - threeHalfPiLow;
    const T v = x <= splat<T> (pi) ? rising : falling;
    const T u = v * v;
    const T u2 = u * u;

    // sin (v) = v - v u (1/3! - u/5! + u^2/7! - u^3/9! + u^4/11! - u^5/13!)
    const T p01 = splat<T> (1.0f / 6.0f) - u * (1.0f / 120.0f);
    const T p23 = splat<T> (1.0f / 5040.0f) - u * (1.0f / 362880.0f);
    const T p45 = splat<T> (1.0f / 39916800.0f) - u * (1.0f / 6227020800.0f);
    const T p = p01 + u2 * (p23 + u2 * p45);
    const T s = v - (v * u) * p;

    const T below = s < splat<T> (1.0f) ? s : splat<T> (1.0f);
    return below > splat<T> (-1.0f) ? below : splat<T> (-1.0f);
}

/** One step of the bend: maps -1 and +1 to themselves and, for |c| < 0.25, is monotonic. */
template <typename T>
VANTIRO_INLINE T bend (const T& d, float c) noexcept
{
    return (2.0f * d * d - 1.0f) * c + d - c;
}

/** The cosine at phase p. */
template <typename T>
VANTIRO_INLINE T cosineAt (const T& p) noexcept
{
    return cosine (p * twoPi);
}

/** A cosine bent three times by the coefficient c, raised into 0...1. */
template <typename T>
VANTIRO_INLINE T bentAndRaised (const T& cosineValue, float c) noexcept
{
    T d = bend (cosineValue, c);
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

float OndrelOsc::valueAt (float p, float coefficient) noexcept { return bentAndRaised (cosineAt (p), coefficient); }

float OndrelOsc::nextSample() noexcept
{
    const float p = phase;
    const float y = valueAt (p, shapeCoefficient);
    phase = advancePhase (p, phaseIncrement);
    return y;
}

void OndrelOsc::renderBlock (float* values, int numSamples) noexcept { renderBlock (kernelForThisProcessor(), values, numSamples); }

void OndrelOsc::renderBlock (Kernel kernel, float* values, int numSamples) noexcept
{
    renderPhases (kernel, values, numSamples);
    shapeFromPhases (kernel, values, numSamples);
}

void OndrelOsc::shapeFromPhases (Kernel kernel, float* values, int numSamples) const noexcept
{
    const float c = shapeCoefficient;

    // Two passes, each a shorter chain per sample, so that more samples are in flight at once.
    lanes::runIn (kernel,
                  [&] (auto lanes) VANTIRO_INLINE_BODY
                  {
                      using Lanes = decltype (lanes);
                      lanes::transformInPlace<Lanes> (values, numSamples, [] (const auto& p) VANTIRO_INLINE_BODY { return cosineAt (p); });
                      lanes::transformInPlace<Lanes> (values, numSamples, [c] (const auto& d) VANTIRO_INLINE_BODY { return bentAndRaised (d, c); });
                  });
}
