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

/** 0, 1 or 2: the tremolo module that a tremoloType value selects (values above 1 give 3 or more). */
int typeIndexOf (float tremoloType) noexcept;

/** The note division index 0...18 of a rateSync value: the division the modules play, and
    the code a patch document stores. */
int syncIndexOf (float rateSync) noexcept;

/** Limits a value that comes from outside (a host or a document) to 0...1; NaN and infinities
    give the parameter's default. */
float sanitise (int index, float value) noexcept;
} // namespace vantiro::parameters
