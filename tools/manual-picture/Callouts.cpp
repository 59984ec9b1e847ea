#include "Callouts.h"

namespace layout = EditorLayout;

namespace
{
using Point = juce::Point<float>;

/** The point of the control, shrunk by inset, that lies nearest the mark: a leader ends on the
    control's near side wherever the mark sits. */
Point nearestOn (layout::Box control, Point mark, float inset = 0.0f) { return control.toFloat().reduced (inset).getConstrainedPoint (mark); }

/** Marks in the margins line up in columns and rows just outside the pedal. */
constexpr float leftColumn = -(float) Callouts::marginLeft / 2.0f;
constexpr float rightColumn = (float) layout::width + (float) Callouts::marginRight / 2.0f;
constexpr float topRow = -(float) Callouts::marginTop / 2.0f;

Callouts::Callout onEdge (int number, const char* name, layout::Box control, Point mark, float inset = 0.0f)
{
    return { number, name, control, mark, { nearestOn (control, mark, inset) } };
}

std::vector<Callouts::Callout> makeCallouts()
{
    const auto centreX = [] (layout::Box box) { return (float) box.x + (float) box.width / 2.0f; };
    const auto centreY = [] (layout::Box box) { return (float) box.y + (float) box.height / 2.0f; };

    // The knobs' click areas reach well past the knob's body: their leaders stop at the scale.
    constexpr float knobInset = 10.0f;

    // The lever's nut sits at its middle position; its leader ends there, clear of the captions.
    const Point leverMark { (float) layout::typeLever.right() + 14.0f, (float) layout::typeLever.bottom() - 6.0f };
    const Point leverNut { centreX (layout::typeLever) + 8.0f, (float) (layout::typeLever.y + layout::leverPositionRows[1]) + 8.0f };

    // One mark for the footswitch and the LED above it; the leaders end on the LED's lens and on
    // the switch's chrome washer, where the footswitch's picture draws them.
    const Point ledCentre { centreX (layout::bypass), (float) layout::bypass.y + 14.0f };
    const Point switchCentre { centreX (layout::bypass), (float) layout::bypass.y + 61.0f };
    const Point footswitchMark { rightColumn, (float) layout::bypass.y + 36.0f };

    // One mark for the pair of arrow keys, between them.
    const Point arrowsMark { (float) layout::presetInc.x, topRow };

    return {
        onEdge (1, "FILE", layout::fileButton, { centreX (layout::fileButton), topRow }),
        onEdge (2, "Preset name", layout::presetMenu, { centreX (layout::presetMenu), topRow }),
        { 3,
          "Arrows",
          { layout::presetDec.x, layout::presetDec.y, layout::presetInc.right() - layout::presetDec.x, layout::presetDec.height },
          arrowsMark,
          { nearestOn (layout::presetDec, { centreX (layout::presetDec), topRow }), nearestOn (layout::presetInc, { centreX (layout::presetInc), topRow }) } },
        onEdge (4, "A/B switch", layout::abButton, { (float) layout::abButton.x - 15.0f, centreY (layout::abButton) }),
        onEdge (5, "Copy key", layout::abCopyKey, { (float) layout::abCopyKey.right() + 15.0f, centreY (layout::abCopyKey) }),
        onEdge (6, "SYNC", layout::syncButton, { leftColumn, centreY (layout::syncButton) }),
        onEdge (7, "STEREO", layout::stereoButton, { rightColumn, centreY (layout::stereoButton) }),
        onEdge (8, "RATE", layout::rateKnob, { leftColumn, centreY (layout::rateKnob) }, knobInset),
        { 9, "TYPE lever", layout::typeLever, leverMark, { leverNut } },
        onEdge (10, "LEVEL", layout::levelKnob, { rightColumn, centreY (layout::levelKnob) }, knobInset),
        onEdge (11, "SHAPE", layout::shapeKnob, { leftColumn, centreY (layout::shapeKnob) }, knobInset),
        onEdge (12, "DEPTH", layout::depthKnob, { rightColumn, centreY (layout::depthKnob) }, knobInset),
        { 13, "Footswitch and LED", layout::bypass, footswitchMark, { ledCentre + Point (4.0f, 2.0f), switchCentre + Point (26.0f, -12.0f) } },
    };
}

// Amber marks with dark ink read on the white page and on the oxblood enamel alike.
const juce::Colour markFill { 0xffffc21a };
const juce::Colour markInk { 0xff1a1a1c };

void drawLeader (juce::Graphics& g, Point from, Point to)
{
    const juce::Line<float> line (from, to);
    g.setColour (markInk);
    g.drawLine (line, 2.4f);
    g.fillEllipse (juce::Rectangle<float> (4.6f, 4.6f).withCentre (to));
    g.setColour (markFill);
    g.drawLine (line, 1.0f);
    g.fillEllipse (juce::Rectangle<float> (2.6f, 2.6f).withCentre (to));
}

void drawMark (juce::Graphics& g, const Callouts::Callout& callout, const juce::Font& font)
{
    const auto disc = juce::Rectangle<float> (2.0f * Callouts::markRadius, 2.0f * Callouts::markRadius).withCentre (callout.mark);
    g.setColour (markFill);
    g.fillEllipse (disc);
    g.setColour (markInk);
    g.drawEllipse (disc.reduced (0.6f), 1.2f);

    const auto text = juce::String (callout.number);
    g.setFont (font.withHeight (text.length() > 1 ? 10.5f : 12.0f));
    g.drawText (text, disc.translated (0.0f, 0.3f), juce::Justification::centred, false);
}
} // namespace

namespace Callouts
{
const std::vector<Callout>& all()
{
    static const auto callouts = makeCallouts();
    return callouts;
}

juce::Image compose (const juce::Image& editorSnapshot, int pixelsPerUnit, const juce::Font& font)
{
    const auto scale = (float) pixelsPerUnit;
    juce::Image picture (juce::Image::RGB, canvas.width * pixelsPerUnit, canvas.height * pixelsPerUnit, false, juce::SoftwareImageType());
    juce::Graphics g (picture);
    g.fillAll (juce::Colours::white);
    g.drawImageAt (editorSnapshot, marginLeft * pixelsPerUnit, marginTop * pixelsPerUnit);

    // From here on in editor units, the pedal's origin where the snapshot's is.
    g.addTransform (juce::AffineTransform::translation ((float) marginLeft, (float) marginTop).scaled (scale));

    // All leaders first, so no leader runs over another control's mark.
    for (const auto& callout : all())
        for (const auto anchor : callout.anchors)
            drawLeader (g, callout.mark, anchor);

    for (const auto& callout : all())
        drawMark (g, callout, font);

    return picture;
}
} // namespace Callouts
