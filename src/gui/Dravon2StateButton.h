#pragma once

#include "gui/kit/FilmStrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** A latching button drawn from a two-frame strip: frame 0 off, frame 1 on, scaled into the
    component's bounds.

    As a slide switch (setHalvesSelect), a click on its left half turns it off and one on its
    right half turns it on, as the letters printed at either end say; a click on the side it is
    already at changes nothing and tells no one. From the keyboard it still toggles.
*/
class Dravon2StateButton : public juce::Button
{
public:
    explicit Dravon2StateButton (const juce::String& componentName);

    /** pixelsPerUnit: 2 for a strip of the double-resolution set; the button keeps its size. */
    void setImage (const juce::Image& strip, int pixelsPerUnit = 1);

    /** Makes the two halves select off and on instead of every click toggling. */
    void setHalvesSelect (bool shouldSelectByHalf) noexcept { halvesSelect = shouldSelectByHalf; }

    /** The part of the button its plate covers (all of it unless set): the flash lights that. */
    void setPlateArea (juce::Rectangle<int> area);

    /** Lights one half up for a moment (the channel just copied onto); fadeFlash lets it die away. */
    void flashHalf (bool rightHalf);
    /** Moves the flash on by this many seconds; it is gone after flashSeconds. */
    void fadeFlash (double seconds);
    [[nodiscard]] float getFlashLevel() const noexcept { return flashLevel; }
    [[nodiscard]] bool isFlashingRightHalf() const noexcept { return flashRightHalf; }

    static constexpr double flashSeconds = 0.45;

    [[nodiscard]] int getFrameWidth() const noexcept { return filmStrip.getFrameWidth(); }
    [[nodiscard]] int getFrameHeight() const noexcept { return filmStrip.getFrameHeight(); }
    [[nodiscard]] const FilmStrip& getFilmStrip() const noexcept { return filmStrip; }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

protected:
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

private:
    FilmStrip filmStrip;
    bool halvesSelect = false;
    bool pressedOnSideItIsAt = false;
    std::optional<juce::Rectangle<int>> plateArea;
    float flashLevel = 0.0f;
    bool flashRightHalf = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Dravon2StateButton)
};
