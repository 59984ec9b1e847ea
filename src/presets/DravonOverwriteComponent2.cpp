#include "DravonOverwriteComponent2.h"

#include "DravonFileBrowser.h"

DravonOverwriteComponent2::DravonOverwriteComponent2 (const juce::String& componentName,
                                                      VantiroQM5217AudioProcessor* processorToSave,
                                                      DravonPresetMenu* menu)
    : DravonOverwriteComponent (componentName, processorToSave, menu)
{
}

DravonOverwriteComponent2::~DravonOverwriteComponent2() = default;

void DravonOverwriteComponent2::okButtonClicked()
{
    hidePanel();

    if (! saveOverTarget())
        return;

    if (auto* browser = dynamic_cast<DravonFileBrowser*> (getParentComponent()))
        browser->hidePanel();
}
