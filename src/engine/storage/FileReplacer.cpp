#include "FileReplacer.h"

namespace vantiro::presets
{
namespace
{
// Long enough to recognise, short enough that the temporary name stays within NAME_MAX.
constexpr int temporaryNameStemLength = 48;
} // namespace

juce::String temporaryNameFor (const juce::String& name, juce::Random& random)
{
    static constexpr const char* characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    juce::String suffix;

    for (int i = 0; i < 6; ++i)
        suffix << juce::String::charToString ((juce::juce_wchar) characters[random.nextInt (62)]);

    return "." + name.substring (0, temporaryNameStemLength) + ".tmp-" + suffix;
}
} // namespace vantiro::presets
