#include "PresetLocations.h"

#include "StoredPathText.h"

namespace vantiro
{
namespace
{
juce::File makerFolder() { return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Dravon"); }
} // namespace

juce::File presetFolder() { return makerFolder().getChildFile ("Presets").getChildFile ("VantiroQM5217"); }

juce::File presetFileFor (const juce::String& storedPath) { return presetFolder().getChildFile (storedpath::toNative (storedPath)); }

juce::File userManualFile() { return makerFolder().getChildFile ("User Manuals").getChildFile ("VantiroQM5217 Manual.pdf"); }
} // namespace vantiro
