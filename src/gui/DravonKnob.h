#pragma once

#include "gui/FilmStrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A rotary knob drawn from a film strip: equal frames stacked top to bottom, one frame per
    position, scaled into the component's bounds. Mouse handling, snapping and the value bubble
    are the toolkit slider's own.
*/
class DravonKnob : public juce::Slider
{
public:
    explicit DravonKnob (const juce::String& componentName);

    /** Takes the strip and its frame count. An invalid image or no frames leave the knob blank. */
    void setImage (const juce::Image& strip, int frames);

    [[nodiscard]] int getNumFrames() const noexcept { return filmStrip.getNumFrames(); }
    [[nodiscard]] int getFrameWidth() const noexcept { return filmStrip.getFrameWidth(); }
    [[nodiscard]] int getFrameHeight() const noexcept { return filmStrip.getFrameHeight(); }

    void paint (juce::Graphics& g) override;

private:
    FilmStrip filmStrip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravonKnob)
};
