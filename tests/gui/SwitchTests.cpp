/*
 * Tests the three-position lever through a fixture set up as in the editor: a 48 × 80 coded strip,
 * no text box and position rows taken from the layout's captions. Tests read the painted frame
 * from snapshots, drive clicks through clickAt and send key presses straight to keyPressed.
 * clickAt puts the lever back in the middle before each press. Two stand-alone tests build bare
 * levers. One checks that the value-to-position mapping and its inverse agree across sizes, rows
 * and skews. The other checks that both mappings stay finite before the lever has a size.
 */
#include "FilmStripTestSupport.h"

#include "gui/DravonVerticalSwitch2.h"
#include "gui/kit/EditorLayout.h"

#include <gtest/gtest.h>

using FilmStripTest::codedStrip;

namespace
{
namespace layout = EditorLayout;

/** The lever as the editor sets it up: 48 × 80, its positions on the caption rows, no text box. */
struct LeverFixture : testing::Test
{
    LeverFixture()
    {
        // Setting the 3-frame image is what gives the lever its 0.5 interval, as the first test
        // shows against a bare lever.
        lever.setImage (codedStrip (48, 80, 3));
        lever.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        lever.setBounds (0, 0, 48, 80);
        lever.setPositionRows (layout::leverPositionRows.front(), layout::leverPositionRows.back());
    }

    // The value is reset to 0.5 first, so a press that does not move the lever reads back as 0.5.
    // The event from leftButtonAt is rebuilt with the requested modifiers. mouseUp follows at the
    // same point, so no drag happens in between.
    double clickAt (float y, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        lever.setValue (0.5, juce::dontSendNotification);
        const auto e = test_input::leftButtonAt (lever, { 24.0f, y });
        const juce::MouseEvent press (e.source, e.position, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &lever, &lever, e.eventTime, e.position, e.eventTime, 1, false);
        lever.mouseDown (press);
        lever.mouseUp (press);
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
    // The 20 × 30 frames are drawn unscaled from the top-left corner. (10, 15) lies inside frame
    // 2, while (30, 15) and (10, 60) fall outside the frame and show nothing.
    lever.setImage (codedStrip (20, 30, 3));
    lever.setValue (1.0, juce::dontSendNotification);

    const auto image = FilmStripTest::snapshot (lever);
    EXPECT_EQ (FilmStripTest::frameAt (image, 10, 15), 2);
    EXPECT_EQ (FilmStripTest::frameAt (image, 30, 15), -1);
    EXPECT_EQ (FilmStripTest::frameAt (image, 10, 60), -1);
}

// A double-resolution strip is drawn at the same size: its frames are twice as large in pixels.
TEST_F (LeverFixture, DrawsADoubleResolutionStripAtTheSameSize)
{
    // The second argument halves the reported frame size, so 96 × 160 pixel frames give 48 × 80.
    // (44, 76) near the bottom-right still shows frame 1, so the frame fills the lever.
    lever.setImage (codedStrip (96, 160, 3), 2);
    lever.setValue (0.5, juce::dontSendNotification);

    EXPECT_EQ (lever.getFrameWidth(), 48);
    EXPECT_EQ (lever.getFrameHeight(), 80);
    const auto image = FilmStripTest::snapshot (lever);
    EXPECT_EQ (FilmStripTest::frameAt (image, 24, 40), 1);
    EXPECT_EQ (FilmStripTest::frameAt (image, 44, 76), 1);
}

// Every row of a caption's band, where it overlaps the lever, selects that caption's wave:
// the lever's positions line up with SINE, SQUARE and TRIANGLE, and so do its click areas.
TEST_F (LeverFixture, ClickingBesideACaptionSelectsItsWave)
{
    // Caption rows are shifted into lever coordinates by subtracting the lever's top and clamping
    // at 0. Each row is then clicked at its pixel centre, hence the + 0.5.
    const std::pair<layout::Box, double> captions[] { { layout::type1Caption, 0.0 }, { layout::type2Caption, 0.5 }, { layout::type3Caption, 1.0 } };

    for (const auto& [caption, value] : captions)
        for (auto y = juce::jmax (0, caption.y - layout::typeLever.y); y < caption.bottom() - layout::typeLever.y; ++y)
            EXPECT_EQ (clickAt (static_cast<float> (y) + 0.5f), value) << "row " << y;

    // Between the captions the nearer one wins; below the last everything is "down".
    EXPECT_EQ (clickAt (12.0f), 0.0);
    // The change from up to middle falls between 12 and 13.5, and from middle to down between 30
    // and 31.5.
    EXPECT_EQ (clickAt (13.5f), 0.5);
    EXPECT_EQ (clickAt (30.0f), 0.5);
    EXPECT_EQ (clickAt (31.5f), 1.0);
    EXPECT_EQ (clickAt (78.0f), 1.0);

    clickAt (2.0f);
    // After a click at the top, the painted frame follows the value: up shows frame 0.
    EXPECT_EQ (FilmStripTest::frameAtCentre (lever), 0);
}

// With Shift held at the press the lever stays where it is: only a drag moves it, from there.
TEST_F (LeverFixture, ShiftClickDoesNotJump)
{
    // Both shift-clicks read back 0.5, the value clickAt resets to, so the press left the lever
    // where it was.
    EXPECT_EQ (clickAt (2.0f, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier), 0.5);
    EXPECT_EQ (clickAt (70.0f, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier), 0.5);
    EXPECT_EQ (clickAt (2.0f), 0.0) << "and a plain click jumps again";
}

TEST_F (LeverFixture, KeysMoveItOnePositionAtATimeUpIsUp)
{
    struct Case
    {
        double from;
        int key;
        double to;
    };

    // Up and down step one position, with the value growing downwards. Left and right also step,
    // and page keys jump to the ends. At an end the step is clamped, yet the key still counts as
    // handled.
    const Case cases[] {
        { 0.5, juce::KeyPress::upKey, 0.0 },     { 0.5, juce::KeyPress::downKey, 1.0 },     { 0.0, juce::KeyPress::upKey, 0.0 },
        { 1.0, juce::KeyPress::downKey, 1.0 },   { 0.0, juce::KeyPress::rightKey, 0.5 },    { 1.0, juce::KeyPress::leftKey, 0.5 },
        { 1.0, juce::KeyPress::pageUpKey, 0.0 }, { 0.0, juce::KeyPress::pageDownKey, 1.0 },
    };

    for (const auto& c : cases)
    {
        lever.setValue (c.from, juce::dontSendNotification);
        EXPECT_TRUE (lever.keyPressed (juce::KeyPress (c.key)));
        EXPECT_EQ (lever.getValue(), c.to) << "from " << c.from << " key " << c.key;
    }

    // Keys the lever does not use, and arrows with Ctrl, return false, leaving them to other
    // handlers.
    EXPECT_FALSE (lever.keyPressed (juce::KeyPress ('a')));
    EXPECT_FALSE (lever.keyPressed (juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys::ctrlModifier, 0)));
}

TEST (DravonVerticalSwitch2, PositionMappingsAreExactInverses)
{
    struct Case
    {
        int height;
        double topRow;
        double bottomRow;
        double skew;
    };

    // The cases cover typical rows, rows collapsed to 0, other heights and a skew of 0.5. The skew
    // must be undone exactly on the way back.
    for (const auto& c :
         { Case { 80, 3.0, 40.0, 1.0 }, Case { 80, 0.0, 0.0, 1.0 }, Case { 45, 10.0, 30.0, 1.0 }, Case { 120, 5.0, 110.0, 1.0 }, Case { 80, 3.0, 40.0, 0.5 } })
    {
        DravonVerticalSwitch2 lever ("lever");
        lever.setBounds (0, 0, 48, c.height);
        lever.setPositionRows (c.topRow, c.bottomRow);
        lever.setSkewFactor (c.skew);

        for (const auto value : { 0.0, 0.1, 0.25, 0.5, 0.75, 1.0 })
        {
            SCOPED_TRACE (juce::String (c.height) + " px, rows " + juce::String (c.topRow) + " to " + juce::String (c.bottomRow) + ", skew " +
                          juce::String (c.skew) + ", value " + juce::String (value));
            const auto proportion = lever.valueToProportionOfLength (value);
            EXPECT_NEAR (lever.proportionOfLengthToValue (proportion), value, 1e-12);
        }

        // Up is the minimum, and the value grows downwards.
        EXPECT_GT (lever.valueToProportionOfLength (0.0), lever.valueToProportionOfLength (1.0));
    }
}

TEST (DravonVerticalSwitch2, StaysFiniteBeforeItHasASize)
{
    DravonVerticalSwitch2 lever ("lever");
    // Rows are set while the lever still has zero height, and both mappings must still give finite
    // numbers.
    lever.setPositionRows (3.0, 40.0);

    EXPECT_TRUE (std::isfinite (lever.valueToProportionOfLength (1.0)));
    EXPECT_TRUE (std::isfinite (lever.proportionOfLengthToValue (0.5)));

    lever.setPositionRows (40.0, 3.0); // nonsense rows fall back to the plain track
    lever.setBounds (0, 0, 48, 80);
    // Finiteness is checked again at a real height, after the reversed rows.
    EXPECT_TRUE (std::isfinite (lever.proportionOfLengthToValue (0.5)));
}
