// How the controls read and feel beyond the mouse click: tooltips in a musician's units, the
// keyboard's steps, Shift for fine drags, and the footswitch LED following the LFO.
#include "FilmStripTestSupport.h"

#include "common/TremoloTypeCases.h"
#include "dsp/OndrelOsc.h"
#include "dsp/OndrelOscSquare.h"
#include "dsp/OndrelOscTriangle.h"
#include "dsp/TempoDivisions.h"
#include "engine/model/ParameterTable.h"
#include "gui/ControlTooltips.h"
#include "gui/Dravon4StateButton3PDT.h"
#include "gui/DravonKnob.h"
#include "gui/DravonModDelaySyncKnob.h"
#include "gui/KeyboardSteps.h"
#include "gui/LedPulse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

namespace params = vantiro::parameters;

TEST (ControlTooltips, SayEachValueInAMusiciansUnit)
{
    struct Case
    {
        int parameter;
        float value;
        const char* text;
    };

    const Case cases[] {
        { params::onBypass, 1.0f, "Effect: On" },
        { params::onBypass, 0.0f, "Effect: Off (bypassed)" },
        { params::tremoloType, 0.0f, "Type: sine" },
        { params::tremoloType, 0.5f, "Type: square" },
        { params::tremoloType, 1.0f, "Type: triangle" },
        { params::rate, 0.0f, "Rate: 0.01 Hz" },
        { params::rate, 0.5f, "Rate: 6.00 Hz" },
        { params::rate, 1.0f, "Rate: 20.00 Hz" },
        { params::rateSync, 0.0f, "Rate: 8/1, synced to the tempo" },
        { params::rateSync, TempoDivisions::valueForIndex (8), "Rate: 1/4, synced to the tempo" },
        { params::rateSync, TempoDivisions::valueForIndex (10), "Rate: 1/8 dotted (1/8D), synced to the tempo" },
        { params::rateSync, 1.0f, "Rate: 1/32 triplet (1/32T), synced to the tempo" },
        { params::shape, 0.5f, "Shape: 50 %" },
        { params::depth, 0.0f, "Depth: 0 %" },
        { params::depth, 0.333f, "Depth: 33 %" },
        { params::depth, 1.0f, "Depth: 100 %" },
        { params::level, 0.5f, "Level: +0.0 dB" },
        { params::level, 1.0f, "Level: +6.0 dB" },
        { params::level, 0.25f, "Level: -6.0 dB" },
        { params::level, 0.0f, juce::CharPointer_UTF8 ("Level: off (\xe2\x88\x92\xe2\x88\x9e dB)") },
        { params::stereo, 1.0f, "Stereo: On" },
        { params::sync, 0.0f, "Sync to tempo: Off" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ControlTooltips::forParameter (c.parameter, c.value), c.text) << c.parameter << " at " << c.value;

    // The synced knob's detents read as the divisions the modules play.
    for (int k = 0; k < TempoDivisions::count; ++k)
        EXPECT_TRUE (ControlTooltips::forParameter (params::rateSync, static_cast<float> (k * DravonModDelaySyncKnob::detentInterval))
                         .contains (ControlTooltips::divisionInWords (TempoDivisions::texts[static_cast<size_t> (k)])))
            << k;

    EXPECT_EQ (ControlTooltips::forTypeCaption (0.5f), "Select the square wave");
    EXPECT_EQ (ControlTooltips::forParameter (-1, 0.0f), juce::String());
}

TEST (KeyboardSteps, ArrowsPagesAndShift)
{
    struct Case
    {
        juce::KeyPress key;
        bool growsDownwards;
        std::optional<double> change;
    };

    const auto shift = juce::ModifierKeys::shiftModifier;
    const Case cases[] {
        { juce::KeyPress (juce::KeyPress::upKey), false, 0.01 },
        { juce::KeyPress (juce::KeyPress::rightKey), false, 0.01 },
        { juce::KeyPress (juce::KeyPress::downKey), false, -0.01 },
        { juce::KeyPress (juce::KeyPress::leftKey), false, -0.01 },
        { juce::KeyPress (juce::KeyPress::upKey, shift, 0), false, 0.001 },
        { juce::KeyPress (juce::KeyPress::pageUpKey), false, 0.1 },
        { juce::KeyPress (juce::KeyPress::pageDownKey), false, -0.1 },
        { juce::KeyPress (juce::KeyPress::upKey), true, -0.01 },
        { juce::KeyPress (juce::KeyPress::pageDownKey), true, 0.1 },
        { juce::KeyPress (juce::KeyPress::rightKey), true, 0.01 },
        { juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys::ctrlModifier, 0), false, std::nullopt },
        { juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys::altModifier, 0), false, std::nullopt },
        { juce::KeyPress ('a'), false, std::nullopt },
        { juce::KeyPress (juce::KeyPress::tabKey), false, std::nullopt },
    };

    for (const auto& c : cases)
    {
        const auto change = KeyboardSteps::changeFor (c.key, KeyboardSteps::knob, c.growsDownwards);
        EXPECT_EQ (change.has_value(), c.change.has_value()) << c.key.getTextDescription();

        if (change && c.change)
        {
            EXPECT_DOUBLE_EQ (*change, *c.change) << c.key.getTextDescription();
        }
    }
}

namespace
{
/** A knob as the editor places it, with a listener that counts what reaches it. */
struct KnobFixture : testing::Test, juce::Slider::Listener
{
    KnobFixture()
    {
        knob.setBounds (0, 0, 73, 72);
        knob.addListener (this);
    }

    void sliderValueChanged (juce::Slider*) override { ++changes; }

    /** A vertical drag by dy pixels in steps, with the given modifiers on each move. */
    void drag (float dy, juce::ModifierKeys mods)
    {
        const juce::Point<float> start (36.0f, 36.0f);
        const auto event = [&] (juce::Point<float> at, juce::ModifierKeys m)
        {
            const auto base = test_input::leftButtonAt (knob, at);
            return juce::MouseEvent (base.source, at, m, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &knob, &knob, base.eventTime, start, base.eventTime, 1, false);
        };

        knob.mouseDown (event (start, mods));
        for (int step = 1; step <= 10; ++step)
            knob.mouseDrag (event (start + juce::Point<float> (0.0f, dy * static_cast<float> (step) / 10.0f), mods));
        knob.mouseUp (event (start + juce::Point<float> (0.0f, dy), {}));
    }

    DravonKnob knob { "depthKnob_" };
    int changes = 0;
};
} // namespace

TEST_F (KnobFixture, ShiftDragMovesATenthAsFar)
{
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const auto fine = left.withFlags (juce::ModifierKeys::shiftModifier);

    knob.setValue (0.5, juce::dontSendNotification);
    drag (-50.0f, left);
    const auto coarse = knob.getValue() - 0.5;
    EXPECT_NEAR (coarse, 0.2, 1.0e-6) << "250 pixels for the whole range";

    knob.setValue (0.5, juce::dontSendNotification);
    drag (-50.0f, fine);
    EXPECT_NEAR (knob.getValue() - 0.5, coarse / 10.0, 1.0e-6);
}

TEST_F (KnobFixture, ShiftPressedMidDragGoesOnWithoutAJump)
{
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const juce::Point<float> start (36.0f, 36.0f);
    const auto at = [&] (float y, juce::ModifierKeys m)
    {
        const auto base = test_input::leftButtonAt (knob, { 36.0f, y });
        return juce::MouseEvent (base.source, { 36.0f, y }, m, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &knob, &knob, base.eventTime, start, base.eventTime, 1, false);
    };

    knob.setValue (0.5, juce::dontSendNotification);
    knob.mouseDown (at (36.0f, left));
    knob.mouseDrag (at (11.0f, left)); // 25 pixels up: +0.1
    EXPECT_NEAR (knob.getValue(), 0.6, 1.0e-6);
    knob.mouseDrag (at (11.0f, left.withFlags (juce::ModifierKeys::shiftModifier)));
    EXPECT_NEAR (knob.getValue(), 0.6, 1.0e-6) << "pressing Shift alone moves nothing";
    knob.mouseDrag (at (-14.0f, left.withFlags (juce::ModifierKeys::shiftModifier))); // 25 more, fine: +0.01
    EXPECT_NEAR (knob.getValue(), 0.61, 1.0e-6);
    knob.mouseDrag (at (-39.0f, left)); // 25 more, coarse again: +0.1
    EXPECT_NEAR (knob.getValue(), 0.71, 1.0e-6);
    knob.mouseUp (at (-39.0f, {}));
}

TEST_F (KnobFixture, KeysStepTheValueAndTellTheListeners)
{
    const auto shift = juce::ModifierKeys::shiftModifier;
    knob.setValue (0.5, juce::dontSendNotification);

    EXPECT_TRUE (knob.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_NEAR (knob.getValue(), 0.51, 1.0e-9);
    EXPECT_TRUE (knob.keyPressed (juce::KeyPress (juce::KeyPress::downKey, shift, 0)));
    EXPECT_NEAR (knob.getValue(), 0.509, 1.0e-9);
    EXPECT_TRUE (knob.keyPressed (juce::KeyPress (juce::KeyPress::pageDownKey)));
    EXPECT_NEAR (knob.getValue(), 0.409, 1.0e-9);
    EXPECT_EQ (changes, 3);

    // Held at the ends.
    for (int i = 0; i < 20; ++i)
        knob.keyPressed (juce::KeyPress (juce::KeyPress::pageUpKey));
    EXPECT_EQ (knob.getValue(), 1.0);

    EXPECT_FALSE (knob.keyPressed (juce::KeyPress ('x')));
    EXPECT_TRUE (knob.getWantsKeyboardFocus());
}

// The synced knob steps from detent to detent with the arrows.
TEST (DravonModDelaySyncKnob, ArrowsStepByDivisions)
{
    DravonModDelaySyncKnob knob ("rateSyncKnob_");
    const auto detent = DravonModDelaySyncKnob::detentInterval;
    knob.setValue (8 * detent, juce::dontSendNotification); // "1/4"

    knob.keyPressed (juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_EQ (knob.getTextFromValue (knob.getValue()), "1/4T");
    knob.keyPressed (juce::KeyPress (juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0));
    EXPECT_EQ (knob.getTextFromValue (knob.getValue()), "1/4") << "Shift never moves less than one detent";
    knob.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    knob.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (knob.getTextFromValue (knob.getValue()), "1/2T");
}

// A page is one note value, wherever the dotted and triplet divisions lie (none between the
// longest ones), held at the last note value at either end.
TEST (DravonModDelaySyncKnob, PagesStepByNoteValues)
{
    struct Case
    {
        const char* from;
        int key;
        const char* to;
    };

    const auto up = juce::KeyPress::pageUpKey;
    const auto down = juce::KeyPress::pageDownKey;
    const auto cases = { Case { "8/1", up, "4/1" },    Case { "2/1", up, "1/1" },     Case { "1/1", up, "1/2" },     Case { "1/4", up, "1/8" },
                         Case { "1/4T", up, "1/8" },   Case { "1/32", up, "1/32" },   Case { "1/32T", up, "1/32T" }, Case { "1/2D", down, "1/1" },
                         Case { "1/1", down, "2/1" },  Case { "8/1", down, "8/1" },   Case { "1/8", down, "1/4" },   Case { "1/4", down, "1/2" },
                         Case { "1/8D", down, "1/4" }, Case { "1/32T", down, "1/32" } };

    for (const auto& c : cases)
    {
        DravonModDelaySyncKnob knob ("rateSyncKnob_");
        const auto from = std::find (TempoDivisions::texts.begin(), TempoDivisions::texts.end(), std::string_view (c.from)) - TempoDivisions::texts.begin();
        knob.setValue (static_cast<double> (from) * DravonModDelaySyncKnob::detentInterval, juce::dontSendNotification);
        ASSERT_EQ (knob.getTextFromValue (knob.getValue()), c.from);

        EXPECT_TRUE (knob.keyPressed (juce::KeyPress (c.key)));
        EXPECT_EQ (knob.getTextFromValue (knob.getValue()), c.to) << c.from << (c.key == up ? " Page Up" : " Page Down");
    }
}

namespace
{
LfoMonitor::Reading reading (float phase, float hz, std::uint32_t blocks) { return { phase, hz, blocks }; }
} // namespace

TEST (LedPulse, FollowsTheWaveBetweenBlocksAndGlowsSteadilyWhenTooFastOrStopped)
{
    LedPulse led;
    led.setWave (0.0f, 0.5f); // "Type 1", the plain raised cosine: 1 at phase 0, 0 at phase 0.5

    // At the published phase the LED shows the wave's value there.
    EXPECT_NEAR (led.update (reading (0.5f, 1.0f, 1), 10.0), LedPulse::troughBrightness, 1.0e-3f);

    // Between blocks it runs on at the published rate: a quarter second at 1 Hz is a quarter turn.
    led.update (reading (0.5f, 1.0f, 1), 10.1);
    EXPECT_NEAR (led.getPhase(), 0.6f, 1.0e-4f);

    // A block that arrives slightly off is eased in; a jump is taken at once.
    led.update (reading (0.64f, 1.0f, 2), 10.1);
    EXPECT_NEAR (led.getPhase(), 0.61f, 1.0e-4f);
    led.update (reading (0.1f, 1.0f, 3), 10.1);
    EXPECT_NEAR (led.getPhase(), 0.1f, 1.0e-4f);

    // Faster than the eye can follow: a steady glow.
    EXPECT_EQ (led.update (reading (0.5f, 12.0f, 4), 10.12), 1.0f);

    // No blocks for a while (the host stopped): a steady glow too.
    led.update (reading (0.5f, 1.0f, 5), 10.14);
    EXPECT_LT (led.update (reading (0.5f, 1.0f, 5), 10.2), 1.0f);
    EXPECT_EQ (led.update (reading (0.5f, 1.0f, 5), 10.5), 1.0f);

    // Nonsense from a reading never escapes 0...1.
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto b = led.update (reading (nan, nan, 6), 10.6);
    EXPECT_GE (b, 0.0f);
    EXPECT_LE (b, 1.0f);
}

TEST (LedPulse, ShowsTheWaveThatPlays)
{
    LedPulse led;

    // The square with its duty cycle: on for the first part of the period, then off.
    led.setWave (0.5f, 0.5f);
    EXPECT_EQ (led.waveAt (0.1f), 1.0f);
    EXPECT_EQ (led.waveAt (0.9f), 0.0f);

    // The triangle falls from 1 at the start to 0 at its corner, then rises.
    led.setWave (1.0f, 0.5f);
    EXPECT_NEAR (led.waveAt (0.0f), 1.0f, 1.0e-3f);
    EXPECT_NEAR (led.waveAt (0.5f), 0.0f, 1.0e-2f);
}

// The tooltips and the LED make the same type of every value as the modules do.
TEST (TremoloType, TooltipsAndTheLedReadTheTypeOfEveryValue)
{
    constexpr float shape = 0.3f;
    OndrelOsc sine;
    OndrelOscSquare square;
    OndrelOscTriangle triangle;
    sine.setShape (shape);
    square.setShape (shape);
    triangle.setShape (shape);

    // The oscillators' own waves, by the module index each value is expected to play.
    const auto waveOfIndex = [&] (int index, float phase)
    {
        return index == 0   ? OndrelOsc::valueAt (phase, sine.getShapeCoefficient())
               : index == 1 ? OndrelOscSquare::valueAt (phase, square.getDutyCycle())
                            : OndrelOscTriangle::valueAt (phase, triangle.getBreakpoint(), triangle.getFallScale(), triangle.getRiseScale());
    };

    for (const auto& c : tremolo_type_cases::cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (ControlTooltips::forParameter (params::tremoloType, c.value), juce::String ("Type: ") + c.wave);
        EXPECT_EQ (ControlTooltips::forTypeCaption (c.value), juce::String ("Select the ") + c.wave + " wave");

        LedPulse led;
        led.setWave (c.value, shape);

        for (const auto phase : { 0.05f, 0.2f, 0.45f, 0.7f, 0.95f })
            EXPECT_EQ (led.waveAt (phase), waveOfIndex (c.index, phase)) << "at phase " << phase;
    }
}

// The footswitch LED dims between its dark and lit frames; only while the switch is on.
TEST (Dravon4StateButton3PDT, LedGlowsAtItsBrightness)
{
    Dravon4StateButton3PDT footswitch ("bypassButton_");
    footswitch.setImage (FilmStripTest::codedStrip (90, 99, 4));
    footswitch.setBounds (0, 0, 90, 99);
    footswitch.setToggleState (true, juce::dontSendNotification);

    const auto redAtCentre = [&] { return FilmStripTest::snapshot (footswitch).getPixelAt (45, 50).getRed(); };
    EXPECT_EQ (redAtCentre(), 2) << "fully lit: frame 2 alone";

    footswitch.setLedBrightness (0.0f);
    EXPECT_EQ (redAtCentre(), 0) << "dark: frame 0";

    footswitch.setLedBrightness (0.5f);
    EXPECT_EQ (footswitch.getLedBrightness(), 0.5f);
    EXPECT_EQ (redAtCentre(), 1) << "halfway between the dark and the lit frame";

    footswitch.setLedBrightness (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (footswitch.getLedBrightness(), 1.0f);
    footswitch.setLedBrightness (-3.0f);
    EXPECT_EQ (footswitch.getLedBrightness(), 0.0f);

    footswitch.setToggleState (false, juce::dontSendNotification);
    EXPECT_EQ (redAtCentre(), 0) << "off is off, whatever the brightness";
}
