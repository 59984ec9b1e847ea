// vantiro-artwork: draws every image of the plug-in and writes them as PNG files.
// Usage: vantiro-artwork <output folder> [<font folder>]
//        vantiro-artwork --proof <image folder> <proof folder>   (contact sheets of written images)
//        vantiro-artwork --icons <icon theme folder> [<font folder>]   (the application icon, hicolor layout)
#include "Canvas.h"
#include "ContactSheet.h"
#include "PanelArt.h"
#include "PedalArt.h"
#include "gui/kit/EditorLayout.h"

#include <iostream>

namespace
{
// Pairs an output file name with a lambda that draws it, so drawing waits until
// Canvas::setResolution has been set for each of the two passes in main.
struct Output
{
    const char* fileName;
    std::function<juce::Image()> draw;
};

// Built once, on the first call, and shared by both resolution passes; entries are drawn, written
// and listed in this order.
const std::vector<Output>& outputs()
{
    static const std::vector<Output> list {
        { "pedal_background_325x454.png", [] { return PedalArt::background(); } },
        { "knob_73x72_101frames.png", [] { return PedalArt::knobStrip (101); } },
        { "knob_sync_73x72_19frames.png", [] { return PedalArt::knobStrip (19); } },
        { "lever_48x80_3frames.png", [] { return PedalArt::leverStrip(); } },
        { "footswitch_90x99_4frames.png", [] { return PedalArt::footswitchStrip(); } },
        { "plate_file_58x26_2frames.png", [] { return PedalArt::fileStrip(); } },
        { "plate_arrow_left_29x26_2frames.png", [] { return PedalArt::arrowStrip (false); } },
        { "plate_arrow_right_29x26_2frames.png", [] { return PedalArt::arrowStrip (true); } },
        { "switch_ab_62x23_2frames.png", [] { return PedalArt::abSwitchStrip(); } },
        { "plate_copy_a_to_b_75x25_2frames.png", [] { return PedalArt::copyStrip (true); } },
        { "plate_copy_b_to_a_75x25_2frames.png", [] { return PedalArt::copyStrip (false); } },
        { "plate_stereo_54x22_2frames.png", [] { return PedalArt::ledPlateStrip ("STEREO"); } },
        { "plate_sync_54x22_2frames.png", [] { return PedalArt::ledPlateStrip ("SYNC"); } },
        { "panel_browser_background_325x454.png", [] { return PanelArt::browserBackground(); } },
        { "panel_caption_save_as_325x454.png", [] { return PanelArt::caption ("SAVE AS"); } },
        { "panel_caption_load_325x454.png", [] { return PanelArt::caption ("LOAD"); } },
        { "panel_alert_background_325x454.png", [] { return PanelArt::alertBackground(); } },
        { "button_ok_132x51_2frames.png", [] { return PanelArt::dialogButtonStrip ("OK"); } },
        { "button_cancel_132x51_2frames.png", [] { return PanelArt::dialogButtonStrip ("CANCEL"); } },
        { "button_save_132x51_2frames.png", [] { return PanelArt::dialogButtonStrip ("SAVE"); } },
        { "button_new_folder_132x51_2frames.png", [] { return PanelArt::dialogButtonStrip ("NEW FOLDER"); } },
        { "button_overwrite_132x51_2frames.png", [] { return PanelArt::dialogButtonStrip ("OVERWRITE"); } },
        { "icon_warning_325x454.png", [] { return PanelArt::icon (PanelArt::Icon::warning); } },
        { "icon_success_325x454.png", [] { return PanelArt::icon (PanelArt::Icon::success); } },
        { "icon_error_325x454.png", [] { return PanelArt::icon (PanelArt::Icon::error); } },
        { "about_325x455.png", [] { return PanelArt::about(); } },
    };
    return list;
}

/** The application icon at the sizes the desktop entry offers, laid out as an icon theme
    (SIZExSIZE/apps/vantiro-qm5217.png), which the install copies as it is. */
bool writeIcons (const juce::File& themeFolder)
{
    // Each size gets its own SIZExSIZE folder, so size 128 writes
    // themeFolder/128x128/apps/vantiro-qm5217.png.
    for (const auto size : { 48, 128, 256 })
    {
        const auto folder = themeFolder.getChildFile (juce::String (size) + "x" + juce::String (size)).getChildFile ("apps");
        const auto file = folder.getChildFile ("vantiro-qm5217.png");

        // The loop stops at the first folder or file that fails, and icons written for earlier
        // sizes are left in place.
        if (! folder.createDirectory() || ! Canvas::writePng (PedalArt::icon (size), file))
        {
            std::cerr << "vantiro-artwork: cannot write " << file.getFullPathName() << "\n";
            return false;
        }

        // Prints the path relative to the theme folder and the size, e.g.
        // "48x48/apps/vantiro-qm5217.png  48 x 48".
        std::cout << file.getRelativePathFrom (themeFolder) << "  " << size << " x " << size << "\n";
    }

    return true;
}
} // namespace

// There are three modes, chosen by argv[1]: "--proof" builds contact sheets from images already
// written, "--icons" writes the icon theme, and anything else is taken as the output folder for
// the full image set.
int main (int argc, char** argv)
{
    // Usage errors exit with 2; failed reads or writes exit with 1.
    if (argc < 2)
    {
        std::cerr
            << "usage: vantiro-artwork <output folder> [<font folder>] | --proof <image folder> <proof folder> | --icons <icon theme folder> [<font folder>]\n";
        return 2;
    }

    // Kept alive for the rest of main, because the image loading, font loading and drawing below
    // all run inside it.
    juce::ScopedJuceInitialiser_GUI juce;

    if (juce::String (argv[1]) == "--proof" && argc > 3)
    {
        const auto cwd = juce::File::getCurrentWorkingDirectory();
        const auto images = cwd.getChildFile (argv[2]);
        const auto proofs = cwd.getChildFile (argv[3]);
        proofs.createDirectory();
        // ContactSheet fetches each written image by its file name from the image folder through
        // this lambda.
        const auto lookup = [&] (const juce::String& name) { return juce::ImageFileFormat::loadFrom (images.getChildFile (name)); };
        // The top-left region of the pedal sheet: the editor's width, and its height plus one row.
        const juce::Rectangle<int> onePedal (0, 0, EditorLayout::width, EditorLayout::height + 1);
        // A 200-pixel band starting 120 pixels down; at 4x zoom it becomes 800 pixels tall.
        const juce::Rectangle<int> soundControls (0, 120, EditorLayout::width, 200);
        // && stops at the first failed write, so later sheets are not written; the pedal sheet is
        // built afresh for each of its three uses.
        const auto ok =
            Canvas::writePng (ContactSheet::pedal (lookup), proofs.getChildFile ("proof_pedal.png")) &&
            Canvas::writePng (ContactSheet::strips (lookup), proofs.getChildFile ("proof_strips.png")) &&
            Canvas::writePng (ContactSheet::panels (lookup), proofs.getChildFile ("proof_panels.png")) &&
            Canvas::writePng (ContactSheet::zoomed (ContactSheet::pedal (lookup).getClippedImage (onePedal), 2), proofs.getChildFile ("proof_pedal_2x.png")) &&
            Canvas::writePng (ContactSheet::zoomed (ContactSheet::pedal (lookup).getClippedImage (soundControls), 4),
                              proofs.getChildFile ("proof_controls_4x.png"));
        return ok ? 0 : 1;
    }

    // The icons take the same folder arguments after their option.
    const auto drawsIcons = juce::String (argv[1]) == "--icons";
    // The output folder is argv[2] after "--icons" and argv[1] otherwise, and the optional font
    // folder is the argument after it.
    const auto folderArgument = drawsIcons ? 2 : 1;

    // argc is at least 2 here, so this can only fail for "--icons" given without a folder.
    if (argc <= folderArgument)
    {
        std::cerr << "usage: vantiro-artwork --icons <icon theme folder> [<font folder>]\n";
        return 2;
    }

    const juce::File outFolder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[folderArgument]));
    // Both folders are resolved against the working directory.
    const juce::File fontFolder (argc > folderArgument + 1 ? juce::File::getCurrentWorkingDirectory().getChildFile (argv[folderArgument + 1])
                                                           : juce::File ("/usr/share/fonts/truetype/dejavu"));

    // Fonts are loaded before any drawing, the icons included, and a missing font folder stops the
    // run before anything is written.
    if (! Canvas::loadFonts (fontFolder))
    {
        std::cerr << "vantiro-artwork: the DejaVu fonts are missing in " << fontFolder.getFullPathName() << " (Debian package fonts-dejavu-core)\n";
        return 1;
    }

    // Icons skip creating the output folder here because writeIcons creates each size folder it
    // needs.
    if (drawsIcons)
        return writeIcons (outFolder) ? 0 : 1;

    if (! outFolder.createDirectory())
    {
        std::cerr << "vantiro-artwork: cannot create " << outFolder.getFullPathName() << "\n";
        return 1;
    }

    // Each picture in the standard set and in the double-resolution set ("name@2x.png").
    for (const auto pixelsPerUnit : { 1, 2 })
    {
        // Set before the draw lambdas run, since they draw at whatever resolution is current.
        Canvas::setResolution (pixelsPerUnit);

        for (const auto& output : outputs())
        {
            const auto image = output.draw();
            const auto fileName =
                pixelsPerUnit == 1 ? juce::String (output.fileName) : juce::String (output.fileName).upToLastOccurrenceOf (".png", false, false) + "@2x.png";
            const auto file = outFolder.getChildFile (fileName);

            // The first failed write exits with 1, and files written before it remain.
            if (! Canvas::writePng (image, file))
            {
                std::cerr << "vantiro-artwork: cannot write " << file.getFullPathName() << "\n";
                return 1;
            }

            // Prints the drawn image's actual pixel size, which at resolution 2 can differ from
            // the size in the name.
            std::cout << fileName << "  " << image.getWidth() << " x " << image.getHeight() << "\n";
        }
    }

    return 0;
}
