#include "Dravon2StateButton.h"

#include "gui/kit/Palette.h"

Dravon2StateButton::Dravon2StateButton (const juce::String& componentName)
    : juce::Button (componentName)
{
    setClickingTogglesState (true);
}

void Dravon2StateButton::setImage (const juce::Image& strip, int pixelsPerUnit)
{
    filmStrip = FilmStrip (strip, 2, pixelsPerUnit);
    repaint();
}

void Dravon2StateButton::mouseDown (const juce::MouseEvent& e)
{
    const auto rightHalf = e.position.x >= static_cast<float> (getWidth()) * 0.5f;
    pressedOnSideItIsAt = halvesSelect && rightHalf == getToggleState();
    juce::Button::mouseDown (e);
}

void Dravon2StateButton::mouseUp (const juce::MouseEvent& e)
{
    // A press on the side the switch already stands at ends without a click: the toolkit would
    // toggle it over to the other side.
    if (pressedOnSideItIsAt)
    {
        pressedOnSideItIsAt = false;
        setState (juce::Button::buttonNormal);
        return;
    }

    juce::Button::mouseUp (e);
}

void Dravon2StateButton::setPlateArea (juce::Rectangle<int> area)
{
    plateArea = area;
    repaint();
}

void Dravon2StateButton::flashHalf (bool rightHalf)
{
    flashRightHalf = rightHalf;
    flashLevel = 1.0f;
    repaint();
}

void Dravon2StateButton::fadeFlash (double seconds)
{
    if (flashLevel <= 0.0f)
        return;

    flashLevel = juce::jmax (0.0f, flashLevel - static_cast<float> (seconds / flashSeconds));
    repaint();
}

void Dravon2StateButton::paintButton (juce::Graphics& g, bool, bool isButtonDown)
{
    // Should an owner turn latching off, the button still shows that it is being pressed.
    const auto lit = getClickingTogglesState() || halvesSelect ? getToggleState() : isButtonDown;
    filmStrip.drawFrame (g, lit ? 1 : 0, getLocalBounds());

    if (flashLevel > 0.0f)
    {
        const auto bounds = plateArea.value_or (getLocalBounds()).toFloat().reduced (2.0f);
        const auto half = flashRightHalf ? bounds.withTrimmedLeft (bounds.getWidth() * 0.5f) : bounds.withTrimmedRight (bounds.getWidth() * 0.5f);
        g.setColour (Palette::copyFlash.withAlpha (0.55f * flashLevel));
        g.fillRoundedRectangle (half, 4.0f);
    }
}
