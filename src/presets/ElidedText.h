#pragma once

#include <juce_graphics/juce_graphics.h>

/** How a name too long for its place is shown: cut, never squeezed.

    The toolkit fits a long text by narrowing its letters first (down to 70 %) and cuts it only
    then, so two preset names side by side could be drawn in different widths of letter. Here a
    name keeps its font as it is and loses characters at the end instead, with an ellipsis to
    say so; the display, the menus and the save browser all show it this way.
*/
namespace vantiro::text
{
/** The ellipsis that ends a cut text. */
inline constexpr juce::juce_wchar ellipsis = 0x2026;

/** The text as it fits into width at the font as it is: whole when it fits, else its longest
    beginning (trailing blanks dropped) that fits with the ellipsis after it; the ellipsis alone
    when no character fits with it, and nothing when not even the ellipsis does. */
juce::String elided (const juce::String& text, const juce::Font& font, float width);

/** Draws the text on one line, elided to the area's width, at the font the context has. */
void drawElided (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, juce::Justification justification);
} // namespace vantiro::text
