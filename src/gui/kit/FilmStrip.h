#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>

/** A film strip: equal frames stacked top to bottom in one image, one frame per state or
    position of a control. Without a valid image or with no frames it is empty and draws
    nothing, which is how an image-less control stays an invisible click area.

    Header-only, so that the artwork generator draws its proof sheets exactly as the controls do.
*/
class FilmStrip
{
public:
    FilmStrip() = default;

    /** pixelsPerUnit: image pixels per editor pixel (2 for the double-resolution artwork); the
        frame sizes below are in editor pixels either way.
    */
    FilmStrip (const juce::Image& strip, int frameCount, int pixelsPerUnit = 1)
        : image (strip),
          frames (strip.isValid() && frameCount > 0 && strip.getHeight() >= frameCount ? frameCount : 0),
          scale (pixelsPerUnit > 0 ? pixelsPerUnit : 1)
    {
    }

    [[nodiscard]] bool isEmpty() const noexcept { return frames == 0; }
    [[nodiscard]] int getNumFrames() const noexcept { return frames; }
    [[nodiscard]] int getFrameWidth() const noexcept { return isEmpty() ? 0 : image.getWidth() / scale; }
    [[nodiscard]] int getFrameHeight() const noexcept { return isEmpty() ? 0 : image.getHeight() / frames / scale; }
    [[nodiscard]] int getPixelsPerUnit() const noexcept { return scale; }
    [[nodiscard]] const juce::Image& getImage() const noexcept { return image; }

    /** The frame that shows a value of a range. Rounding up means any value above the minimum
        already leaves the rest position, and the last frame is reached only at the very top.
    */
    [[nodiscard]] int frameFor (double value, double minimum, double maximum) const noexcept
    {
        if (isEmpty() || ! (maximum > minimum))
            return 0;

        const auto proportion = (value - minimum) / (maximum - minimum);
        const auto frame = std::ceil (proportion * (frames - 1));
        return std::isfinite (frame) ? static_cast<int> (juce::jlimit (0.0, static_cast<double> (frames - 1), frame)) : 0;
    }

    /** Draws one frame (kept within the strip) scaled into the bounds, given in editor pixels:
        on an enlarged screen a double-resolution strip lands pixel for pixel.
    */
    void drawFrame (juce::Graphics& g, int frame, juce::Rectangle<int> bounds) const
    {
        if (isEmpty())
            return;

        const auto pixelHeight = image.getHeight() / frames;
        const auto index = juce::jlimit (0, frames - 1, frame);
        g.drawImage (image, bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), 0, index * pixelHeight, image.getWidth(), pixelHeight);
    }

private:
    juce::Image image;
    int frames = 0;
    int scale = 1;
};
