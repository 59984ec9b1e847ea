#pragma once

#include "gui/kit/FilmStrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A momentary button drawn from a two-frame strip: frame 0 at rest, frame 1 while held.
    Without an image it serves as a click area over a caption printed on the pedal, and lights
    that caption while its toggle state is on (the selected one of a set).
*/
class Dravon2StateKickButton : public juce::Button
{
public:
    explicit Dravon2StateKickButton (const juce::String& componentName);

    /** pixelsPerUnit: 2 for a strip of the double-resolution set; the button keeps its size. */
    void setImage (const juce::Image& strip, int pixelsPerUnit = 1);

    [[nodiscard]] int getFrameWidth() const noexcept { return filmStrip.getFrameWidth(); }
    [[nodiscard]] int getFrameHeight() const noexcept { return filmStrip.getFrameHeight(); }

protected:
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

private:
    FilmStrip filmStrip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Dravon2StateKickButton)
};
