#pragma once

#include "gui/FilmStrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A latching button drawn from a two-frame strip: frame 0 off, frame 1 on, scaled into the
    component's bounds.
*/
class Dravon2StateButton : public juce::Button
{
public:
    explicit Dravon2StateButton (const juce::String& componentName);

    void setImage (const juce::Image& strip);

    [[nodiscard]] int getFrameWidth() const noexcept { return filmStrip.getFrameWidth(); }
    [[nodiscard]] int getFrameHeight() const noexcept { return filmStrip.getFrameHeight(); }

protected:
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

private:
    FilmStrip filmStrip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Dravon2StateButton)
};
