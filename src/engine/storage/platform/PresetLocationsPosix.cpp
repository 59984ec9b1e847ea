#include "engine/storage/PresetLocations.h"

#include "engine/storage/UserFolders.h"

// The build sets it from its install prefix: a build looks where its own install puts the
// shared files (so a developer's build never picks up an installed package's).
#ifndef VANTIRO_INSTALLED_DATA_FOLDER
 #define VANTIRO_INSTALLED_DATA_FOLDER "/usr/share/vantiro-qm5217"
#endif

namespace vantiro
{
namespace
{
juce::File installedDataFolder() { return juce::File (VANTIRO_INSTALLED_DATA_FOLDER); }
} // namespace

juce::File settingsFolder()
{
    // $XDG_CONFIG_HOME when it names a folder by its full path (the base directory rules ignore
    // a relative one), otherwise ~/.config; without a home, none (the user is told once).
    const auto home = userfolders::home();

    if (! home.has_value())
        return {};

    const auto configured = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    const auto base = configured.startsWithChar ('/') ? juce::File (configured) : home->getChildFile (".config");
    return base.getChildFile ("Dravon").getChildFile ("VantiroQM5217");
}

juce::String missingHomeProblem()
{
    if (userfolders::home().has_value())
        return {};

    return "There is no home folder (HOME is empty or not a full path): presets cannot be loaded or saved, and settings are not kept.";
}

juce::File installedManualFile() { return installedDataFolder().getChildFile ("VantiroQM5217 Manual.pdf"); }

juce::File factoryPresetFolder() { return installedDataFolder().getChildFile ("presets"); }
} // namespace vantiro
