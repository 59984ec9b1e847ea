#include "PresetLocations.h"

namespace vantiro
{
namespace
{
juce::File makerFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Dravon");
}

juce::String toNativeForm (const juce::String& storedPath)
{
    return storedPath.replaceCharacter ('\\', juce::File::getSeparatorChar());
}
} // namespace

juce::File presetFolder() { return makerFolder().getChildFile ("Presets").getChildFile ("VantiroQM5217"); }

juce::File presetFileFor (const juce::String& storedPath)
{
    return presetFolder().getChildFile (toNativeForm (storedPath));
}

juce::String toStoredForm (const juce::String& path) { return path.replaceCharacter ('/', '\\'); }

juce::File userManualFile()
{
    return makerFolder().getChildFile ("User Manuals").getChildFile ("VantiroQM5217 Manual.pdf");
}
} // namespace vantiro
