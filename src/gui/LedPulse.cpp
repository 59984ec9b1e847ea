#include "LedPulse.h"

#include "dsp/OndrelOsc.h"
#include "dsp/OndrelOscSquare.h"
#include "dsp/OndrelOscTriangle.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace
{
float wrapped (float p) noexcept { return p - std::floor (p); }

/** The shortest way from a to b round the circle, in -0.5...0.5. */
float phaseDistance (float from, float to) noexcept { return wrapped (to - from + 0.5f) - 0.5f; }
} // namespace

void LedPulse::setWave (float tremoloTypeValue, float shape) noexcept
{
    waveType = vantiro::parameters::typeOf (tremoloTypeValue);
    shapeValue = std::isfinite (shape) ? shape : 0.5f;
}

float LedPulse::waveAt (float p) const noexcept
{
    // The oscillators' own waveforms, so the LED shows the very wave the tremolo plays.
    switch (waveType)
    {
        case vantiro::parameters::TremoloType::square:
        {
            OndrelOscSquare square;
            square.setShape (shapeValue);
            return OndrelOscSquare::valueAt (p, square.getDutyCycle());
        }
        case vantiro::parameters::TremoloType::triangle:
        {
            OndrelOscTriangle triangle;
            triangle.setShape (shapeValue);
            return OndrelOscTriangle::valueAt (p, triangle.getBreakpoint(), triangle.getFallScale(), triangle.getRiseScale());
        }
        case vantiro::parameters::TremoloType::sine: break;
    }

    OndrelOsc sine;
    sine.setShape (shapeValue);
    return OndrelOsc::valueAt (p, sine.getShapeCoefficient());
}

float LedPulse::update (const LfoMonitor::Reading& reading, double now) noexcept
{
    const auto elapsed = lastFrame < 0.0 ? 0.0 : juce::jlimit (0.0, 0.1, now - lastFrame);
    lastFrame = now;
    phase = wrapped (phase + static_cast<float> (hz * elapsed));

    if (reading.blocks != lastBlocks)
    {
        lastBlocks = reading.blocks;
        lastBlockSeen = now;
        hz = std::isfinite (reading.hz) ? reading.hz : 0.0f;

        const auto published = std::isfinite (reading.phase) ? wrapped (reading.phase) : 0.0f;
        const auto error = phaseDistance (phase, published);

        // Small differences are the jitter of when blocks and frames happen: eased out. A large
        // one is a real jump (a reset, a type change): taken at once.
        phase = following && std::abs (error) < 0.2f ? wrapped (phase + 0.25f * error) : published;
        following = true;
    }

    if (now - lastBlockSeen > stalledAfterSeconds || ! (hz <= steadyAboveHz))
        return 1.0f;

    const auto value = juce::jlimit (0.0f, 1.0f, waveAt (phase));
    return troughBrightness + (1.0f - troughBrightness) * value;
}
