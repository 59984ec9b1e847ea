/*
 * Finds artwork compiled into the binary by its original file name and decodes it through the
 * shared image cache. The resolution overload tries the "@2x" file first and falls back to the
 * standard one.
 */
#include "EmbeddedImages.h"

#include "BinaryData.h"

#include <cmath>
#include <string>

namespace vantiro::gui
{
int resolutionForScale (float screenPixelsPerEditorPixel) noexcept
{
    // NaN, infinite or exactly 1.0 gives the standard set; 1.25 gives the double set.
    return std::isfinite (screenPixelsPerEditorPixel) && screenPixelsPerEditorPixel > 1.0f ? doubleResolution : standardResolution;
}

juce::Image embeddedImage (std::string_view fileName)
{
    for (int i = 0; i < VantiroImages::namedResourceListSize; ++i)
    {
        // A linear scan comparing names; the first match wins.
        if (fileName != VantiroImages::originalFilenames[i])
            continue;

        int size = 0;
        const auto* data = VantiroImages::getNamedResource (VantiroImages::namedResourceList[i], size);
        return data != nullptr ? juce::ImageCache::getFromMemory (data, size) : juce::Image();
    }

    return {};
}

juce::Image embeddedImage (std::string_view fileName, int resolution)
{
    constexpr std::string_view extension = ".png";

    if (resolution == doubleResolution && fileName.size() > extension.size() && fileName.substr (fileName.size() - extension.size()) == extension)
    {
        std::string doubled (fileName.substr (0, fileName.size() - extension.size()));
        doubled += "@2x.png";

        if (auto image = embeddedImage (doubled); image.isValid())
            return image;
    }

    // Also reached when no "@2x" file is embedded.
    return embeddedImage (fileName);
}
} // namespace vantiro::gui
