#include "DravonPresetMenu.h"

#include "engine/PresetLibrary.h"
#include "engine/PresetManager.h"
#include "engine/StoredPathText.h"

namespace presets = vantiro::presets;

DravonPresetMenu::DravonPresetMenu (const juce::String& componentName)
    : DravonOptionMenuTree (componentName)
{
    // Clicking the name must show something even before the first preset is saved.
    setEmptyMenuText (noPresetsText);
}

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
    // Cleared before the listeners load the choice: a failed load marks the name again.
    if (itemId > 0 && itemId < getNextItemId())
        modified = false;

    DravonOptionMenuTree::handleMenuChoice (itemId);
}

void DravonPresetMenu::markModified()
{
    if (modified)
        return;

    setText (getText() + "*", juce::dontSendNotification);
    modified = true;
}

void DravonPresetMenu::setModified (bool isModified) { modified = isModified; }

void DravonPresetMenu::checkModified (const PresetManager& manager)
{
    if (manager.isModified())
        markModified();
}

int DravonPresetMenu::loadPreset (PresetManager& manager, const juce::String& presetPath)
{
    const auto result = manager.load (presetPath);

    if (! vantiro::patch::appliedValues (result))
        showLoadedPresetAfterFailure (manager);

    return result;
}

void DravonPresetMenu::showLoadedPresetAfterFailure (const PresetManager& manager)
{
    // The values are those of the preset loaded before: its name shows, the position stays on
    // the failed file so that the next step moves past it instead of hitting it again.
    const auto failedPosition = getCurrentItemId();
    setCurrentFile (manager.getCurrentPath());
    setStepPosition (failedPosition);
    checkModified (manager);
}

bool DravonPresetMenu::savePreset (PresetManager& manager, const juce::String& presetPath)
{
    const auto target =
        juce::File::isAbsolutePath (presetPath) ? juce::File (presetPath) : presets::resolve (manager.getFolder(), vantiro::storedpath::toStored (presetPath));

    if (! manager.save (target))
        return false;

    setCurrentFile (manager.getCurrentPath());
    return true;
}
