#pragma once

#include "engine/audio/LfoMonitor.h"
#include "engine/model/ParameterTable.h"

#include <cstdint>

/** The footswitch LED's brightness, pulsing with the LFO the audio thread publishes.

    The audio thread publishes the LFO's phase and rate once per block, which may be far less
    often than the screen is drawn, so the LED runs its own copy of the phase on at the
    published rate, frame by frame, and eases it towards each newly published phase. Above
    steadyAboveHz a pulse could no longer be followed (and the display would alias it): the LED
    then glows steadily, as it does when no blocks arrive at all (a host that stopped playing).
*/
class LedPulse
{
public:
    static constexpr float steadyAboveHz = 8.0f;
    static constexpr double stalledAfterSeconds = 0.25;

    /** The darkest the LED gets at the LFO's trough: it never looks switched off. */
    static constexpr float troughBrightness = 0.12f;

    /** The wave that modulates: the type a tremoloType value selects (see TremoloType), and its
        shape control (0...1). */
    void setWave (float tremoloTypeValue, float shape) noexcept;
    /** A type is given by its tremoloType value, never by its index. */
    void setWave (int, float) = delete;

    /** One display frame at the given time in seconds; returns the LED's brightness, 0...1. */
    float update (const LfoMonitor::Reading& reading, double nowSeconds) noexcept;

    [[nodiscard]] float getPhase() const noexcept { return phase; }

    /** The LFO's value (0...1) at a phase, for the wave set. */
    [[nodiscard]] float waveAt (float phase) const noexcept;

private:
    vantiro::parameters::TremoloType waveType = vantiro::parameters::TremoloType::sine;
    float shapeValue = 0.5f;
    float phase = 0.0f;
    float hz = 0.0f;
    std::uint32_t lastBlocks = 0;
    double lastFrame = -1.0;
    double lastBlockSeen = -1.0e9;
    bool following = false;
};
