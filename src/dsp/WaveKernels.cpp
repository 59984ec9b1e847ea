#include "dsp/WaveKernels.h"

#include "dsp/TargetClones.h"

#include <cstring>

/*  The formulas are written once, as templates over the value type: float for the odd samples
    at the end of a block, and a vector of eight floats for the rest. A select on vectors is a
    blend, so the loops have no branches (the compiler keeps scalar selects of floating-point
    results as branches, which stops it from vectorising them itself).
*/

// Every helper below is forced inline into the functions compiled for each target, so the
// vectors never cross a call and GCC's note about their calling convention does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"
#define VANTIRO_INLINE __attribute__ ((always_inline)) inline

namespace
{
using Floats8 = float __attribute__ ((vector_size (32)));

template <typename T>
VANTIRO_INLINE T splat (float x) noexcept
{
    return T {} + x;
}

VANTIRO_INLINE Floats8 load8 (const float* p) noexcept
{
    Floats8 v;
    std::memcpy (&v, p, sizeof v);
    return v;
}

VANTIRO_INLINE void store8 (float* p, const Floats8& v) noexcept
{
    std::memcpy (p, &v, sizeof v);
}

/** cos (x) for x in [0, 2pi], within about two units of single-precision rounding of the
    exact value (as is std::cos of a float, within one): cos (x) = sin (pi/2 - x) on [0, pi]
    and sin (x - 3pi/2) on (pi, 2pi] bring the argument into [-pi/2, pi/2], where the odd Taylor
    polynomial of degree 13 is accurate to 7e-10. The subtractions are exact wherever the
    reduced argument's error would count (x within a factor of two of the constant), and pi/2
    and 3pi/2 are each split into a float and a small remainder. Estrin's form for the
    polynomial keeps the chain of dependent operations short. The result is held within
    [-1, 1], which the rounding of the polynomial could pass by a hair near the peaks.
*/
template <typename T>
VANTIRO_INLINE T cosine (const T& x) noexcept
{
    constexpr float halfPiHigh = 1.57079637f;       // float (pi / 2)
    constexpr float halfPiLow = -4.37113900e-8f;    // pi / 2 - halfPiHigh
    constexpr float threeHalfPiHigh = 4.71238899f;  // float (3 pi / 2)
    constexpr float threeHalfPiLow = -1.19248805e-8f;
    constexpr float pi = 3.14159274f;

    const T rising = (splat<T> (halfPiHigh) - x) + halfPiLow;
    const T falling = (x - threeHalfPiHigh) - threeHalfPiLow;
    const T v = x <= pi ? rising : falling;
    const T u = v * v;
    const T u2 = u * u;

    // sin (v) = v - v u (1/3! - u/5! + u^2/7! - u^3/9! + u^4/11! - u^5/13!)
    const T p01 = splat<T> (1.0f / 6.0f) - u * (1.0f / 120.0f);
    const T p23 = splat<T> (1.0f / 5040.0f) - u * (1.0f / 362880.0f);
    const T p45 = splat<T> (1.0f / 39916800.0f) - u * (1.0f / 6227020800.0f);
    const T p = p01 + u2 * (p23 + u2 * p45);
    const T s = v - (v * u) * p;

    const T below = s < 1.0f ? s : splat<T> (1.0f);
    return below > -1.0f ? below : splat<T> (-1.0f);
}

/** One step of the bend: maps -1 and +1 to themselves and, for |c| < 0.25, is monotonic. */
template <typename T>
VANTIRO_INLINE T bend (const T& d, float c) noexcept
{
    return (2.0f * d * d - 1.0f) * c + d - c;
}

template <typename T>
VANTIRO_INLINE T bent (const T& value, float c) noexcept
{
    T d = bend (value, c);
    d = bend (d, c);
    d = bend (d, c);
    return d * 0.5f + 0.5f;
}

template <typename T>
VANTIRO_INLINE T pulse (const T& p, float dutyCycle) noexcept
{
    return p < dutyCycle ? splat<T> (1.0f) : splat<T> (0.0f);
}

template <typename T>
VANTIRO_INLINE T triangle (const T& p, float breakpoint, float fallScale, float riseScale) noexcept
{
    const T falling = 1.0f - p * fallScale;
    const T rising = (p - breakpoint) * riseScale;
    return p < breakpoint ? falling : rising;
}

/** values[i] = f (values[i]), eight at a time and then one at a time. */
template <typename Eight, typename One>
VANTIRO_INLINE void transform (float* values, int numSamples, Eight eight, One one) noexcept
{
    int i = 0;

    for (; i + 8 <= numSamples; i += 8)
        store8 (values + i, eight (load8 (values + i)));

    for (; i < numSamples; ++i)
        values[i] = one (values[i]);
}
} // namespace

VANTIRO_TARGET_CLONES
void WaveKernels::bentCosine (float* values, int numSamples, float c) noexcept
{
    constexpr float twoPi = 6.2831855f;

    // Two passes, each a short chain per sample, so that many samples are in flight at once.
    transform (values, numSamples,
               [] (const Floats8& p) __attribute__ ((always_inline)) { return cosine (p * twoPi); },
               [] (const float p) __attribute__ ((always_inline)) { return cosine (p * twoPi); });

    transform (values, numSamples,
               [c] (const Floats8& d) __attribute__ ((always_inline)) { return bent (d, c); },
               [c] (const float d) __attribute__ ((always_inline)) { return bent (d, c); });
}

VANTIRO_TARGET_CLONES
void WaveKernels::pulse (float* values, int numSamples, float dutyCycle) noexcept
{
    transform (values, numSamples,
               [dutyCycle] (const Floats8& p) __attribute__ ((always_inline)) { return ::pulse (p, dutyCycle); },
               [dutyCycle] (const float p) __attribute__ ((always_inline)) { return ::pulse (p, dutyCycle); });
}

VANTIRO_TARGET_CLONES
void WaveKernels::triangle (float* values, int numSamples, float breakpoint, float fallScale, float riseScale) noexcept
{
    transform (values, numSamples,
               [=] (const Floats8& p) __attribute__ ((always_inline)) { return ::triangle (p, breakpoint, fallScale, riseScale); },
               [=] (const float p) __attribute__ ((always_inline)) { return ::triangle (p, breakpoint, fallScale, riseScale); });
}
