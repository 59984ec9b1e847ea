// vantiro-manual-picture: the user manual's picture of the editor, with a numbered mark on each
// control, as a one-page PDF that groff places in the manual.
// Usage: vantiro-manual-picture <picture.pdf> [--preset <file.dqmp>] [--size-macro <file>] [--png <file>]
//   --preset       the preset the pictured editor shows (default: a fresh instance)
//   --size-macro   also write the picture's page size as groff registers, for the manual's layout
//   --png          also write the picture as PNG, to look at
#include "Callouts.h"
#include "EditorPicture.h"
#include "PdfImageFile.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <iostream>
#include <optional>

namespace
{
// Drawn at twice the pedal's size, so the printed page stays sharp at about 200 dpi.
constexpr int pixelsPerUnit = 2;

// Debian's fonts-dejavu-core, which the artwork uses too; JUCE's default bold font otherwise.
constexpr const char* markFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct Options
{
    juce::File pdf, preset, sizeMacro, png;
};

constexpr const char* usage = "usage: vantiro-manual-picture <picture.pdf> [--preset <file.dqmp>] [--size-macro <file>] [--png <file>]\n";

std::optional<Options> parse (int argc, char** argv)
{
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    Options options;
    bool havePdf = false;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String argument = juce::CharPointer_UTF8 (argv[i]);
        juce::File* target = nullptr;

        if (argument == "--preset")
            target = &options.preset;
        else if (argument == "--size-macro")
            target = &options.sizeMacro;
        else if (argument == "--png")
            target = &options.png;

        if (target != nullptr)
        {
            if (++i >= argc || juce::String (juce::CharPointer_UTF8 (argv[i])).isEmpty())
                return std::nullopt;
            *target = cwd.getChildFile (juce::CharPointer_UTF8 (argv[i]));
        }
        else if (! havePdf && argument.isNotEmpty() && ! argument.startsWith ("-"))
        {
            options.pdf = cwd.getChildFile (argument);
            havePdf = true;
        }
        else
        {
            return std::nullopt;
        }
    }

    return havePdf ? std::optional<Options> (options) : std::nullopt;
}

/** A home of no value for the editor's settings and the preset folder, gone when this is. */
class ThrowawayHome
{
public:
    ThrowawayHome()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("vantiro-manual-picture", {}, false))
    {
        folder.createDirectory();
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        ::setenv ("XDG_CONFIG_HOME", folder.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
    }

    ~ThrowawayHome() { folder.deleteRecursively(); }

    ThrowawayHome (const ThrowawayHome&) = delete;
    ThrowawayHome& operator= (const ThrowawayHome&) = delete;

    [[nodiscard]] bool exists() const { return folder.isDirectory(); }

private:
    juce::File folder;
};

juce::Font markFont()
{
    juce::MemoryBlock data;
    if (juce::File (markFontFile).loadFileAsData (data))
        if (auto typeface = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize()))
            return juce::Font (typeface);

    return juce::Font (11.0f, juce::Font::bold);
}

bool writeSizeMacro (const juce::File& target)
{
    juce::String text;
    text << ".\\\" The editor picture's page in points, written by vantiro-manual-picture with the picture.\n"
         << ".nr editor-picture-width " << Callouts::canvas.width << "\n"
         << ".nr editor-picture-height " << Callouts::canvas.height << "\n";
    return target.replaceWithText (text, false, false, "\n");
}

bool writePng (const juce::Image& picture, const juce::File& target)
{
    juce::MemoryOutputStream png;
    return juce::PNGImageFormat().writeImageToStream (picture, png) && target.replaceWithData (png.getData(), png.getDataSize());
}
} // namespace

int main (int argc, char** argv)
{
    const auto options = parse (argc, argv);
    if (! options)
    {
        std::cerr << usage;
        return 2;
    }

    // Before anything reads HOME: the settings and the preset folder must not be the user's.
    const ThrowawayHome home;
    if (! home.exists())
    {
        std::cerr << "vantiro-manual-picture: no temporary folder could be made\n";
        return 1;
    }

    const juce::ScopedJuceInitialiser_GUI toolkit;

    const auto editor = EditorPicture::render (options->preset, pixelsPerUnit);
    if (editor.problem.isNotEmpty())
    {
        std::cerr << "vantiro-manual-picture: " << editor.problem << "\n";
        return 1;
    }

    const auto picture = Callouts::compose (editor.picture, pixelsPerUnit, markFont());
    const juce::Point<int> pageInPoints (Callouts::canvas.width, Callouts::canvas.height);

    if (! PdfImageFile::writeToFile (picture, pageInPoints, options->pdf))
    {
        std::cerr << "vantiro-manual-picture: could not write " << options->pdf.getFullPathName() << "\n";
        return 1;
    }

    if (options->sizeMacro != juce::File() && ! writeSizeMacro (options->sizeMacro))
    {
        std::cerr << "vantiro-manual-picture: could not write " << options->sizeMacro.getFullPathName() << "\n";
        return 1;
    }

    if (options->png != juce::File() && ! writePng (picture, options->png))
    {
        std::cerr << "vantiro-manual-picture: could not write " << options->png.getFullPathName() << "\n";
        return 1;
    }

    return 0;
}
