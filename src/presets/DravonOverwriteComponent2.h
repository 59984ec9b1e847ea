#pragma once

#include "DravonOverwriteComponent.h"

/** The overwrite question of the preset save browser: a successful OK also closes the browser
    it sits in. After a failed save the browser stays open so that another name can be chosen.
*/
class DravonOverwriteComponent2 : public DravonOverwriteComponent
{
public:
    DravonOverwriteComponent2 (const juce::String& componentName, VantiroQM5217AudioProcessor* processor, DravonPresetMenu* presetMenu);
    ~DravonOverwriteComponent2() override;

    void okButtonClicked() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravonOverwriteComponent2)
};
