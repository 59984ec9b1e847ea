/*
 * Turns parameter values into the texts that hosts show and turns typed texts back into values:
 * the switches read On or Off, the tremolo type shows its name, and every other value appears as
 * ten times itself with two decimals, which valueFromText divides by ten again.
 */
#include "ParameterText.h"

#include "ParameterTable.h"

#include <cmath>
#include <string>

namespace vantiro::parameters
{
juce::String formatTimesTen (float value)
{
    // e.g. 0.123f scales to about 1.23, rounds to 123 hundredths and is written as 1.23.
    const float scaled = value * 10.0f;

    if (! std::isfinite (scaled))
        return juce::String (scaled);

    // Hundredths, rounded half away from zero from the float's exact value.
    const auto hundredths = (long long) std::llround ((double) scaled * 100.0);
    const auto magnitude = hundredths < 0 ? -hundredths : hundredths;
    const auto fraction = (int) (magnitude % 100);

    // The sign is written on its own, so -5 hundredths becomes -0.05, which magnitude / 100 alone
    // would lose.
    return juce::String (hundredths < 0 ? "-" : "") + juce::String (magnitude / 100) + "." + (fraction < 10 ? "0" : "") + juce::String (fraction);
}

juce::String displayText (int index, float value)
{
    if (isSwitch (index))
        return value != 0.0f ? "On" : "Off";

    if (index == tremoloType)
        return juce::String (std::string (nameOf (typeOf (value))));

    if (isValidIndex (index))
        return formatTimesTen (value);

    return {};
}

float valueFromText (int index, const juce::String& text)
{
    const auto trimmed = text.trim();

    // "on" in any case, or any non-zero integer, counts as on.
    if (isSwitch (index))
        return trimmed.equalsIgnoreCase ("on") || trimmed.getIntValue() != 0 ? 1.0f : 0.0f;

    // The last number in the text picks the type, so "Type 2" and "2" both give 0.5.
    if (index == tremoloType)
        return valueOf (typeNumbered (trimmed.getTrailingIntValue()));

    // Dividing by ten undoes displayText's scaling; the result is then limited to 0...1.
    return sanitise (index, trimmed.getFloatValue() / 10.0f);
}
} // namespace vantiro::parameters
