#include "Dravon2StateKickButton.h"

Dravon2StateKickButton::Dravon2StateKickButton (const juce::String& componentName)
    : juce::Button (componentName)
{
    setClickingTogglesState (false);
}

void Dravon2StateKickButton::setImage (const juce::Image& strip)
{
    stripImage = strip;

    if (stripImage.isValid())
    {
        frameHeight = stripImage.getHeight() / 2;
        frameWidth = stripImage.getWidth();
    }

    repaint();
}

void Dravon2StateKickButton::paintButton (juce::Graphics& g, bool, bool isButtonDown)
{
    if (! stripImage.isValid())
        return;

    const auto frame = isButtonDown ? 1 : 0;

    g.drawImage (stripImage, 0, 0, getWidth(), getHeight(),
                 0, frame * frameHeight, frameWidth, frameHeight);
}
