#pragma once

#include "common/MouseEvents.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Helpers for the film-strip tests: strips whose frames carry their own index in the pixel
    colour, and snapshots of what a control actually paints.
*/
namespace FilmStripTest
{
inline constexpr juce::uint8 markerGreen = 200;

/** A strip of equal frames, frame k filled opaque with red = k and a marker green. */
inline juce::Image codedStrip (int frameWidth, int frameHeight, int frames)
{
    juce::Image strip (juce::Image::ARGB, frameWidth, frameHeight * frames, true, juce::SoftwareImageType());
    juce::Graphics g (strip);

    for (int k = 0; k < frames; ++k)
    {
        g.setColour (juce::Colour (static_cast<juce::uint8> (k), markerGreen, static_cast<juce::uint8> (50)));
        g.fillRect (0, k * frameHeight, frameWidth, frameHeight);
    }

    return strip;
}

/** What the component paints, on a transparent canvas of its own size. */
inline juce::Image snapshot (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
    return image;
}

/** The frame index painted at a point, or -1 when nothing of a coded strip is there. */
inline int frameAt (const juce::Image& image, int x, int y)
{
    const auto c = image.getPixelAt (x, y);
    return c.getAlpha() > 0 && c.getGreen() == markerGreen ? c.getRed() : -1;
}

inline int frameAtCentre (juce::Component& component) { return frameAt (snapshot (component), component.getWidth() / 2, component.getHeight() / 2); }

inline bool isBlank (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;

    return true;
}

/** A plain left-button mouse event at a point of the component. */
inline juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position) { return test_input::leftButtonAt (component, position); }
} // namespace FilmStripTest
