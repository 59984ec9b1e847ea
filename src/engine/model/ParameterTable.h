#pragma once

#include <array>
#include <string_view>

/** The nine host parameters: their indices, IDs, defaults, display texts and decodings.

    Every value is normalised 0...1 wherever it travels (host, editor, patch documents, DSP);
    the two-state parameters are on when above 0.
*/
namespace vantiro::parameters
{
enum Index
{
    onBypass = 0,
    tremoloType,
    rate,
    rateSync,
    shape,
    depth,
    level,
    stereo,
    sync,
    count
};

inline constexpr int numParameters = count;

inline constexpr std::array<std::string_view, numParameters> ids { "onBypass", "tremoloType", "rate", "rateSync", "shape", "depth", "level", "stereo", "sync" };

inline constexpr std::array<float, numParameters> defaults { 1.0f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 0.0f };

constexpr bool isValidIndex (int index) noexcept { return index >= 0 && index < numParameters; }

constexpr bool isSwitch (int index) noexcept { return index == onBypass || index == stereo || index == sync; }

/** The ID of a parameter, or an empty view for an index outside 0...8. */
constexpr std::string_view idOf (int index) noexcept { return isValidIndex (index) ? ids[(size_t) index] : std::string_view {}; }

/** The parameter's index for its ID, or -1. */
int indexOf (std::string_view id) noexcept;

/** The default of a parameter; 0 for an index outside 0...8. */
constexpr float defaultOf (int index) noexcept { return isValidIndex (index) ? defaults[(size_t) index] : 0.0f; }

/** The tremolo's three types, in the order of their modules (OndrelSineWave, OndrelSquareWave,
    OndrelTriangleWave), of the lever's positions and of the numbers a patch document stores. */
enum class TremoloType
{
    sine = 0, // "Type 1"
    square,   // "Type 2"
    triangle  // "Type 3"
};

inline constexpr int numTremoloTypes = 3;

/** The type a tremoloType value selects: ceil (2 × value) on 0...1, so 0 is "Type 1", a value up
    to 0.5 "Type 2" and one above it "Type 3". A value below 0 counts as 0 and one above 1 as 1;
    NaN counts as the default. Everything that reads the type (the audio path, documents, texts,
    the editor) reads it here, so they never disagree. */
constexpr TremoloType typeOf (float tremoloTypeValue) noexcept
{
    const float value = tremoloTypeValue == tremoloTypeValue ? tremoloTypeValue : defaults[tremoloType];
    return value <= 0.0f ? TremoloType::sine : (value <= 0.5f ? TremoloType::square : TremoloType::triangle);
}

/** 0, 1 or 2: a type's position in the order above, the number a patch document stores. */
constexpr int indexOf (TremoloType type) noexcept { return static_cast<int> (type); }

/** The type numbered 1...3 in its name ("Type 2" is 2); a number below 1 gives "Type 1", one
    above 3 "Type 3". */
constexpr TremoloType typeNumbered (int number) noexcept
{
    return number <= 1 ? TremoloType::sine : (number == 2 ? TremoloType::square : TremoloType::triangle);
}

/** The tremoloType value that a type's index stands for, index / 2: 0, 0.5 or 1 for the three
    types; a document's stored number goes back to a value the same way. */
constexpr float valueOfIndex (float typeIndex) noexcept { return typeIndex * 0.5f; }

/** The value that selects a type and that a host and the editor set for it: 0, 0.5 or 1. */
constexpr float valueOf (TremoloType type) noexcept { return valueOfIndex (static_cast<float> (indexOf (type))); }

/** The type's name as hosts show it: "Type 1", "Type 2" or "Type 3". */
constexpr std::string_view nameOf (TremoloType type) noexcept
{
    constexpr std::array<std::string_view, numTremoloTypes> names { "Type 1", "Type 2", "Type 3" };
    return names[(size_t) indexOf (type)];
}

/** The wave of a type's LFO in words: "sine", "square" or "triangle". */
constexpr std::string_view waveNameOf (TremoloType type) noexcept
{
    constexpr std::array<std::string_view, numTremoloTypes> names { "sine", "square", "triangle" };
    return names[(size_t) indexOf (type)];
}

/** The note division index 0...18 of a rateSync value: the division the modules play, and
    the code a patch document stores. */
int syncIndexOf (float rateSync) noexcept;

/** Limits a value that comes from outside (a host or a document) to 0...1; NaN and infinities
    give the parameter's default. */
float sanitise (int index, float value) noexcept;
} // namespace vantiro::parameters
