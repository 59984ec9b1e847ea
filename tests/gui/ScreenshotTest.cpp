// The controls on the pedal at 1:1, built from the real classes and the embedded art, as a
// musician sees them. The picture is written for review; the checks make sure the pieces land
// where the background expects them.
#include "BinaryData.h"
#include "FilmStripTestSupport.h"

#include "gui/Dravon2StateButton.h"
#include "gui/Dravon2StateKickButton.h"
#include "gui/Dravon4StateButton3PDT.h"
#include "gui/DravonKnob.h"
#include "gui/DravonModDelayFreq20HzMaxLog30Knob.h"
#include "gui/DravonModDelaySyncKnob.h"
#include "gui/DravonVerticalSwitch2.h"

#include <gtest/gtest.h>

namespace
{
juce::Image art (const char* data, int size)
{
    return juce::ImageCache::getFromMemory (data, size);
}

/** The pedal face with every image-strip control at its place. */
struct Pedal : juce::Component
{
    explicit Pedal (bool engaged)
    {
        background = art (VantiroImages::pedal_background_325x454_png, VantiroImages::pedal_background_325x454_pngSize);
        setSize (325, 454);

        const auto place = [this] (juce::Component& c, int x, int y, int w, int h)
        {
            addAndMakeVisible (c);
            c.setBounds (x, y, w, h);
        };

        file.setImage (art (VantiroImages::plate_file_58x26_2frames_png, VantiroImages::plate_file_58x26_2frames_pngSize));
        place (file, 6, 3, 58, 26);
        previous.setImage (art (VantiroImages::plate_arrow_left_29x26_2frames_png, VantiroImages::plate_arrow_left_29x26_2frames_pngSize));
        place (previous, 263, 3, 29, 26);
        next.setImage (art (VantiroImages::plate_arrow_right_29x26_2frames_png, VantiroImages::plate_arrow_right_29x26_2frames_pngSize));
        place (next, 292, 3, 29, 26);
        ab.setImage (art (VantiroImages::switch_ab_62x23_2frames_png, VantiroImages::switch_ab_62x23_2frames_pngSize));
        place (ab, 92, 35, 62, 23);
        copy.setImage (engaged ? art (VantiroImages::plate_copy_b_to_a_75x25_2frames_png, VantiroImages::plate_copy_b_to_a_75x25_2frames_pngSize)
                               : art (VantiroImages::plate_copy_a_to_b_75x25_2frames_png, VantiroImages::plate_copy_a_to_b_75x25_2frames_pngSize));
        place (copy, 163, 30, 75, 25);
        bypass.setImage (art (VantiroImages::footswitch_90x99_4frames_png, VantiroImages::footswitch_90x99_4frames_pngSize));
        place (bypass, 222, 354, 90, 99);
        stereo.setImage (art (VantiroImages::plate_stereo_54x22_2frames_png, VantiroImages::plate_stereo_54x22_2frames_pngSize));
        place (stereo, 263, 62, 54, 22);
        sync.setImage (art (VantiroImages::plate_sync_54x22_2frames_png, VantiroImages::plate_sync_54x22_2frames_pngSize));
        place (sync, 7, 62, 54, 22);

        type.setImage (art (VantiroImages::lever_48x80_3frames_png, VantiroImages::lever_48x80_3frames_pngSize));
        type.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        place (type, 106, 137, 48, 80);
        type.travelPixels = 45.0;

        const auto knobStrip = art (VantiroImages::knob_73x72_101frames_png, VantiroImages::knob_73x72_101frames_pngSize);
        rate.setImage (knobStrip, 101);
        place (rate, 14, 126, 73, 72);
        rateSync.setImage (art (VantiroImages::knob_sync_73x72_19frames_png, VantiroImages::knob_sync_73x72_19frames_pngSize), 19);
        place (rateSync, 14, 126, 73, 72);
        shape.setImage (knobStrip, 101);
        place (shape, 68, 225, 73, 72);
        depth.setImage (knobStrip, 101);
        place (depth, 180, 225, 73, 72);
        level.setImage (knobStrip, 101);
        place (level, 237, 126, 73, 72);

        rate.setVisible (! engaged);
        rateSync.setVisible (engaged);

        const auto n = juce::dontSendNotification;
        ab.setToggleState (engaged, n);
        bypass.setToggleState (engaged, n);
        stereo.setToggleState (engaged, n);
        sync.setToggleState (engaged, n);
        type.setValue (engaged ? 1.0 : 0.0, n);
        rate.setValue (0.35, n);
        rateSync.setValue (11 * DravonModDelaySyncKnob::detentInterval, n);
        shape.setValue (engaged ? 1.0 : 0.5, n);
        depth.setValue (engaged ? 0.0 : 0.8, n);
        level.setValue (engaged ? 0.62 : 0.5, n);
    }

    void paint (juce::Graphics& g) override
    {
        g.drawImageAt (background, 0, 0);
    }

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

    juce::Image sheet (juce::Image::ARGB, 325 * 2 + 8, 454, true, juce::SoftwareImageType());
    {
        juce::Graphics g (sheet);
        g.fillAll (juce::Colours::grey);
        g.drawImageAt (offShot, 0, 0);
        g.drawImageAt (onShot, 333, 0);
    }

    const auto folder = juce::File (VANTIRO_SCREENSHOT_DIR);
    folder.createDirectory();
    const auto file = folder.getChildFile ("pedal_controls_1to1.png");
    file.deleteFile();
    {
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (sheet, out));
    }

    // The lit footswitch LED and the lever in its down position show up in the picture.
    EXPECT_GT (onShot.getPixelAt (267, 368).getRed(), 200);
    EXPECT_LT (offShot.getPixelAt (267, 368).getRed(), 150);
    EXPECT_NE (onShot.getPixelAt (130, 206), offShot.getPixelAt (130, 206));

    // A knob at its middle value covers the background's own knob without a seam.
    const auto& bg = off.background;
    int worst = 0;
    for (int y = 225; y < 297; ++y)
        for (int x = 68; x < 141; ++x)
        {
            const auto p = offShot.getPixelAt (x, y), q = bg.getPixelAt (x, y);
            worst = std::max ({ worst, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                std::abs (p.getBlue() - q.getBlue()) });
        }
    EXPECT_LE (worst, 24);
}
