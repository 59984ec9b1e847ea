#include "PresetLocations.h"

#include "StoredPathText.h"

// The build sets it from its install prefix: a build looks where its own install puts the
// shared files (so a developer's build never picks up an installed package's).
#ifndef VANTIRO_INSTALLED_DATA_FOLDER
 #define VANTIRO_INSTALLED_DATA_FOLDER "/usr/share/vantiro-qm5217"
#endif

namespace vantiro
{
namespace
{
juce::File makerFolder() { return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Dravon"); }

juce::File installedDataFolder() { return juce::File (VANTIRO_INSTALLED_DATA_FOLDER); }

} // namespace

juce::File settingsFolder()
{
    // $XDG_CONFIG_HOME when it names a folder by its full path (the base directory rules ignore
    // a relative one), otherwise ~/.config.
    const auto configured = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    const auto base = juce::File::isAbsolutePath (configured) ? juce::File (configured)
                                                              : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config");
    return base.getChildFile ("Dravon").getChildFile ("VantiroQM5217");
}

juce::File presetFolder() { return makerFolder().getChildFile ("Presets").getChildFile ("VantiroQM5217"); }

juce::File presetFileFor (const juce::String& storedPath) { return presetFolder().getChildFile (storedpath::toNative (storedPath)); }

juce::File perUserManualFile() { return makerFolder().getChildFile ("User Manuals").getChildFile ("VantiroQM5217 Manual.pdf"); }

juce::File installedManualFile() { return installedDataFolder().getChildFile ("VantiroQM5217 Manual.pdf"); }

juce::File userManualFile() { return manualToOpen (perUserManualFile(), installedManualFile()); }

juce::File manualToOpen (const juce::File& perUser, const juce::File& installed)
{
    return ! perUser.existsAsFile() && installed.existsAsFile() ? installed : perUser;
}

juce::File factoryPresetFolder() { return installedDataFolder().getChildFile ("presets"); }

juce::File factoryPresetsCopiedMarker() { return settingsFolder().getChildFile ("factory-presets-copied"); }
} // namespace vantiro
