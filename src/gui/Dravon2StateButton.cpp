#include "Dravon2StateButton.h"

Dravon2StateButton::Dravon2StateButton (const juce::String& componentName)
    : juce::Button (componentName)
{
    setClickingTogglesState (true);
}

void Dravon2StateButton::setImage (const juce::Image& strip)
{
    filmStrip = FilmStrip (strip, 2);
    repaint();
}

void Dravon2StateButton::paintButton (juce::Graphics& g, bool, bool isButtonDown)
{
    // Should an owner turn latching off, the button still shows that it is being pressed.
    const auto lit = getClickingTogglesState() ? getToggleState() : isButtonDown;
    filmStrip.drawFrame (g, lit ? 1 : 0, getLocalBounds());
}
