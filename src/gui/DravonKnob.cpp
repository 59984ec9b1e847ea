/*
 * Turns a slider into a film-strip knob. paint maps the value to a frame, mouse presses and drags
 * pass through FineDrag before the toolkit handles them, and keyPressed turns keys into value
 * steps through KeyboardSteps.
 */
#include "DravonKnob.h"

DravonKnob::DravonKnob (const juce::String& componentName)
    : juce::Slider (componentName)
{
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // A normalised 0 to 1 range with interval 0, so the knob is continuous until a subclass sets
    // detents.
    setRange (0.0, 1.0, 0.0);
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setWantsKeyboardFocus (true);
}

void DravonKnob::setImage (const juce::Image& strip, int frames, int pixelsPerUnit)
{
    filmStrip = FilmStrip (strip, frames, pixelsPerUnit);
    repaint();
}

void DravonKnob::paint (juce::Graphics& g) { filmStrip.drawFrame (g, filmStrip.frameFor (getValue(), getMinimum(), getMaximum()), getLocalBounds()); }

void DravonKnob::mouseDown (const juce::MouseEvent& e) { juce::Slider::mouseDown (fineDrag.begin (e)); }

void DravonKnob::mouseDrag (const juce::MouseEvent& e) { juce::Slider::mouseDrag (fineDrag.follow (e)); }

bool DravonKnob::keyPressed (const juce::KeyPress& key)
{
    auto sizes = keySteps;
    const auto detent = getInterval();
    // Each size is raised to at least one detent, so a key always moves a detented knob; an
    // interval of 0 leaves the sizes as set.
    sizes.arrow = juce::jmax (sizes.arrow, detent);
    sizes.fine = juce::jmax (sizes.fine, detent);
    sizes.page = juce::jmax (sizes.page, detent);

    const auto change = KeyboardSteps::changeFor (key, sizes);

    if (! change.has_value())
        return false;

    // The toolkit keeps the value in range and on a detent; each step reaches the listeners.
    setValue (getValue() + *change, juce::sendNotificationSync);
    return true;
}
