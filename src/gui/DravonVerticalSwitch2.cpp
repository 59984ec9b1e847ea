#include "DravonVerticalSwitch2.h"

#include <cmath>

DravonVerticalSwitch2::DravonVerticalSwitch2 (const juce::String& componentName)
    : juce::Slider (componentName)
{
    setSliderStyle (juce::Slider::LinearVertical);
    setRange (0.0, 1.0, 0.0);
}

void DravonVerticalSwitch2::setImage (const juce::Image& strip)
{
    filmStrip = FilmStrip (strip, 3);

    if (! filmStrip.isEmpty())
        setRange (0.0, 1.0, 0.5);

    repaint();
}

void DravonVerticalSwitch2::paint (juce::Graphics& g)
{
    // Drawn unscaled: the lever's artwork is made for its place on the background.
    const auto frame = filmStrip.frameFor (getValue(), getMinimum(), getMaximum());
    filmStrip.drawFrame (g, frame, { 0, 0, filmStrip.getFrameWidth(), filmStrip.getFrameHeight() });
}

double DravonVerticalSwitch2::travelRatio() const noexcept
{
    const auto ratio = static_cast<double> (getHeight()) / travelPixels;

    // Before the switch has a size (or with a nonsensical travel) fall back to the plain track,
    // so the toolkit never sees an infinite or NaN position.
    return std::isfinite (ratio) && ratio > 0.0 ? ratio : 1.0;
}

double DravonVerticalSwitch2::proportionOfLengthToValue (double proportion)
{
    // The toolkit's proportion is 1 at the top; the lever's value is 0 at the top.
    return juce::Slider::proportionOfLengthToValue (travelRatio() * (1.0 - proportion));
}

double DravonVerticalSwitch2::valueToProportionOfLength (double value)
{
    auto q = (value - getMinimum()) / (getMaximum() - getMinimum());

    if (getSkewFactor() != 1.0)
        q = std::pow (q, getSkewFactor());

    return 1.0 - q / travelRatio();
}
