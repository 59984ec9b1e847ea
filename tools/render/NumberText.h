#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <limits>
#include <optional>

/** Numbers typed on a command line or in a CSV file, read strictly: the whole text is the number.
    A lenient reader takes "1e3" as 1 and "4294967296" as 0, and the user never learns why the
    render sounds wrong. */
namespace vantiro::numbers
{
/** Decimal digits only (no sign, no spaces, no exponent), within [minimum, maximum]. */
std::optional<int> parseWholeNumber (const juce::String& text, int minimum, int maximum);

/** A plain decimal: an optional sign, digits, an optional point and digits ("0.5", "-2", ".25").
    No exponent, no spaces, and never NaN or infinity. */
std::optional<double> parseDecimal (const juce::String& text);

/** A plain decimal as the type T it is used in, within [minimum, maximum] in that type: a value
    finite as a double may be infinite as a float, and is refused before the cast. */
template <typename T>
std::optional<T> parseDecimalWithin (const juce::String& text, T minimum, T maximum)
{
    const auto value = parseDecimal (text);

    if (! value || std::abs (*value) > (double) std::numeric_limits<T>::max())
        return std::nullopt;

    const auto inType = (T) *value;

    if (! std::isfinite (inType) || inType < minimum || inType > maximum)
        return std::nullopt;

    return inType;
}
} // namespace vantiro::numbers
