/*
 * Checks how the film-strip buttons pick the frame they draw and how they behave beyond drawing. A
 * parameterised table builds each kind through makeButton, forces its latching mode, toggle state
 * and mouse state, and reads the frame at the centre. Further tests cover each kind's default
 * latching mode, the frame size a strip yields, dimming when disabled, and the image-less kick
 * button acting as an invisible click area. Frames are told apart through the coded strips from
 * FilmStripTestSupport.
 */
#include "FilmStripTestSupport.h"

#include "gui/Dravon2StateButton.h"
#include "gui/Dravon4StateButton.h"
#include "gui/Dravon4StateButton3PDT.h"
#include "gui/kit/Dravon2StateKickButton.h"

#include <gtest/gtest.h>

#include <memory>

using FilmStripTest::codedStrip;

namespace
{
using State = juce::Button::ButtonState;

// One table row: the button kind, its latching mode, toggle state and mouse state, and the frame
// index expected at the centre.
struct ButtonFrameCase
{
    const char* kind;
    bool clickingToggles;
    bool toggled;
    State state;
    int frame;
};

// Any kind not matched below, "3PDT" included, becomes the footswitch. Two-state kinds get a
// two-frame strip and four-state kinds a four-frame one, so an out-of-range frame index cannot
// look valid.
std::unique_ptr<juce::Button> makeButton (const juce::String& kind)
{
    if (kind == "2State")
    {
        auto b = std::make_unique<Dravon2StateButton> (kind);
        b->setImage (codedStrip (10, 10, 2));
        return b;
    }

    if (kind == "Kick")
    {
        auto b = std::make_unique<Dravon2StateKickButton> (kind);
        b->setImage (codedStrip (10, 10, 2));
        return b;
    }

    if (kind == "4State")
    {
        auto b = std::make_unique<Dravon4StateButton> (kind);
        b->setImage (codedStrip (10, 10, 4));
        return b;
    }

    auto b = std::make_unique<Dravon4StateButton3PDT> (kind);
    b->setImage (codedStrip (10, 10, 4));
    return b;
}

class ButtonFrames : public testing::TestWithParam<ButtonFrameCase>
{
};

// Builds a unique, alphanumeric test name for each row, as gtest requires, e.g. {"4State", true,
// true, buttonOver} gives "4StateLatchingOnOver".
std::string caseName (const testing::TestParamInfo<ButtonFrameCase>& info)
{
    const auto& c = info.param;
    // Indexed by the enum's value, so the order must stay buttonNormal, buttonOver, buttonDown.
    const char* states[] { "Normal", "Over", "Down" };
    return std::string (c.kind) + (c.clickingToggles ? "Latching" : "Momentary") + (c.toggled ? "On" : "Off") + states[static_cast<int> (c.state)];
}
} // namespace

TEST_P (ButtonFrames, FrameFollowsToggleHoverAndPress)
{
    const auto& c = GetParam();
    auto button = makeButton (c.kind);
    button->setBounds (0, 0, 30, 20); // frames are scaled into the bounds
    // The mode is set for each row rather than left as constructed, so momentary behaviour can
    // also be checked on kinds that latch by default.
    button->setClickingTogglesState (c.clickingToggles);
    // dontSendNotification keeps the setup from looking like a click to the button.
    button->setToggleState (c.toggled, juce::dontSendNotification);
    button->setState (c.state);

    EXPECT_EQ (FilmStripTest::frameAtCentre (*button), c.frame);
}

// The toolkit counts a pressed button as hovered too.
INSTANTIATE_TEST_SUITE_P (
    Table, ButtonFrames,
    testing::Values (ButtonFrameCase { "2State", true, false, State::buttonNormal, 0 }, ButtonFrameCase { "2State", true, false, State::buttonDown, 0 },
                     ButtonFrameCase { "2State", true, true, State::buttonNormal, 1 }, ButtonFrameCase { "2State", true, true, State::buttonOver, 1 },
                     ButtonFrameCase { "2State", false, false, State::buttonDown, 1 }, ButtonFrameCase { "2State", false, true, State::buttonNormal, 0 },

                     ButtonFrameCase { "Kick", false, false, State::buttonNormal, 0 }, ButtonFrameCase { "Kick", false, false, State::buttonOver, 0 },
                     ButtonFrameCase { "Kick", false, false, State::buttonDown, 1 }, ButtonFrameCase { "Kick", false, true, State::buttonNormal, 0 },

                     ButtonFrameCase { "4State", true, false, State::buttonNormal, 0 }, ButtonFrameCase { "4State", true, false, State::buttonOver, 1 },
                     ButtonFrameCase { "4State", true, true, State::buttonOver, 2 }, ButtonFrameCase { "4State", true, true, State::buttonNormal, 3 },
                     ButtonFrameCase { "4State", false, false, State::buttonNormal, 0 }, ButtonFrameCase { "4State", false, false, State::buttonOver, 1 },
                     ButtonFrameCase { "4State", false, false, State::buttonDown, 2 },

                     ButtonFrameCase { "3PDT", true, false, State::buttonNormal, 0 }, ButtonFrameCase { "3PDT", true, false, State::buttonOver, 0 },
                     ButtonFrameCase { "3PDT", true, false, State::buttonDown, 1 }, ButtonFrameCase { "3PDT", true, true, State::buttonNormal, 2 },
                     ButtonFrameCase { "3PDT", true, true, State::buttonDown, 3 }, ButtonFrameCase { "3PDT", false, true, State::buttonDown, 0 }),
    caseName);

// Each kind's latching mode straight after construction, before any setter has run.
TEST (DravonButtons, LatchingAndMomentaryAsConstructed)
{
    EXPECT_TRUE (Dravon2StateButton ("a").getClickingTogglesState());
    EXPECT_FALSE (Dravon2StateKickButton ("b").getClickingTogglesState());
    EXPECT_TRUE (Dravon4StateButton ("c").getClickingTogglesState());
    EXPECT_TRUE (Dravon4StateButton3PDT ("d").getClickingTogglesState());
}

TEST (Dravon4StateButton, FrameSizeIsAQuarterOfTheStripAndZeroWithoutOne)
{
    // Before any image is set, both frame dimensions are zero.
    Dravon4StateButton3PDT footswitch ("bypassButton_");
    EXPECT_EQ (footswitch.getFrameHeight(), 0);
    EXPECT_EQ (footswitch.getFrameWidth(), 0);

    // The first two arguments come back as the frame width and height.
    footswitch.setImage (codedStrip (90, 99, 4));
    EXPECT_EQ (footswitch.getFrameHeight(), 99);
    EXPECT_EQ (footswitch.getFrameWidth(), 90);
}

// Disabled four-state buttons fade to 40 %, whether they or a parent are disabled; the
// two-state ones never dim.
TEST (DravonButtons, DisabledFourStateButtonsDrawAtFortyPercent)
{
    // One row: the button kind, whether the parent is disabled instead of the button, and the
    // alpha expected at the centre.
    struct Case
    {
        const char* kind;
        bool disableParent;
        int alpha;
    };

    // Alpha 102 is 40 % of 255 (0.4 × 255 = 102); 255 means the button is not dimmed.
    for (const auto& c :
         { Case { "3PDT", false, 102 }, Case { "3PDT", true, 102 }, Case { "4State", false, 102 }, Case { "2State", false, 255 }, Case { "Kick", true, 255 } })
    {
        SCOPED_TRACE (juce::String (c.kind) + (c.disableParent ? " in a disabled parent" : " disabled"));
        juce::Component parent;
        auto button = makeButton (c.kind);
        parent.addAndMakeVisible (*button);
        button->setBounds (0, 0, 20, 20);
        // With the toggle on, every kind draws the frame that carries the marker colour checked
        // below.
        button->setToggleState (true, juce::dontSendNotification);

        (c.disableParent ? static_cast<juce::Component&> (parent) : *button).setEnabled (false);

        const auto image = FilmStripTest::snapshot (*button);
        const auto pixel = image.getPixelAt (10, 10);
        EXPECT_NEAR (pixel.getAlpha(), c.alpha, 1);

        // Dimmed, but still in the frame its state selects (on: 3 for the four-state,
        // 2 for the footswitch, 1 for a latching two-state, 0 for the kick button).
        EXPECT_NEAR (pixel.getGreen(), FilmStripTest::markerGreen, 3);
    }
}

namespace juce
{
// JUCE's own dispatch step for one pending message (declared here; it has no public header).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

// The editor lays image-less kick buttons over printed captions and the logo: they must take
// clicks and tell their listeners while drawing nothing at all.
TEST (Dravon2StateKickButton, WithoutImageIsAnInvisibleClickArea)
{
    // Counts the clicks that reach the button's listeners.
    struct Counter : juce::Button::Listener
    {
        void buttonClicked (juce::Button*) override { ++clicks; }
        int clicks = 0;
    };

    juce::Component editor;
    editor.setBounds (0, 0, 100, 50);
    editor.setVisible (true);
    Dravon2StateKickButton area ("type3ShortcutButton_");
    editor.addAndMakeVisible (area);
    area.setBounds (10, 10, 55, 10);

    // (30, 15) lies inside the area's bounds (x 10 to 65, y 10 to 20), so the button takes the hit
    // even though it has no image.
    EXPECT_EQ (editor.getComponentAt (30, 15), &area);

    Counter counter;
    area.addListener (&counter);
    area.triggerClick(); // the toolkit's click, delivered through the message queue

    // Pumps at most 100 messages and stops at the first one that delivers the click, so the test
    // cannot hang.
    for (int i = 0; i < 100 && counter.clicks == 0; ++i)
        juce::dispatchNextMessageOnSystemQueue (true);

    EXPECT_EQ (counter.clicks, 1);
    // The kick button does not latch, so a click leaves it off.
    EXPECT_FALSE (area.getToggleState());

    // Even pressed, which would pick a frame if there were a strip, it draws nothing.
    area.setState (juce::Button::buttonDown);
    EXPECT_TRUE (FilmStripTest::isBlank (FilmStripTest::snapshot (area)));

    // The counter is destroyed before the button, so the button must not keep a pointer to it.
    area.removeListener (&counter);
}
