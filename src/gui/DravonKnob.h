#pragma once

#include "gui/FineDrag.h"
#include "gui/KeyboardSteps.h"
#include "gui/kit/FilmStrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A rotary knob drawn from a film strip: equal frames stacked top to bottom, one frame per
    position, scaled into the component's bounds. Mouse handling, snapping and the value bubble
    are the toolkit slider's own; Shift slows a drag down tenfold for fine adjustment, and a
    focused knob turns with the arrow keys and Page Up / Page Down.
*/
class DravonKnob : public juce::Slider
{
public:
    explicit DravonKnob (const juce::String& componentName);

    /** Takes the strip and its frame count (and 2 for a strip of the double-resolution set). An
        invalid image or no frames leave the knob blank.
    */
    void setImage (const juce::Image& strip, int frames, int pixelsPerUnit = 1);

    [[nodiscard]] int getNumFrames() const noexcept { return filmStrip.getNumFrames(); }
    [[nodiscard]] int getFrameWidth() const noexcept { return filmStrip.getFrameWidth(); }
    [[nodiscard]] int getFrameHeight() const noexcept { return filmStrip.getFrameHeight(); }
    [[nodiscard]] const FilmStrip& getFilmStrip() const noexcept { return filmStrip; }

    /** How far the keys turn the knob; a knob with detents never moves less than one. */
    void setKeyboardSteps (KeyboardSteps::Sizes sizes) noexcept { keySteps = sizes; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;

private:
    FilmStrip filmStrip;
    FineDrag fineDrag;
    KeyboardSteps::Sizes keySteps = KeyboardSteps::knob;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravonKnob)
};
