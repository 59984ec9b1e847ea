#pragma once

#include "gui/FilmStrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The three-position lever: a film strip of three frames (up, middle, down) drawn at its own
    size. The value grows downwards, and the whole range is covered by the first
    travelPixels of the track, so the lever follows the pointer like a real bat toggle.
*/
class DravonVerticalSwitch2 : public juce::Slider
{
public:
    explicit DravonVerticalSwitch2 (const juce::String& componentName);

    /** Takes the three-frame strip; a valid one also gives the slider its three positions. */
    void setImage (const juce::Image& strip);

    [[nodiscard]] int getNumFrames() const noexcept { return filmStrip.getNumFrames(); }
    [[nodiscard]] int getFrameWidth() const noexcept { return filmStrip.getFrameWidth(); }
    [[nodiscard]] int getFrameHeight() const noexcept { return filmStrip.getFrameHeight(); }

    void paint (juce::Graphics& g) override;
    double proportionOfLengthToValue (double proportion) override;
    double valueToProportionOfLength (double value) override;

    /** Pointer travel in pixels, from the top of the track, that spans the whole range. */
    double travelPixels = 1.0;

private:
    [[nodiscard]] double travelRatio() const noexcept;

    FilmStrip filmStrip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravonVerticalSwitch2)
};
