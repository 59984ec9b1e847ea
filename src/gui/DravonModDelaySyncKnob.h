#pragma once

#include "DravonKnob.h"

/** The rate knob while the LFO follows the host tempo: 19 detents, one per note division,
    labelled "8/1" to "1/32T" in its value bubble.
*/
class DravonModDelaySyncKnob : public DravonKnob
{
public:
    /** The detent spacing: the single-precision value nearest to 1 / 18.1, so that detent k
        (k × interval) falls inside division k and shows frame k of a 19-frame strip.
    */
    static constexpr double detentInterval = static_cast<double> (static_cast<float> (1.0 / 18.1));

    explicit DravonModDelaySyncKnob (const juce::String& componentName);

    juce::String getTextFromValue (double value) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravonModDelaySyncKnob)
};
