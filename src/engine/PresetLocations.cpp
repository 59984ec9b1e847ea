#include "PresetLocations.h"

#include "StoredPathText.h"
#include "UserFolders.h"

// The build sets it from its install prefix: a build looks where its own install puts the
// shared files (so a developer's build never picks up an installed package's).
#ifndef VANTIRO_INSTALLED_DATA_FOLDER
 #define VANTIRO_INSTALLED_DATA_FOLDER "/usr/share/vantiro-qm5217"
#endif

namespace vantiro
{
namespace
{
juce::File makerFolder()
{
    const auto documents = userfolders::documentsFolder();
    return documents.has_value() ? documents->getChildFile ("Dravon") : juce::File();
}

/** A file below a folder that may be unknown (none, when there is no home): never a path from
    the root, which is where an empty folder's child would land. */
juce::File below (const juce::File& folder, const juce::String& relativePath)
{
    return folder == juce::File() ? juce::File() : folder.getChildFile (relativePath);
}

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

juce::File presetFolder() { return below (makerFolder(), "Presets/VantiroQM5217"); }

juce::String presetNameFor (const juce::String& storedPath)
{
    // Without a home there is no folder to resolve against, but the name is the same below any.
    const auto folder = presetFolder();
    const auto root = folder == juce::File() ? juce::File ("/Dravon/Presets/VantiroQM5217") : folder;
    return root.getChildFile (storedpath::toNative (storedPath)).getFileNameWithoutExtension();
}

juce::String missingHomeProblem()
{
    if (userfolders::home().has_value())
        return {};

    return "There is no home folder (HOME is empty or not a full path): presets cannot be loaded or saved, and settings are not kept.";
}

juce::File perUserManualFile() { return below (makerFolder(), "User Manuals/VantiroQM5217 Manual.pdf"); }

juce::File installedManualFile() { return installedDataFolder().getChildFile ("VantiroQM5217 Manual.pdf"); }

juce::File userManualFile() { return manualToOpen (perUserManualFile(), installedManualFile()); }

juce::File manualToOpen (const juce::File& perUser, const juce::File& installed)
{
    return ! perUser.existsAsFile() && installed.existsAsFile() ? installed : perUser;
}

juce::File factoryPresetFolder() { return installedDataFolder().getChildFile ("presets"); }

juce::File settingsFile (const juce::String& name) { return below (settingsFolder(), name); }

juce::File factoryPresetsCopiedMarker() { return settingsFile ("factory-presets-copied"); }
} // namespace vantiro
