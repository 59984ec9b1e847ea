#include "dsp/OscBaseClass.h"

#include "dsp/Lanes.h"
#include "dsp/RampLength.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

namespace
{
/** values[j] = start + j * step: exact when every value is a multiple of the step's ulp within
    one binade, as in renderPhases.
*/
void fillSteps (Kernel kernel, float* values, int count, float start, float step) noexcept
{
    lanes::runIn (kernel,
                  [=] (auto) VANTIRO_INLINE_BODY
                  {
                      for (int j = 0; j < count; ++j)
                          values[j] = start + static_cast<float> (j) * step;
                  });
}

/** The lowest power of two not above a positive, normal float. */
inline float binadeBottom (float p) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &p, sizeof bits);
    bits &= 0x7f800000u;
    float bottom;
    std::memcpy (&bottom, &bits, sizeof bottom);
    return bottom;
}
} // namespace

namespace
{
/** The fractional part of a cycle count as a phase in 0 <= p < 1. */
inline float phaseOfCycles (double cycles) noexcept
{
    const auto phaseInCycle = static_cast<float> (cycles - std::floor (cycles));
    return phaseInCycle < 1.0f && phaseInCycle >= 0.0f ? phaseInCycle : 0.0f; // a hair below 1 rounds up to it
}
} // namespace

void OscBaseClass::renderLockedPhases (float* phases, int numSamples, double firstCycle, double cyclesPerSample) noexcept
{
    if (! (std::isfinite (firstCycle) && std::isfinite (cyclesPerSample)))
    {
        std::fill (phases, phases + std::max (numSamples, 0), phase);
        return;
    }

    for (int i = 0; i < numSamples; ++i)
        phases[i] = phaseOfCycles (firstCycle + static_cast<double> (i) * cyclesPerSample);

    phase = phaseOfCycles (firstCycle + static_cast<double> (std::max (numSamples, 0)) * cyclesPerSample);
}

void OscBaseClass::renderPhases (float* phases, int numSamples) noexcept { renderPhases (kernelForThisProcessor(), phases, numSamples); }

void OscBaseClass::renderPhases (Kernel kernel, float* phases, int numSamples) noexcept
{
    float p = phase;
    const float increment = phaseIncrement;

    if (! (increment >= 0.0f && increment < 1.0f && p >= 0.0f && p < 1.0f))
    {
        for (int i = 0; i < numSamples; ++i)
        {
            phases[i] = p;
            p = advancePhase (p, increment);
        }

        phase = p;
        return;
    }

    // Adding the increment one sample after the other is a chain of dependent additions, one
    // add latency per sample. Within one binade [b, 2b) of the phase, though, every sum is
    // rounded to a multiple of the same ulp u, so each sample adds the same step: the increment
    // rounded to a multiple of u. The phases of such a run are then p + j * step, exactly, and
    // independent of one another. Only the step that leaves a binade (or wraps), and binades in
    // which the increment lies exactly halfway between two multiples of u (where rounding to
    // even makes the step alternate), are taken one sample at a time.
    int i = 0;

    while (i < numSamples)
    {
        if (p < increment || p < 1.0e-30f)
        {
            phases[i++] = p;
            p = advancePhase (p, increment);
            continue;
        }

        const float bottom = binadeBottom (p);
        const float top = std::min (2.0f * bottom, 1.0f);
        const double incrementInUlps = static_cast<double> (increment) / (static_cast<double> (bottom) * 0x1p-23);

        if (incrementInUlps - std::floor (incrementInUlps) == 0.5)
        {
            while (i < numSamples && p >= bottom && p < top)
            {
                phases[i++] = p;
                p = advancePhase (p, increment);
            }

            continue;
        }

        const float step = (p + increment) - p; // exact: both lie within a factor of two
        const int remaining = numSamples - i;

        if (step == 0.0f) // the increment is below half an ulp: the phase no longer moves
        {
            std::fill (phases + i, phases + numSamples, p);
            break;
        }

        // The last j for which p + j * step stays below the top of the binade: both are
        // multiples of u below 2^24 u, so the quotient is exact enough for the ceiling.
        const double room = std::ceil ((static_cast<double> (top) - static_cast<double> (p)) / static_cast<double> (step)) - 1.0;
        const int lastInBinade = static_cast<int> (std::min (room, static_cast<double> (remaining)));
        const int count = std::min (remaining, lastInBinade + 1);

        fillSteps (kernel, phases + i, count, p, step);

        i += count;

        if (count <= lastInBinade)
            p += static_cast<float> (count) * step;
        else
            p = advancePhase (p + static_cast<float> (count - 1) * step, increment);
    }

    phase = p;
}
