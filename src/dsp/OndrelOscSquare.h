#pragma once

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

    [[nodiscard]] static float valueAt (float p, float dutyCycle) noexcept
    {
        return p < dutyCycle ? 1.0f : 0.0f;
    }

    /** The next numSamples values, exactly as nextSample would give them. */
    void renderBlock (float* values, int numSamples) noexcept;

private:
    float shapeValue = 0.0f;
    float dutyCycle = 0.0f;
};
