#pragma once

#include "dsp/Kernel.h"
#include "dsp/OscBaseClass.h"

/** A pulse: 1 for the duty cycle at the start of each period, then 0. The shape control sets
    the duty cycle from 15 % to 85 %.
*/
class OndrelOscSquare final : public OscBaseClass
{
public:
    OndrelOscSquare() noexcept = default;

    float nextSample() noexcept override;

    /** Shape 0...1 (values outside are held at the nearer end). */
    void setShape (float shape) noexcept;
    [[nodiscard]] float getShape() const noexcept { return shapeValue; }
    [[nodiscard]] float getDutyCycle() const noexcept { return dutyCycle; }

    /** The waveform at phase p in 0...1 for a duty cycle. */
    [[nodiscard]] static float valueAt (float p, float dutyCycle) noexcept;

    /** The next numSamples values, exactly as nextSample would give them, computed for the whole
        block at once.
    */
    void renderBlock (float* values, int numSamples) noexcept;
    void renderBlock (Kernel kernel, float* values, int numSamples) noexcept;
    /** The waveform of each phase in values, in place: what renderBlock does after renderPhases. */
    void shapeFromPhases (Kernel kernel, float* values, int numSamples) const noexcept;

private:
    float shapeValue = 0.0f;
    float dutyCycle = 0.0f;
};
