#pragma once

#include "DravonFileBrowser.h"
#include "DravonOverwriteComponent2.h"

class PresetManager;
class PresetNavigator;

/** The preset save browser: saves the preset under the typed name (".dqmp" added), asks before
    overwriting, and keeps every save and every new folder inside the preset folder. The preset
    navigator runs the save sequence (the preset manager decides and does the writing), and this
    panel's overwrite question answers it; this is their view.

    "Inside" is decided on resolved paths ('..' and symbolic links followed), never on text: a
    sibling folder whose name merely starts with the preset folder's name is outside. That only
    decides what the keys offer (and a line under them says why SAVE is off outside); the save
    itself goes through the library, which confines every write to the preset folder on the file
    system. A name holding '\' or a control character is refused with a message, since a stored
    path could not carry it; a name such as "Slow/Deep" saves into an existing folder Slow or is
    refused, never makes it. A save that fails leaves the browser open and the preset path
    unchanged; the preset manager reports the failure.

    The name box starts with the current preset's name. The path box shows where the browser is
    inside the preset folder ("Presets/Slow"), and its list offers the folders on the way back
    up; outside the folder it shows the full path, and its list the way back in.
*/
class DravonPresetBrowser : public DravonFileBrowser
{
public:
    DravonPresetBrowser (const juce::String& componentName, const juce::File& initialFolder, const juce::String& pattern, PresetNavigator* navigator);
    ~DravonPresetBrowser() override;

    void okButtonClicked() override;
    void cancelButtonClicked() override;
    void newFolderButtonClicked() override;
    void setArtworkResolution (int resolution) override;
    void browserRootChanged (const juce::File& newRoot) override;

    DravonOverwriteComponent2& getOverwriteComponent() noexcept { return *overwriteComponent_; }
    juce::ComboBox* getPathBox() const;
    /** The line that says why SAVE is off outside the preset folder. */
    juce::Label& getOutsideNote() noexcept { return *outsideNote_; }

    /** How the path box names a folder: "Presets" and below it "Presets/Slow", or the full
        path outside. */
    static juce::String pathBoxText (const juce::File& presetFolder, const juce::File& folder);

    static constexpr const char* outsideNoteText = "Presets are saved only inside the preset folder.";

protected:
    void timerCallback() override;
    juce::String nameToStartWith() const override;

private:
    void saveAction();
    void closeAfterSave();
    void nameBoxReturnPressed();
    void updatePathBox();
    void folderChosenInPathBox();

    PresetNavigator* const navigator;
    PresetManager* const presets;
    std::unique_ptr<DravonOverwriteComponent2> overwriteComponent_;
    std::unique_ptr<juce::Label> outsideNote_;
    std::function<void()> openTypedName;    // the toolkit's own Return in the name box
    std::vector<juce::File> pathBoxFolders; // the folder of each path box entry, ID = index + 1
    juce::File pathBoxShows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravonPresetBrowser)
};
