/*
 * Draws pictures at the current resolution times oversampling into a large image, then box-filters
 * them down to the output size. It also stacks frames into film strips, writes PNGs, holds the
 * loaded typefaces and draws recurring shapes: printed text, LEDs and screws. setResolution and
 * loadFonts set file-level state that render and the font factories read, so both must run before
 * drawing. Fonts made before loadFonts wrap null typefaces. Painters and shape helpers work in
 * editor units, and render's transform maps those units to pixels.
 */
#include "Canvas.h"

#include "gui/kit/Palette.h"

#include <cmath>
#include <cstring>

namespace Canvas
{
namespace
{
// Read by fonts() and the font factories. The members stay null until loadFonts assigns them.
Fonts loadedFonts;
// Starts at 1; setResolution keeps it within 1 to 4.
int pixelsPerUnitNow = 1;

// Box filter over premultiplied pixels: the exact average, so the output is reproducible.
juce::Image downsample (const juce::Image& big, int width, int height)
{
    // The big image must measure exactly oversampling times width by height. Each output pixel
    // averages an n×n block, and adding count / 2 before dividing rounds to nearest. For example,
    // 16 values summing to 200 give (200 + 8) / 16 = 13. A block sums to at most 16 × 255 = 4080,
    // well within int.
    juce::Image small (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    const juce::Image::BitmapData src (big, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData dst (small, juce::Image::BitmapData::writeOnly);
    constexpr int n = oversampling;
    constexpr int count = n * n;

    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            int a = 0, r = 0, gr = 0, b = 0;

            for (int dy = 0; dy < n; ++dy)
            {
                for (int dx = 0; dx < n; ++dx)
                {
                    // Pixels are read as PixelARGB, matching the ARGB format that render gives the
                    // big image.
                    const auto* p = reinterpret_cast<const juce::PixelARGB*> (src.getPixelPointer (x * n + dx, y * n + dy));
                    a += p->getAlpha();
                    r += p->getRed();
                    gr += p->getGreen();
                    b += p->getBlue();
                }
            }

            auto* q = reinterpret_cast<juce::PixelARGB*> (dst.getPixelPointer (x, y));
            // The channels stay premultiplied. Averaging premultiplied values keeps each colour
            // channel no larger than its alpha.
            q->setARGB (static_cast<juce::uint8> ((a + count / 2) / count), static_cast<juce::uint8> ((r + count / 2) / count),
                        static_cast<juce::uint8> ((gr + count / 2) / count), static_cast<juce::uint8> ((b + count / 2) / count));
        }
    }

    return small;
}

juce::Typeface::Ptr loadTypeface (const juce::File& file)
{
    juce::MemoryBlock data;

    // A file that cannot be read gives a null pointer, which loadFonts then reports as false.
    if (! file.loadFileAsData (data))
        return {};

    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}
} // namespace

// Out-of-range requests are clamped: 0 becomes 1 and 8 becomes 4.
void setResolution (int pixelsPerUnit) noexcept { pixelsPerUnitNow = juce::jlimit (1, 4, pixelsPerUnit); }

int resolution() noexcept { return pixelsPerUnitNow; }

juce::Image render (int width, int height, const Painter& painter)
{
    // At resolution 2 the scale is 8. A 325 × 454 unit picture is then painted at 2600 × 3632
    // pixels and reduced to 650 × 908.
    const auto scale = pixelsPerUnitNow * oversampling;
    juce::Image big (juce::Image::ARGB, width * scale, height * scale, true, juce::SoftwareImageType());
    {
        juce::Graphics g (big);
        // This scale lets the painter draw in units, whatever the resolution.
        g.addTransform (juce::AffineTransform::scale (static_cast<float> (scale)));
        painter (g);
    }
    // The Graphics context has gone out of scope by this point, so all drawing into big is
    // complete before its pixels are read.
    return downsample (big, width * pixelsPerUnitNow, height * pixelsPerUnitNow);
}

juce::Image strip (const std::vector<juce::Image>& frames)
{
    // Frames must be non-empty and all the same size. Both rules are checked only by jassert.
    jassert (! frames.empty());
    const auto w = frames.front().getWidth();
    const auto h = frames.front().getHeight();
    // Frame i occupies rows i·h to i·h + h - 1 of the result.
    juce::Image result (juce::Image::ARGB, w, h * static_cast<int> (frames.size()), true, juce::SoftwareImageType());
    int index = 0;

    for (const auto& frame : frames)
    {
        jassert (frame.getWidth() == w && frame.getHeight() == h);
        const juce::Image::BitmapData src (frame, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData dst (result, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < h; ++y)
            std::memcpy (dst.getLinePointer (index * h + y), src.getLinePointer (y), static_cast<size_t> (w * src.pixelStride));

        ++index;
    }

    return result;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    // The file is deleted first so the stream writes into an empty file rather than after any old
    // contents.
    file.deleteFile();
    juce::FileOutputStream out (file);

    if (! out.openedOk())
        return false;

    juce::PNGImageFormat png;
    return png.writeImageToStream (image, out);
}

bool loadFonts (const juce::File& folder)
{
    loadedFonts.sans = loadTypeface (folder.getChildFile ("DejaVuSans.ttf"));
    loadedFonts.sansBold = loadTypeface (folder.getChildFile ("DejaVuSans-Bold.ttf"));
    loadedFonts.serifBold = loadTypeface (folder.getChildFile ("DejaVuSerif-Bold.ttf"));
    // Returns true only when all three typefaces loaded; any that did load are kept either way.
    return loadedFonts.sans != nullptr && loadedFonts.sansBold != nullptr && loadedFonts.serifBold != nullptr;
}

const Fonts& fonts() { return loadedFonts; }

juce::Font sans (float height) { return juce::Font (loadedFonts.sans).withHeight (height); }

juce::Font sansBold (float height, float kerning, float horizontalScale)
{
    return juce::Font (loadedFonts.sansBold).withHeight (height).withExtraKerningFactor (kerning).withHorizontalScale (horizontalScale);
}

juce::Font serifBold (float height, float kerning) { return juce::Font (loadedFonts.serifBold).withHeight (height).withExtraKerningFactor (kerning); }

juce::Font fitted (juce::Font font, const juce::String& text, float width)
{
    const auto natural = font.getStringWidthFloat (text);

    // The horizontal scale shrinks in proportion to the overflow, with a floor of 0.7. A natural
    // width of 120 against 100 at scale 1 gives 0.833. A natural width of 200 would give 0.5,
    // which is clamped to 0.7, so the text can still overflow. The natural > 0 test prevents
    // division by zero when width is negative.
    if (natural > width && natural > 0.0f)
        font.setHorizontalScale (juce::jmax (0.7f, font.getHorizontalScale() * width / natural));

    return font;
}

void printText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, const juce::Font& font, juce::Justification justification,
                juce::Colour ink)
{
    g.setFont (font);
    // The shadow is drawn first, 0.6 units lower, so the ink lands on top of it.
    g.setColour (Palette::inkShadow);
    g.drawText (text, area.translated (0.0f, 0.6f), justification, false);
    g.setColour (ink);
    g.drawText (text, area, justification, false);
}

void drawLed (juce::Graphics& g, juce::Point<float> c, float r, bool lit, bool withBezel)
{
    if (withBezel)
    {
        // The chrome ring extends 2.2 units past the lens. The black disc extends 0.6 past it,
        // leaving a dark seam between lens and bezel.
        const auto br = r + 2.2f;
        g.setGradientFill (juce::ColourGradient (Palette::chromeLight, c.x - br, c.y - br, Palette::chromeDark, c.x + br, c.y + br, false));
        g.fillEllipse (c.x - br, c.y - br, br * 2.0f, br * 2.0f);
        g.setColour (juce::Colours::black.withAlpha (0.8f));
        g.fillEllipse (c.x - r - 0.6f, c.y - r - 0.6f, (r + 0.6f) * 2.0f, (r + 0.6f) * 2.0f);
    }

    if (lit)
    {
        // The glow spills over the bezel and the paint around it.
        const auto gr = r * 3.2f;
        // A radial glow from the centre out to 3.2 radii, fading to fully transparent at its edge.
        juce::ColourGradient glow (Palette::ledGlow.withAlpha (0.55f), c.x, c.y, Palette::ledGlow.withAlpha (0.0f), c.x + gr, c.y, true);
        g.setGradientFill (glow);
        g.fillEllipse (c.x - gr, c.y - gr, gr * 2.0f, gr * 2.0f);

        // The lens gradient is only set here. It is filled below by the ellipse shared with the
        // unlit branch, and its bright point sits up and left of the centre.
        juce::ColourGradient lens (juce::Colour (0xfffff2c0), c.x - r * 0.2f, c.y - r * 0.25f, Palette::ledOn, c.x + r, c.y + r, true);
        lens.addColour (0.45, Palette::ledOn.brighter (0.3f));
        g.setGradientFill (lens);
    }
    else
    {
        juce::ColourGradient lens (Palette::ledOff.brighter (0.6f), c.x - r * 0.3f, c.y - r * 0.4f, Palette::ledOff.darker (0.6f), c.x + r, c.y + r, true);
        g.setGradientFill (lens);
    }

    // Fills the lens with whichever gradient the branch above chose.
    g.fillEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f);

    // A specular dot on the dome.
    g.setColour (juce::Colours::white.withAlpha (lit ? 0.75f : 0.45f));
    // The highlight is offset toward the upper left, and is brighter on a lit lens.
    g.fillEllipse (c.x - r * 0.55f, c.y - r * 0.6f, r * 0.55f, r * 0.4f);
}

void drawScrew (juce::Graphics& g, juce::Point<float> c, float r, float slotAngle)
{
    // The shadow is cast from the same circle as the head, offset by (1, 1) with a radius of 3.
    juce::DropShadow (juce::Colours::black.withAlpha (0.6f), 3, { 1, 1 })
        .drawForPath (g,
                      [&]
                      {
                          juce::Path p;
                          p.addEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f);
                          return p;
                      }());
    g.setGradientFill (juce::ColourGradient (Palette::chromeLight, c.x - r, c.y - r, Palette::chromeDark, c.x + r, c.y + r, false));
    g.fillEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f);
    g.setColour (Palette::chromeDark.withAlpha (0.8f));
    g.drawEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f, 0.5f);

    // The slot runs through the centre, 0.8 r to each side. Because polar's angle 0 points up, a
    // slotAngle of 0 gives a vertical slot.
    const auto a = polar (c, r * 0.8f, slotAngle);
    const auto b = polar (c, r * 0.8f, slotAngle + juce::MathConstants<float>::pi);
    g.setColour (juce::Colours::black.withAlpha (0.75f));
    g.drawLine ({ a, b }, r * 0.32f);
    g.setColour (juce::Colours::white.withAlpha (0.35f));
    // A thinner light line offset by (0.3, 0.5) catches the slot's lower edge.
    g.drawLine ({ a.translated (0.3f, 0.5f), b.translated (0.3f, 0.5f) }, r * 0.1f);
}

juce::Point<float> polar (juce::Point<float> centre, float radius, float angle) noexcept
{
    // y grows downwards, so angle 0 gives (cx, cy - r), straight up. An angle of pi/2 gives (cx +
    // r, cy).
    return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
}
} // namespace Canvas
