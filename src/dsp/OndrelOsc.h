#pragma once

#include "dsp/Kernel.h"
#include "dsp/OscBaseClass.h"

/** A raised cosine whose shape control bends it: below 0.5 the signal dwells near 0 with narrow
    peaks, above 0.5 it dwells near 1 with narrow dips; at 0.5 it is the plain raised cosine.
    Starts at its peak, 1, at phase 0.
*/
class OndrelOsc final : public OscBaseClass
{
public:
    OndrelOsc() noexcept = default;

    float nextSample() noexcept override;

    /** Shape 0...1 (values outside are held at the nearer end). */
    void setShape (float shape) noexcept;
    [[nodiscard]] float getShape() const noexcept { return shapeValue; }
    [[nodiscard]] float getShapeCoefficient() const noexcept { return shapeCoefficient; }

    /** The waveform at phase p in 0...1 for a bend coefficient. */
    [[nodiscard]] static float valueAt (float p, float coefficient) noexcept;

    /** The next numSamples values, in the formula of nextSample (exactly so in the baseline), but
        computed for the whole block at once.
    */
    void renderBlock (float* values, int numSamples) noexcept;
    void renderBlock (Kernel kernel, float* values, int numSamples) noexcept;
    /** The waveform of each phase in values, in place: what renderBlock does after renderPhases. */
    void shapeFromPhases (Kernel kernel, float* values, int numSamples) const noexcept;

private:
    float shapeValue = 0.0f;
    float shapeCoefficient = 0.0f;
};
