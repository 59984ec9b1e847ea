#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Proof sheets for judging the art: the pedal with its controls placed as the editor places
    them (in two states, at 1:1), and every strip laid out frame by frame.
*/
namespace ContactSheet
{
/** Looks the images up by file name. */
using Lookup = std::function<juce::Image (const juce::String&)>;

juce::Image pedal (const Lookup& image);
juce::Image strips (const Lookup& image);
juce::Image panels (const Lookup& image);

/** A pixel-exact enlargement, for looking at detail. */
juce::Image zoomed (const juce::Image& image, int factor);
} // namespace ContactSheet
