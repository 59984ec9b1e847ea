#pragma once

#include "DravonAlertComponent.h"

class VantiroQM5217AudioProcessor;
class DravonPresetMenu;

/** The question "overwrite this preset?": OK saves the processor's preset over targetPath.

    The panel closes before it saves, so that a failure reported by the preset menu (shown in
    the editor's alert) ends up in front of everything and keeps the input.
*/
class DravonOverwriteComponent : public DravonAlertComponent
{
public:
    DravonOverwriteComponent (const juce::String& componentName, VantiroQM5217AudioProcessor* processor, DravonPresetMenu* presetMenu);
    ~DravonOverwriteComponent() override;

    void okButtonClicked() override;
    void cancelButtonClicked() override;

    /** The full path of the preset to overwrite. */
    juce::String targetPath;

protected:
    /** Saves over targetPath and tells the processor; false when nothing was written. */
    bool saveOverTarget();

    VantiroQM5217AudioProcessor* const processor;
    juce::Component::SafePointer<DravonPresetMenu> presetMenu;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravonOverwriteComponent)
};
