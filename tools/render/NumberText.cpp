/*
 * Reads whole numbers and plain decimals strictly. The text's shape is checked character by
 * character first, and only then converted, so nothing but an exact number gets through.
 */
#include "NumberText.h"

#include <cmath>

namespace vantiro::numbers
{
namespace
{
bool isDigit (juce::juce_wchar c) noexcept { return c >= '0' && c <= '9'; }

// Far longer than any sensible value, short enough that a pasted screenful is refused at once.
constexpr int longestNumberText = 64;
} // namespace

std::optional<int> parseWholeNumber (const juce::String& text, int minimum, int maximum)
{
    if (text.isEmpty() || text.length() > longestNumberText || ! text.containsOnly ("0123456789"))
        return std::nullopt;

    juce::int64 value = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        // value is 64-bit and compared with an int maximum after each digit: for maximum 11, "123"
        // stops at 12.
        value = value * 10 + (*p - '0');

        if (value > maximum)
            return std::nullopt; // stops before the sum can overflow
    }

    if (value < minimum)
        return std::nullopt;

    return (int) value;
}

std::optional<double> parseDecimal (const juce::String& text)
{
    if (text.isEmpty() || text.length() > longestNumberText)
        return std::nullopt;

    auto p = text.getCharPointer();

    if (*p == '+' || *p == '-')
        ++p;

    int digits = 0;
    for (; isDigit (*p); ++p)
        ++digits;

    if (*p == '.')
        for (++p; isDigit (*p); ++p)
            ++digits;

    // digits counts both sides of the point, so ".25" and "2." pass while ".", "-" and "+." do
    // not; anything left over, such as an exponent or a space, refuses the text.
    if (digits == 0 || ! p.isEmpty())
        return std::nullopt;

    // The shape is already known to be a plain decimal here, so getDoubleValue only converts it.
    const auto value = text.getDoubleValue();

    if (! std::isfinite (value))
        return std::nullopt;

    return value;
}
} // namespace vantiro::numbers
