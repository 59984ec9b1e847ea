#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string_view>

namespace vantiro::gui
{
/** The picture compiled in from resources/ under this file name ("knob_73x72_101frames.png"),
    decoded once and shared through the image cache. A name that is not embedded gives an
    invalid image, which every control draws as nothing.
*/
juce::Image embeddedImage (std::string_view fileName);
} // namespace vantiro::gui
