#pragma once

#include <cstddef>

namespace vantiro::lv2
{
/** The largest state the LV2 build takes from a host: our largest document and the toolkit's
    8-byte block header in front of it. */
std::size_t maximumStateBytes() noexcept;

/** True when the size bytes at text (a terminating null is optional) are a state string as the
    toolkit's LV2 wrapper writes it: the decimal byte count, a dot, then exactly as many of the
    toolkit's base-64 characters as that count needs, the count at most maximumStateBytes().
    The wrapper allocates whatever count it is given, so nothing else may reach it. */
bool isWellFormedStateString (const char* text, std::size_t size) noexcept;
} // namespace vantiro::lv2
