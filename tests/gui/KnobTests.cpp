/*
 * Checks the knob controls through what they paint. Each knob gets a strip whose frame k is coded
 * with red = k, and the frame read at the centre of a snapshot is compared with the value set. The
 * plain knob is checked for its slider setup, frame rounding and scaling. The sync knob is checked
 * for its 19 detents, their texts and how it snaps outside values. The rate knob is checked for
 * its hertz text. Values are set with dontSendNotification, so only the control's own state and
 * painting are exercised.
 */
#include "FilmStripTestSupport.h"

#include "gui/DravonKnob.h"
#include "gui/DravonModDelayFreq20HzMaxLog30Knob.h"
#include "gui/DravonModDelaySyncKnob.h"

#include "dsp/TempoDivisions.h"

#include <gtest/gtest.h>

using FilmStripTest::codedStrip;
using FilmStripTest::frameAtCentre;

namespace
{
// One row of the rounding table: a knob value in 0..1 and the frame expected at the knob's centre.
struct KnobFrameCase
{
    double value;
    int frame;
};

class KnobFrames : public testing::TestWithParam<KnobFrameCase>
{
};
} // namespace

// Frames are taken upwards: anything above the minimum leaves frame 0, and only the top
// hundredth reaches the last frame.
TEST_P (KnobFrames, HundredAndOneFrameKnobShowsTheRoundedUpFrame)
{
    DravonKnob knob ("knob");
    // With 101 frames the frame is value × 100 rounded up: 0.0101 gives 1.01 and so frame 2, while
    // 0.995 gives 99.5 and so frame 100.
    knob.setImage (codedStrip (73, 72, 101), 101);
    knob.setBounds (0, 0, 73, 72);
    knob.setValue (GetParam().value, juce::dontSendNotification);

    EXPECT_EQ (frameAtCentre (knob), GetParam().frame);
}

INSTANTIATE_TEST_SUITE_P (Table, KnobFrames,
                          testing::Values (KnobFrameCase { 0.0, 0 }, KnobFrameCase { 0.001, 1 }, KnobFrameCase { 0.01, 1 }, KnobFrameCase { 0.0101, 2 },
                                           KnobFrameCase { 0.5, 50 }, KnobFrameCase { 0.99, 99 }, KnobFrameCase { 0.995, 100 }, KnobFrameCase { 1.0, 100 }),
                          [] (const testing::TestParamInfo<KnobFrameCase>& info) {
                              // Test names allow only identifier characters, so the value is
                              // written with four decimals and its point turned into an
                              // underscore, e.g. Value0_5000Frame50.
                              return "Value" + juce::String (info.param.value, 4).replaceCharacter ('.', '_').toStdString() + "Frame" +
                                     std::to_string (info.param.frame);
                          });

TEST (DravonKnob, IsAContinuousVerticalDragKnobWithoutTextBox)
{
    DravonKnob knob ("depthKnob_");

    EXPECT_EQ (knob.getName(), "depthKnob_");
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (knob.getMinimum(), 0.0);
    EXPECT_EQ (knob.getMaximum(), 1.0);
    EXPECT_EQ (knob.getInterval(), 0.0);
    EXPECT_FALSE (knob.getVelocityBasedMode());
}

TEST (DravonKnob, ScalesTheFrameToItsBounds)
{
    DravonKnob knob ("knob");
    knob.setImage (codedStrip (10, 10, 101), 101);
    // The 10 × 10 frames are stretched to 40 × 30. Pixels near opposite corners, well outside a 10
    // × 10 area, must still carry frame 50.
    knob.setBounds (0, 0, 40, 30);
    knob.setValue (0.5, juce::dontSendNotification);

    const auto image = FilmStripTest::snapshot (knob);
    EXPECT_EQ (FilmStripTest::frameAt (image, 3, 3), 50);
    EXPECT_EQ (FilmStripTest::frameAt (image, 36, 26), 50);
}

TEST (DravonKnob, WithoutAValidImageDrawsNothing)
{
    DravonKnob knob ("knob");
    knob.setBounds (0, 0, 73, 72);
    EXPECT_TRUE (FilmStripTest::isBlank (FilmStripTest::snapshot (knob)));

    knob.setImage (codedStrip (73, 72, 101), 101);
    EXPECT_EQ (knob.getNumFrames(), 101);
    EXPECT_EQ (knob.getFrameHeight(), 72);

    // An invalid image resets the frame count to 0 and the knob paints nothing again. It does not
    // keep the previous strip.
    knob.setImage (juce::Image(), 101);
    EXPECT_EQ (knob.getNumFrames(), 0);
    EXPECT_TRUE (FilmStripTest::isBlank (FilmStripTest::snapshot (knob)));
}

// The sync knob: 19 detents that must agree with the division the modules play.
TEST (DravonModDelaySyncKnob, EveryDetentShowsItsDivisionTextAndFrame)
{
    DravonModDelaySyncKnob knob ("rateSyncKnob_");
    knob.setImage (codedStrip (73, 72, 19), 19);
    knob.setBounds (0, 0, 73, 72);

    for (int k = 0; k < TempoDivisions::count; ++k)
    {
        SCOPED_TRACE (k);
        // Detent k sits at k × detentInterval. Value, text, division index and painted frame must
        // all agree on k for every division.
        const auto detent = k * DravonModDelaySyncKnob::detentInterval;
        knob.setValue (detent, juce::dontSendNotification);

        EXPECT_DOUBLE_EQ (knob.getValue(), detent);
        EXPECT_EQ (knob.getTextFromValue (knob.getValue()), TempoDivisions::texts[static_cast<size_t> (k)]);
        EXPECT_EQ (TempoDivisions::indexForValue (static_cast<float> (knob.getValue())), k);
        EXPECT_EQ (frameAtCentre (knob), k);
    }
}

TEST (DravonModDelaySyncKnob, SnapsOutsideValuesToTheNearestDetent)
{
    struct Case
    {
        double set;
        double snapped;
        const char* text;
        int frame;
    };

    const auto interval = DravonModDelaySyncKnob::detentInterval;
    const Case cases[] {
        { 0.0, 0.0, "8/1", 0 },           { 1.0, 18 * interval, "1/32T", 18 }, { 0.3, 5 * interval, "1/2", 5 },
        { 0.5, 9 * interval, "1/4T", 9 }, { 0.53, 10 * interval, "1/8D", 10 },
    };

    DravonModDelaySyncKnob knob ("rateSyncKnob_");
    knob.setImage (codedStrip (73, 72, 19), 19);
    knob.setBounds (0, 0, 73, 72);

    // The last detent is pinned at about 0.9945, so the value 1.0 in the cases must snap down to
    // detent 18. 0.3 and 0.53 snap to their nearest multiples, detents 5 and 10.
    EXPECT_NEAR (interval, 0.0552486181, 1e-10);
    EXPECT_NEAR (18 * interval, 0.99447513, 1e-8);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.set);
        knob.setValue (c.set, juce::dontSendNotification);
        EXPECT_DOUBLE_EQ (knob.getValue(), c.snapped);
        EXPECT_EQ (knob.getTextFromValue (knob.getValue()), c.text);
        EXPECT_EQ (frameAtCentre (knob), c.frame);
    }
}

TEST (DravonModDelaySyncKnob, DivisionBoundsAreInclusiveSinglePrecisionEighteenths)
{
    DravonModDelaySyncKnob knob ("rateSyncKnob_");

    // Text bounds are inclusive single-precision eighteenths. Exactly 17/18 as a float still gives
    // the lower row, and a millionth above gives the next. Values below zero give the first text.
    EXPECT_EQ (knob.getTextFromValue (0.5), "1/4T"); // 9/18 exactly: still row 9
    EXPECT_EQ (knob.getTextFromValue (static_cast<double> (1.0f / 18.0f)), "4/1");
    EXPECT_EQ (knob.getTextFromValue (static_cast<double> (17.0f / 18.0f)), "1/32");
    EXPECT_EQ (knob.getTextFromValue (static_cast<double> (17.0f / 18.0f) + 1e-6), "1/32T");
    EXPECT_EQ (knob.getTextFromValue (-0.2), "8/1");
}

TEST (DravonModDelayFreq20HzMaxLog30Knob, ShowsTheRateInHertzWithTwoDecimals)
{
    const std::pair<double, const char*> cases[] {
        { 0.0, "0.01 Hz" },                                             // floored: the LFO never reads as stopped
        { 0.0001, "0.01 Hz" }, { 0.25, "2.37 Hz" }, { 0.5, "6.00 Hz" }, // 30 % of the maximum at mid travel
        { 1.0, "20.00 Hz" },
    };

    DravonModDelayFreq20HzMaxLog30Knob knob ("rateKnob_");

    for (const auto& [value, text] : cases)
        EXPECT_EQ (knob.getTextFromValue (value), text) << "value " << value;
}
