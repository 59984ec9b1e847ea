// The controls on the pedal at 1:1, built from the real classes and the embedded art, as a
// musician sees them. The picture is written for review; the checks make sure the pieces land
// where the background expects them.
#include "FilmStripTestSupport.h"

#include "gui/Dravon2StateButton.h"
#include "gui/Dravon4StateButton3PDT.h"
#include "gui/DravonKnob.h"
#include "gui/DravonModDelayFreq20HzMaxLog30Knob.h"
#include "gui/DravonModDelaySyncKnob.h"
#include "gui/DravonVerticalSwitch2.h"
#include "gui/kit/Dravon2StateKickButton.h"
#include "gui/kit/EditorLayout.h"
#include "gui/kit/EmbeddedImages.h"

#include <gtest/gtest.h>

namespace
{
namespace layout = EditorLayout;
using vantiro::gui::embeddedImage;

/** The pedal face with every image-strip control at its place. */
struct Pedal : juce::Component
{
    // Builds one of two pedal states. Engaged turns every toggle on, puts the lever down, flips
    // the copy plate to B-to-A and shows the sync knob instead of the rate knob. Not engaged gives
    // the opposite, so the two snapshots differ on each control.
    explicit Pedal (bool engaged)
    {
        background = embeddedImage ("pedal_background_325x454.png");
        setSize (layout::width, layout::height);

        // Adds a control as a visible child at its layout box, so each control lands where the
        // background art expects it.
        const auto place = [this] (juce::Component& c, layout::Box bounds)
        {
            addAndMakeVisible (c);
            c.setBounds (bounds.toRectangle());
        };

        file.setImage (embeddedImage ("plate_file_58x26_2frames.png"));
        place (file, layout::fileButton);
        previous.setImage (embeddedImage ("plate_arrow_left_29x26_2frames.png"));
        place (previous, layout::presetDec);
        next.setImage (embeddedImage ("plate_arrow_right_29x26_2frames.png"));
        place (next, layout::presetInc);
        ab.setImage (embeddedImage ("switch_ab_62x23_2frames.png"));
        place (ab, layout::abButton);
        copy.setImage (embeddedImage (engaged ? "plate_copy_b_to_a_75x25_2frames.png" : "plate_copy_a_to_b_75x25_2frames.png"));
        place (copy, layout::abCopy);
        bypass.setImage (embeddedImage ("footswitch_90x99_4frames.png"));
        place (bypass, layout::bypass);
        stereo.setImage (embeddedImage ("plate_stereo_54x22_2frames.png"));
        place (stereo, layout::stereoButton);
        sync.setImage (embeddedImage ("plate_sync_54x22_2frames.png"));
        place (sync, layout::syncButton);

        type.setImage (embeddedImage ("lever_48x80_3frames.png"));
        type.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        place (type, layout::typeLever);
        // The lever's positions are tied to the first and last caption rows, as in the editor, so
        // its frames line up with the printed captions.
        type.setPositionRows (layout::leverPositionRows.front(), layout::leverPositionRows.back());

        // One 101-frame strip is shared by the four plain knobs. The sync knob takes its own
        // 19-frame strip.
        const auto knobStrip = embeddedImage ("knob_73x72_101frames.png");
        rate.setImage (knobStrip, 101);
        place (rate, layout::rateKnob);
        rateSync.setImage (embeddedImage ("knob_sync_73x72_19frames.png"), 19);
        // rateSync shares rate's box. Only one of the two is made visible below, chosen by
        // engaged.
        place (rateSync, layout::rateKnob);
        shape.setImage (knobStrip, 101);
        place (shape, layout::shapeKnob);
        depth.setImage (knobStrip, 101);
        place (depth, layout::depthKnob);
        level.setImage (knobStrip, 101);
        place (level, layout::levelKnob);

        rate.setVisible (! engaged);
        rateSync.setVisible (engaged);

        const auto n = juce::dontSendNotification;
        ab.setToggleState (engaged, n);
        bypass.setToggleState (engaged, n);
        stereo.setToggleState (engaged, n);
        sync.setToggleState (engaged, n);
        type.setValue (engaged ? 1.0 : 0.0, n);
        rate.setValue (0.35, n);
        // Detent 11 is an exact multiple of the interval, so this value needs no snapping.
        rateSync.setValue (11 * DravonModDelaySyncKnob::detentInterval, n);
        shape.setValue (engaged ? 1.0 : 0.5, n);
        depth.setValue (engaged ? 0.0 : 0.8, n);
        level.setValue (engaged ? 0.62 : 0.5, n);
    }

    // Only the background is painted here. Children paint over it when the snapshot calls
    // paintEntireComponent.
    void paint (juce::Graphics& g) override { g.drawImageAt (background, 0, 0); }

    juce::Image background;
    Dravon2StateKickButton file { "fileButton_" }, previous { "presetDecButton_" }, next { "presetIncButton_" };
    Dravon2StateButton ab { "abButton_" };
    Dravon2StateKickButton copy { "abCopyButton_" };
    Dravon4StateButton3PDT bypass { "bypassButton_" };
    Dravon2StateButton stereo { "stereoSpreadButton_" }, sync { "syncButton_" };
    DravonVerticalSwitch2 type { "typeKnob_" };
    DravonModDelayFreq20HzMaxLog30Knob rate { "rateKnob_" };
    DravonModDelaySyncKnob rateSync { "rateSyncKnob_" };
    DravonKnob shape { "shapeKnob_" }, depth { "depthKnob_" }, level { "levelKnob_" };
};
} // namespace

TEST (Screenshot, ControlsOnThePedalAtOneToOne)
{
    Pedal off (false), on (true);
    const auto offShot = FilmStripTest::snapshot (off);
    const auto onShot = FilmStripTest::snapshot (on);

    // The two faces sit side by side on a grey sheet, with an 8 px gap keeping them apart.
    constexpr auto gap = 8;
    juce::Image sheet (juce::Image::ARGB, layout::width * 2 + gap, layout::height, true, juce::SoftwareImageType());
    {
        juce::Graphics g (sheet);
        g.fillAll (juce::Colours::grey);
        g.drawImageAt (offShot, 0, 0);
        g.drawImageAt (onShot, layout::width + gap, 0);
    }

    const auto folder = juce::File (VANTIRO_SCREENSHOT_DIR);
    folder.createDirectory();
    const auto file = folder.getChildFile ("pedal_controls_1to1.png");
    // Any earlier picture is removed first, because a JUCE FileOutputStream opened on an existing
    // file writes from its end and would append to the old PNG.
    file.deleteFile();
    {
        juce::FileOutputStream out (file);
        // ASSERT stops the test here if the file cannot be opened or written.
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (sheet, out));
    }

    // The lit footswitch LED and the lever in its down position show up in the picture.
    const auto led = layout::bypass.toRectangle().getPosition() + juce::Point<int> (45, 14);
    // The pixel must be bright red when engaged and dim when not.
    EXPECT_GT (onShot.getPixelAt (led.x, led.y).getRed(), 200);
    EXPECT_LT (offShot.getPixelAt (led.x, led.y).getRed(), 150);
    const auto leverBall = layout::typeLever.toRectangle().getPosition() + juce::Point<int> (24, layout::leverPositionRows.back());
    // At the lever's last position row the two pictures must differ, so the lever frame follows
    // its value.
    EXPECT_NE (onShot.getPixelAt (leverBall.x, leverBall.y), offShot.getPixelAt (leverBall.x, leverBall.y));

    // A knob at its middle value covers the background's own knob without a seam.
    const auto& bg = off.background;
    // The shape knob is at 0.5 in the off pedal, and every pixel of its box is compared with the
    // bare background.
    const auto knob = layout::shapeKnob;
    int worst = 0;
    for (int y = knob.y; y < knob.bottom(); ++y)
        for (int x = knob.x; x < knob.right(); ++x)
        {
            const auto p = offShot.getPixelAt (x, y), q = bg.getPixelAt (x, y);
            // worst keeps the largest difference of any colour channel over the box, so one bad
            // pixel is enough to break the limit of 24.
            worst = std::max ({ worst, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()), std::abs (p.getBlue() - q.getBlue()) });
        }
    EXPECT_LE (worst, 24);
}
