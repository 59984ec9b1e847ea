#include "DravonPresetMenu.h"

#include "engine/PatchDocument.h"
#include "core/VantiroQM5217AudioProcessor.h"

namespace presets = vantiro::presets;

DravonPresetMenu::DravonPresetMenu (const juce::String& componentName) : DravonOptionMenuTree (componentName) {}

DravonPresetMenu::~DravonPresetMenu() = default;

void DravonPresetMenu::setCurrentFile (const juce::String& path)
{
    DravonOptionMenuTree::setCurrentFile (path);
    modified = false;

    if (! currentFileIsItem)
        markModified();
}

void DravonPresetMenu::selectItem (int itemId)
{
    DravonOptionMenuTree::selectItem (itemId);
    modified = false;
}

void DravonPresetMenu::handleMenuChoice (int itemId)
{
    DravonOptionMenuTree::handleMenuChoice (itemId);

    if (itemId > 0)
        modified = false;
}

void DravonPresetMenu::markModified()
{
    if (modified)
        return;

    setText (getText() + "*", juce::dontSendNotification);
    modified = true;
}

void DravonPresetMenu::setModified (bool isModified) { modified = isModified; }

void DravonPresetMenu::checkModified (VantiroQM5217AudioProcessor& processor)
{
    if (presets::differsFromPreset (processor, getRootFolder(), getCurrentFile()))
        markModified();
}

int DravonPresetMenu::loadPreset (VantiroQM5217AudioProcessor& processor, const juce::String& presetPath)
{
    const auto outcome = presets::loadPreset (processor, getRootFolder(), presetPath);

    if (outcome.problem.isNotEmpty())
    {
        // The values did not change: the name must not claim otherwise.
        markModified();
        report (outcome.problem);
    }

    return outcome.result;
}

bool DravonPresetMenu::savePreset (VantiroQM5217AudioProcessor& processor, const juce::String& presetPath)
{
    const auto root = getRootFolder();
    const auto asStored = presetPath.replaceCharacter ('/', '\\');
    const auto target = juce::File::isAbsolutePath (presetPath) ? juce::File (presetPath) : presets::resolve (root, asStored);

    if (const auto problem = presets::savePreset (processor, root, target); problem.isNotEmpty())
    {
        report (problem);
        return false;
    }

    setCurrentFile (presets::toStoredPath (root, target));
    return true;
}

void DravonPresetMenu::report (const juce::String& problem) const
{
    if (onProblem)
        onProblem (problem);
}
