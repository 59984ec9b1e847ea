/*
 * Draws a latching button from a four-frame strip. paintButton picks the frame from the toggle
 * state and hover, and drawFrame dims it when the button or any parent is disabled.
 */
#include "Dravon4StateButton.h"

Dravon4StateButton::Dravon4StateButton (const juce::String& componentName)
    : juce::Button (componentName)
{
    setClickingTogglesState (true);
}

void Dravon4StateButton::setImage (const juce::Image& strip, int pixelsPerUnit)
{
    filmStrip = FilmStrip (strip, 4, pixelsPerUnit);
    repaint();
}

void Dravon4StateButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    int frame = 0;

    if (getClickingTogglesState())
        frame = getToggleState() ? (isMouseOver ? 2 : 3) : (isMouseOver ? 1 : 0);
    else
        frame = isButtonDown ? 2 : (isMouseOver ? 1 : 0);

    drawFrame (g, frame);
}

void Dravon4StateButton::drawFrame (juce::Graphics& g, int frame, float opacity) const
{
    // Without an image nothing is drawn, and the opacity is left untouched.
    if (filmStrip.isEmpty())
        return;

    // isEnabled() includes the parents, so a button on a disabled panel dims as well.
    g.setOpacity ((isEnabled() ? 1.0f : disabledOpacity) * opacity);
    filmStrip.drawFrame (g, frame, getLocalBounds());
}
