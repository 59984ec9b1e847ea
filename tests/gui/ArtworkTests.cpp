// The embedded artwork: every image the editor and its panels load, with the sizes and frame
// counts they are cut by, and the placement rules that make the pieces fit together.
#include "BinaryData.h"
#include "gui/kit/EditorLayout.h"
#include "gui/kit/EmbeddedImages.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <map>

namespace
{
namespace layout = EditorLayout;

struct Expected
{
    int width;
    int frameHeight;
    int frames;
};

const std::map<juce::String, Expected>& expectedImages()
{
    static const std::map<juce::String, Expected> table {
        { "pedal_background_325x454.png", { 325, 454, 1 } },
        { "knob_73x72_101frames.png", { 73, 72, 101 } },
        { "knob_sync_73x72_19frames.png", { 73, 72, 19 } },
        { "lever_48x80_3frames.png", { 48, 80, 3 } },
        { "footswitch_90x99_4frames.png", { 90, 99, 4 } },
        { "plate_file_58x26_2frames.png", { 58, 26, 2 } },
        { "plate_arrow_left_29x26_2frames.png", { 29, 26, 2 } },
        { "plate_arrow_right_29x26_2frames.png", { 29, 26, 2 } },
        { "switch_ab_62x23_2frames.png", { 62, 23, 2 } },
        { "plate_copy_a_to_b_75x25_2frames.png", { 75, 25, 2 } },
        { "plate_copy_b_to_a_75x25_2frames.png", { 75, 25, 2 } },
        { "plate_stereo_54x22_2frames.png", { 54, 22, 2 } },
        { "plate_sync_54x22_2frames.png", { 54, 22, 2 } },
        { "panel_browser_background_325x454.png", { 325, 454, 1 } },
        { "panel_caption_save_as_325x454.png", { 325, 454, 1 } },
        { "panel_caption_load_325x454.png", { 325, 454, 1 } },
        { "panel_alert_background_325x454.png", { 325, 454, 1 } },
        { "button_ok_132x51_2frames.png", { 132, 51, 2 } },
        { "button_cancel_132x51_2frames.png", { 132, 51, 2 } },
        { "button_save_132x51_2frames.png", { 132, 51, 2 } },
        { "button_new_folder_132x51_2frames.png", { 132, 51, 2 } },
        { "button_overwrite_132x51_2frames.png", { 132, 51, 2 } },
        { "icon_warning_325x454.png", { 325, 454, 1 } },
        { "icon_success_325x454.png", { 325, 454, 1 } },
        { "icon_error_325x454.png", { 325, 454, 1 } },
        { "about_325x455.png", { 325, 455, 1 } },
    };
    return table;
}

juce::Image load (const juce::String& fileName) { return vantiro::gui::embeddedImage (fileName.toStdString()); }

juce::Image frameOf (const juce::Image& strip, int frames, int frame)
{
    const auto h = strip.getHeight() / frames;
    return strip.getClippedImage ({ 0, frame * h, strip.getWidth(), h });
}

/** The knob's pointer angle at a frame: seven o'clock at the first, five o'clock at the last. */
namespace PedalAngle
{
float forFrame (int frame, int frames)
{
    constexpr float sweep = juce::MathConstants<float>::pi * 5.0f / 6.0f;
    return -sweep + 2.0f * sweep * static_cast<float> (frame) / static_cast<float> (frames - 1);
}
} // namespace PedalAngle

bool isCream (juce::Colour c) { return c.getAlpha() > 200 && c.getRed() > 200 && c.getGreen() > 185 && c.getBlue() > 140; }

/** Largest difference of any channel between two same-sized images. */
int maxDifference (const juce::Image& a, const juce::Image& b)
{
    int worst = 0;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            worst = std::max ({ worst, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()), std::abs (p.getBlue() - q.getBlue()),
                                std::abs (p.getAlpha() - q.getAlpha()) });
        }

    return worst;
}

bool transparentOutside (const juce::Image& image, juce::Rectangle<int> area)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (! area.contains (x, y) && image.getPixelAt (x, y).getAlpha() != 0)
                return false;

    return true;
}
} // namespace

TEST (Artwork, EveryImageHasTheSizeAndFrameCountItIsCutBy)
{
    ASSERT_EQ (VantiroImages::namedResourceListSize, 2 * static_cast<int> (expectedImages().size()))
        << "an embedded image is missing, or one is not described here, in either set";

    for (const auto& [name, expected] : expectedImages())
    {
        // The double-resolution set holds each picture at twice the width and height.
        for (const auto resolution : { 1, 2 })
        {
            SCOPED_TRACE (name + " at " + juce::String (resolution) + "x");
            const auto image = vantiro::gui::embeddedImage (name.toStdString(), resolution);
            ASSERT_TRUE (image.isValid());
            EXPECT_EQ (image.getWidth(), expected.width * resolution);
            EXPECT_EQ (image.getHeight(), expected.frameHeight * expected.frames * resolution);
            EXPECT_TRUE (image.hasAlphaChannel());
        }
    }

    // Only file names find an image: not the generated symbol names, not a near miss.
    for (const auto* name : { "knob_73x72_101frames_png", "knob_73x72_101frames", "knob_73x72_101frames.png ", "" })
        EXPECT_FALSE (load (name).isValid()) << "\"" << name << "\"";
}

TEST (Artwork, BackgroundAndAboutPictureAreOpaque)
{
    for (const auto* name : { "pedal_background_325x454.png", "about_325x455.png", "panel_browser_background_325x454.png" })
    {
        SCOPED_TRACE (name);
        const auto image = load (name);
        bool opaque = true;
        for (int y = 0; y < image.getHeight() && opaque; ++y)
            for (int x = 0; x < image.getWidth() && opaque; ++x)
                opaque = image.getPixelAt (x, y).getAlpha() == 255;

        EXPECT_TRUE (opaque);
    }
}

// Overlays drawn over the whole editor keep everything outside their area see-through.
TEST (Artwork, OverlaysAreTransparentOutsideTheirAreas)
{
    const std::pair<const char*, juce::Rectangle<int>> cases[] {
        { "panel_alert_background_325x454.png", layout::alertPanel.toRectangle() },
        { "icon_warning_325x454.png", layout::warningIcon.toRectangle() },
        { "icon_success_325x454.png", layout::roundIcon.toRectangle() },
        { "icon_error_325x454.png", layout::roundIcon.toRectangle() },
        { "panel_caption_save_as_325x454.png", { 0, 0, layout::width, 50 } },
        { "panel_caption_load_325x454.png", { 0, 0, layout::width, 50 } },
    };

    for (const auto& [name, area] : cases)
    {
        SCOPED_TRACE (name);
        const auto image = load (name);
        EXPECT_TRUE (transparentOutside (image, area));
        EXPECT_FALSE (transparentOutside (image, {})); // and something is drawn inside
    }

    const auto alert = load ("panel_alert_background_325x454.png");
    EXPECT_EQ (alert.getPixelAt (0, 84).getAlpha(), 255);
    EXPECT_EQ (alert.getPixelAt (layout::width - 1, 377).getAlpha(), 255);
}

// The knob's pointer runs from seven o'clock (frame 0) over twelve (the middle frame) to five
// o'clock (the last): sample the cream mark on the skirt at each of those angles.
TEST (Artwork, KnobPointerTurnsFromSevenToFiveOClock)
{
    constexpr float pi = juce::MathConstants<float>::pi;

    for (const auto& [name, frames] : { std::pair { "knob_73x72_101frames.png", 101 }, std::pair { "knob_sync_73x72_19frames.png", 19 } })
    {
        SCOPED_TRACE (name);
        const auto strip = load (name);
        const auto markAt = [] (const juce::Image& frame, float angle)
        {
            const auto x = static_cast<int> (36.5f + 23.5f * std::sin (angle));
            const auto y = static_cast<int> (36.0f - 23.5f * std::cos (angle));

            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (isCream (frame.getPixelAt (x + dx, y + dy)))
                        return true;

            return false;
        };

        const auto first = frameOf (strip, frames, 0);
        const auto middle = frameOf (strip, frames, frames / 2);
        const auto last = frameOf (strip, frames, frames - 1);
        EXPECT_TRUE (markAt (first, -pi * 5.0f / 6.0f));
        EXPECT_FALSE (markAt (first, pi * 5.0f / 6.0f));
        EXPECT_TRUE (markAt (middle, 0.0f));
        EXPECT_TRUE (markAt (last, pi * 5.0f / 6.0f));
        EXPECT_FALSE (markAt (last, -pi * 5.0f / 6.0f));

        // Every step moves the knob, and outside the knob the frame is see-through.
        for (int k = 1; k < frames; ++k)
            EXPECT_GT (maxDifference (frameOf (strip, frames, k - 1), frameOf (strip, frames, k)), 20) << "frame " << k;

        EXPECT_EQ (first.getPixelAt (0, 0).getAlpha(), 0);
        EXPECT_EQ (first.getPixelAt (72, 71).getAlpha(), 0);
    }
}

TEST (Artwork, LedsLightInTheirOnFrames)
{
    struct Case
    {
        const char* name;
        int frames;
        juce::Point<int> led;
        std::vector<bool> lit;
    };

    const Case cases[] {
        { "footswitch_90x99_4frames.png", 4, { 45, 13 }, { false, false, true, true } },
        { "plate_stereo_54x22_2frames.png", 2, { 9, 11 }, { false, true } },
        { "plate_sync_54x22_2frames.png", 2, { 9, 11 }, { false, true } },
    };

    for (const auto& c : cases)
        for (int k = 0; k < c.frames; ++k)
        {
            const auto red = frameOf (load (c.name), c.frames, k).getPixelAt (c.led.x, c.led.y + 1).getRed();
            EXPECT_EQ (red > 200, c.lit[static_cast<size_t> (k)]) << c.name << " frame " << k << " red " << red;
        }
}

// The background paints each knob as its middle frame would, so a strip drawn at the editor's
// bounds must land on it: any offset shows up as a large difference.
TEST (Artwork, BackgroundKnobsSitExactlyUnderTheKnobBounds)
{
    const auto background = load ("pedal_background_325x454.png");
    const auto knob = frameOf (load ("knob_73x72_101frames.png"), 101, 50);

    for (const auto& box : { layout::rateKnob, layout::shapeKnob, layout::depthKnob, layout::levelKnob })
    {
        const auto bounds = box.toRectangle();
        SCOPED_TRACE (bounds.toString());
        const auto under = background.getClippedImage (bounds).createCopy();
        auto composed = under.createCopy();
        {
            juce::Graphics g (composed);
            g.drawImageAt (knob, 0, 0);
        }
        EXPECT_LE (maxDifference (under, composed), 24);
    }
}

// The type captions are printed inside the invisible buttons that select them.
TEST (Artwork, TypeCaptionsSitInsideTheirClickAreas)
{
    const auto background = load ("pedal_background_325x454.png");

    for (const auto& box : { layout::type1Caption, layout::type2Caption, layout::type3Caption })
    {
        const auto area = box.toRectangle();
        SCOPED_TRACE (area.toString());
        int inside = 0, around = 0;

        for (int y = area.getY() - 4; y < area.getBottom() + 4; ++y)
            for (int x = area.getX() - 4; x < area.getRight(); ++x)
                if (isCream (background.getPixelAt (x, y)))
                    ++(area.contains (x, y) ? inside : around);

        EXPECT_GT (inside, 15);
        EXPECT_EQ (around, 0);
    }
}

// Both sets are the same picture: the double set, brought down to size, is the standard set.
TEST (Artwork, TheDoubleResolutionSetIsTheSamePicture)
{
    for (const auto& [name, expected] : expectedImages())
    {
        SCOPED_TRACE (name);
        const auto standard = load (name);
        const auto sharp = vantiro::gui::embeddedImage (name.toStdString(), 2);
        double difference = 0.0;

        for (int y = 0; y < standard.getHeight(); y += 3)
            for (int x = 0; x < standard.getWidth(); x += 3)
            {
                int alpha = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        alpha += sharp.getPixelAt (2 * x + dx, 2 * y + dy).getAlpha();
                difference += std::abs (alpha / 4.0 - standard.getPixelAt (x, y).getAlpha()) / 255.0;
            }

        EXPECT_LT (difference / ((standard.getWidth() / 3 + 1) * (standard.getHeight() / 3 + 1)), 0.02);
    }
}

// The synced rate knob's 19 positions each point at a tick printed round it, and between two
// positions there is no tick.
TEST (Artwork, SyncPositionsFallOnThePrintedTicks)
{
    constexpr float pi = juce::MathConstants<float>::pi;
    const auto background = load ("pedal_background_325x454.png");
    const auto strip = load ("knob_sync_73x72_19frames.png");
    const auto centre = layout::rateKnob.toRectangle().toFloat().getCentre();
    const auto angleOf = [] (float position) { return -pi * 5.0f / 6.0f + position * pi * 10.0f / 6.0f / 18.0f; };
    // Ink on the red enamel: the cream's green stands out against the red (a thin tick is blended
    // with it), so the tick band's greenest pixel at an angle tells ink from bare enamel.
    const auto inkAt = [&] (float angle)
    {
        int greenest = 0;
        for (const auto radius : { 30.5f, 31.5f, 32.5f, 33.5f })
        {
            const auto x = static_cast<int> (std::round (centre.x + radius * std::sin (angle)));
            const auto y = static_cast<int> (std::round (centre.y - radius * std::cos (angle)));
            greenest = std::max (greenest, static_cast<int> (background.getPixelAt (x, y).getGreen()));
        }
        return greenest;
    };
    const auto inkNear = [&] (float angle) { return inkAt (angle) > inkAt (angle + pi * 5.0f / 108.0f) + 25; };

    for (int k = 0; k < 19; ++k)
    {
        SCOPED_TRACE ("position " + juce::String (k));
        const auto angle = angleOf (static_cast<float> (k));
        EXPECT_TRUE (inkNear (angle));

        if (k < 18)
        {
            EXPECT_FALSE (inkNear (angleOf (static_cast<float> (k) + 0.5f)));
        }

        // The frame's pointer points that way.
        const auto frame = frameOf (strip, 19, k);
        const auto x = static_cast<int> (std::round (36.5f + 23.0f * std::sin (angle)));
        const auto y = static_cast<int> (std::round (36.0f - 23.0f * std::cos (angle)));
        bool pointer = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                pointer = pointer || isCream (frame.getPixelAt (x + dx, y + dy));
        EXPECT_TRUE (pointer);
    }
}

// The pointer is one line from the middle of the cap to the rim at every angle: no gap where
// the cap meets the skirt.
TEST (Artwork, KnobPointerIsOneUnbrokenLine)
{
    const auto strip = load ("knob_73x72_101frames.png");

    for (const auto frame : { 0, 7, 13, 25, 37, 50, 63, 77, 88, 100 })
    {
        const auto image = frameOf (strip, 101, frame);
        const auto angle = PedalAngle::forFrame (frame, 101);

        for (auto radius = 6.0f; radius <= 24.0f; radius += 1.0f)
        {
            bool cream = false;
            for (int dy = -1; dy <= 1 && ! cream; ++dy)
                for (int dx = -1; dx <= 1 && ! cream; ++dx)
                    cream = isCream (image.getPixelAt (static_cast<int> (std::round (36.5f + radius * std::sin (angle))) + dx,
                                                       static_cast<int> (std::round (36.0f - radius * std::cos (angle))) + dy));
            EXPECT_TRUE (cream) << "frame " << frame << " radius " << radius;
        }
    }
}

// The copy key sits level with the channel switch, top and bottom, and keeps clear of the top
// strip.
TEST (Artwork, CopyKeyLinesUpWithTheChannelSwitch)
{
    // The first and the last row of a frame's column that the key covers.
    const auto rowsOf = [] (const juce::Image& frame, int x)
    {
        std::pair<int, int> rows { -1, -1 };
        for (int y = 0; y < frame.getHeight(); ++y)
            if (frame.getPixelAt (x, y).getAlpha() > 128)
            {
                if (rows.first < 0)
                    rows.first = y;
                rows.second = y;
            }
        return rows;
    };

    for (const auto* channelFrame : { "switch_ab_62x23_2frames.png" })
        for (const auto frame : { 0, 1 })
        {
            const auto [channelTop, channelBottom] = rowsOf (frameOf (load (channelFrame), 2, frame), 31);

            for (const auto* name : { "plate_copy_a_to_b_75x25_2frames.png", "plate_copy_b_to_a_75x25_2frames.png" })
            {
                SCOPED_TRACE (juce::String (name) + " beside the switch's frame " + juce::String (frame));
                const auto [copyTop, copyBottom] = rowsOf (frameOf (load (name), 2, 0), 37);
                EXPECT_EQ (layout::abCopy.y + copyTop, layout::abButton.y + channelTop);
                EXPECT_EQ (layout::abCopy.y + copyBottom, layout::abButton.y + channelBottom);
                EXPECT_GE (layout::abCopy.y + copyTop, layout::presetMenu.bottom() + 4);
            }
        }

    // The seats the background draws for them end level too.
    const auto background = load ("pedal_background_325x454.png");
    const auto seatBottom = [&] (int x)
    {
        int bottom = -1;
        for (int y = layout::abButton.y; y < layout::abButton.bottom() + 3; ++y)
            if (background.getPixelAt (x, y).getBrightness() < 0.1f)
                bottom = y;
        return bottom;
    };
    EXPECT_EQ (seatBottom (layout::abButton.x + 31), seatBottom (layout::abCopy.x + 37));
}

// The screws hold the lid inside its rim: a screw in a rounded corner keeps clear of the rim's
// curve (the bottom right one sat on it), one beside a straight edge of the edge.
TEST (Artwork, ScrewsKeepClearOfTheRoundedCorners)
{
    const auto outer = juce::Rectangle<float> (0.0f, 0.0f, (float) layout::width, (float) layout::height).reduced (layout::enclosureInset);
    const auto radius = layout::enclosureCornerRadius;
    const auto inner = outer.reduced (radius); // the corners' centres are this one's corners
    constexpr float clearance = 1.5f;

    for (const auto& screw : layout::screws)
    {
        SCOPED_TRACE (screw.toString());
        const auto nearestCentre = inner.getConstrainedPoint (screw);
        const auto inCorner = nearestCentre != screw && nearestCentre.x != screw.x && nearestCentre.y != screw.y;

        // How far the screw's edge stays inside the rim's inner edge.
        const auto room = inCorner ? radius - layout::enclosureRimWidth - (screw.getDistanceFrom (nearestCentre) + layout::screwRadius)
                                   : juce::jmin (screw.x - outer.getX(), outer.getRight() - screw.x, screw.y - outer.getY(), outer.getBottom() - screw.y) -
                                         layout::enclosureRimWidth - layout::screwRadius;
        EXPECT_GE (room, clearance);
    }

    // And the picture has them there: the head of each screw is grey chrome, not red enamel.
    const auto background = load ("pedal_background_325x454.png");
    for (const auto& screw : layout::screws)
    {
        int chrome = 0;
        for (int y = (int) screw.y - 3; y <= (int) screw.y + 3; ++y)
            for (int x = (int) screw.x - 3; x <= (int) screw.x + 3; ++x)
                if (const auto p = background.getPixelAt (x, y); p.getSaturation() < 0.2f && p.getBrightness() > 0.4f)
                    ++chrome;
        EXPECT_GE (chrome, 20) << screw.toString();
    }
}

// In every position the lever shows as a lever: some of its chrome lies beyond the nut it turns
// in. The middle position used to be a ball right over the nut, which looked like a bare nut.
TEST (Artwork, TheLeverShowsBeyondItsNutInEveryPosition)
{
    const auto strip = load ("lever_48x80_3frames.png");
    const auto pivot = juce::Point<float> (layout::typeLever.width / 2.0f, (float) layout::leverPositionRows[1]);
    constexpr float washerRadius = 13.5f; // the chrome ring the background draws round the nut

    for (int position = 0; position < 3; ++position)
    {
        SCOPED_TRACE (position);
        const auto frame = frameOf (strip, 3, position);
        int beyond = 0;

        for (int y = 0; y < frame.getHeight(); ++y)
            for (int x = 0; x < frame.getWidth(); ++x)
                if (const auto p = frame.getPixelAt (x, y);
                    p.getAlpha() > 200 && p.getBrightness() > 0.45f && pivot.getDistanceFrom ({ x + 0.5f, y + 0.5f }) > washerRadius)
                    ++beyond;

        EXPECT_GE (beyond, 40);
    }
}

// The well the browser's art draws behind the folder bar, the list and the name row has its
// edges on theirs.
TEST (Artwork, TheBrowserWellLinesUpWithTheFolderBar)
{
    const auto art = load ("panel_browser_background_325x454.png");
    const auto well = layout::fileBrowserContent.toRectangle();
    const auto middle = well.getCentre();

    // Darker just inside each edge than just outside it, and no darker outside than further out.
    const std::pair<juce::Point<int>, juce::Point<int>> edges[] {
        { { well.getX(), middle.y }, { -1, 0 } },
        { { well.getRight() - 1, middle.y }, { 1, 0 } },
        { { middle.x, well.getY() }, { 0, -1 } },
        { { middle.x, well.getBottom() - 1 }, { 0, 1 } },
    };

    for (const auto& [inside, outwards] : edges)
    {
        SCOPED_TRACE (inside.toString());
        const auto in = art.getPixelAt (inside.x, inside.y).getBrightness();
        const auto out = art.getPixelAt (inside.x + outwards.x, inside.y + outwards.y).getBrightness();
        const auto further = art.getPixelAt (inside.x + 4 * outwards.x, inside.y + 4 * outwards.y).getBrightness();
        EXPECT_LT (in, out - 0.02f);
        EXPECT_NEAR (out, further, 0.02f);
    }
}

// Every dialog key leaves room round its caption; NEW FOLDER, the longest, ran nearly from end
// to end of its key.
TEST (Artwork, DialogKeysLeaveRoomAtBothEndsOfTheirCaptions)
{
    constexpr int keyLeft = 3, keyRight = 129; // the key's body within its 132-pixel frame
    constexpr int room = 14;

    for (const auto* name : { "button_ok_132x51_2frames.png", "button_cancel_132x51_2frames.png", "button_save_132x51_2frames.png",
                              "button_new_folder_132x51_2frames.png", "button_overwrite_132x51_2frames.png" })
        for (const auto pressed : { 0, 1 })
        {
            SCOPED_TRACE (juce::String (name) + (pressed == 1 ? " pressed" : ""));
            const auto frame = frameOf (load (name), 2, pressed);
            int first = frame.getWidth(), last = -1;

            for (int y = 0; y < frame.getHeight(); ++y)
                for (int x = 0; x < frame.getWidth(); ++x)
                    if (isCream (frame.getPixelAt (x, y)))
                    {
                        first = std::min (first, x);
                        last = std::max (last, x);
                    }

            ASSERT_GE (last, first) << "a caption is printed";
            EXPECT_GE (first - keyLeft, room);
            EXPECT_GE (keyRight - last, room);
        }
}
