#pragma once

#include "dsp/CommonBase.h"
#include "dsp/Kernel.h"

#include <cstddef>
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

    /** numSamples samples through the gain at once, in place, exactly as processMonoSample
        would take them one by one (the ramp's steps one by one; the steady gain in vectors).
    */
    void processMonoBlock (double* samples, int numSamples) noexcept;
    void processMonoBlock (Kernel kernel, double* samples, int numSamples) noexcept;
    /** The same for interleaved stereo frames (left, right, left, right...). */
    void processStereoBlock (double* frames, int numFrames) noexcept;
    void processStereoBlock (Kernel kernel, double* frames, int numFrames) noexcept;
    /** The same from doubles (mono) or interleaved frames (stereo) into float samples, held in
        the float range as toFloats and fromFrames hold them: the last stage and the way back to
        floats in one pass.
    */
    void processMonoBlock (Kernel kernel, const double* samples, float* out, int numSamples) noexcept;
    void processStereoBlock (Kernel kernel, const double* frames, float* left, float* right, int numFrames) noexcept;

private:
    /** The gain once the ramp has taken this many steps: from the ramp's start by whole steps,
        and the target itself at the last step, whatever the rounding of the steps.
    */
    [[nodiscard]] double gainAtStep (int step) const noexcept
    {
        return step == rampLength ? targetGain : rampStart + gainIncrement * static_cast<double> (step);
    }

    void advanceOneSample() noexcept;
    /** The block operations' loop: the gain of each frame applied to input into output. */
    template <std::size_t numChannels, typename Input, typename Output>
    void applyGain (Kernel kernel, const Input& input, const Output& output, int numFrames) noexcept;
    /** Advances the ramp by up to numSamples steps and returns how many it took. */
    int advanceRamp (int numSamples) noexcept;

    double rampStart = 0.0;
    double currentGain = 0.0;
    double targetGain = 0.0;
    double gainIncrement = 0.0;
    std::int16_t rampCounter = 0;
    bool jumpToTarget = true;
    std::int32_t rampLength = 2048;
    double rampLengthValue = 2048.0;
};
