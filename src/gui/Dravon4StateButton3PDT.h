#pragma once

#include "Dravon4StateButton.h"

/** The footswitch: a latching button whose frames follow the stomp rather than the hover.
    Frames: 0 up and dark, 1 down and dark, 2 up and lit, 3 down and lit.
*/
class Dravon4StateButton3PDT : public Dravon4StateButton
{
public:
    explicit Dravon4StateButton3PDT (const juce::String& componentName);

protected:
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Dravon4StateButton3PDT)
};
