#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The pedal: its background and the film strips of the controls that sit on it. */
namespace PedalArt
{
/** The knob's pointer angle for a frame: seven o'clock at frame 0, five o'clock at the last. */
float knobAngle (int frame, int frames) noexcept;

juce::Image background();
juce::Image knobStrip (int frames);
juce::Image leverStrip();
juce::Image footswitchStrip();

juce::Image fileStrip();
juce::Image arrowStrip (bool pointsRight);
juce::Image abSwitchStrip();
juce::Image copyStrip (bool aToB);
juce::Image ledPlateStrip (const juce::String& caption);

/** The application icon, size × size pixels (the desktop entry's, at 48, 128 and 256). */
juce::Image icon (int size);
} // namespace PedalArt
