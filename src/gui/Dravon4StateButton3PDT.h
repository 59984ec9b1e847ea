#pragma once

#include "Dravon4StateButton.h"

/** The footswitch: a latching button whose frames follow the stomp rather than the hover.
    Frames: 0 up and dark, 1 down and dark, 2 up and lit, 3 down and lit.

    While it is on, its LED can glow at any brightness between its dark and its lit frame, so
    the editor can let it pulse with the tremolo.
*/
class Dravon4StateButton3PDT : public Dravon4StateButton
{
public:
    explicit Dravon4StateButton3PDT (const juce::String& componentName);

    /** How brightly the LED of an "on" switch glows: 1 fully lit (the lit frame as it is), 0 as
        dark as when off. Values outside are held at the nearer end.
    */
    void setLedBrightness (float brightness);
    [[nodiscard]] float getLedBrightness() const noexcept { return ledBrightness; }

protected:
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

private:
    float ledBrightness = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Dravon4StateButton3PDT)
};
