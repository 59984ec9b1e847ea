#include "dsp/OndrelOsc.h"

#include "dsp/Shape.h"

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

/** cos (x) for x in [0, 2pi], to well below single-precision rounding: the identity
    cos (x) = sin (|x - pi| - pi/2) brings the argument into [-pi/2, pi/2], where the odd Taylor
    polynomial of degree 13 is accurate to 7e-10. In double precision, branch-free, so that a
    block of them vectorises.
*/
inline float cosineOfFloat (float x) noexcept
{
    constexpr double pi = 3.141592653589793;
    const double v = std::abs (static_cast<double> (x) - pi) - 0.5 * pi;
    const double v2 = v * v;

    double s = -1.0 / 6227020800.0;              // -1/13!
    s = s * v2 + 1.0 / 39916800.0;               // 1/11!
    s = s * v2 - 1.0 / 362880.0;                 // -1/9!
    s = s * v2 + 1.0 / 5040.0;                   // 1/7!
    s = s * v2 - 1.0 / 120.0;                    // -1/5!
    s = s * v2 + 1.0 / 6.0;                      // 1/3!
    s = s * v2;
    return static_cast<float> (v - v * s);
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

    const float c = shapeCoefficient;

    for (int i = 0; i < numSamples; ++i)
        values[i] = bentCosine (cosineOfFloat (twoPi * values[i]), c);
}
