#pragma once

#include <juce_graphics/juce_graphics.h>

/** Where the editor places each control on the 325 × 454 background. The background prints the
    recesses, knob bodies and captions under exactly these rectangles, so they must match the
    editor's bounds.
*/
namespace Layout
{
using R = juce::Rectangle<int>;

inline constexpr int width = 325;
inline constexpr int height = 454;

inline const R fileButton     { 6, 3, 58, 26 };
inline const R presetMenu     { 67, 3, 192, 26 };
inline const R presetDec      { 263, 3, 29, 26 };
inline const R presetInc      { 292, 3, 29, 26 };
inline const R abButton       { 92, 35, 62, 23 };
inline const R abCopy         { 163, 30, 75, 25 };
inline const R bypass         { 222, 354, 90, 99 };
inline const R typeSwitch     { 106, 137, 48, 80 };
inline const R rateKnob       { 14, 126, 73, 72 };
inline const R shapeKnob      { 68, 225, 73, 72 };
inline const R depthKnob      { 180, 225, 73, 72 };
inline const R levelKnob      { 237, 126, 73, 72 };
inline const R stereoButton   { 263, 62, 54, 22 };
inline const R syncButton     { 7, 62, 54, 22 };
inline const R type1Caption   { 160, 135, 25, 10 };
inline const R type2Caption   { 160, 154, 46, 10 };
inline const R type3Caption   { 160, 172, 55, 10 };
inline const R logo           { 15, 383, 109, 58 };

// Alert icons: the areas each icon image may use.
inline const R warningIcon    { 141, 114, 44, 39 };
inline const R roundIcon      { 142, 115, 41, 41 };

// Where the about screen's version label sits.
inline const R versionLabel   { 150, 112, 100, 16 };
} // namespace Layout
