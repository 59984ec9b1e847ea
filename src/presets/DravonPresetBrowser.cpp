#include "DravonPresetBrowser.h"

#include "DravonPresetMenu.h"
#include "PanelImages.h"
#include "engine/PresetLibrary.h"
#include "engine/PresetLocations.h"
#include "core/VantiroQM5217AudioProcessor.h"

namespace panels = vantiro::panels;
namespace presets = vantiro::presets;

DravonPresetBrowser::DravonPresetBrowser (const juce::String& componentName, const juce::File& folder, const juce::String& pattern,
                                          VantiroQM5217AudioProcessor* processorToSave, DravonPresetMenu* menu)
    : DravonFileBrowser (componentName, folder, pattern, saveFile, saveAsCaption, 5),
      processor (processorToSave),
      presetMenu (menu)
{
    overwriteComponent_ = std::make_unique<DravonOverwriteComponent2> ("overwriteComponent_", processor, menu);
    addChildComponent (*overwriteComponent_);
    overwriteComponent_->setRestoreParentModal (true);
}

DravonPresetBrowser::~DravonPresetBrowser()
{
    stopTimer();
    overwriteComponent_.reset();
}

bool DravonPresetBrowser::isWithinPresetFolder (const juce::File& file)
{
    // isInside wants a strict child; any name below the file is one exactly when the file is
    // the folder itself or inside it, with links and '..' resolved the same way.
    return presets::isInside (vantiro::presetFolder(), file.getChildFile ("probe"));
}

void DravonPresetBrowser::timerCallback()
{
    if (browserMode != saveFile || fileBrowser_ == nullptr || okButton_ == nullptr || newFolderButton_ == nullptr)
        return;

    const auto folder = vantiro::presetFolder();
    const auto selected = fileBrowser_->getSelectedFile (0);
    const auto root = fileBrowser_->getRoot();

    const auto nameInside = presets::isInside (folder, selected);
    const auto canSave = nameInside && typedName().isNotEmpty() && fileBrowser_->currentFileIsValid();
    // A new folder goes into the folder on show, so that folder is what must be inside.
    const auto canMakeFolder = isWithinPresetFolder (root) && isWithinPresetFolder (selected);

    panels::setEnabledLook (*okButton_, canSave);
    panels::setEnabledLook (*newFolderButton_, canMakeFolder);
}

void DravonPresetBrowser::okButtonClicked()
{
    if (browserMode != saveFile)
        return;

    saveAction();

    if (processor != nullptr)
        processor->updateHostDisplay();
}

void DravonPresetBrowser::cancelButtonClicked() { hidePanel(); }

void DravonPresetBrowser::newFolderButtonClicked()
{
    // A click can come in before the next check disables the key (a double click on a folder
    // outside, then New Folder at once): never create anything outside the preset folder.
    if (fileBrowser_ != nullptr && isWithinPresetFolder (fileBrowser_->getRoot()))
        DravonFileBrowser::newFolderButtonClicked();
}

void DravonPresetBrowser::saveAction()
{
    if (presetMenu == nullptr || processor == nullptr || fileBrowser_ == nullptr)
        return;

    const auto folder = vantiro::presetFolder();
    auto target = fileBrowser_->getSelectedFile (0);

    if (! presets::isInside (folder, target))
        return;

    if (typedName().isEmpty() || target == fileBrowser_->getRoot())
        return;

    // Asked before the overwrite question: a '\' would make the stored path name another preset.
    if (const auto problem = presets::problemWithName (typedName()); problem.isNotEmpty())
    {
        report (problem);
        return;
    }

    if (! target.getFullPathName().endsWith (presets::extension))
        target = juce::File (target.getFullPathName() + presets::extension);

    if (target.isDirectory())
    {
        // Writing would fail or, for an empty folder, replace it: say why nothing happened.
        report ("A folder named \"" + target.getFileName() + "\" is already there. Please choose another name.");
        return;
    }

    if (target.existsAsFile())
    {
        overwriteComponent_->setBounds (0, 0, 325, 454);
        overwriteComponent_->targetPath = target.getFullPathName();
        overwriteComponent_->setMessage (juce::String (overwriteQuestion) + "\n\n\"" + target.getRelativePathFrom (folder) + "\"");
        overwriteComponent_->showPanel (DravonAlertComponent::okAndCancel, DravonAlertComponent::warningIcon);
        return;
    }

    // On failure the menu has reported it: the browser stays open and the processor keeps the
    // preset path it had, so nothing claims a file that is not there.
    if (! presetMenu->savePreset (*processor, target.getFullPathName()))
        return;

    processor->setPresetPath (presetMenu->getCurrentFile());
    fileBrowser_->refresh();
    hidePanel();
}

void DravonPresetBrowser::report (const juce::String& problem) const
{
    if (presetMenu != nullptr && presetMenu->onProblem != nullptr)
        presetMenu->onProblem (problem);
}
