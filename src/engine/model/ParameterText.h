#pragma once

#include <juce_core/juce_core.h>

namespace vantiro::parameters
{
/** The text a host shows for a value of a parameter: "On"/"Off" for the switches, "Type 1".."Type 3"
    for the tremolo type, and value × 10 with two decimals for the rest. */
juce::String displayText (int index, float value);

/** The inverse of displayText, for hosts that let the user type a value. */
float valueFromText (int index, const juce::String& text);

/** value × 10 in single precision, written with two decimals, halves rounded away from zero. */
juce::String formatTimesTen (float value);
} // namespace vantiro::parameters
