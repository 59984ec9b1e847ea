#pragma once

#include "DravonKnob.h"

/** The free-running rate knob: a logarithmic taper up to 20 Hz with 30 % of it (6 Hz) at mid
    travel, shown in its value bubble as a frequency.
*/
class DravonModDelayFreq20HzMaxLog30Knob : public DravonKnob
{
public:
    explicit DravonModDelayFreq20HzMaxLog30Knob (const juce::String& componentName);

    /** The rate in Hz for a normalised value, never below 0.01 Hz. */
    [[nodiscard]] static double frequencyForValue (double value) noexcept;

    juce::String getTextFromValue (double value) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravonModDelayFreq20HzMaxLog30Knob)
};
