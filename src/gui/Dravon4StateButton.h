#pragma once

#include "gui/kit/FilmStrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A latching button drawn from a four-frame strip that also answers the mouse hovering over
    it, scaled into the component's bounds and dimmed to 40 % while disabled.
    Frames: 0 off, 1 off under the mouse, 2 on under the mouse, 3 on.
*/
class Dravon4StateButton : public juce::Button
{
public:
    explicit Dravon4StateButton (const juce::String& componentName);

    /** pixelsPerUnit: 2 for a strip of the double-resolution set; the button keeps its size. */
    void setImage (const juce::Image& strip, int pixelsPerUnit = 1);

    /** Height of one frame: a quarter of the strip, 0 without an image. */
    [[nodiscard]] int getFrameHeight() const noexcept { return filmStrip.getFrameHeight(); }

    /** Width of the strip, 0 without an image. */
    [[nodiscard]] int getFrameWidth() const noexcept { return filmStrip.getFrameWidth(); }

protected:
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

    /** Draws one frame into the whole component, at the opacity that shows enablement (times
        the given one).
    */
    void drawFrame (juce::Graphics& g, int frame, float opacity = 1.0f) const;

    /** Opacity of a disabled four-state button. */
    static constexpr float disabledOpacity = 0.4f;

private:
    FilmStrip filmStrip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Dravon4StateButton)
};
