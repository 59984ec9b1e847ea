#pragma once

#include "DravonFileBrowser.h"
#include "DravonOverwriteComponent2.h"

class VantiroQM5217AudioProcessor;
class DravonPresetMenu;

/** The preset save browser: saves the processor's preset under the typed name (".dqmp" added),
    asks before overwriting, and keeps every save and every new folder inside the preset folder.

    "Inside" is decided on resolved paths ('..' and symbolic links followed), never on text: a
    sibling folder whose name merely starts with the preset folder's name is outside. That only
    decides what the keys offer; the save itself goes through the library, which confines every
    write to the preset folder on the file system. A name holding '\' or a control character
    is refused with a message, since a stored path could not carry it. A save that
    fails leaves the browser open and the processor's preset path unchanged; the preset menu
    reports the failure (see DravonAlertComponent::reportProblemsOf).
*/
class DravonPresetBrowser : public DravonFileBrowser
{
public:
    DravonPresetBrowser (const juce::String& componentName, const juce::File& initialFolder, const juce::String& pattern,
                         VantiroQM5217AudioProcessor* processor, DravonPresetMenu* presetMenu);
    ~DravonPresetBrowser() override;

    void okButtonClicked() override;
    void cancelButtonClicked() override;
    void newFolderButtonClicked() override;

    DravonOverwriteComponent2& getOverwriteComponent() noexcept { return *overwriteComponent_; }

    static constexpr const char* overwriteQuestion = "Are you sure you want to overwrite this preset?";

protected:
    void timerCallback() override;

private:
    void saveAction();
    void report (const juce::String& problem) const;

    /** True when the file is the preset folder or lies inside it. */
    static bool isWithinPresetFolder (const juce::File& file);

    VantiroQM5217AudioProcessor* const processor;
    juce::Component::SafePointer<DravonPresetMenu> presetMenu;
    std::unique_ptr<DravonOverwriteComponent2> overwriteComponent_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravonPresetBrowser)
};
