#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A rotary knob drawn from a film strip: equal frames stacked top to bottom, one frame per
    position, scaled into the component's bounds. Mouse handling, snapping and the value bubble
    are the toolkit slider's own.
*/
class DravonKnob : public juce::Slider
{
public:
    explicit DravonKnob (const juce::String& componentName);

    /** Takes the strip and its frame count (at least 1). An invalid image leaves the knob blank. */
    void setImage (const juce::Image& strip, int frames);

    [[nodiscard]] int getNumFrames() const noexcept { return numFrames; }
    [[nodiscard]] int getFrameWidth() const noexcept { return frameWidth; }
    [[nodiscard]] int getFrameHeight() const noexcept { return frameHeight; }

    void paint (juce::Graphics& g) override;

protected:
    juce::Image stripImage;
    int numFrames = 0;
    int frameWidth = 0;
    int frameHeight = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravonKnob)
};
