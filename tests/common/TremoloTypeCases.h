#pragma once

#include <array>
#include <cmath>
#include <limits>

/*  The tremolo type's values at and beside its boundaries, each with what every reader of the
    type must make of it: written out here rather than computed by the rule, so that the rule
    and each of its users (the audio path, documents, texts, tooltips, the LED, the editor) are
    held to the same answers. NaN counts as the default, "Type 1"; values outside 0...1 count as
    the nearer end.
*/
namespace tremolo_type_cases
{
struct Case
{
    const char* name;
    float value;
    int index;            // the module that plays it: 0 sine, 1 square, 2 triangle
    const char* text;     // the host's text
    const char* wave;     // the wave's name in words
    float valueOfItsType; // the value that selects its type
};

inline const std::array<Case, 10> cases { {
    { "0", 0.0f, 0, "Type 1", "sine", 0.0f },
    { "0 + one step", std::nextafter (0.0f, 1.0f), 1, "Type 2", "square", 0.5f },
    { "0.5 - one step", std::nextafter (0.5f, 0.0f), 1, "Type 2", "square", 0.5f },
    { "0.5", 0.5f, 1, "Type 2", "square", 0.5f },
    { "0.5 + one step", std::nextafter (0.5f, 1.0f), 2, "Type 3", "triangle", 1.0f },
    { "1 - one step", std::nextafter (1.0f, 0.0f), 2, "Type 3", "triangle", 1.0f },
    { "1", 1.0f, 2, "Type 3", "triangle", 1.0f },
    { "NaN", std::numeric_limits<float>::quiet_NaN(), 0, "Type 1", "sine", 0.0f },
    { "below 0", -0.2f, 0, "Type 1", "sine", 0.0f },
    { "above 1", 1.5f, 2, "Type 3", "triangle", 1.0f },
} };
} // namespace tremolo_type_cases
