/*
 * Paints a momentary button from a two-frame strip, frame 0 at rest and frame 1 while held, or,
 * when it has no strip and its toggle state is on, as a softly lit caption with a small LED dot at
 * its left.
 */
#include "Dravon2StateKickButton.h"

#include "gui/kit/Palette.h"

Dravon2StateKickButton::Dravon2StateKickButton (const juce::String& componentName)
    : juce::Button (componentName)
{
    // A click never flips the toggle state, so the owning code alone decides which button of a set
    // is lit.
    setClickingTogglesState (false);
}

void Dravon2StateKickButton::setImage (const juce::Image& strip, int pixelsPerUnit)
{
    filmStrip = FilmStrip (strip, 2, pixelsPerUnit);
    repaint();
}

void Dravon2StateKickButton::paintButton (juce::Graphics& g, bool, bool isButtonDown)
{
    // The glow is drawn only for an imageless button that is toggled on; a button with a strip
    // draws its frames whatever its toggle state.
    if (filmStrip.getNumFrames() > 0 || ! getToggleState())
    {
        filmStrip.drawFrame (g, isButtonDown ? 1 : 0, getLocalBounds());
        return;
    }

    // The printed caption lit from behind, and its bullet (at the left, as printed) like an LED.
    const auto area = getLocalBounds().toFloat();
    g.setColour (Palette::ledGlow.withAlpha (0.28f));
    g.fillRoundedRectangle (area, 3.0f);
    g.setColour (Palette::ledOn);
    g.fillEllipse (area.getX() + 0.5f, area.getCentreY() - 1.6f, 3.2f, 3.2f);
}
