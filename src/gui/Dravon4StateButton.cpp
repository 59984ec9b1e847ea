#include "Dravon4StateButton.h"

Dravon4StateButton::Dravon4StateButton (const juce::String& componentName)
    : juce::Button (componentName)
{
    setClickingTogglesState (true);
}

void Dravon4StateButton::setImage (const juce::Image& strip)
{
    stripImage = strip;
    repaint();
}

int Dravon4StateButton::getFrameHeight() const
{
    return stripImage.isValid() ? stripImage.getHeight() / 4 : 0;
}

int Dravon4StateButton::getFrameWidth() const
{
    return stripImage.isValid() ? stripImage.getWidth() : 0;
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

void Dravon4StateButton::drawFrame (juce::Graphics& g, int frame) const
{
    if (! stripImage.isValid())
        return;

    // isEnabled() includes the parents, so a button on a disabled panel dims as well.
    g.setOpacity (isEnabled() ? 1.0f : disabledOpacity);

    const auto height = getFrameHeight();
    g.drawImage (stripImage, 0, 0, getWidth(), getHeight(),
                 0, frame * height, getFrameWidth(), height);
}
