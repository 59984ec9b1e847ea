#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Drawing helpers shared by every picture: supersampled rendering, film strips, the fonts and
    the few recurring shapes (printed text, LEDs, screws).
*/
namespace Canvas
{
/** Everything is drawn at this many times the final size and box-filtered down, which gives
    clean edges on fine detail such as knurling and 8-pixel captions.
*/
inline constexpr int oversampling = 4;

using Painter = std::function<void (juce::Graphics&)>;

/** Pixels per unit of the pictures being drawn: 1 for the standard set, 2 for the set that
    screens scaled to 150 % and more show. Everything is drawn in the same units (the editor's
    pixels), so both sets hold the same picture.
*/
void setResolution (int pixelsPerUnit) noexcept;
int resolution() noexcept;

/** Renders a picture of the given size in units, at the current resolution; the painter draws
    in units.
*/
juce::Image render (int width, int height, const Painter& painter);

/** Stacks equal frames top to bottom. */
juce::Image strip (const std::vector<juce::Image>& frames);

/** Writes a PNG, returning false on failure. */
bool writePng (const juce::Image& image, const juce::File& file);

struct Fonts
{
    juce::Typeface::Ptr sans, sansBold, serifBold;
};

/** Loads the DejaVu fonts from the folder; false when one is missing. */
bool loadFonts (const juce::File& folder);
const Fonts& fonts();

juce::Font sans (float height);
juce::Font sansBold (float height, float kerning = 0.0f, float horizontalScale = 1.0f);
juce::Font serifBold (float height, float kerning = 0.0f);

/** Silk-screened text: ink with a faint shadow so it reads on the glossy enamel. */
void printText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, const juce::Font& font, juce::Justification justification,
                juce::Colour ink);

/** The font shrunk horizontally (down to 70 %) until the text fits the width. */
juce::Font fitted (juce::Font font, const juce::String& text, float width);

/** A round LED lens with its chrome bezel; lit LEDs glow past the bezel. */
void drawLed (juce::Graphics& g, juce::Point<float> centre, float radius, bool lit, bool withBezel = true);

/** A slotted chrome screw head. */
void drawScrew (juce::Graphics& g, juce::Point<float> centre, float radius, float slotAngle);

/** A point at the given distance and angle from the centre; angle 0 is twelve o'clock,
    growing clockwise.
*/
juce::Point<float> polar (juce::Point<float> centre, float radius, float angle) noexcept;
} // namespace Canvas
