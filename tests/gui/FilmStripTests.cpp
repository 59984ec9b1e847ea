#include "FilmStripTestSupport.h"

#include "gui/kit/FilmStrip.h"

#include <gtest/gtest.h>

#include <limits>

using FilmStripTest::codedStrip;

namespace
{
/** The frame a strip paints when asked for one, -1 when it paints nothing. */
int frameDrawn (const FilmStrip& strip, int frame)
{
    juce::Image canvas (juce::Image::ARGB, 10, 10, true, juce::SoftwareImageType());
    {
        juce::Graphics g (canvas);
        strip.drawFrame (g, frame, { 0, 0, 10, 10 });
    }
    return FilmStripTest::frameAt (canvas, 5, 5);
}
} // namespace

// A frame past either end shows the nearest end frame, never a slice of the image beyond it.
TEST (FilmStrip, DrawsTheAskedFrameKeptWithinTheStrip)
{
    const FilmStrip strip (codedStrip (10, 10, 4), 4);

    for (const auto& [asked, drawn] :
         { std::pair { 0, 0 }, std::pair { 2, 2 }, std::pair { 3, 3 }, std::pair { -1, 0 }, std::pair { 4, 3 }, std::pair { 1000, 3 } })
        EXPECT_EQ (frameDrawn (strip, asked), drawn) << "frame " << asked;
}

TEST (FilmStrip, WithoutAnImageOrFramesItIsEmptyAndDrawsNothing)
{
    const std::pair<const char*, FilmStrip> cases[] {
        { "default", FilmStrip() },
        { "invalid image", FilmStrip (juce::Image(), 3) },
        { "no frames", FilmStrip (codedStrip (10, 10, 2), 0) },
        { "negative frames", FilmStrip (codedStrip (10, 10, 2), -1) },
        { "more frames than rows", FilmStrip (codedStrip (10, 2, 1), 5) },
    };

    for (const auto& [name, strip] : cases)
    {
        SCOPED_TRACE (name);
        EXPECT_TRUE (strip.isEmpty());
        EXPECT_EQ (strip.getNumFrames(), 0);
        EXPECT_EQ (strip.getFrameWidth(), 0);
        EXPECT_EQ (strip.getFrameHeight(), 0);
        EXPECT_EQ (frameDrawn (strip, 0), -1);
    }
}

// Whatever a control's value and range, the frame it asks for lies in the strip.
TEST (FilmStrip, FrameForAValueStaysInsideTheStrip)
{
    struct Case
    {
        double value, minimum, maximum;
        int frame;
    };

    const FilmStrip strip (codedStrip (4, 4, 101), 101);
    const Case cases[] {
        { 0.5, 0.0, 1.0, 50 },
        { 3.0, 2.0, 4.0, 50 },
        { -0.5, 0.0, 1.0, 0 },
        { 1.5, 0.0, 1.0, 100 },
        { 0.5, 1.0, 1.0, 0 }, // no range
        { 0.5, 1.0, 0.0, 0 }, // reversed range
        { std::numeric_limits<double>::quiet_NaN(), 0.0, 1.0, 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (strip.frameFor (c.value, c.minimum, c.maximum), c.frame) << c.value << " in " << c.minimum << " .. " << c.maximum;
}
