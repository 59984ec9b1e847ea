#pragma once

#include "DravonFileBrowser.h"
#include "DravonOverwriteComponent2.h"

class PresetManager;

/** The preset save browser: saves the preset under the typed name (".dqmp" added), asks before
    overwriting, and keeps every save and every new folder inside the preset folder. The preset
    manager decides and does the saving; this is its view.

    "Inside" is decided on resolved paths ('..' and symbolic links followed), never on text: a
    sibling folder whose name merely starts with the preset folder's name is outside. That only
    decides what the keys offer; the save itself goes through the library, which confines every
    write to the preset folder on the file system. A name holding '\' or a control character
    is refused with a message, since a stored path could not carry it. A save that
    fails leaves the browser open and the preset path unchanged; the preset manager reports the
    failure.
*/
class DravonPresetBrowser : public DravonFileBrowser
{
public:
    DravonPresetBrowser (const juce::String& componentName, const juce::File& initialFolder, const juce::String& pattern, PresetManager* presets);
    ~DravonPresetBrowser() override;

    void okButtonClicked() override;
    void cancelButtonClicked() override;
    void newFolderButtonClicked() override;

    DravonOverwriteComponent2& getOverwriteComponent() noexcept { return *overwriteComponent_; }

protected:
    void timerCallback() override;

private:
    void saveAction();
    void saveAndClose (const juce::File& target);

    PresetManager* const presets;
    std::unique_ptr<DravonOverwriteComponent2> overwriteComponent_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravonPresetBrowser)
};
