#include "DravonPresetBrowser.h"

#include "PanelImages.h"
#include "engine/PresetManager.h"

namespace panels = vantiro::panels;

DravonPresetBrowser::DravonPresetBrowser (const juce::String& componentName, const juce::File& folder, const juce::String& pattern,
                                          PresetManager* presetManager)
    : DravonFileBrowser (componentName, folder, pattern, saveFile, saveAsCaption, 5),
      presets (presetManager)
{
    overwriteComponent_ = std::make_unique<DravonOverwriteComponent2> ("overwriteComponent_");
    addChildComponent (*overwriteComponent_);
}

DravonPresetBrowser::~DravonPresetBrowser()
{
    stopTimer();
    overwriteComponent_.reset();
}

void DravonPresetBrowser::timerCallback()
{
    if (browserMode != saveFile || presets == nullptr || fileBrowser_ == nullptr || okButton_ == nullptr || newFolderButton_ == nullptr)
        return;

    const auto selected = fileBrowser_->getSelectedFile (0);
    const auto root = fileBrowser_->getRoot();

    const auto nameInside = selected != presets->getFolder() && presets->isWithinFolder (selected);
    const auto canSave = nameInside && typedName().isNotEmpty() && fileBrowser_->currentFileIsValid();
    // A new folder goes into the folder on show, so that folder is what must be inside.
    const auto canMakeFolder = presets->isWithinFolder (root) && presets->isWithinFolder (selected);

    panels::setEnabledLook (*okButton_, canSave);
    panels::setEnabledLook (*newFolderButton_, canMakeFolder);
}

void DravonPresetBrowser::okButtonClicked()
{
    if (browserMode != saveFile)
        return;

    saveAction();
}

void DravonPresetBrowser::cancelButtonClicked() { hidePanel(); }

void DravonPresetBrowser::newFolderButtonClicked()
{
    // A click can come in before the next check disables the key (a double click on a folder
    // outside, then New Folder at once): never create anything outside the preset folder.
    if (presets != nullptr && fileBrowser_ != nullptr && presets->isWithinFolder (fileBrowser_->getRoot()))
        DravonFileBrowser::newFolderButtonClicked();
}

void DravonPresetBrowser::saveAction()
{
    if (presets == nullptr || fileBrowser_ == nullptr)
        return;

    const auto chosen = fileBrowser_->getSelectedFile (0);

    // SAVE is not offered for these; a click that came in before the key was greyed does nothing.
    if (typedName().isEmpty() || chosen == fileBrowser_->getRoot() || chosen == presets->getFolder() || ! presets->isWithinFolder (chosen))
        return;

    const auto request = presets->requestSave (chosen, typedName());

    if (request.problem.isNotEmpty())
        return;

    if (request.askFirst)
    {
        overwriteComponent_->setBounds (getLocalBounds());
        overwriteComponent_->ask (presets->overwriteQuestion (request.target),
                                  [safeThis = juce::Component::SafePointer<DravonPresetBrowser> (this), target = request.target]
                                  {
                                      if (safeThis != nullptr)
                                          safeThis->saveAndClose (target);
                                  });
        return;
    }

    saveAndClose (request.target);
}

void DravonPresetBrowser::saveAndClose (const juce::File& target)
{
    // On failure the manager has reported it: the browser stays open so that another name can
    // be chosen, and the preset path stays as it was.
    if (! presets->save (target))
        return;

    if (fileBrowser_ != nullptr)
        fileBrowser_->refresh();

    hidePanel();
}
