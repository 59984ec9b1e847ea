#include "FilmStripTestSupport.h"

#include "gui/DravonVerticalSwitch2.h"

#include <gtest/gtest.h>

using FilmStripTest::codedStrip;

namespace
{
/** The lever as the editor sets it up: 48 × 80, 45 pixels of travel, no text box. */
struct LeverFixture : testing::Test
{
    LeverFixture()
    {
        lever.setImage (codedStrip (48, 80, 3));
        lever.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        lever.setBounds (0, 0, 48, 80);
        lever.travelPixels = 45.0;
    }

    double clickAt (float y)
    {
        lever.setValue (0.5, juce::dontSendNotification);
        const auto e = FilmStripTest::mouseAt (lever, { 24.0f, y });
        lever.mouseDown (e);
        lever.mouseUp (e);
        return lever.getValue();
    }

    DravonVerticalSwitch2 lever { "typeKnob_" };
};
} // namespace

TEST_F (LeverFixture, HasThreePositionsOnceItHasItsImage)
{
    EXPECT_EQ (lever.getInterval(), 0.5);
    EXPECT_EQ (lever.getNumFrames(), 3);
    EXPECT_EQ (lever.getFrameHeight(), 80);

    DravonVerticalSwitch2 bare ("bare");
    EXPECT_EQ (bare.getInterval(), 0.0);
    EXPECT_EQ (bare.getSliderStyle(), juce::Slider::LinearVertical);
    EXPECT_EQ (bare.travelPixels, 1.0);

    bare.setImage (juce::Image()); // an invalid image leaves the range alone
    EXPECT_EQ (bare.getInterval(), 0.0);
    EXPECT_EQ (bare.getNumFrames(), 0);
}

TEST_F (LeverFixture, ValueSelectsUpMiddleAndDownFrames)
{
    for (const auto& [value, frame] : { std::pair { 0.0, 0 }, std::pair { 0.5, 1 }, std::pair { 1.0, 2 } })
    {
        lever.setValue (value, juce::dontSendNotification);
        EXPECT_EQ (FilmStripTest::frameAtCentre (lever), frame) << "value " << value;
    }
}

TEST_F (LeverFixture, DrawsTheFrameAtItsOwnSizeInTheTopLeftCorner)
{
    lever.setImage (codedStrip (20, 30, 3));
    lever.setValue (1.0, juce::dontSendNotification);

    const auto image = FilmStripTest::snapshot (lever);
    EXPECT_EQ (FilmStripTest::frameAt (image, 10, 15), 2);
    EXPECT_EQ (FilmStripTest::frameAt (image, 30, 15), -1);
    EXPECT_EQ (FilmStripTest::frameAt (image, 10, 60), -1);
}

// Clicks: the top of the track is the minimum, and the whole range lies within the first
// 45 of the 80 pixels, so the lower part of the switch all means "down".
TEST_F (LeverFixture, ClickPositionSetsTheValueGrowingDownwards)
{
    EXPECT_EQ (clickAt (2.0f), 0.0);
    EXPECT_EQ (clickAt (30.0f), 0.5);
    EXPECT_EQ (clickAt (50.0f), 1.0);
    EXPECT_EQ (clickAt (78.0f), 1.0);

    clickAt (2.0f);
    EXPECT_EQ (FilmStripTest::frameAtCentre (lever), 0);
}

TEST (DravonVerticalSwitch2, PositionMappingsAreExactInverses)
{
    struct Case
    {
        int height;
        double travel;
        double skew;
    };

    for (const auto& c : { Case { 80, 45.0, 1.0 }, Case { 80, 1.0, 1.0 }, Case { 45, 45.0, 1.0 }, Case { 120, 80.0, 1.0 }, Case { 80, 45.0, 0.5 } })
    {
        DravonVerticalSwitch2 lever ("lever");
        lever.setBounds (0, 0, 48, c.height);
        lever.travelPixels = c.travel;
        lever.setSkewFactor (c.skew);
        const auto a = c.height / c.travel;

        for (const auto value : { 0.0, 0.1, 0.25, 0.5, 0.75, 1.0 })
        {
            SCOPED_TRACE (juce::String (c.height) + " px, travel " + juce::String (c.travel) + ", skew " + juce::String (c.skew) + ", value " +
                          juce::String (value));
            const auto proportion = lever.valueToProportionOfLength (value);
            EXPECT_NEAR (lever.proportionOfLengthToValue (proportion), value, 1e-12);

            if (c.skew == 1.0)
            {
                EXPECT_NEAR (proportion, 1.0 - value / a, 1e-12);
            }
        }

        EXPECT_EQ (lever.proportionOfLengthToValue (1.0), 0.0); // top of the track
    }
}

TEST (DravonVerticalSwitch2, StaysFiniteBeforeItHasASize)
{
    DravonVerticalSwitch2 lever ("lever");
    lever.travelPixels = 45.0;

    EXPECT_TRUE (std::isfinite (lever.valueToProportionOfLength (1.0)));
    EXPECT_TRUE (std::isfinite (lever.proportionOfLengthToValue (0.5)));
}
