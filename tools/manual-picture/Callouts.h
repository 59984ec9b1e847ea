#pragma once

#include "gui/kit/EditorLayout.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** The manual's picture of the editor: the pedal with a numbered mark on each control, and a
    leader from the mark to the control. The manual lists the controls under the same numbers.

    Everything is placed in the editor's units (its 325 × 454 design), from the controls'
    rectangles in EditorLayout: move a control there and its leader follows it. Marks for the
    controls along the pedal's edges sit in a margin round the pedal; the others sit on the enamel
    beside their control.
*/
namespace Callouts
{
struct Callout
{
    int number = 0;
    juce::String name;                       // as the manual's list names the control
    EditorLayout::Box control;               // the control's click area
    juce::Point<float> mark;                 // the centre of the numbered mark
    std::vector<juce::Point<float>> anchors; // where the leaders end, on the control
};

/** The marks' radius and the margins round the pedal, in editor units. */
inline constexpr float markRadius = 9.0f;
inline constexpr int marginLeft = 30;
inline constexpr int marginRight = 30;
inline constexpr int marginTop = 30;
inline constexpr int marginBottom = 4;

/** The whole picture, pedal and margins, in editor units (the pedal's origin at 0, 0). */
inline constexpr EditorLayout::Box canvas { -marginLeft, -marginTop, marginLeft + EditorLayout::width + marginRight,
                                            marginTop + EditorLayout::height + marginBottom };

/** Every control the manual names, numbered in reading order. */
const std::vector<Callout>& all();

/** The picture: the editor's snapshot (drawn at pixelsPerUnit pixels per editor unit) on a white
    page with the margins, the leaders and the numbered marks. Marks are numbered in font.
*/
[[nodiscard]] juce::Image compose (const juce::Image& editorSnapshot, int pixelsPerUnit, const juce::Font& font);
} // namespace Callouts
