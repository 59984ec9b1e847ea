/*
 * Builds proof sheets from already rendered art. Each function receives images by file name
 * through a Lookup and draws them onto a sheet with a flat background fill. Control frames are cut
 * with FilmStrip at EditorLayout rectangles, the same way the controls cut them. pedal puts two
 * editors side by side and panels puts five. strips lays out the frames of each strip in a grid,
 * and zoomed enlarges an image without smoothing. The frame counts passed to drawFrame must match
 * how each strip was built.
 */
#include "ContactSheet.h"

#include "Canvas.h"
#include "gui/kit/EditorLayout.h"
#include "gui/kit/FilmStrip.h"
#include "gui/kit/Palette.h"

namespace ContactSheet
{
namespace
{
// Pictures stand side by side, 10 pixels apart; a sheet is as tall as the about picture.
constexpr int pitch = EditorLayout::width + 10;
// One row taller than the editor, so the 455-row about image fits in the same sheet.
constexpr int sheetHeight = EditorLayout::height + 1;

// Frames are drawn as the controls draw them.
void drawFrame (juce::Graphics& g, const juce::Image& strip, int frames, int frame, juce::Rectangle<int> at)
{
    // A FilmStrip is built per call and divides the strip into the given number of equal frames.
    FilmStrip (strip, frames).drawFrame (g, frame, at);
}

void drawPedal (juce::Graphics& g, const Lookup& image, int x, bool engaged)
{
    // The saved state restores the origin afterwards, so the second pedal's x offset is not added
    // to the first's.
    juce::Graphics::ScopedSaveState save (g);
    g.setOrigin (x, 0);
    g.drawImageAt (image ("pedal_background_325x454.png"), 0, 0);

    // In the engaged state, s picks the second frame of the two-frame strips.
    const auto s = engaged ? 1 : 0;
    drawFrame (g, image ("plate_file_58x26_2frames.png"), 2, 0, EditorLayout::fileButton.toRectangle());
    drawFrame (g, image ("plate_arrow_left_29x26_2frames.png"), 2, 0, EditorLayout::presetDec.toRectangle());
    drawFrame (g, image ("plate_arrow_right_29x26_2frames.png"), 2, s, EditorLayout::presetInc.toRectangle());
    drawFrame (g, image ("switch_ab_62x23_2frames.png"), 2, s, EditorLayout::abButton.toRectangle());
    // The copy plate shows its state by swapping to the other image rather than by changing frame.
    drawFrame (g, image (engaged ? "plate_copy_b_to_a_75x25_2frames.png" : "plate_copy_a_to_b_75x25_2frames.png"), 2, 0, EditorLayout::abCopy.toRectangle());
    // The footswitch shows frame 2 of 4 when engaged and frame 0 otherwise.
    drawFrame (g, image ("footswitch_90x99_4frames.png"), 4, engaged ? 2 : 0, EditorLayout::bypass.toRectangle());
    drawFrame (g, image ("plate_stereo_54x22_2frames.png"), 2, s, EditorLayout::stereoButton.toRectangle());
    drawFrame (g, image ("plate_sync_54x22_2frames.png"), 2, s, EditorLayout::syncButton.toRectangle());

    const auto lever = image ("lever_48x80_3frames.png");
    drawFrame (g, lever, 3, engaged ? 2 : 0, EditorLayout::typeLever.toRectangle());

    const auto knob = image ("knob_73x72_101frames.png");
    // When engaged, the rate position shows the sync knob at frame 11 of 19; otherwise it shows
    // the free knob at frame 35 of 101.
    if (engaged)
        drawFrame (g, image ("knob_sync_73x72_19frames.png"), 19, 11, EditorLayout::rateKnob.toRectangle());
    else
        drawFrame (g, knob, 101, 35, EditorLayout::rateKnob.toRectangle());
    drawFrame (g, knob, 101, engaged ? 100 : 50, EditorLayout::shapeKnob.toRectangle());
    drawFrame (g, knob, 101, engaged ? 0 : 80, EditorLayout::depthKnob.toRectangle());
    drawFrame (g, knob, 101, engaged ? 62 : 50, EditorLayout::levelKnob.toRectangle());

    // The preset name as the editor's label shows it (default sans, black).
    g.setColour (juce::Colours::black);
    g.setFont (juce::Font (15.0f));
    // The text is inset 4 pixels at each side of the menu rectangle.
    g.drawText (engaged ? "Slow Swell *" : "Init", EditorLayout::presetMenu.toRectangle().reduced (4, 0), juce::Justification::centredLeft, false);
}
} // namespace

juce::Image pedal (const Lookup& image)
{
    // pitch + width holds two pedals with a 10-pixel gap between them.
    juce::Image sheet (juce::Image::ARGB, pitch + EditorLayout::width, sheetHeight, true, juce::SoftwareImageType());
    juce::Graphics g (sheet);
    // This fill shows in the gap, in the extra row, and wherever the art is transparent.
    g.fillAll (juce::Colour (0xff808080));
    drawPedal (g, image, 0, false);
    drawPedal (g, image, pitch, true);
    return sheet;
}

juce::Image zoomed (const juce::Image& image, int factor)
{
    juce::Image big (juce::Image::ARGB, image.getWidth() * factor, image.getHeight() * factor, true, juce::SoftwareImageType());
    juce::Graphics g (big);
    // Low resampling quality at an integer factor keeps pixels as hard blocks: each source pixel
    // becomes factor × factor identical pixels.
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed (image, juce::AffineTransform::scale (static_cast<float> (factor)));
    return big;
}

juce::Image strips (const Lookup& image)
{
    // A fixed 1400 × 560 sheet; every position below is a hard-coded pixel on it.
    juce::Image sheet (juce::Image::ARGB, 1400, 560, true, juce::SoftwareImageType());
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff5a1119));

    const auto knob = image ("knob_73x72_101frames.png");
    int x = 8;
    // The sampled frames include both ends of the 101, 0 and 100, and their neighbours 1 and 99.
    for (const auto frame : { 0, 1, 10, 25, 40, 50, 60, 75, 90, 99, 100 })
    {
        // Each knob cell is 80 pixels wide: 73 for the knob plus a 7-pixel gap. The frame number
        // is printed beneath it at y 80.
        drawFrame (g, knob, 101, frame, { x, 8, 73, 72 });
        g.setColour (juce::Colours::white);
        g.setFont (12.0f);
        g.drawText (juce::String (frame), x, 80, 73, 14, juce::Justification::centred);
        x += 80;
    }

    const auto sync = image ("knob_sync_73x72_19frames.png");
    for (int i = 0; i < 19; ++i)
        drawFrame (g, sync, 19, i, { 8 + (i % 10) * 80, 100 + (i / 10) * 76, 73, 72 });

    const auto lever = image ("lever_48x80_3frames.png");
    for (int i = 0; i < 3; ++i)
        drawFrame (g, lever, 3, i, { 820 + i * 56, 100, 48, 80 });

    const auto foot = image ("footswitch_90x99_4frames.png");
    for (int i = 0; i < 4; ++i)
        drawFrame (g, foot, 4, i, { 8 + i * 96, 260, 90, 99 });

    // The two-frame strips are drawn whole, 10 pixels apart, starting right of the four
    // footswitches, which end at 8 + 4 × 96 = 392.
    int px = 400, py = 260;
    for (const auto* name :
         { "plate_file_58x26_2frames.png", "plate_arrow_left_29x26_2frames.png", "plate_arrow_right_29x26_2frames.png", "switch_ab_62x23_2frames.png",
           "plate_copy_a_to_b_75x25_2frames.png", "plate_copy_b_to_a_75x25_2frames.png", "plate_stereo_54x22_2frames.png", "plate_sync_54x22_2frames.png" })
    {
        const auto strip = image (name);
        // Each strip advances px by its own width, so strips of different widths pack without
        // overlap.
        g.drawImageAt (strip, px, py);
        px += strip.getWidth() + 10;
    }

    px = 8;
    for (const auto* name : { "button_ok_132x51_2frames.png", "button_cancel_132x51_2frames.png", "button_save_132x51_2frames.png",
                              "button_new_folder_132x51_2frames.png", "button_overwrite_132x51_2frames.png" })
    {
        // The dialog keys are drawn whole in one row at y 380, 140 pixels apart.
        g.drawImageAt (image (name), px, 380);
        px += 140;
    }

    return sheet;
}

juce::Image panels (const Lookup& image)
{
    // Five editor-sized columns: the browser, three alerts and the about screen.
    juce::Image sheet (juce::Image::ARGB, pitch * 5, sheetHeight, true, juce::SoftwareImageType());
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff808080));

    // Save browser.
    g.drawImageAt (image ("panel_browser_background_325x454.png"), 0, 0);
    // The caption overlays the browser background at the same origin; both are full editor size.
    g.drawImageAt (image ("panel_caption_save_as_325x454.png"), 0, 0);
    drawFrame (g, image ("button_new_folder_132x51_2frames.png"), 2, 0, EditorLayout::browserNewFolderKey.toRectangle());
    drawFrame (g, image ("button_save_132x51_2frames.png"), 2, 0, EditorLayout::browserOkKey.toRectangle());
    // The cancel key shows its pressed frame.
    drawFrame (g, image ("button_cancel_132x51_2frames.png"), 2, 1, EditorLayout::browserCancelKey.toRectangle());

    // Alerts over the pedal, as they appear.
    const std::pair<const char*, int> alerts[] { { "icon_warning_325x454.png", 2 }, { "icon_error_325x454.png", 1 }, { "icon_success_325x454.png", 1 } };
    int x = pitch;
    // Each entry pairs an icon file with a button count. Two buttons show the overwrite question
    // with two keys; one shows a message with a single key.
    for (const auto& [icon, buttons] : alerts)
    {
        juce::Graphics::ScopedSaveState save (g);
        g.setOrigin (x, 0);
        g.drawImageAt (image ("pedal_background_325x454.png"), 0, 0);
        g.drawImageAt (image ("panel_alert_background_325x454.png"), 0, 0);
        // The icon image is drawn 12 pixels lower than the other layers.
        g.drawImageAt (image (icon), 0, 12);
        g.setColour (Palette::panelText);
        g.setFont (15.0f);
        // The message is fitted into the alert rectangle on up to 6 lines.
        g.drawFittedText (buttons == 2 ? "Are you sure you want to overwrite this preset?\n\n\"Slow Swell.dqmp\""
                                       : "User manual on: \"/home/user/Documents/...\" is not available.",
                          EditorLayout::alertMessage.toRectangle(), juce::Justification::centred, 6);
        if (buttons == 2)
        {
            drawFrame (g, image ("button_ok_132x51_2frames.png"), 2, 0, EditorLayout::panelLeftKey.toRectangle());
            drawFrame (g, image ("button_cancel_132x51_2frames.png"), 2, 0, EditorLayout::panelRightKey.toRectangle());
        }
        else
        {
            drawFrame (g, image ("button_ok_132x51_2frames.png"), 2, 0, EditorLayout::panelSingleKey.toRectangle());
        }
        // Each alert gets its own column, starting at the second.
        x += pitch;
    }

    // About screen with its version label.
    const auto ax = pitch * 4;
    // The about image sits in the fifth column. Its 455 rows set the sheet height.
    g.drawImageAt (image ("about_325x455.png"), ax, 0);
    g.setColour (Palette::panelText);
    g.setFont (15.0f);
    // The origin was not moved here, so the label rectangle is shifted by ax instead.
    g.drawText ("1.0.1 (64bit)", EditorLayout::versionLabel.toRectangle().translated (ax, 0), juce::Justification::bottomLeft, false);
    return sheet;
}
} // namespace ContactSheet
