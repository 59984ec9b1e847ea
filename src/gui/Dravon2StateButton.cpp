#include "Dravon2StateButton.h"

Dravon2StateButton::Dravon2StateButton (const juce::String& componentName)
    : juce::Button (componentName)
{
    setClickingTogglesState (true);
}

void Dravon2StateButton::setImage (const juce::Image& strip)
{
    stripImage = strip;

    if (stripImage.isValid())
    {
        frameHeight = stripImage.getHeight() / 2;
        frameWidth = stripImage.getWidth();
    }

    repaint();
}

void Dravon2StateButton::paintButton (juce::Graphics& g, bool, bool isButtonDown)
{
    if (! stripImage.isValid())
        return;

    // Should an owner turn latching off, the button still shows that it is being pressed.
    const auto lit = getClickingTogglesState() ? getToggleState() : isButtonDown;
    const auto frame = lit ? 1 : 0;

    g.drawImage (stripImage, 0, 0, getWidth(), getHeight(),
                 0, frame * frameHeight, frameWidth, frameHeight);
}
