#include "DravonKnob.h"

#include <cmath>

DravonKnob::DravonKnob (const juce::String& componentName)
    : juce::Slider (componentName)
{
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setRange (0.0, 1.0, 0.0);
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
}

void DravonKnob::setImage (const juce::Image& strip, int frames)
{
    stripImage = strip;

    if (stripImage.isValid())
    {
        numFrames = frames;
        frameHeight = stripImage.getHeight() / frames;
        frameWidth = stripImage.getWidth();
    }
    else
    {
        numFrames = 0;
    }

    repaint();
}

void DravonKnob::paint (juce::Graphics& g)
{
    if (numFrames <= 0 || ! stripImage.isValid())
        return;

    const auto proportion = (getValue() - getMinimum()) / (getMaximum() - getMinimum());

    // Rounding up means any value above the minimum already leaves the rest position, and the
    // end frame is reached only at the very top of the range.
    const auto frame = static_cast<int> (std::ceil (proportion * (numFrames - 1)));

    g.drawImage (stripImage, 0, 0, getWidth(), getHeight(),
                 0, frame * frameHeight, frameWidth, frameHeight);
}
