#include "PresetManager.h"

#include "PresetLibrary.h"
#include "engine/model/ParameterHost.h"
#include "engine/model/ParameterTable.h"
#include "engine/model/ProgramBank.h"

#include <utility>

namespace presets = vantiro::presets;
namespace patch = vantiro::patch;

PresetManager::PresetManager (ProgramBank& bankToUse, ParameterHost& parametersToUse, std::function<juce::File()> presetFolder)
    : bank (bankToUse),
      parameters (parametersToUse),
      folderLookup (std::move (presetFolder))
{
}

juce::String PresetManager::getCurrentPath() const { return bank.getPresetPath (bank.getCurrentProgram(), bank.getActiveChannel()); }

void PresetManager::setCurrentPath (const juce::String& storedPath) { bank.setPresetPath (bank.getCurrentProgram(), bank.getActiveChannel(), storedPath); }

juce::File PresetManager::getCurrentFile() const { return presets::resolve (getFolder(), getCurrentPath()); }

bool PresetManager::isModified() const { return presets::differsFromPreset (bank, getFolder(), getCurrentPath()); }

patch::LoadResult PresetManager::load (const juce::String& storedPath)
{
    const auto previousPath = getCurrentPath();
    setCurrentPath (storedPath);

    const auto outcome = presets::loadPreset (bank, getFolder(), storedPath);
    if (patch::appliedValues (outcome.result))
    {
        passActiveChannelToHost();
    }
    else
    {
        // Nothing was applied: the recorded path must not claim otherwise.
        setCurrentPath (previousPath);
        report (outcome.problem);
    }

    if (onCurrentPresetChanged != nullptr)
        onCurrentPresetChanged();

    return (patch::LoadResult) outcome.result;
}

void PresetManager::passActiveChannelToHost()
{
    for (int i = 0; i < vantiro::parameters::numParameters; ++i)
        parameters.setParameterNotifyingHost (i, bank.getParameter (i));
}

//==============================================================================
bool PresetManager::isWithinFolder (const juce::File& file) const
{
    // isInside wants a strict child; any name below the file is one exactly when the file is
    // the folder itself or inside it, with links and '..' resolved the same way.
    return presets::isInside (getFolder(), file.getChildFile ("probe"));
}

PresetManager::SaveRequest PresetManager::requestSave (const juce::File& chosen, const juce::String& typedName) const
{
    auto request = checkSave (chosen, typedName);
    report (request.problem);
    return request;
}

PresetManager::SaveRequest PresetManager::checkSave (const juce::File& chosen, const juce::String& typedName) const
{
    if (! presets::isInside (getFolder(), chosen))
        return { chosen, "Presets can only be saved inside the preset folder." };

    // Asked before the overwrite question: a '\' would make the stored path name another preset.
    // A '/' separates the folder part of a typed name, so each part is a name of its own.
    for (const auto& part : juce::StringArray::fromTokens (typedName, "/", ""))
        if (const auto problem = presets::problemWithName (part); problem.isNotEmpty())
            return { chosen, problem };

    const auto target = chosen.getFullPathName().endsWith (presets::extension) ? chosen : juce::File (chosen.getFullPathName() + presets::extension);

    // A name such as "Slow/Deep" saves into the folder Slow when it is there; a folder is
    // never made on the side by a save (only New Folder makes one, on purpose).
    if (const auto parent = target.getParentDirectory(); ! parent.isDirectory())
        return { target, "There is no folder \"" + parent.getRelativePathFrom (getFolder()) + "\" in the preset folder. Make it with New Folder first." };

    // Writing would fail or, for an empty folder, replace it: say why nothing happens.
    if (target.isDirectory())
        return { target, "A folder named \"" + target.getFileName() + "\" is already there. Please choose another name." };

    return { target, {}, target.existsAsFile() };
}

bool PresetManager::currentPresetIsSaved() const { return presets::isSavedPreset (getFolder(), getCurrentPath()); }

juce::String PresetManager::overwriteQuestion (const juce::File& target) const
{
    return juce::String (overwriteQuestionText) + "\n\n\"" + target.getRelativePathFrom (getFolder()) + "\"";
}

bool PresetManager::save (const juce::File& target)
{
    if (const auto problem = presets::savePreset (bank, getFolder(), target); problem.isNotEmpty())
    {
        // The current path stays: nothing claims a file that is not there.
        report (problem);
        return false;
    }

    setCurrentPath (presets::toStoredPath (getFolder(), target));

    if (onCurrentPresetChanged != nullptr)
        onCurrentPresetChanged();

    return true;
}

void PresetManager::report (const juce::String& problem) const
{
    if (problem.isNotEmpty() && onProblem != nullptr)
        onProblem (problem);
}
