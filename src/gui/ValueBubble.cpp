/*
 * Draws a text on a rounded dark plate at a fixed place on the face; show() makes it visible and
 * repaints only when the text changes, and callers hide it with setVisible (false).
 */
#include "ValueBubble.h"

#include "gui/kit/EditorLayout.h"
#include "gui/kit/Palette.h"

ValueBubble::ValueBubble()
    : juce::Component ("valueBubble_")
{
    setInterceptsMouseClicks (false, false);
    setBounds (EditorLayout::valueBubble.toRectangle());
}

void ValueBubble::show (const juce::String& newText)
{
    // Calls with the same text during a drag cost no redraw.
    if (text != newText)
    {
        text = newText;
        repaint();
    }

    setVisible (true);
}

void ValueBubble::paint (juce::Graphics& g)
{
    // Inset half a pixel so the 1-pixel outline, centred on the plate's edge, stays wholly inside
    // the bounds.
    const auto plate = getLocalBounds().toFloat().reduced (0.5f);
    g.setColour (Palette::keyDark.withAlpha (0.92f));
    g.fillRoundedRectangle (plate, 6.0f);
    g.setColour (Palette::knobRidge);
    g.drawRoundedRectangle (plate, 6.0f, 1.0f);

    // The longest text ("Level: off (-inf dB)") fits at this size; none is squeezed.
    g.setColour (Palette::keyText);
    g.setFont (juce::Font (13.0f, juce::Font::bold));
    g.drawText (text, getLocalBounds().reduced (6, 0), juce::Justification::centred, false);
}
