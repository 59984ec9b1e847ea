#pragma once

#include "DravonKnob.h"

/** The rate knob while the LFO follows the host tempo: 19 detents, one per note division,
    labelled "8/1" to "1/32T" in its value bubble. The arrow keys move it one division, Page Up
    and Page Down one note value (2/1 to 1/1, 1/4 to 1/8), past the dotted and triplet ones.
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
    bool keyPressed (const juce::KeyPress& key) override;

    /** The division of the next note value after division index, towards the shorter ones or
        the longer ones; index itself when there is none that way.
    */
    [[nodiscard]] static int nextNoteValue (int index, bool shorter) noexcept;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravonModDelaySyncKnob)
};
