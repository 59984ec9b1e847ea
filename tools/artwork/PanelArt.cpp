/*
 * Draws the panel artwork through Canvas::render, so each picture comes out at the current
 * resolution with oversampling. The pictures are the browser background, a caption, two-frame
 * dialog keys, the alert background, three alert icons and the about screen. Shapes are placed
 * from EditorLayout rectangles so the art lines up with the editor's components. fillPanel (a
 * gradient with seeded grain) and rule (a light line over a dark one) are shared by several
 * pictures. Apart from the dialog keys, each picture is full editor size and left transparent
 * outside what it draws, so the layers can be stacked.
 */
#include "PanelArt.h"

#include "Canvas.h"
#include "gui/kit/EditorLayout.h"
#include "gui/kit/Palette.h"

namespace PanelArt
{
namespace
{
using juce::Colour;
using juce::ColourGradient;
using juce::Graphics;
using juce::Rectangle;

// The panels cover the whole editor; the about picture is one row taller.
constexpr int panelWidth = EditorLayout::width;
constexpr int panelHeight = EditorLayout::height;
// The about picture is one row taller than the other panels, at 455 rows.
constexpr int aboutHeight = panelHeight + 1;

void fillPanel (Graphics& g, Rectangle<float> area)
{
    // Both gradient points have x 0, so the gradient runs vertically from the area's top to its
    // bottom.
    g.setGradientFill (ColourGradient (Palette::panelLight, 0.0f, area.getY(), Palette::panelDark, 0.0f, area.getBottom(), false));
    g.fillRect (area);

    // A faint fine grain so the panel reads as a material, not a flat fill.
    juce::Graphics::ScopedSaveState save (g);
    // The grain is clipped to the area so that specks never fall outside it. The saved state
    // removes the clip on return.
    g.reduceClipRegion (area.toNearestInt());
    // A fixed seed makes the grain identical on every render, so repeated renders produce the same
    // output files.
    juce::Random random (454);

    for (int i = 0; i < 2200; ++i)
    {
        const auto x = area.getX() + random.nextFloat() * area.getWidth();
        const auto y = area.getY() + random.nextFloat() * area.getHeight();
        g.setColour ((random.nextBool() ? juce::Colours::white : juce::Colours::black).withAlpha (0.05f));
        // Each speck is half a unit square, white or black at 5% alpha.
        g.fillRect (x, y, 0.5f, 0.5f);
    }
}

void rule (Graphics& g, float y, float x0, float x1)
{
    g.setColour (Palette::panelRule);
    // A rule is two rows: the rule colour at y and translucent black at y + 1.
    g.fillRect (x0, y, x1 - x0, 1.0f);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillRect (x0, y + 1.0f, x1 - x0, 1.0f);
}

void drawAbout (Graphics& g)
{
    const auto w = static_cast<float> (panelWidth);
    const auto h = static_cast<float> (aboutHeight);
    fillPanel (g, { 0.0f, 0.0f, w, h });

    // An enamel band across the top carries the names.
    const Rectangle<float> band (0.0f, 0.0f, w, 98.0f);
    // A diagonal gradient from (40, 0) to the band's bottom-right corner, with a middle stop at
    // 0.5.
    ColourGradient paint (Palette::enamelLight, 40.0f, 0.0f, Palette::enamelDark, w, 98.0f, false);
    paint.addColour (0.5, Palette::enamelMid);
    g.setGradientFill (paint);
    g.fillRect (band);
    // A radial sheen centred at (80, 10). It fades out at the distance to (300, 98), about 237
    // units.
    g.setGradientFill (ColourGradient (juce::Colours::white.withAlpha (0.16f), 80.0f, 10.0f, juce::Colours::white.withAlpha (0.0f), 300.0f, 98.0f, true));
    g.fillRect (band);
    rule (g, 98.0f, 0.0f, w);

    // The three name lines are centred across the full width at fixed y positions inside the band.
    Canvas::printText (g, "DRAVON", { 0.0f, 10.0f, w, 14.0f }, Canvas::sansBold (12.0f, 0.5f), juce::Justification::centred, Palette::ink);
    Canvas::printText (g, "Vantiro", { 0.0f, 24.0f, w, 44.0f }, Canvas::serifBold (42.0f, -0.01f), juce::Justification::centred, Palette::ink);
    Canvas::printText (g, "QM5217  TREMOLO", { 0.0f, 70.0f, w, 16.0f }, Canvas::sansBold (11.0f, 0.3f), juce::Justification::centred, Palette::ink);

    // The version row: the caption here, the number from the label at its right.
    const auto version = EditorLayout::versionLabel.toFloat();
    g.setFont (Canvas::sans (15.0f));
    g.setColour (Palette::panelText.withAlpha (0.7f));
    // The caption is right-aligned in a box that ends 6 units left of the version label. The
    // number the editor draws there therefore follows it on the same baseline row.
    g.drawText ("Version", Rectangle<float> (40.0f, version.getY(), version.getX() - 46.0f, version.getHeight()), juce::Justification::bottomRight, false);

    // A cursor shared by heading and line, each of which advances it after drawing.
    auto y = 146.0f;
    const auto heading = [&] (const juce::String& text)
    {
        g.setFont (Canvas::sansBold (10.0f, 0.25f));
        g.setColour (Palette::panelRule.brighter (0.6f));
        g.drawText (text, Rectangle<float> (24.0f, y, w - 48.0f, 14.0f), juce::Justification::centredLeft, false);
        y += 16.0f;
    };
    const auto line = [&] (const juce::String& text, float size = 10.5f)
    {
        g.setFont (Canvas::sans (size));
        g.setColour (Palette::panelText);
        g.drawText (text, Rectangle<float> (24.0f, y, w - 48.0f, size + 3.0f), juce::Justification::centredLeft, false);
        // A line advances by its size plus 3.5: 14 units at 10.5, 13 units at 9.5.
        y += size + 3.5f;
    };

    heading ("CREDITS");
    line ("Concept, DSP and code: the Dravon team");
    line ("Artwork: drawn in code by the Dravon team");
    line ("Built on the JUCE class library");
    // An extra 10-unit gap separates sections.
    y += 10.0f;

    heading ("LICENCE");
    line ("Copyright 2026 Dravon.", 9.5f);
    line ("This program is free software: you can redistribute it", 9.5f);
    line ("and/or modify it under the terms of the GNU General", 9.5f);
    line ("Public License, version 3 or (at your option) any later", 9.5f);
    line ("version. It comes with ABSOLUTELY NO WARRANTY.", 9.5f);
    line ("JUCE is used under the GPL-3.0 licence.", 9.5f);
    y += 10.0f;

    heading ("TRADEMARKS");
    line ("VST is a registered trademark of Steinberg Media", 9.5f);
    line ("Technologies GmbH. AAX is a trademark of Avid", 9.5f);
    line ("Technology, Inc. All other trademarks are the", 9.5f);
    line ("property of their respective owners.", 9.5f);

    // A closing rule near the bottom, inset 24 units from each side, above the centred footer.
    rule (g, 420.0f, 24.0f, w - 24.0f);
    g.setFont (Canvas::sans (9.5f));
    g.setColour (Palette::panelText.withAlpha (0.6f));
    g.drawText (juce::String (juce::CharPointer_UTF8 ("www.dravon-audio.com    \xc2\xb7    click to close")), Rectangle<float> (0.0f, 428.0f, w, 14.0f),
                juce::Justification::centred, false);
}
} // namespace

juce::Image browserBackground()
{
    return Canvas::render (panelWidth, panelHeight,
                           [] (Graphics& g)
                           {
                               // The panel fill covers the whole picture.
                               fillPanel (g, { 0.0f, 0.0f, static_cast<float> (panelWidth), static_cast<float> (panelHeight) });

                               // A soft well behind the folder bar, the list and the name row, its
                               // edges on theirs; the rule under the caption as wide.
                               const auto well = EditorLayout::fileBrowserContent.toFloat();
                               // The rule under the caption spans exactly the well's width.
                               rule (g, 50.0f, well.getX(), well.getRight());
                               g.setColour (juce::Colours::black.withAlpha (0.25f));
                               // The well is a translucent black rounded rectangle, so the panel's
                               // gradient and grain show through it.
                               g.fillRoundedRectangle (well, 3.0f);
                           });
}

juce::Image caption (const juce::String& text)
{
    return Canvas::render (panelWidth, panelHeight,
                           [text] (Graphics& g)
                           {
                               g.setFont (Canvas::sansBold (20.0f, 0.25f));
                               g.setColour (Palette::panelText);
                               // The caption is centred across the full width in the band from y
                               // 14 to 40.
                               g.drawText (text, Rectangle<float> (0.0f, 14.0f, static_cast<float> (panelWidth), 26.0f), juce::Justification::centred, false);
                           });
}

juce::Image dialogButtonStrip (const juce::String& text)
{
    // The key size in units; the rendered frames scale with the resolution.
    constexpr int w = 132, h = 51;
    std::vector<juce::Image> frames;

    // Frame 0 is the released key and frame 1 the pressed key. strip stacks them in that order,
    // top to bottom.
    for (int pressed = 0; pressed < 2; ++pressed)
        frames.push_back (Canvas::render (w, h,
                                          [&] (Graphics& g)
                                          {
                                              // The body is inset 3 units at each side, 4 at the
                                              // top and 5 at the bottom. The pressed frame moves
                                              // it down 1 unit.
                                              const auto body = Rectangle<float> (3.0f, 4.0f, w - 6.0f, h - 9.0f).translated (0.0f, pressed == 1 ? 1.0f : 0.0f);

                                              // Only the released key casts a shadow, so the
                                              // pressed key looks pushed in.
                                              if (pressed == 0)
                                                  juce::DropShadow (Colour (0xc0000000), 4, { 0, 2 })
                                                      .drawForPath (g,
                                                                    [&]
                                                                    {
                                                                        juce::Path p;
                                                                        p.addRoundedRectangle (body, 6.0f);
                                                                        return p;
                                                                    }());

                                              // The pressed key runs from dark to a darkened
                                              // light, roughly reversing the released key's
                                              // light-to-dark fill.
                                              g.setGradientFill (ColourGradient (pressed == 1 ? Palette::buttonDark : Palette::buttonLight, 0.0f, body.getY(),
                                                                                 pressed == 1 ? Palette::buttonLight.darker (0.2f) : Palette::buttonDark, 0.0f,
                                                                                 body.getBottom(), false));
                                              g.fillRoundedRectangle (body, 6.0f);
                                              g.setColour (juce::Colours::white.withAlpha (pressed == 1 ? 0.08f : 0.3f));
                                              // A thin highlight along the top edge, much fainter
                                              // when pressed.
                                              g.drawLine (body.getX() + 6.0f, body.getY() + 0.8f, body.getRight() - 6.0f, body.getY() + 0.8f, 1.0f);
                                              g.setColour (juce::Colours::black);
                                              g.drawRoundedRectangle (body, 6.0f, 1.0f);

                                              // Sized for the longest caption, NEW FOLDER, to keep
                                              // room at both ends of the key.
                                              g.setFont (Canvas::sansBold (13.5f, 0.1f));
                                              g.setColour (juce::Colours::black.withAlpha (0.6f));
                                              // A dark copy 0.8 units higher, drawn first, gives
                                              // the caption an engraved edge.
                                              g.drawText (text, body.translated (0.0f, -0.8f), juce::Justification::centred, false);
                                              g.setColour (Palette::ink.withAlpha (pressed == 1 ? 0.85f : 1.0f));
                                              g.drawText (text, body, juce::Justification::centred, false);
                                          }));

    // At resolution 1 the result is 132 × 102 pixels.
    return Canvas::strip (frames);
}

juce::Image alertBackground()
{
    return Canvas::render (panelWidth, panelHeight,
                           [] (Graphics& g)
                           {
                               const auto area = EditorLayout::alertPanel.toFloat();
                               fillPanel (g, area);
                               // The rules run along the top and bottom edges of the alert panel,
                               // from x 0 to its right edge.
                               rule (g, area.getY(), 0.0f, area.getRight());
                               rule (g, area.getBottom() - 2.0f, 0.0f, area.getRight());
                           });
}

juce::Image icon (Icon kind)
{
    return Canvas::render (
        panelWidth, panelHeight,
        [kind] (Graphics& g)
        {
            // The warning icon is a triangle in warningIcon; every other kind is a circle in
            // roundIcon.
            if (kind == Icon::warning)
            {
                const auto r = EditorLayout::warningIcon.toFloat().reduced (0.5f);
                juce::Path tri;
                // The apex sits at the top centre; all three corners are inset 1 unit from the
                // rectangle.
                tri.addTriangle (r.getCentreX(), r.getY() + 1.0f, r.getRight() - 1.0f, r.getBottom() - 1.0f, r.getX() + 1.0f, r.getBottom() - 1.0f);
                const auto rounded = tri.createPathWithRoundedCorners (3.5f);
                g.setGradientFill (
                    ColourGradient (Palette::warning.brighter (0.3f), 0.0f, r.getY(), Palette::warning.darker (0.3f), 0.0f, r.getBottom(), false));
                g.fillPath (rounded);
                g.setColour (Palette::warning.darker (0.7f));
                g.strokePath (rounded, juce::PathStrokeType (1.0f));

                g.setColour (juce::Colour (0xff1a1206));
                const auto cx = r.getCentreX();
                juce::Path bar;
                // The exclamation mark is a rounded bar with a dot below it, both centred on the
                // triangle's axis.
                bar.addRoundedRectangle (cx - 2.2f, r.getY() + 12.0f, 4.4f, 15.0f, 2.0f);
                g.fillPath (bar);
                g.fillEllipse (cx - 2.6f, r.getBottom() - 9.0f, 5.2f, 5.2f);
                return;
            }

            const auto r = EditorLayout::roundIcon.toFloat().reduced (0.5f);
            // Any kind other than success takes the error colour.
            const auto base = kind == Icon::success ? Palette::success : Palette::error;
            g.setGradientFill (ColourGradient (base.brighter (0.35f), r.getX(), r.getY(), base.darker (0.35f), r.getRight(), r.getBottom(), false));
            g.fillEllipse (r);
            g.setColour (base.darker (0.7f));
            g.drawEllipse (r.reduced (0.5f), 1.0f);

            const auto c = r.getCentre();
            juce::Path mark;

            if (kind == Icon::success)
            {
                // The check mark is a single path through three points, starting left and ending
                // high on the right.
                mark.startNewSubPath (c.x - 10.0f, c.y + 0.5f);
                mark.lineTo (c.x - 3.0f, c.y + 7.5f);
                mark.lineTo (c.x + 10.5f, c.y - 7.5f);
            }
            else
            {
                // The cross is two separate sub-paths from corner to corner.
                mark.startNewSubPath (c.x - 8.0f, c.y - 8.0f);
                mark.lineTo (c.x + 8.0f, c.y + 8.0f);
                mark.startNewSubPath (c.x + 8.0f, c.y - 8.0f);
                mark.lineTo (c.x - 8.0f, c.y + 8.0f);
            }

            // Round caps and joins keep the mark's ends and corners soft at 4.5 units wide.
            const juce::PathStrokeType stroke (4.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
            g.setColour (kind == Icon::success ? juce::Colour (0xff10301a) : juce::Colours::white);
            g.strokePath (mark, stroke);
        });
}

// drawAbout is passed directly as the painter, and the picture uses the taller about height.
juce::Image about() { return Canvas::render (panelWidth, aboutHeight, drawAbout); }
} // namespace PanelArt
