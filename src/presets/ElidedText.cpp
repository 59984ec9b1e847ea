#include "ElidedText.h"

namespace vantiro::text
{
juce::String elided (const juce::String& text, const juce::Font& font, float width)
{
    if (font.getStringWidthFloat (text) <= width)
        return text;

    const auto mark = juce::String::charToString (ellipsis);

    if (font.getStringWidthFloat (mark) > width)
        return {};

    // The longest beginning that fits with the mark: widths grow with the length, so halve.
    const auto withMark = [&] (int length) { return text.substring (0, length).trimEnd() + mark; };
    int fits = 0;
    int tooLong = text.length();

    while (tooLong - fits > 1)
    {
        const auto middle = (fits + tooLong) / 2;

        if (font.getStringWidthFloat (withMark (middle)) <= width)
            fits = middle;
        else
            tooLong = middle;
    }

    return withMark (fits);
}

void drawElided (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, juce::Justification justification)
{
    // Cut to fit already; the toolkit's own cut is only a guard against a rounding difference.
    g.drawText (elided (text, g.getCurrentFont(), area.getWidth()), area, justification, true);
}
} // namespace vantiro::text
