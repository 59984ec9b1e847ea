#pragma once

#include "dsp/CommonBase.h"

#include <cstdint>

/** A gain that moves linearly to a new target in a fixed number of equal steps.

    The first ramp after construction or reset jumps straight to the target, so an owner starts
    at its set level instead of fading in from silence.
*/
class SmoothVolume : public CommonBase
{
public:
    SmoothVolume() noexcept = default;

    void setSampleRate (float hz) noexcept override;
    void reset() noexcept override;
    void processStereoSample (double& left, double& right) noexcept override;
    void processMonoSample (double& sample) noexcept override;

    /** Stores the gain the next ramp ends at; nothing moves until startRamp. */
    void setTarget (float gain) noexcept;
    /** Starts a ramp from the present gain to the target. */
    void startRamp() noexcept;

    [[nodiscard]] double getCurrentGain() const noexcept { return currentGain; }
    [[nodiscard]] double getTargetGain() const noexcept { return targetGain; }
    [[nodiscard]] int getRampLength() const noexcept { return rampLength; }
    [[nodiscard]] bool isRamping() const noexcept { return rampCounter < rampLength; }

    /** Advances the ramp by numSamples samples at once and writes the gain of each of them,
        as processMonoSample would apply it. Does nothing and returns false when no ramp runs,
        in which case the gain is getCurrentGain() for the whole block.
    */
    bool advanceRamp (double* gains, int numSamples) noexcept;

private:
    void advanceOneSample() noexcept;

    double currentGain = 0.0;
    double targetGain = 0.0;
    double gainIncrement = 0.0;
    std::int16_t rampCounter = 0;
    bool jumpToTarget = true;
    std::int32_t rampLength = 2048;
    double rampLengthValue = 2048.0;
};
