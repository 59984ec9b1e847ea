/*
 * Renders the tremolo pedal's editor artwork into JUCE images: one full background, filmstrips for
 * the controls' states, and an application icon. Each public function draws its frames through
 * Canvas::render and, for strips, joins them with Canvas::strip, so the order of frames in a strip
 * is the order its consumer must index. Sizes and positions come from EditorLayout and colours
 * from Palette, so the background's seats, recesses and captions line up with the separately drawn
 * strips. knobAngle is shared by the knob strip and the printed graduations, so both span the same
 * ±sweep. The icon reuses the knob, footswitch and flake helpers on a 256-unit design square that
 * is scaled to the requested size.
 */
#include "PedalArt.h"

#include "Canvas.h"
#include "gui/kit/EditorLayout.h"
#include "gui/kit/Palette.h"

#include <cmath>

namespace PedalArt
{
namespace
{
using juce::Colour;
using juce::ColourGradient;
using juce::Graphics;
using juce::Path;
using juce::Point;
using juce::Rectangle;

constexpr float pi = juce::MathConstants<float>::pi;

// Knob geometry, relative to the centre of a 73 × 72 frame.
constexpr float skirtRadius = 27.0f;
// capRadius bounds the knurled side of the cap and capTopRadius its flat top; the ridges are drawn
// in the ring between the two.
constexpr float capRadius = 19.5f;
constexpr float capTopRadius = 15.5f;
// Half the knob's travel: knobAngle maps the first frame to -sweep and the last to +sweep, so a
// whole turn covers 300°.
constexpr float sweep = pi * 5.0f / 6.0f; // ±150°: seven to five o'clock
// With 11 ticks the last index is 10, so the middle major tick falls on index 5; an even tick
// count would leave no index with 2 * i == last and so no middle major tick.
constexpr int plainTicks = 11;
// 19 ticks give a last index of 18, so the middle major tick is index 9.
constexpr int syncDivisions = 19;

// Converting to float before taking the centre keeps half pixels: a 73 × 72 frame gives (36.5,
// 36).
Point<float> centreOf (Rectangle<int> r) { return r.toFloat().getCentre(); }

// Builds the circle from its bounding box, top-left at the centre minus the radius; each call
// returns a new path.
Path circle (Point<float> c, float r)
{
    Path p;
    p.addEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f);
    return p;
}

Path roundedBox (Rectangle<float> r, float corner)
{
    Path p;
    p.addRoundedRectangle (r, corner);
    return p;
}

// ---------------------------------------------------------------------------------------------
// Knob

void drawKnob (Graphics& g, Point<float> c, float angle)
{
    // Skirt: lit from the upper left, so the light stays put while the knob turns.
    g.setGradientFill (ColourGradient (Palette::knobLight, c.x - skirtRadius * 0.7f, c.y - skirtRadius * 0.8f, Palette::knobDark, c.x + skirtRadius * 0.6f,
                                       c.y + skirtRadius, false));
    // Base fill of the whole skirt disc; the slope and graduations below are laid over it.
    g.fillPath (circle (c, skirtRadius));

    // The skirt's slope towards its rim.
    ColourGradient slope (Colour (0x00000000), c.x, c.y, Colour (0x70000000), c.x + skirtRadius, c.y, true);
    // The radial slope stays clear up to 0.78 of the radius (about 21 of 27 units) and only then
    // darkens, so just the outer band of the skirt looks bevelled.
    slope.addColour (0.78, Colour (0x00000000));
    g.setGradientFill (slope);
    g.fillPath (circle (c, skirtRadius));

    g.setColour (juce::Colours::white.withAlpha (0.16f));
    // Inset by 0.6 so the 0.7-wide highlight stroke stays inside the skirt's edge rather than
    // straddling it.
    g.drawEllipse (c.x - skirtRadius + 0.6f, c.y - skirtRadius + 0.6f, (skirtRadius - 0.6f) * 2.0f, (skirtRadius - 0.6f) * 2.0f, 0.7f);

    // Skirt graduations: turning with the knob, they make its motion readable.
    for (int i = 0; i < 30; ++i)
    {
        const auto a = angle + static_cast<float> (i) * 2.0f * pi / 30.0f;
        // lit depends on the absolute screen angle, not on the line's index, so the bright side
        // stays fixed while the lines pass through it; it runs from 0 to 1, giving alphas from
        // 0.05 to 0.18.
        const auto lit = 0.5f + 0.5f * std::cos (a + pi * 0.25f);
        g.setColour (juce::Colours::white.withAlpha (0.05f + 0.13f * lit));
        // The lines run from 22 to 25.2 units out, clear of the cap shadow's core and of the rim
        // highlight.
        g.drawLine ({ Canvas::polar (c, capRadius + 2.5f, a), Canvas::polar (c, skirtRadius - 1.8f, a) }, 0.6f);
    }

    // The cap casts a soft shadow onto the skirt.
    g.setGradientFill (ColourGradient (Colour (0x90000000), c.x + 1.5f, c.y + 2.0f, Colour (0x00000000), c.x + 1.5f + capRadius + 3.0f, c.y + 2.0f, true));
    // The shadow is a radial gradient centred on the same (1.5, 2) offset as the disc it fills, so
    // it fades evenly out to radius 22.5, just past the cap.
    g.fillPath (circle (c.translated (1.5f, 2.0f), capRadius + 3.0f));

    // Knurled cap side.
    g.setGradientFill (ColourGradient (Colour (0xff2d2d31), c.x - capRadius, c.y - capRadius, Palette::knobDark, c.x + capRadius, c.y + capRadius, false));
    g.fillPath (circle (c, capRadius));

    // Forty-eight ridges, 7.5° apart, rotating with the knob like the skirt graduations.
    for (int i = 0; i < 48; ++i)
    {
        const auto a = angle + static_cast<float> (i) * 2.0f * pi / 48.0f;
        const auto lit = 0.5f + 0.5f * std::cos (a + pi * 0.25f);
        // Squaring lit sharpens the lit side: lit 1 gives alpha 0.58, lit 0.5 gives about 0.21,
        // lit 0 leaves the floor of 0.08.
        g.setColour (Palette::knobRidge.withAlpha (0.08f + 0.5f * lit * lit));
        // The ridges span from 16.1 to 19.1 units, between the cap top's edge and the cap's
        // outline.
        g.drawLine ({ Canvas::polar (c, capTopRadius + 0.6f, a), Canvas::polar (c, capRadius - 0.4f, a) }, 0.55f);
    }

    // Cap top, slightly domed, with a soft highlight.
    g.setGradientFill (ColourGradient (Colour (0xff3c3c41), c.x - capTopRadius * 0.6f, c.y - capTopRadius * 0.7f, Colour (0xff0b0b0c),
                                       c.x + capTopRadius * 0.7f, c.y + capTopRadius, false));
    // The top is filled over the ridges' inner ends, so the ridges show only on the side band.
    g.fillPath (circle (c, capTopRadius));
    // A radial highlight centred up and to the left of the middle with an 11-unit radius; it is
    // the same light direction as the skirt.
    g.setGradientFill (ColourGradient (juce::Colours::white.withAlpha (0.28f), c.x - 5.0f, c.y - 8.0f, juce::Colours::white.withAlpha (0.0f),
                                       c.x - 5.0f + 11.0f, c.y - 8.0f, true));
    g.fillPath (circle (c, capTopRadius));
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawEllipse (c.x - capTopRadius, c.y - capTopRadius, capTopRadius * 2.0f, capTopRadius * 2.0f, 0.6f);

    // Pointer: one inlaid cream line from the middle of the cap out across the skirt, drawn as a
    // single stroke so it stays one clean line at every angle.
    const auto inner = Canvas::polar (c, 4.0f, angle);
    // The pointer starts 4 units from the centre and ends 1.6 units inside the skirt's rim, so it
    // crosses both cap and skirt.
    const auto tip = Canvas::polar (c, skirtRadius - 1.6f, angle);
    Path pointerLine;
    pointerLine.startNewSubPath (inner);
    pointerLine.lineTo (tip);
    // The dark pass goes first, wider (3.2 against 2.2) and nudged down and right, so a dark edge
    // shows around the cream line drawn over it.
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.strokePath (pointerLine, juce::PathStrokeType (3.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
                  juce::AffineTransform::translation (0.4f, 0.6f));
    g.setColour (Palette::pointer);
    g.strokePath (pointerLine, juce::PathStrokeType (2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// ticks: graduations from seven to five o'clock, the first, middle and last ones longer.
void drawKnobSeat (Graphics& g, Rectangle<int> bounds, int ticks)
{
    // Only the centre of bounds is used; the ring's reach comes from skirtRadius, so bounds must
    // be the knob's frame for the ring to sit around the knob strip.
    const auto c = centreOf (bounds);
    const auto last = ticks - 1;

    // Graduation ring printed on the enamel, from seven to five o'clock.
    for (int i = 0; i <= last; ++i)
    {
        // Tick i uses the same mapping as frame i of a knob strip with ticks frames, so the first
        // and last ticks match the knob's end positions.
        const auto a = knobAngle (i, ticks);
        // Ends and middle are major: with 11 ticks that is indices 0, 5 and 10.
        const auto major = (i == 0 || 2 * i == last || i == last);
        // Ticks start 29.2 units out, 2.2 beyond the skirt, so the knob never covers them; major
        // ones reach 35 units and minor ones 33.
        const auto r0 = skirtRadius + 3.2f;
        const auto r1 = skirtRadius + (major ? 8.0f : 6.0f);
        // Each tick is drawn first in the shadow ink 0.6 lower, then in ink, giving a printed,
        // slightly raised look.
        g.setColour (Palette::inkShadow);
        g.drawLine ({ Canvas::polar (c, r0, a).translated (0.0f, 0.6f), Canvas::polar (c, r1, a).translated (0.0f, 0.6f) }, major ? 1.5f : 1.0f);
        g.setColour (Palette::ink);
        g.drawLine ({ Canvas::polar (c, r0, a), Canvas::polar (c, r1, a) }, major ? 1.5f : 1.0f);
    }

    // Cast after the ticks and before the knob, so it darkens the enamel and ticks around the knob
    // but sits under the knob itself.
    juce::DropShadow (Colour (0xb0000000), 7, { 2, 4 }).drawForPath (g, circle (c, skirtRadius));

    // The knob itself, so that the face still looks whole without its strip.
    drawKnob (g, c, 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Lever

constexpr float nutRadius = 10.5f;

// Draws a hex nut with a recessed bushing at c; used both on the background and under each lever
// frame.
void drawLeverNut (Graphics& g, Point<float> c)
{
    Path hex;
    // A six-sided polygon rotated by pi/6, with nutRadius as its radius.
    hex.addPolygon (c, 6, nutRadius, pi / 6.0f);
    g.setGradientFill (ColourGradient (Palette::chromeLight, c.x - nutRadius, c.y - nutRadius, Palette::chromeDark, c.x + nutRadius, c.y + nutRadius, false));
    g.fillPath (hex);
    g.setColour (Palette::chromeDark);
    g.strokePath (hex, juce::PathStrokeType (0.6f));

    // The threaded bushing inside the nut.
    const auto br = 6.0f;
    // The bushing's gradient runs the opposite way to the nut's (dark at the upper left), so it
    // reads as sunk into the nut.
    g.setGradientFill (ColourGradient (Palette::chromeDark, c.x - br, c.y - br, Palette::chromeLight, c.x + br, c.y + br, false));
    g.fillPath (circle (c, br));
    g.setColour (Colour (0xff1a1a1c));
    // The dark core is the hole the lever's bat rises from.
    g.fillPath (circle (c, 3.6f));
}

// The lever pivots on the middle caption's row, so its middle position sits beside SQUARE.
Point<float> leverPivotIn (Rectangle<float> lever) { return { lever.getCentreX(), lever.getY() + static_cast<float> (EditorLayout::leverPositionRows[1]) }; }

// position: 0 up, 1 middle, 2 down. c is the pivot; up and down end their ball on the row of
// their caption (EditorLayout::leverPositionRows, relative to the lever's top). In the middle
// the bat is tipped towards the captions and points at the middle one, shorter for leaning
// towards the player, its ball a little larger: seen from above, a lever standing straight up
// would show only its ball over the nut and look like a bare nut.
void drawLever (Graphics& g, Point<float> c, float leverTop, int position)
{
    // The nut is redrawn in each lever frame, so the bat appears to come out of it whatever the
    // background shows.
    drawLeverNut (g, c);

    // The middle position's larger ball is the nearer-to-the-eye look described above.
    const auto ballRadius = position == 1 ? 5.8f : 5.0f;
    // position indexes EditorLayout::leverPositionRows, so it must stay within that array; rows
    // are relative to the lever's top, hence the leverTop offset.
    const auto row = leverTop + static_cast<float> (EditorLayout::leverPositionRows[static_cast<size_t> (position)]);
    // Middle: the ball sits 13 units right of the pivot on the pivot's row. Up: the row is clamped
    // so the ball stays inside the frame, e.g. a row of 2 with a 5-unit ball puts the tip at
    // leverTop + 5. Down: the row is used as it is.
    const auto tip = position == 1 ? Point<float> (c.x + 13.0f, c.y) : Point<float> (c.x, position == 0 ? juce::jmax (row, leverTop + ballRadius) : row);

    // The bat: a tapered chrome rod, wider at the pivot, lit across its width from the upper left.
    const auto along = (tip - c) / juce::jmax (1.0f, c.getDistanceFrom (tip));
    // Swapping the components gives the bat's width direction; the three tips lie straight right,
    // up or down from the pivot, so along is axis-aligned and this is an exact perpendicular, and
    // the absolute values keep it pointing the same screen way for up and down.
    const auto across = Point<float> (std::abs (along.y), std::abs (along.x));
    Path bat;
    // A trapezoid 7.2 units wide at the pivot narrowing to 4.8 at the tip.
    bat.startNewSubPath (c - across * 3.6f);
    bat.lineTo (tip - across * 2.4f);
    bat.lineTo (tip + across * 2.4f);
    bat.lineTo (c + across * 3.6f);
    bat.closeSubPath();

    // Both shadows are cast before either fill, so the ball's shadow never darkens the bat and the
    // bat's never darkens the ball.
    juce::DropShadow (Colour (0x90000000), 4, { 3, 3 }).drawForPath (g, bat);
    juce::DropShadow (Colour (0x90000000), position == 1 ? 5 : 4, { 3, position == 1 ? 4 : 3 }).drawForPath (g, circle (tip, ballRadius));

    // The rod's gradient runs across its width between the pivot-end corners, dark at both edges
    // with a highlight at 0.3, so it reads as a round rod.
    const auto left = c - across * 3.6f, right = c + across * 3.6f;
    ColourGradient rod (Palette::chromeDark, left.x, left.y, Palette::chromeDark, right.x, right.y, false);
    rod.addColour (0.3, Palette::chromeLight);
    rod.addColour (0.55, Palette::chromeMid);
    g.setGradientFill (rod);
    g.fillPath (bat);

    // A radial gradient centred up and to the left of the ball's centre, so the ball is lit from
    // the same side as the rod.
    ColourGradient ball (Palette::chromeLight, tip.x - 2.0f, tip.y - 2.5f, Palette::chromeDark, tip.x + ballRadius, tip.y + ballRadius, true);
    ball.addColour (0.45, Palette::chromeMid);
    g.setGradientFill (ball);
    g.fillPath (circle (tip, ballRadius));
    g.setColour (Palette::chromeDark.darker (0.5f));
    g.strokePath (circle (tip, ballRadius), juce::PathStrokeType (0.6f));
    g.setColour (juce::Colours::white.withAlpha (0.9f));
    // The specular spot is sized from the ball's radius, so it scales with the larger middle ball.
    g.fillEllipse (tip.x - ballRadius * 0.55f, tip.y - ballRadius * 0.65f, ballRadius * 0.48f, ballRadius * 0.33f);
}

// ---------------------------------------------------------------------------------------------
// Footswitch

Point<float> footswitchLed (Rectangle<float> frame) { return { frame.getCentreX(), frame.getY() + 13.0f }; }
// The washer, nut and plunger centre 61 units below the frame's top and the LED 13 below it; seat
// and switch share these helpers, so background and strip line up.
Point<float> footswitchCentre (Rectangle<float> frame) { return { frame.getCentreX(), frame.getY() + 61.0f }; }

// Draws what stays under the footswitch strip: the chrome washer and an unlit LED.
void drawFootswitchSeat (Graphics& g, Rectangle<float> frame)
{
    const auto c = footswitchCentre (frame);

    // A chrome washer ring under the switch nut.
    juce::DropShadow (Colour (0xa0000000), 6, { 2, 3 }).drawForPath (g, circle (c, 33.0f));
    // A 33-unit washer, wider than the 27-unit nut, so a chrome ring shows around the nut.
    g.setGradientFill (ColourGradient (Palette::chromeLight, c.x - 33.0f, c.y - 33.0f, Palette::chromeDark, c.x + 33.0f, c.y + 33.0f, false));
    g.fillPath (circle (c, 33.0f));
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.drawEllipse (c.x - 30.0f, c.y - 30.0f, 60.0f, 60.0f, 0.8f);

    // Drawn unlit so the background alone shows the off state; each strip frame paints the LED
    // again in its own state.
    Canvas::drawLed (g, footswitchLed (frame), 5.0f, false);
}

// down sinks the plunger; lit lights the LED. The four combinations are the frames of
// footswitchStrip.
void drawFootswitch (Graphics& g, Rectangle<float> frame, bool down, bool lit)
{
    const auto c = footswitchCentre (frame);

    // LED: drawn on every frame so the frame alone tells the whole state.
    Canvas::drawLed (g, footswitchLed (frame), 5.0f, lit);

    // Hex nut.
    Path hex;
    // The nut has the same 27-unit radius the facets below use for their outer corners.
    hex.addPolygon (c, 6, 27.0f, 0.0f);
    juce::DropShadow (Colour (0x90000000), 4, { 1, 2 }).drawForPath (g, hex);
    g.setGradientFill (ColourGradient (Palette::chromeLight, c.x - 24.0f, c.y - 26.0f, Palette::chromeDark, c.x + 22.0f, c.y + 26.0f, false));
    g.fillPath (hex);

    // Six facets, one per pair of corners at a ± pi/6, each tinted by how its middle angle faces
    // the same upper-left light as the knob.
    for (int i = 0; i < 6; ++i)
    {
        const auto a = static_cast<float> (i) * pi / 3.0f + pi / 6.0f;
        const auto lit01 = 0.5f + 0.5f * std::cos (a + pi * 0.25f);
        Path facet;
        facet.startNewSubPath (c);
        facet.lineTo (Canvas::polar (c, 27.0f, a - pi / 6.0f));
        facet.lineTo (Canvas::polar (c, 27.0f, a + pi / 6.0f));
        facet.closeSubPath();
        // Facets facing the light get white, those facing away black; alpha is 0.18 times the
        // distance from neutral, so a facet with lit01 exactly 0.5 gets no tint and a fully lit
        // one gets 0.18.
        g.setColour ((lit01 > 0.5f ? juce::Colours::white : juce::Colours::black).withAlpha (0.18f * std::abs (lit01 - 0.5f) * 2.0f));
        g.fillPath (facet);
    }

    g.setColour (Palette::chromeDark.withAlpha (0.9f));
    g.strokePath (hex, juce::PathStrokeType (0.7f));

    // The plunger: a domed chrome cap that sinks and loses its shine when stomped.
    const auto r = down ? 18.5f : 19.5f;
    const auto cc = c.translated (0.0f, down ? 1.2f : 0.0f);
    juce::DropShadow (Colour (0xc0000000), down ? 2 : 5, { down ? 0 : 2, down ? 1 : 3 }).drawForPath (g, circle (cc, r));

    // Pressed, the gradient starts from a darker chrome and both darker stops are darkened
    // further, which takes away the shine.
    ColourGradient dome (down ? Palette::chromeMid : Palette::chromeLight, cc.x - r * 0.45f, cc.y - r * 0.5f, Palette::chromeDark.darker (down ? 0.4f : 0.0f),
                         cc.x + r, cc.y + r, true);
    dome.addColour (0.55, Palette::chromeMid.darker (down ? 0.25f : 0.0f));
    g.setGradientFill (dome);
    g.fillPath (circle (cc, r));

    // Concentric machining rings on the cap.
    for (float rr = 4.0f; rr < r - 1.0f; rr += 2.2f)
    {
        g.setColour (juce::Colours::black.withAlpha (0.07f));
        g.drawEllipse (cc.x - rr, cc.y - rr, rr * 2.0f, rr * 2.0f, 0.5f);
    }

    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.drawEllipse (cc.x - r, cc.y - r, r * 2.0f, r * 2.0f, 0.9f);
    // The highlight dims from 0.8 to 0.35 when pressed.
    g.setColour (juce::Colours::white.withAlpha (down ? 0.35f : 0.8f));
    g.fillEllipse (cc.x - r * 0.55f, cc.y - r * 0.62f, r * 0.5f, r * 0.3f);
}

// ---------------------------------------------------------------------------------------------
// Plates and keys

void drawKey (Graphics& g, Rectangle<float> area, bool pressed)
{
    // The body is shrunk by 1 unit so the drop shadow has room inside the frame.
    const auto body = area.reduced (1.0f);
    const auto corner = 4.0f;

    // A pressed key casts no shadow, as if flush with its recess.
    if (! pressed)
        juce::DropShadow (Colour (0xb0000000), 2, { 0, 1 }).drawForPath (g, roundedBox (body, corner));

    // The vertical gradient is reversed and darkened when pressed, so the key looks pushed in
    // rather than raised.
    g.setGradientFill (ColourGradient (pressed ? Palette::keyDark : Palette::keyLight, body.getX(), body.getY(),
                                       pressed ? Palette::keyLight.darker (0.3f) : Palette::keyDark, body.getX(), body.getBottom(), false));
    g.fillPath (roundedBox (body, corner));

    g.setColour (juce::Colours::white.withAlpha (pressed ? 0.06f : 0.22f));
    // A top-edge highlight inset by the corner radius so it stops before the rounded corners.
    g.drawLine (body.getX() + corner, body.getY() + 0.6f, body.getRight() - corner, body.getY() + 0.6f, 0.8f);
    g.setColour (juce::Colours::black);
    g.strokePath (roundedBox (body, corner), juce::PathStrokeType (0.8f));
}

// Draws the key's label, shifted 1 unit down when pressed to follow the key.
void keyCaption (Graphics& g, const juce::String& text, Rectangle<float> area, bool pressed, float height)
{
    const auto shifted = area.translated (0.0f, pressed ? 1.0f : 0.0f);
    g.setFont (Canvas::sansBold (height, 0.08f));
    g.setColour (juce::Colours::black.withAlpha (0.8f));
    // A dark copy 0.7 units above the text gives an engraved edge; the lit copy goes on top.
    g.drawText (text, shifted.translated (0.0f, -0.7f), juce::Justification::centred, false);
    g.setColour (Palette::keyText.withAlpha (pressed ? 0.8f : 1.0f));
    g.drawText (text, shifted, juce::Justification::centred, false);
}

// A near-black pocket with a faint light line along its bottom edge, as if the hole's lower lip
// catches the light.
void drawRecess (Graphics& g, Rectangle<float> area, float corner)
{
    g.setColour (Colour (0xff08080a));
    g.fillPath (roundedBox (area, corner));
    g.setColour (juce::Colours::white.withAlpha (0.12f));
    g.drawLine (area.getX() + corner, area.getBottom() - 0.4f, area.getRight() - corner, area.getBottom() - 0.4f, 0.8f);
}

// A triangle with its base at -0.45 size and its tip at +0.55 size along x, flipped by d; size 9
// pointing right puts the base 4.05 left of c and the tip 4.95 right of it, 9.9 tall.
Path triangle (Point<float> c, float size, bool pointsRight)
{
    const auto d = pointsRight ? 1.0f : -1.0f;
    Path p;
    p.addTriangle (c.x - d * size * 0.45f, c.y - size * 0.55f, c.x - d * size * 0.45f, c.y + size * 0.55f, c.x + d * size * 0.55f, c.y);
    return p;
}

// ---------------------------------------------------------------------------------------------
// Background pieces

/** Metal flake over enamel: count dots scattered over the area, each of the smallest size plus
    up to the extra size, with an opacity of 0.05 plus up to alphaRange. The fixed seed keeps the
    pattern identical on every run. */
void sprinkleFlake (Graphics& g, Rectangle<float> area, int count, juce::Point<float> smallestAndExtraSize, float alphaRange)
{
    // The seed is fixed, so the same call gives the same dots each time; the enclosure and the
    // icon both call this and get the same sequence from it.
    juce::Random random (5217);

    for (int i = 0; i < count; ++i)
    {
        const auto x = area.getX() + random.nextFloat() * area.getWidth();
        const auto y = area.getY() + random.nextFloat() * area.getHeight();
        // The dot size is smallestAndExtraSize.x plus a random share of smallestAndExtraSize.y,
        // e.g. 0.25 to 0.7 units for the enclosure.
        const auto s = smallestAndExtraSize.x + random.nextFloat() * smallestAndExtraSize.y;
        g.setColour (Palette::enamelFlake.withAlpha (0.05f + alphaRange * random.nextFloat()));
        g.fillEllipse (x, y, s, s);
    }
}

// Paints the desk and the enamelled lid that fill the whole editor.
void drawEnclosure (Graphics& g)
{
    const auto w = static_cast<float> (EditorLayout::width);
    const auto h = static_cast<float> (EditorLayout::height);
    g.fillAll (Palette::desk);

    // The body is inset by EditorLayout::enclosureInset on every side, so the desk shows around
    // it.
    const auto body = Rectangle<float> (0.0f, 0.0f, w, h).reduced (EditorLayout::enclosureInset);
    const auto shape = roundedBox (body, EditorLayout::enclosureCornerRadius);

    ColourGradient paint (Palette::enamelLight, 40.0f, 30.0f, Palette::enamelDark, w - 10.0f, h, false);
    paint.addColour (0.45, Palette::enamelMid);
    g.setGradientFill (paint);
    g.fillPath (shape);

    // Metal flake: a fixed seed keeps the pattern identical on every run.
    {
        // The saved state restores the clip after the block, so the rim strokes below are not
        // clipped to the lid.
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (shape);
        // Dots are scattered over the whole editor; the clip keeps only those on the lid.
        sprinkleFlake (g, { 0.0f, 0.0f, w, h }, 9000, { 0.25f, 0.45f }, 0.17f);

        // A broad soft sheen across the top of the lid.
        g.setGradientFill (ColourGradient (juce::Colours::white.withAlpha (0.16f), 90.0f, 70.0f, juce::Colours::white.withAlpha (0.0f), 320.0f, 260.0f, true));
        // Fills the full body rectangle, but the clip still active limits it to the rounded lid.
        g.fillRect (body);
    }

    // Rounded edge: light catches the top-left rim, the lower-right falls into shadow.
    g.setGradientFill (ColourGradient (juce::Colours::white.withAlpha (0.45f), 0.0f, 0.0f, juce::Colours::black.withAlpha (0.6f), w, h, false));
    // Shrinking both the box and its corner by 0.8 keeps this inner line parallel to the outline
    // stroked next.
    g.strokePath (roundedBox (body.reduced (0.8f), EditorLayout::enclosureCornerRadius - 0.8f), juce::PathStrokeType (1.6f));
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.strokePath (shape, juce::PathStrokeType (1.0f));
}

// Paints the brushed strip behind the preset controls at fixed coordinates along the top of the
// lid.
void drawTopStrip (Graphics& g)
{
    // The anodised strip that carries the preset controls.
    const auto area = Rectangle<float> (3.0f, 1.5f, 319.0f, 29.5f);
    juce::DropShadow (Colour (0xa0000000), 4, { 0, 2 }).drawForPath (g, roundedBox (area, 6.0f));
    g.setGradientFill (ColourGradient (Palette::stripLight, 0.0f, area.getY(), Palette::stripDark, 0.0f, area.getBottom(), false));
    g.fillPath (roundedBox (area, 6.0f));

    // Brushing.
    juce::Random random (31);
    // This save state lasts to the end of the function, so the top highlight line is clipped to
    // the strip as well.
    juce::Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (roundedBox (area, 6.0f));

    for (int i = 0; i < 160; ++i)
    {
        const auto y = area.getY() + random.nextFloat() * area.getHeight();
        // 160 full-width hairlines at random heights, each white or black at 0.04 alpha.
        g.setColour ((random.nextBool() ? juce::Colours::white : juce::Colours::black).withAlpha (0.04f));
        g.drawLine (area.getX(), y, area.getRight(), y, 0.4f);
    }

    g.setColour (juce::Colours::white.withAlpha (0.18f));
    g.drawLine (area.getX() + 6.0f, area.getY() + 0.5f, area.getRight() - 6.0f, area.getY() + 0.5f, 0.8f);
}

// Paints the window around EditorLayout::presetMenu: the recess is 1 unit larger than the menu and
// the glass 1.5 units smaller.
void drawDisplayWindow (Graphics& g)
{
    const auto window = EditorLayout::presetMenu.toFloat();
    drawRecess (g, window.expanded (1.0f), 4.0f);

    const auto glass = window.reduced (1.5f, 1.5f);
    ColourGradient lcd (Palette::lcdLight, 0.0f, glass.getY(), Palette::lcdDark, 0.0f, glass.getBottom(), false);
    g.setGradientFill (lcd);
    g.fillRoundedRectangle (glass, 2.5f);

    // Backlight falling off towards the ends, and a glare on the glass.
    ColourGradient vignette (Colour (0x00000000), glass.getCentreX(), glass.getCentreY(), Colour (0x40301800), glass.getX(), glass.getCentreY(), true);
    g.setGradientFill (vignette);
    g.fillRoundedRectangle (glass, 2.5f);
    g.setColour (juce::Colours::white.withAlpha (0.22f));
    // The glare covers the top 38% of the glass, inset 2 units at the sides.
    g.fillRoundedRectangle (glass.withHeight (glass.getHeight() * 0.38f).reduced (2.0f, 0.8f), 2.0f);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.drawRoundedRectangle (glass, 2.5f, 0.8f);
}

// kind 0 sine, 1 square, 2 triangle, 3 narrow pulse; any other value draws the wide pulse.
void drawWave (Graphics& g, Rectangle<float> box, int kind)
{
    // kind 0 sine, 1 square, 2 triangle, 3 narrow pulse, 4 wide pulse
    Path p;
    const auto x0 = box.getX(), x1 = box.getRight(), top = box.getY(), bottom = box.getBottom();
    const auto mid = box.getCentreY();
    const auto w = box.getWidth();

    if (kind == 0)
    {
        p.startNewSubPath (x0, mid);
        // One full cycle in 32 segments; the sine is subtracted because y grows downward, so the
        // curve rises first.
        for (int i = 1; i <= 32; ++i)
        {
            const auto t = static_cast<float> (i) / 32.0f;
            p.lineTo (x0 + t * w, mid - std::sin (t * 2.0f * pi) * box.getHeight() * 0.5f);
        }
    }
    else if (kind == 1)
    {
        // One square cycle, high for the first half and low for the second, ending with a rising
        // edge at the right.
        p.startNewSubPath (x0, bottom);
        p.lineTo (x0, top);
        p.lineTo (x0 + w * 0.5f, top);
        p.lineTo (x0 + w * 0.5f, bottom);
        p.lineTo (x1, bottom);
        p.lineTo (x1, top);
    }
    else if (kind == 2)
    {
        // The triangle starts low, peaks at a quarter, bottoms at three quarters and peaks again
        // at the right edge.
        p.startNewSubPath (x0, bottom);
        p.lineTo (x0 + w * 0.25f, top);
        p.lineTo (x0 + w * 0.75f, bottom);
        p.lineTo (x1, top);
    }
    else
    {
        // Two rounded pulses centred at 25% and 75% of the width; each rises over w * 0.04 through
        // a quadratic shoulder. For a 15-wide box the narrow kind gives half = 1.35, with centres
        // 3.75 and 11.25 from the left.
        const auto duty = kind == 3 ? 0.18f : 0.44f;
        for (int cycle = 0; cycle < 2; ++cycle)
        {
            const auto cx = x0 + w * (0.25f + 0.5f * static_cast<float> (cycle));
            const auto half = w * duty * 0.5f;
            if (cycle == 0)
                p.startNewSubPath (x0, bottom);
            p.lineTo (cx - half - w * 0.04f, bottom);
            p.quadraticTo (cx - half, top, cx, top);
            p.quadraticTo (cx + half, top, cx + half + w * 0.04f, bottom);
        }
        p.lineTo (x1, bottom);
    }

    // Mitred joins and butt caps keep the square's corners sharp at this small size.
    const juce::PathStrokeType stroke (1.1f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    g.setColour (Palette::inkShadow);
    // Shadow first, 0.6 lower, then ink, as with the printed graduations.
    g.strokePath (p, stroke, juce::AffineTransform::translation (0.0f, 0.6f));
    g.setColour (Palette::ink);
    g.strokePath (p, stroke);
}

// Prints a bullet, the word and a wave glyph for one type caption.
void drawTypeCaption (Graphics& g, Rectangle<int> area, const juce::String& word, int wave)
{
    const auto a = area.toFloat();
    g.setColour (Palette::inkShadow);
    // The bullet is a 3.2-unit dot at the caption's left edge, its shadow 0.6 lower.
    g.fillEllipse (a.getX() + 0.5f, a.getCentreY() - 1.6f + 0.6f, 3.2f, 3.2f);
    g.setColour (Palette::ink);
    g.fillEllipse (a.getX() + 0.5f, a.getCentreY() - 1.6f, 3.2f, 3.2f);

    const auto text = a.withTrimmedLeft (5.5f).withTrimmedTop (0.5f);
    // The font is shrunk as needed so the word fits the width left after the bullet.
    Canvas::printText (g, word, text, Canvas::fitted (Canvas::sansBold (9.4f, 0.02f), word, text.getWidth()), juce::Justification::centredLeft, Palette::ink);

    // The wave sits at a fixed x of 219, so all three captions' waves share one column whatever
    // their areas' positions.
    drawWave (g, { 219.0f, a.getY() + 1.5f, 13.0f, 7.0f }, wave);
}

// Prints the maker's mark, the serif name and the model line inside EditorLayout::logo.
void drawLogo (Graphics& g)
{
    const auto area = EditorLayout::logo.toFloat();

    // Maker's mark: a small crest over the name plate.
    Canvas::printText (g, "DRAVON", area.withHeight (11.0f).withTrimmedTop (1.0f), Canvas::sansBold (9.5f, 0.45f), juce::Justification::centred, Palette::ink);
    g.setColour (Palette::ink.withAlpha (0.8f));
    // Two short rules either side of the small top line, at its mid-height.
    g.drawLine (area.getX() + 4.0f, area.getY() + 6.5f, area.getX() + 26.0f, area.getY() + 6.5f, 0.7f);
    g.drawLine (area.getRight() - 26.0f, area.getY() + 6.5f, area.getRight() - 4.0f, area.getY() + 6.5f, 0.7f);

    Canvas::printText (g, "Vantiro", { area.getX(), area.getY() + 11.0f, area.getWidth(), 30.0f }, Canvas::serifBold (29.0f, -0.02f),
                       juce::Justification::centred, Palette::ink);

    Canvas::printText (g, "QM5217  TREMOLO", { area.getX(), area.getY() + 42.0f, area.getWidth(), 12.0f }, Canvas::sansBold (8.6f, 0.22f),
                       juce::Justification::centred, Palette::ink);
    g.setColour (Palette::ink.withAlpha (0.8f));
    // A rule just above the model line, inset 8 units at both ends.
    g.drawLine (area.getX() + 8.0f, area.getY() + 41.5f, area.getRight() - 8.0f, area.getY() + 41.5f, 0.6f);
}

// Paints every fixed part of the editor in painter's order: the lid first, then strips, recesses,
// print and seats, and the screws last over everything.
void drawBackground (Graphics& g)
{
    drawEnclosure (g);
    drawTopStrip (g);

    // Seats of the top-row keys.
    for (const auto& r : { EditorLayout::fileButton, EditorLayout::presetDec, EditorLayout::presetInc })
        drawRecess (g, r.toFloat().expanded (0.5f), 5.0f);

    drawDisplayWindow (g);

    // Second row: channel switch, copy key, and the two LED keys.
    drawRecess (g, EditorLayout::abSwitchKey.toFloat().expanded (0.5f), 6.0f);
    drawRecess (g, EditorLayout::abCopyKey.toFloat().expanded (0.5f), 5.0f);
    drawRecess (g, EditorLayout::syncButton.toFloat().expanded (0.5f), 5.0f);
    drawRecess (g, EditorLayout::stereoButton.toFloat().expanded (0.5f), 5.0f);

    const auto small = Canvas::sansBold (7.0f, 0.25f);
    // These captions take their x and width from the click areas but a fixed y of 59 and a height
    // of 9.
    Canvas::printText (g, "CHANNEL", EditorLayout::abButton.toFloat().withY (59.0f).withHeight (9.0f), small, juce::Justification::centred, Palette::ink);
    Canvas::printText (g, "COPY", EditorLayout::abCopy.toFloat().withY (59.0f).withHeight (9.0f), small, juce::Justification::centred, Palette::ink);

    // The model's name across the lid, between the channel row and the knobs.
    Canvas::printText (g, "T R E M O L O", { 62.0f, 86.0f, 201.0f, 18.0f }, Canvas::sansBold (13.0f, 0.12f), juce::Justification::centred, Palette::ink);
    g.setColour (Palette::ink.withAlpha (0.85f));
    // Two rules under the model name, the lower one shorter and thinner.
    g.drawLine (78.0f, 108.0f, 247.0f, 108.0f, 0.8f);
    g.drawLine (96.0f, 111.0f, 229.0f, 111.0f, 0.5f);

    // A pinstripe frames the sound controls, setting them apart from the stomp zone below.
    {
        // The pinstripe is drawn first in the shadow ink 0.6 lower, then in ink at 0.75 alpha.
        const auto frame = Rectangle<float> (7.5f, 117.5f, 310.0f, 201.0f);
        g.setColour (Palette::inkShadow);
        g.drawRoundedRectangle (frame.translated (0.0f, 0.6f), 10.0f, 0.9f);
        g.setColour (Palette::ink.withAlpha (0.75f));
        g.drawRoundedRectangle (frame, 10.0f, 0.9f);
    }

    // Knobs with their graduations and captions.
    const auto caption = Canvas::sansBold (10.5f, 0.2f);
    const std::pair<Rectangle<int>, const char*> knobs[] { { EditorLayout::rateKnob.toRectangle(), "RATE" },
                                                           { EditorLayout::levelKnob.toRectangle(), "LEVEL" },
                                                           { EditorLayout::shapeKnob.toRectangle(), "SHAPE" },
                                                           { EditorLayout::depthKnob.toRectangle(), "DEPTH" } };

    // The rate knob is recognised by comparing its bounds, so only a knob at exactly those bounds
    // gets the 19-tick ring.
    for (const auto& [bounds, name] : knobs)
    {
        // The rate knob's graduations mark the synced knob's 19 divisions, one tick each.
        drawKnobSeat (g, bounds, bounds == EditorLayout::rateKnob.toRectangle() ? syncDivisions : plainTicks);
        // Each caption sits in a 12-unit band starting 1 unit below its knob's frame.
        Canvas::printText (g, name, bounds.toFloat().withY (static_cast<float> (bounds.getBottom()) + 1.0f).withHeight (12.0f), caption,
                           juce::Justification::centred, Palette::ink);
    }

    // Shape extremes either side of the shape knob.
    drawWave (g, { 51.0f, 283.0f, 15.0f, 7.0f }, 3);
    drawWave (g, { 143.0f, 283.0f, 15.0f, 7.0f }, 4);

    // The type lever and its three positions.
    const auto leverPivot = leverPivotIn (EditorLayout::typeLever.toFloat());
    // A 13.5-unit chrome washer, larger than the 10.5-unit nut drawn on it.
    juce::DropShadow (Colour (0x90000000), 4, { 1, 2 }).drawForPath (g, circle (leverPivot, 13.5f));
    g.setGradientFill (ColourGradient (Palette::chromeLight, leverPivot.x - 13.5f, leverPivot.y - 13.5f, Palette::chromeDark, leverPivot.x + 13.5f,
                                       leverPivot.y + 13.5f, false));
    g.fillPath (circle (leverPivot, 13.5f));
    drawLeverNut (g, leverPivot);
    Canvas::printText (g, "TYPE", { 106.0f, 124.0f, 48.0f, 10.0f }, Canvas::sansBold (8.0f, 0.25f), juce::Justification::centred, Palette::ink);

    // The wave kinds match the first three drawWave cases.
    drawTypeCaption (g, EditorLayout::type1Caption.toRectangle(), "SINE", 0);
    drawTypeCaption (g, EditorLayout::type2Caption.toRectangle(), "SQUARE", 1);
    drawTypeCaption (g, EditorLayout::type3Caption.toRectangle(), "TRIANGLE", 2);

    // Footswitch surround.
    drawFootswitchSeat (g, EditorLayout::bypass.toFloat());
    Canvas::printText (g, "BYPASS", { 150.0f, 428.0f, 66.0f, 10.0f }, Canvas::sansBold (7.5f, 0.3f), juce::Justification::centredRight,
                       Palette::ink.withAlpha (0.85f));

    drawLogo (g);

    // Each slot turned its own way, as screws end up when driven.
    constexpr std::array<float, 4> slotAngles { 0.6f, 2.1f, 1.2f, 0.2f };
    // One slot angle per screw, taken in the same order as EditorLayout::screws.
    for (size_t i = 0; i < EditorLayout::screws.size(); ++i)
        Canvas::drawScrew (g, EditorLayout::screws[i], EditorLayout::screwRadius, slotAngles[i]);
}
} // namespace

// Maps frame 0 to -sweep and frame frames - 1 to +sweep in equal steps; frames must be at least 2.
// With 19 frames, frame 9 gives 0, the upright middle.
float knobAngle (int frame, int frames) noexcept { return -sweep + 2.0f * sweep * static_cast<float> (frame) / static_cast<float> (frames - 1); }

// The full-size background, drawn once by drawBackground.
juce::Image background() { return Canvas::render (EditorLayout::width, EditorLayout::height, drawBackground); }

// Every knob strip is sized by the rate knob's frame, so all knobs share these frames; the pointer
// angle of frame i comes from knobAngle (i, frames).
juce::Image knobStrip (int frames)
{
    std::vector<juce::Image> images;
    const auto w = EditorLayout::rateKnob.width, h = EditorLayout::rateKnob.height;

    for (int i = 0; i < frames; ++i)
        images.push_back (Canvas::render (w, h, [&] (Graphics& g) { drawKnob (g, { w * 0.5f, h * 0.5f }, knobAngle (i, frames)); }));

    // Canvas::strip joins the frames in the order they were pushed.
    return Canvas::strip (images);
}

// Three frames: lever up, middle and down, in drawLever's position order.
juce::Image leverStrip()
{
    std::vector<juce::Image> images;
    const auto w = EditorLayout::typeLever.width, h = EditorLayout::typeLever.height;

    for (int i = 0; i < 3; ++i)
        images.push_back (Canvas::render (w, h,
                                          [&] (Graphics& g)
                                          {
                                              const Rectangle<float> frame (0.0f, 0.0f, static_cast<float> (w), static_cast<float> (h));
                                              // The frame starts at the lever's top, so leverTop
                                              // is 0 and the pivot matches leverPivotIn on the
                                              // background.
                                              drawLever (g, leverPivotIn (frame), 0.0f, i);
                                          }));

    return Canvas::strip (images);
}

// Four frames indexed by state: bit 0 of the index is the pressed state, and indices 2 and 3 are
// lit.
juce::Image footswitchStrip()
{
    std::vector<juce::Image> images;
    const auto w = EditorLayout::bypass.width, h = EditorLayout::bypass.height;

    // Up dark, down dark, up lit, down lit.
    for (int i = 0; i < 4; ++i)
        images.push_back (Canvas::render (w, h,
                                          [&] (Graphics& g) {
                                              // i = 3, for example, gives down and lit.
                                              drawFootswitch (g, { 0.0f, 0.0f, static_cast<float> (w), static_cast<float> (h) }, (i % 2) == 1, i >= 2);
                                          }));

    return Canvas::strip (images);
}

// Two frames: up, then pressed.
juce::Image fileStrip()
{
    std::vector<juce::Image> images;
    const auto w = EditorLayout::fileButton.width, h = EditorLayout::fileButton.height;

    for (int pressed = 0; pressed < 2; ++pressed)
        images.push_back (Canvas::render (w, h,
                                          [&] (Graphics& g)
                                          {
                                              const Rectangle<float> area (0.0f, 0.0f, static_cast<float> (w), static_cast<float> (h));
                                              drawKey (g, area, pressed == 1);
                                              keyCaption (g, "FILE", area, pressed == 1, 11.5f);
                                          }));

    return Canvas::strip (images);
}

// Two frames, up and pressed; pointsRight chooses the arrow's direction.
juce::Image arrowStrip (bool pointsRight)
{
    std::vector<juce::Image> images;
    const auto w = EditorLayout::presetDec.width, h = EditorLayout::presetDec.height;

    for (int pressed = 0; pressed < 2; ++pressed)
        images.push_back (Canvas::render (w, h,
                                          [&] (Graphics& g)
                                          {
                                              const Rectangle<float> area (0.0f, 0.0f, static_cast<float> (w), static_cast<float> (h));
                                              drawKey (g, area, pressed == 1);
                                              // The arrow follows the key down by 1 unit when
                                              // pressed.
                                              const auto c = area.getCentre().translated (0.0f, pressed == 1 ? 1.0f : 0.0f);
                                              g.setColour (juce::Colours::black.withAlpha (0.8f));
                                              // Dark copy 0.7 units above first, then the lit
                                              // arrow, as in keyCaption.
                                              g.fillPath (triangle (c.translated (0.0f, -0.7f), 9.0f, pointsRight));
                                              g.setColour (Palette::keyText.withAlpha (pressed == 1 ? 0.8f : 1.0f));
                                              g.fillPath (triangle (c, 9.0f, pointsRight));
                                          }));

    return Canvas::strip (images);
}

// Two frames: channel A selected, then channel B; the plate never takes a pressed look.
juce::Image abSwitchStrip()
{
    std::vector<juce::Image> images;
    const auto w = EditorLayout::abButton.width, h = EditorLayout::abButton.height;
    // The plate ends level with the copy key beside it; below it the frame stays see-through.
    const auto plateHeight = static_cast<float> (EditorLayout::abSwitchKey.height);

    for (int b = 0; b < 2; ++b)
        images.push_back (Canvas::render (w, h,
                                          [&] (Graphics& g)
                                          {
                                              // The plate fills only the top plateHeight of the
                                              // frame; the rest is left see-through.
                                              const Rectangle<float> area (0.0f, 0.0f, static_cast<float> (w), plateHeight);
                                              drawKey (g, area, false);

                                              // The slot the slider runs in.
                                              const auto slot = Rectangle<float> (15.0f, 0.0f, 32.0f, 10.0f).withCentre ({ 31.0f, area.getCentreY() });
                                              g.setColour (Colour (0xff050506));
                                              g.fillRoundedRectangle (slot, 5.0f);
                                              g.setColour (juce::Colours::white.withAlpha (0.15f));
                                              g.drawLine (slot.getX() + 4.0f, slot.getBottom() + 0.3f, slot.getRight() - 4.0f, slot.getBottom() + 0.3f, 0.6f);

                                              // Letters: the active channel's is lit.
                                              g.setFont (Canvas::sansBold (11.0f));
                                              // Only the active channel's letter is fully opaque;
                                              // the other drops to 0.35 alpha.
                                              g.setColour (b == 0 ? Palette::keyText : Palette::keyText.withAlpha (0.35f));
                                              g.drawText ("A", Rectangle<float> (2.0f, 0.0f, 12.0f, plateHeight), juce::Justification::centred, false);
                                              g.setColour (b == 1 ? Palette::keyText : Palette::keyText.withAlpha (0.35f));
                                              g.drawText ("B", Rectangle<float> (48.0f, 0.0f, 12.0f, plateHeight), juce::Justification::centred, false);

                                              // Chrome slider dot.
                                              const auto c = Point<float> (b == 0 ? 21.5f : 40.5f, slot.getCentreY());
                                              juce::DropShadow (Colour (0xc0000000), 2, { 1, 1 }).drawForPath (g, circle (c, 6.0f));
                                              ColourGradient dot (Palette::chromeLight, c.x - 2.0f, c.y - 2.5f, Palette::chromeDark, c.x + 6.0f, c.y + 6.0f,
                                                                  true);
                                              dot.addColour (0.45, Palette::chromeMid);
                                              g.setGradientFill (dot);
                                              g.fillPath (circle (c, 6.0f));
                                              g.setColour (juce::Colours::white.withAlpha (0.85f));
                                              g.fillEllipse (c.x - 3.2f, c.y - 3.6f, 2.8f, 1.9f);
                                          }));

    return Canvas::strip (images);
}

// Two frames, up and pressed; aToB chooses whether the letters read A then B or B then A.
juce::Image copyStrip (bool aToB)
{
    std::vector<juce::Image> images;
    const auto w = EditorLayout::abCopy.width, h = EditorLayout::abCopy.height;

    for (int pressed = 0; pressed < 2; ++pressed)
        images.push_back (
            Canvas::render (w, h,
                            [&] (Graphics& g)
                            {
                                // The key fills the frame's lower part, level with the channel switch; above it
                                // the click area stays see-through.
                                const auto key = EditorLayout::abCopyKey;
                                // The key's top is placed at abCopyKey's offset from the top of
                                // the abCopy frame, so it lines up with the recess drawn on the
                                // background.
                                const Rectangle<float> area (0.0f, static_cast<float> (key.y - EditorLayout::abCopy.y), static_cast<float> (key.width),
                                                             static_cast<float> (key.height));
                                drawKey (g, area, pressed == 1);
                                // dy carries both the key's offset in the frame and the 1-unit
                                // press shift, so letters and arrow follow the key.
                                const auto dy = area.getY() + (pressed == 1 ? 1.0f : 0.0f);
                                const auto keyHeight = area.getHeight();
                                const auto colour = Palette::keyText.withAlpha (pressed == 1 ? 0.8f : 1.0f);
                                const auto font = Canvas::sansBold (11.0f);

                                // Two passes with the same geometry: a dark copy 0.7 units up,
                                // then the lit one.
                                for (const auto& [shade, offset] :
                                     { std::pair<Colour, float> { juce::Colours::black.withAlpha (0.8f), -0.7f }, std::pair<Colour, float> { colour, 0.0f } })
                                {
                                    g.setColour (shade);
                                    g.setFont (font);
                                    g.drawText (aToB ? "A" : "B", Rectangle<float> (12.0f, dy + offset, 18.0f, keyHeight), juce::Justification::centred, false);
                                    g.drawText (aToB ? "B" : "A", Rectangle<float> (45.0f, dy + offset, 18.0f, keyHeight), juce::Justification::centred, false);
                                    // The arrow between the letters always points right; the
                                    // letter order alone shows the direction.
                                    g.fillPath (triangle ({ 37.5f, keyHeight * 0.5f + dy + offset }, 7.0f, true));
                                }
                            }));

    return Canvas::strip (images);
}

// Two frames, unlit and lit; the lit frame also uses the pressed key look.
juce::Image ledPlateStrip (const juce::String& caption)
{
    std::vector<juce::Image> images;
    const auto w = EditorLayout::syncButton.width, h = EditorLayout::syncButton.height;

    for (int lit = 0; lit < 2; ++lit)
        images.push_back (Canvas::render (w, h,
                                          [&] (Graphics& g)
                                          {
                                              const Rectangle<float> area (0.0f, 0.0f, static_cast<float> (w), static_cast<float> (h));
                                              drawKey (g, area, lit == 1);
                                              Canvas::drawLed (g, { 9.0f, h * 0.5f }, 2.8f, lit == 1, false);

                                              // The caption gets the whole width right of the LED at a size that fits the
                                              // longest one (STEREO) without squeezing its letters.
                                              const auto dy = lit == 1 ? 0.5f : 0.0f;
                                              const Rectangle<float> text (14.0f, dy, w - 16.0f, static_cast<float> (h));
                                              // Starts at 8.4 and shrinks only if the caption is
                                              // wider than the text area.
                                              g.setFont (Canvas::fitted (Canvas::sansBold (8.4f, 0.02f), caption, text.getWidth()));
                                              g.setColour (juce::Colours::black.withAlpha (0.8f));
                                              g.drawText (caption, text.translated (0.0f, -0.7f), juce::Justification::centred, false);
                                              g.setColour (Palette::keyText);
                                              g.drawText (caption, text, juce::Justification::centred, false);
                                          }));

    return Canvas::strip (images);
}

// ---------------------------------------------------------------------------------------------
// The application icon: the pedal seen from above, reduced to what still reads at 48 pixels
// (the enamel box, two knobs, the lit LED and the footswitch), drawn with the pedal's own parts.

namespace
{
// The whole icon is drawn in these units and scaled; small renders get extra treatment in
// drawIcon.
constexpr float iconDesign = 256.0f; // the icon is drawn on a 256-unit square and scaled

// A smaller version of drawEnclosure for the icon, with a shadow under the body because the icon
// has no desk around it.
void drawIconEnclosure (Graphics& g, Rectangle<float> body)
{
    const auto shape = roundedBox (body, 22.0f);
    juce::DropShadow (Colour (0x80000000), 10, { 0, 5 }).drawForPath (g, shape);

    ColourGradient paint (Palette::enamelLight, body.getX() + 20.0f, body.getY() + 15.0f, Palette::enamelDark, body.getRight(), body.getBottom(), false);
    paint.addColour (0.45, Palette::enamelMid);
    g.setGradientFill (paint);
    g.fillPath (shape);

    {
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (shape);
        // Fewer but larger dots than on the lid so the flake still shows after scaling down; the
        // same seed gives the same sequence as on the lid.
        sprinkleFlake (g, body, 2500, { 0.4f, 0.7f }, 0.15f);

        g.setGradientFill (ColourGradient (juce::Colours::white.withAlpha (0.2f), body.getX() + 40.0f, body.getY() + 30.0f,
                                           juce::Colours::white.withAlpha (0.0f), body.getRight(), body.getCentreY(), true));
        g.fillRect (body);
    }

    g.setGradientFill (ColourGradient (juce::Colours::white.withAlpha (0.5f), body.getX(), body.getY(), juce::Colours::black.withAlpha (0.6f), body.getRight(),
                                       body.getBottom(), false));
    // Inset by 1.5 with the corner shrunk to match, keeping the rim parallel to the outline.
    g.strokePath (roundedBox (body.reduced (1.5f), 20.5f), juce::PathStrokeType (3.0f));
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.strokePath (shape, juce::PathStrokeType (1.5f));
}

void drawIcon (Graphics& g, bool small)
{
    // A 168-unit wide body centred on the 256 square: 44 units each side.
    const auto body = Rectangle<float> (44.0f, 8.0f, 168.0f, 236.0f);
    drawIconEnclosure (g, body);

    // Two knobs turned to different settings, as on a pedal someone plays.
    const std::pair<Point<float>, float> knobs[] { { { 94.0f, 64.0f }, -0.9f }, { { 162.0f, 64.0f }, 0.7f } };

    for (const auto& [centre, angle] : knobs)
    {
        // Each knob gets the same drop shadow its seat gives it on the background.
        juce::DropShadow (Colour (0xb0000000), 7, { 2, 4 }).drawForPath (g, circle (centre, skirtRadius));
        drawKnob (g, centre, angle);

        // At the small sizes the pointer would vanish: it gets a bolder stroke of its own.
        if (small)
        {
            Path pointer;
            pointer.startNewSubPath (Canvas::polar (centre, 4.0f, angle));
            pointer.lineTo (Canvas::polar (centre, skirtRadius - 2.0f, angle));
            g.setColour (Palette::pointer);
            g.strokePath (pointer, juce::PathStrokeType (7.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }
    }

    // The maker's name as on the lid, where it can still be read.
    if (! small)
        Canvas::printText (g, "Vantiro", { body.getX(), 96.0f, body.getWidth(), 26.0f }, Canvas::serifBold (24.0f, -0.02f), juce::Justification::centred,
                           Palette::ink);

    // The footswitch with its washer, engaged: the LED above it lit.
    const auto frame = Rectangle<float> (128.0f - 45.0f, 182.0f - 61.0f, 90.0f, 99.0f);
    drawFootswitchSeat (g, frame);
    // Up and lit: the engaged look.
    drawFootswitch (g, frame, false, true);

    if (small)
        Canvas::drawLed (g, footswitchLed (frame), 9.0f, true);

    // Four screws near the body's corners; each slot angle is derived from its position, e.g. (58,
    // 22) turns by 1.96 radians, so no two look alike.
    for (const auto& [x, y] : { std::pair { 58.0f, 22.0f }, { 198.0f, 22.0f }, { 58.0f, 230.0f }, { 198.0f, 230.0f } })
        Canvas::drawScrew (g, { x, y }, 5.0f, x * 0.03f + y * 0.01f);
}
} // namespace

// Renders the icon at size × size pixels by scaling the 256-unit design; sizes of 64 and below
// take the simplified small path.
juce::Image icon (int size)
{
    return Canvas::render (size, size,
                           [size] (Graphics& g)
                           {
                               g.addTransform (juce::AffineTransform::scale (static_cast<float> (size) / iconDesign));
                               drawIcon (g, size <= 64);
                           });
}
} // namespace PedalArt
