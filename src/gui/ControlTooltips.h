#pragma once

#include <juce_core/juce_core.h>

/** The tooltips of the pedal's controls: each parameter's current value in the unit a musician
    reads it in (a rate in Hz or as a note division, shape and depth in per cent, the level in
    dB, the wave's name, on or off), and what the other keys do.
*/
namespace ControlTooltips
{
/** "Rate: 6.00 Hz", "Rate: 1/8 dotted (1/8D), synced to the tempo", "Depth: 50 %",
    "Level: +0.0 dB", "Type: square", "Stereo: On", ...; empty for no parameter. The value bubble
    of a dragged SHAPE, DEPTH or LEVEL knob shows the same words.
*/
juce::String forParameter (int parameterIndex, float value);

/** The tooltip of a type caption: the wave it selects. */
juce::String forTypeCaption (float tremoloTypeValue);

/** The level knob's gain in dB, with a sign and one decimal: "+6.0 dB" at 1; at 0, "off (−∞ dB)". */
juce::String levelInDecibels (float level);

/** A note division named in words: "1/8D" reads "1/8 dotted", "1/16T" "1/16 triplet". */
juce::String divisionInWords (const juce::String& division);
} // namespace ControlTooltips
