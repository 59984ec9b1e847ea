#include "DravonPresetMenu.h"

#include "engine/PresetLibrary.h"
#include "engine/PresetManager.h"
#include "engine/StoredPathText.h"

namespace presets = vantiro::presets;

DravonPresetMenu::DravonPresetMenu (const juce::String& componentName)
    : DravonOptionMenuTree (componentName)
{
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

void DravonPresetMenu::checkModified (const PresetManager& manager)
{
    if (manager.isModified())
        markModified();
}

int DravonPresetMenu::loadPreset (PresetManager& manager, const juce::String& presetPath)
{
    const auto result = manager.load (presetPath);

    // A failed load leaves the values as they were: the name must not claim otherwise.
    if (! vantiro::patch::appliedValues (result))
        markModified();

    return result;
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
