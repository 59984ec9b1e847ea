#include "DravonVerticalSwitch2.h"

#include "gui/KeyboardSteps.h"

#include <cmath>

DravonVerticalSwitch2::DravonVerticalSwitch2 (const juce::String& componentName)
    : juce::Slider (componentName)
{
    setSliderStyle (juce::Slider::LinearVertical);
    setRange (0.0, 1.0, 0.0);
    setWantsKeyboardFocus (true);
}

void DravonVerticalSwitch2::setImage (const juce::Image& strip, int pixelsPerUnit)
{
    filmStrip = FilmStrip (strip, 3, pixelsPerUnit);

    if (! filmStrip.isEmpty())
        setRange (0.0, 1.0, 0.5);

    repaint();
}

void DravonVerticalSwitch2::setPositionRows (double topRow, double bottomRow) noexcept
{
    topPositionRow = topRow;
    bottomPositionRow = bottomRow;
}

void DravonVerticalSwitch2::paint (juce::Graphics& g)
{
    // Drawn unscaled: the lever's artwork is made for its place on the background.
    const auto frame = filmStrip.frameFor (getValue(), getMinimum(), getMaximum());
    filmStrip.drawFrame (g, frame, { 0, 0, filmStrip.getFrameWidth(), filmStrip.getFrameHeight() });
}

juce::Range<double> DravonVerticalSwitch2::track()
{
    const auto bounds = getLookAndFeel().getSliderLayout (*this).sliderBounds;
    return { static_cast<double> (bounds.getY()), static_cast<double> (bounds.getBottom()) };
}

juce::Range<double> DravonVerticalSwitch2::positionRows()
{
    // Rows that make no range (not set, or nonsense) fall back to the plain track, so the
    // toolkit never sees an infinite or NaN position.
    if (std::isfinite (topPositionRow) && std::isfinite (bottomPositionRow) && bottomPositionRow > topPositionRow)
        return { topPositionRow, bottomPositionRow };

    return track();
}

double DravonVerticalSwitch2::proportionOfLengthToValue (double proportion)
{
    // The toolkit's proportion is 1 at the top of its track; the lever's value is 0 at its top row.
    const auto trackRows = track();
    const auto rows = positionRows();
    const auto row = trackRows.getStart() + (1.0 - proportion) * trackRows.getLength();
    const auto q = juce::jlimit (0.0, 1.0, (row - rows.getStart()) / rows.getLength());
    return juce::Slider::proportionOfLengthToValue (std::isfinite (q) ? q : 0.0);
}

double DravonVerticalSwitch2::valueToProportionOfLength (double value)
{
    const auto trackRows = track();
    const auto rows = positionRows();
    const auto row = rows.getStart() + juce::Slider::valueToProportionOfLength (value) * rows.getLength();
    const auto proportion = 1.0 - (row - trackRows.getStart()) / trackRows.getLength();
    return std::isfinite (proportion) ? proportion : 0.0;
}

void DravonVerticalSwitch2::mouseDown (const juce::MouseEvent& e)
{
    // With Shift the lever moves from where it stands, by the distance dragged, instead of
    // jumping to the position under the pointer.
    setSliderSnapsToMousePosition (! e.mods.isShiftDown());
    juce::Slider::mouseDown (e);
}

void DravonVerticalSwitch2::mouseUp (const juce::MouseEvent& e)
{
    juce::Slider::mouseUp (e);
    setSliderSnapsToMousePosition (true);
}

bool DravonVerticalSwitch2::keyPressed (const juce::KeyPress& key)
{
    // One position per arrow, the end position per page.
    const auto position = getInterval() > 0.0 ? getInterval() : 0.5;
    const auto change = KeyboardSteps::changeFor (key, { position, position, getMaximum() - getMinimum() }, true);

    if (! change.has_value())
        return false;

    setValue (getValue() + *change, juce::sendNotificationSync);
    return true;
}
