#pragma once

#include <juce_core/juce_core.h>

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
} // namespace vantiro::numbers
