#include "Dravon4StateButton3PDT.h"

#include <cmath>

Dravon4StateButton3PDT::Dravon4StateButton3PDT (const juce::String& componentName)
    : Dravon4StateButton (componentName)
{
}

void Dravon4StateButton3PDT::setLedBrightness (float brightness)
{
    const auto held = std::isfinite (brightness) ? juce::jlimit (0.0f, 1.0f, brightness) : 1.0f;

    if (held == ledBrightness)
        return;

    ledBrightness = held;

    if (getToggleState())
        repaint();
}

void Dravon4StateButton3PDT::paintButton (juce::Graphics& g, bool, bool isButtonDown)
{
    // A momentary use has no lit state to show, so it stays on the resting frame.
    int frame = 0;

    if (getClickingTogglesState())
        frame = getToggleState() ? (isButtonDown ? 3 : 2) : (isButtonDown ? 1 : 0);

    // The frames differ only in the LED: the lit one laid over the dark one at the LED's
    // brightness dims the LED alone.
    if (frame >= 2 && ledBrightness < 1.0f)
    {
        drawFrame (g, frame - 2);
        drawFrame (g, frame, ledBrightness);
        return;
    }

    drawFrame (g, frame);
}
