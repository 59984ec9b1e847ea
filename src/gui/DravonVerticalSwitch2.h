#pragma once

#include "gui/kit/FilmStrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The three-position lever: a film strip of three frames (up, middle, down) drawn at its own
    size. The value grows downwards. Its positions point at given rows of the switch (the
    captions beside it): a click selects the position whose row is nearest, a drag follows the
    pointer, and the mouse wheel moves it one position per step.

    Shift at the press makes the drag move the lever from where it stands rather than jumping
    to the pointer; a focused lever moves with the arrow keys (up is up) and Page Up / Down.
*/
class DravonVerticalSwitch2 : public juce::Slider
{
public:
    explicit DravonVerticalSwitch2 (const juce::String& componentName);

    /** Takes the three-frame strip (pixelsPerUnit 2 for the double-resolution set); a valid one
        also gives the slider its three positions.
    */
    void setImage (const juce::Image& strip, int pixelsPerUnit = 1);

    [[nodiscard]] int getNumFrames() const noexcept { return filmStrip.getNumFrames(); }
    [[nodiscard]] int getFrameWidth() const noexcept { return filmStrip.getFrameWidth(); }
    [[nodiscard]] int getFrameHeight() const noexcept { return filmStrip.getFrameHeight(); }
    [[nodiscard]] const FilmStrip& getFilmStrip() const noexcept { return filmStrip; }

    /** The rows, in the switch's own pixels, that the top (minimum) and the bottom (maximum)
        positions point at; the middle lies halfway. Until set, the whole track is the range.
    */
    void setPositionRows (double topRow, double bottomRow) noexcept;

    void paint (juce::Graphics& g) override;
    double proportionOfLengthToValue (double proportion) override;
    double valueToProportionOfLength (double value) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;

private:
    /** The toolkit's track, top row and height, as its proportions are measured along it. */
    [[nodiscard]] juce::Range<double> track();
    [[nodiscard]] juce::Range<double> positionRows();

    FilmStrip filmStrip;
    double topPositionRow = 0.0;
    double bottomPositionRow = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravonVerticalSwitch2)
};
