#pragma once

#include "dsp/Kernel.h"
#include "dsp/OscBaseClass.h"

/** A triangle with a movable corner: it falls from 1 at the start of the period to 0 at the
    breakpoint, then rises back towards 1. The shape control moves the breakpoint from 0.02 %
    to 99.98 % of the period.
*/
class OndrelOscTriangle final : public OscBaseClass
{
public:
    OndrelOscTriangle() noexcept = default;

    float nextSample() noexcept override;

    /** Shape 0...1 (values outside are held at the nearer end). */
    void setShape (float shape) noexcept;
    [[nodiscard]] float getShape() const noexcept { return shapeValue; }
    [[nodiscard]] float getBreakpoint() const noexcept { return breakpoint; }
    [[nodiscard]] float getFallScale() const noexcept { return fallScale; }
    [[nodiscard]] float getRiseScale() const noexcept { return riseScale; }

    /** The waveform at phase p in 0...1 for a breakpoint and the slopes either side of it. */
    [[nodiscard]] static float valueAt (float p, float breakpoint, float fallScale, float riseScale) noexcept;

    /** The next numSamples values, in the formula of nextSample (exactly so in the baseline), but
        computed for the whole block at once.
    */
    void renderBlock (float* values, int numSamples) noexcept;
    void renderBlock (Kernel kernel, float* values, int numSamples) noexcept;
    /** The waveform of each phase in values, in place: what renderBlock does after renderPhases. */
    void shapeFromPhases (Kernel kernel, float* values, int numSamples) const noexcept;

private:
    float shapeValue = 0.0f;
    float breakpoint = 0.0f;
    float fallScale = 0.0f;
    float riseScale = 0.0f;
};
