#include "DravonOverwriteComponent.h"

#include "DravonPresetMenu.h"
#include "core/VantiroQM5217AudioProcessor.h"

DravonOverwriteComponent::DravonOverwriteComponent (const juce::String& componentName,
                                                    VantiroQM5217AudioProcessor* processorToSave,
                                                    DravonPresetMenu* menu)
    : DravonAlertComponent (componentName), processor (processorToSave), presetMenu (menu)
{
    setMessage ({});
}

DravonOverwriteComponent::~DravonOverwriteComponent() = default;

bool DravonOverwriteComponent::saveOverTarget()
{
    if (presetMenu == nullptr || processor == nullptr || targetPath.isEmpty())
        return false;

    // The menu reports a failed write itself; the processor keeps the path it had, so the
    // plug-in never claims a preset that is not on disk.
    if (! presetMenu->savePreset (*processor, targetPath))
        return false;

    processor->setPresetPath (presetMenu->getCurrentFile());
    processor->updateHostDisplay();
    return true;
}

void DravonOverwriteComponent::okButtonClicked()
{
    hidePanel();
    saveOverTarget();
}

void DravonOverwriteComponent::cancelButtonClicked() { hidePanel(); }
