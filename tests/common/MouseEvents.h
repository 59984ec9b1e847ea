#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace test_input
{
/** A plain left-button mouse event at a point of the component, as the toolkit would deliver it. */
inline juce::MouseEvent leftButtonAt (juce::Component& component, juce::Point<float> position, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
             1.0f,
             0.0f,
             0.0f,
             0.0f,
             0.0f,
             &component,
             &component,
             now,
             position,
             now,
             clicks,
             false };
}
} // namespace test_input
