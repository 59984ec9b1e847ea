#include "Dravon4StateButton3PDT.h"

Dravon4StateButton3PDT::Dravon4StateButton3PDT (const juce::String& componentName)
    : Dravon4StateButton (componentName)
{
}

void Dravon4StateButton3PDT::paintButton (juce::Graphics& g, bool, bool isButtonDown)
{
    // A momentary use has no lit state to show, so it stays on the resting frame.
    int frame = 0;

    if (getClickingTogglesState())
        frame = getToggleState() ? (isButtonDown ? 3 : 2) : (isButtonDown ? 1 : 0);

    drawFrame (g, frame);
}
