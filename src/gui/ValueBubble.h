#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The value of the knob being dragged, on a small dark plate at one place on the pedal
    (EditorLayout::valueBubble) that covers no printed caption, whichever knob it is. It never
    takes a click, so a drag can pass over it.
*/
class ValueBubble : public juce::Component
{
public:
    ValueBubble();

    /** Shows the plate with this text, or changes the text of a plate already shown. */
    void show (const juce::String& newText);

    [[nodiscard]] const juce::String& getText() const noexcept { return text; }

    void paint (juce::Graphics& g) override;

private:
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueBubble)
};
