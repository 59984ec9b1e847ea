#pragma once

#include "dsp/DspBase.h"
#include "dsp/Kernel.h"

#include <cstdint>

/** A low-frequency oscillator: frequency and phase, one value in 0...1 per call of nextSample.

    The phase is kept in 0 <= phase < 1 for any increment, so a waveform never leaves its range
    whatever frequency and sample rate it is given.
*/
class OscBaseClass : public DspBase
{
public:
    OscBaseClass() noexcept;

    /** Also chooses the ramp length; leaves the increment alone until update. */
    void setSampleRate (float hz) noexcept override;
    void clearState() noexcept override;
    void initParameters() noexcept override;
    /** phaseIncrement = frequency / sampleRate. */
    void update() noexcept override;

    /** Takes effect at the next update. */
    virtual void setFrequency (float hz) noexcept;
    virtual float getFrequency() const noexcept;
    virtual void setPhase (float newPhase) noexcept;
    virtual float getPhase() const noexcept;
    virtual void setAmplitude (float newAmplitude) noexcept;
    virtual float getAmplitude() const noexcept;
    virtual void captureIncrement() noexcept;
    /** The waveform at the present phase, then the phase advances by one sample. */
    virtual float nextSample() noexcept = 0;

    [[nodiscard]] float getPhaseIncrement() const noexcept { return phaseIncrement; }

    /** Writes the phase of each of the next numSamples samples and advances the phase past
        them: exactly the phases that numSamples calls of nextSample would use.
    */
    void renderPhases (float* phases, int numSamples) noexcept;
    void renderPhases (Kernel kernel, float* phases, int numSamples) noexcept;

    /** The phases of a run locked to a count of cycles: sample i's is the fractional part of
        firstCycle + i * cyclesPerSample, taken in double precision (a floor-modulo, so negative
        counts work too). The phase is left where the next sample's would be, so that the
        oscillator runs on from there when the lock lets go.
    */
    void renderLockedPhases (float* phases, int numSamples, double firstCycle, double cyclesPerSample) noexcept;

    /** One sample's advance: p + increment, back into 0 <= p < 1. For an increment in
        0 <= increment < 1 this is a single subtraction of 1 when the sum reaches 1.
    */
    [[nodiscard]] static float advancePhase (float p, float increment) noexcept
    {
        p += increment;

        if (p >= 1.0f)
            p -= 1.0f;

        if (p >= 0.0f && p < 1.0f)
            return p;

        return wrapPhase (p);
    }

    /** Any value into 0 <= p < 1 (a non-finite one to 0). */
    [[nodiscard]] static float wrapPhase (float p) noexcept;

protected:
    float frequency = 0.0f;
    float amplitude = 1.0f;
    float phase = 0.0f;
    float phaseIncrement = 0.0f;
    std::int32_t rampCountdown = 0;
    std::int32_t rampLength = 0;
    std::int32_t rampCounter = 0;
    float incrementA = 0.0f;
    float incrementB = 0.0f;
    float rampStep = 0.0f;
};
