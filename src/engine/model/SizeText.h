#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace vantiro::io
{
/** "1 MiB", "64 KiB": a cap in words for messages. */
juce::String describeSize (std::size_t bytes);
} // namespace vantiro::io
