/*
 * Turns a parameter index and its normalised value into a one-line tooltip. It converts through
 * the rate curve, the tempo divisions and the parameter text helpers. levelInDecibels and
 * divisionInWords are also offered separately, for other text that shows the same values.
 */
#include "ControlTooltips.h"

#include "dsp/RateCurve.h"
#include "dsp/TempoDivisions.h"
#include "engine/model/ParameterTable.h"
#include "engine/model/ParameterText.h"

#include <cmath>
#include <cstddef>

namespace ControlTooltips
{
namespace
{
namespace params = vantiro::parameters;

juce::String percent (float value)
{
    // NaN and infinity show as 0 %. Other values are clamped to 0…1 before rounding, so 0.504
    // reads 50 % and 1.3 reads 100 %.
    const auto held = std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : 0.0f;
    return juce::String (juce::roundToInt (held * 100.0f)) + " %";
}

juce::String waveName (float tremoloTypeValue)
{
    const auto name = params::waveNameOf (params::typeOf (tremoloTypeValue));
    return juce::String (name.data(), name.size());
}
} // namespace

juce::String levelInDecibels (float level)
{
    // The level knob is a gain of twice its value: unity in the middle.
    const auto gain = 2.0f * (std::isfinite (level) ? juce::jlimit (0.0f, 1.0f, level) : 0.0f);

    // Silence is a setting of its own, not a number.
    if (gain <= 0.0f)
        return juce::String::fromUTF8 ("off (\u2212\u221e dB)");

    // A level of 0.5 gives gain 1 and 0.0 dB, 1 gives gain 2 and about +6.0 dB, and 0.25 gives
    // gain 0.5 and about -6.0 dB.
    const auto decibels = 20.0f * std::log10 (gain);
    const auto rounded = std::round (decibels * 10.0f) / 10.0f;
    // A value that rounds to zero gets "+", so unity reads "+0.0 dB". The sign is written
    // separately and the magnitude with one decimal.
    return (rounded > 0.0f ? "+" : (rounded < 0.0f ? "-" : "+")) + juce::String (std::abs (rounded), 1) + " dB";
}

juce::String divisionInWords (const juce::String& division)
{
    // Only the last character decides: "1/4D" reads "1/4 dotted", and a division without a suffix
    // is returned as it is.
    if (division.endsWithChar ('D'))
        return division.dropLastCharacters (1) + " dotted";

    if (division.endsWithChar ('T'))
        return division.dropLastCharacters (1) + " triplet";

    return division;
}

juce::String forParameter (int parameterIndex, float value)
{
    switch (parameterIndex)
    {
        // Any positive value counts as On.
        case params::onBypass: return juce::String ("Effect: ") + (value > 0.0f ? "On" : "Off (bypassed)");
        case params::tremoloType: return "Type: " + waveName (value);
        case params::rate: return "Rate: " + juce::String (RateCurve::hzForValue (value), 2) + " Hz";

        case params::rateSync:
        {
            const auto division = juce::String (TempoDivisions::texts[static_cast<std::size_t> (TempoDivisions::indexForValue (value))]);
            const auto words = divisionInWords (division);
            // The raw division is added in brackets only when the words differ from it, so "1/4"
            // reads "Rate: 1/4, synced to the tempo".
            return "Rate: " + words + (words != division ? " (" + division + ")" : juce::String()) + ", synced to the tempo";
        }

        case params::shape: return "Shape: " + percent (value);
        case params::depth: return "Depth: " + percent (value);
        case params::level: return "Level: " + levelInDecibels (value);
        case params::stereo: return "Stereo: " + params::displayText (params::stereo, value);
        case params::sync: return "Sync to tempo: " + params::displayText (params::sync, value);
        // An index without a tooltip gets an empty string.
        default: return {};
    }
}

juce::String forTypeCaption (float tremoloTypeValue) { return "Select the " + waveName (tremoloTypeValue) + " wave"; }
} // namespace ControlTooltips
