#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string_view>

namespace vantiro::gui
{
/** Pixels per editor pixel of the artwork sets compiled in: the standard set, and the set drawn
    at twice the resolution ("name@2x.png") for screens that show the editor enlarged.
*/
inline constexpr int standardResolution = 1;
inline constexpr int doubleResolution = 2;

/** The set to draw with when one editor pixel covers this many screen pixels. Anything enlarged
    takes the double set: scaling it down stays sharp, scaling the standard set up never does.
*/
[[nodiscard]] int resolutionForScale (float screenPixelsPerEditorPixel) noexcept;

/** The picture compiled in from resources/ under this file name ("knob_73x72_101frames.png"),
    decoded once and shared through the image cache. A name that is not embedded gives an
    invalid image, which every control draws as nothing.
*/
juce::Image embeddedImage (std::string_view fileName);

/** The same picture from the set of the given resolution (1 or 2): at 2, the "@2x" file, twice
    as wide and high; the standard one when no such file is embedded.
*/
juce::Image embeddedImage (std::string_view fileName, int resolution);
} // namespace vantiro::gui
