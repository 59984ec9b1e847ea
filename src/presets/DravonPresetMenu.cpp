/*
 * Each operation builds a short-lived PresetNavigator over the given manager and this menu's
 * cursor. Loading, comparing and writing therefore all move the one cursor the label draws. The
 * label itself only adds the modified marker to the name it shows.
 */
#include "DravonPresetMenu.h"

#include "engine/model/StoredPathText.h"
#include "engine/storage/PresetLibrary.h"
#include "engine/storage/PresetManager.h"
#include "engine/storage/PresetNavigator.h"

namespace presets = vantiro::presets;

DravonPresetMenu::DravonPresetMenu (const juce::String& componentName)
    : DravonOptionMenuTree (componentName)
{
    // Clicking the name must show something even before the first preset is saved.
    setEmptyMenuText (noPresetsText);
}

DravonPresetMenu::~DravonPresetMenu() = default;

void DravonPresetMenu::attachTo (PresetNavigator& navigator) { DravonOptionMenuTree::attachTo (navigator.getCursor()); }

juce::String DravonPresetMenu::textFor (const presets::LibraryCursor& shown) const
{
    // A modified cursor whose name the base gives as "Deep" shows "Deep*".
    return DravonOptionMenuTree::textFor (shown) + (shown.isModified() ? "*" : "");
}

void DravonPresetMenu::markModified() { getCursor().markModified(); }

void DravonPresetMenu::setModified (bool isModified) { getCursor().setModified (isModified); }

void DravonPresetMenu::checkModified (PresetManager& manager) { PresetNavigator (manager, getCursor()).checkModified(); }

int DravonPresetMenu::loadPreset (PresetManager& manager, const juce::String& presetPath) { return PresetNavigator (manager, getCursor()).load (presetPath); }

bool DravonPresetMenu::savePreset (PresetManager& manager, const juce::String& presetPath)
{
    // A full path is used as it is; anything else is taken as a stored path, converted and
    // resolved under the manager's folder.
    const auto target =
        juce::File::isAbsolutePath (presetPath) ? juce::File (presetPath) : presets::resolve (manager.getFolder(), vantiro::storedpath::toStored (presetPath));

    return PresetNavigator (manager, getCursor()).write (target);
}
