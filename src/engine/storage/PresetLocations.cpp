#include "PresetLocations.h"

#include "UserFolders.h"
#include "engine/model/StoredPathText.h"

// The locations each system decides for itself (settingsFolder, missingHomeProblem,
// installedManualFile, factoryPresetFolder) are in platform/PresetLocations<System>.cpp.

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
} // namespace

juce::File presetFolder() { return below (makerFolder(), "Presets/VantiroQM5217"); }

juce::String presetNameFor (const juce::String& storedPath)
{
    // Without a home there is no folder to resolve against, but the name is the same below any.
    const auto folder = presetFolder();
    const auto root = folder == juce::File()
                          ? juce::File (juce::File::getSeparatorChar() == '\\' ? "C:\\Dravon\\Presets\\VantiroQM5217" : "/Dravon/Presets/VantiroQM5217")
                          : folder;
    return root.getChildFile (storedpath::toNative (storedPath)).getFileNameWithoutExtension();
}

juce::File perUserManualFile() { return below (makerFolder(), "User Manuals/VantiroQM5217 Manual.pdf"); }

juce::File userManualFile() { return manualToOpen (perUserManualFile(), installedManualFile()); }

juce::File manualToOpen (const juce::File& perUser, const juce::File& installed)
{
    return ! perUser.existsAsFile() && installed.existsAsFile() ? installed : perUser;
}

juce::File settingsFile (const juce::String& name) { return below (settingsFolder(), name); }

juce::File factoryPresetsCopiedMarker() { return settingsFile ("factory-presets-copied"); }
} // namespace vantiro
