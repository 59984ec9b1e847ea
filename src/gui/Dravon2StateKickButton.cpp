/*
 * Draws a momentary button from a two-frame strip, scaled to its bounds: frame 1 while pressed,
 * frame 0 otherwise.
 */
#include "Dravon2StateKickButton.h"

Dravon2StateKickButton::Dravon2StateKickButton (const juce::String& componentName)
    : juce::Button (componentName)
{
    // No latching, so the picture follows the press alone.
    setClickingTogglesState (false);
}

void Dravon2StateKickButton::setImage (const juce::Image& strip, int pixelsPerUnit)
{
    filmStrip = FilmStrip (strip, 2, pixelsPerUnit);
    repaint();
}

void Dravon2StateKickButton::paintButton (juce::Graphics& g, bool, bool isButtonDown) { filmStrip.drawFrame (g, isButtonDown ? 1 : 0, getLocalBounds()); }
