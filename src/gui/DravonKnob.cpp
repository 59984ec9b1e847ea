#include "DravonKnob.h"

DravonKnob::DravonKnob (const juce::String& componentName)
    : juce::Slider (componentName)
{
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setRange (0.0, 1.0, 0.0);
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
}

void DravonKnob::setImage (const juce::Image& strip, int frames)
{
    filmStrip = FilmStrip (strip, frames);
    repaint();
}

void DravonKnob::paint (juce::Graphics& g) { filmStrip.drawFrame (g, filmStrip.frameFor (getValue(), getMinimum(), getMaximum()), getLocalBounds()); }
