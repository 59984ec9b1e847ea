/*
 * Places the installed files under the Program Files known folder and the settings under the
 * roaming application data folder. An empty juce::File stands for a folder Windows could not name,
 * and it passes unchanged through belowInstalled.
 */
#include "engine/storage/PresetLocations.h"

#include "KnownFolders.h"

namespace vantiro
{
namespace
{
/** Where the installer puts the Standalone, the render tool, the manual and the factory presets. */
juce::File installedDataFolder()
{
    const auto programs = knownfolders::lookUp (knownfolders::Folder::programFiles);
    return programs.has_value() ? programs->getChildFile ("Dravon").getChildFile ("Vantiro QM5217") : juce::File();
}

juce::File belowInstalled (const juce::String& name)
{
    const auto folder = installedDataFolder();
    // An unknown install folder stays empty instead of turning into a relative child path, so
    // callers test a single value.
    return folder == juce::File() ? juce::File() : folder.getChildFile (name);
}
} // namespace

juce::File settingsFolder()
{
    const auto roaming = knownfolders::lookUp (knownfolders::Folder::roamingAppData);
    return roaming.has_value() ? roaming->getChildFile ("Dravon").getChildFile ("VantiroQM5217") : juce::File();
}

juce::String missingHomeProblem()
{
    // Both the Documents folder and the settings folder must be known; if either is missing, the
    // message is returned.
    if (knownfolders::lookUp (knownfolders::Folder::documents).has_value() && settingsFolder() != juce::File())
        return {};

    return "Windows names no Documents or no application data folder for this user: presets cannot be loaded or saved, and settings are not kept.";
}

juce::File installedManualFile() { return belowInstalled ("VantiroQM5217 Manual.pdf"); }

juce::File factoryPresetFolder() { return belowInstalled ("presets"); }
} // namespace vantiro
