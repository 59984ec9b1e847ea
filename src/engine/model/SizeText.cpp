/*
 * Names a byte count in the largest unit that divides it exactly: 65536 gives "64 KiB", 1048576
 * gives "1 MiB", and 1536 gives "1536 bytes".
 */
#include "SizeText.h"

namespace vantiro::io
{
juce::String describeSize (std::size_t bytes)
{
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
        return juce::String ((juce::int64) (bytes / (1024 * 1024))) + " MiB";

    if (bytes >= 1024 && bytes % 1024 == 0)
        return juce::String ((juce::int64) (bytes / 1024)) + " KiB";

    return juce::String ((juce::int64) bytes) + " bytes";
}
} // namespace vantiro::io
