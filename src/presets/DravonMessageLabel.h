#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The message of an alert panel: the label's text laid out for people, not for a text box.

    Lines break at blanks and at line feeds. A word too wide for a line (a path, an address)
    breaks after a '/' or '\' first, so a path wraps between its folders, and only when it has
    none, into pieces of even length: no line ends up holding a lone letter. A text too long
    for the area gets a smaller font, down to a floor, and then ends with an ellipsis; it never
    runs out of its area (over the panel's icon, say).
*/
class DravonMessageLabel : public juce::Label
{
public:
    explicit DravonMessageLabel (const juce::String& componentName);
    ~DravonMessageLabel() override;

    struct Layout
    {
        juce::Font font;
        juce::StringArray lines;
    };

    /** The lines and font a text gets in an area, from the preferred font down. */
    static Layout layOut (const juce::String& text, const juce::Font& preferred, juce::Rectangle<float> area);

    static constexpr float smallestFontHeight = 11.0f;

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravonMessageLabel)
};
