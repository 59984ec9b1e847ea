/*
 * Finds a compiled-in resource by its original file name with a linear search, then decodes it
 * through the image cache.
 */
#include "EmbeddedImages.h"

#include "BinaryData.h"

namespace vantiro::gui
{
juce::Image embeddedImage (std::string_view fileName)
{
    for (int i = 0; i < VantiroImages::namedResourceListSize; ++i)
    {
        if (fileName != VantiroImages::originalFilenames[i])
            continue;

        int size = 0;
        const auto* data = VantiroImages::getNamedResource (VantiroImages::namedResourceList[i], size);
        // A null resource gives an invalid image, the same as an unknown name.
        return data != nullptr ? juce::ImageCache::getFromMemory (data, size) : juce::Image();
    }

    return {};
}
} // namespace vantiro::gui
