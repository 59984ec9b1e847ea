#include "DravonPresetBrowser.h"

#include "DravonBrowserLookAndFeel.h"
#include "PanelImages.h"
#include "engine/storage/PresetLibrary.h"
#include "engine/storage/PresetManager.h"
#include "engine/storage/PresetNavigator.h"
#include "gui/kit/EditorLayout.h"
#include "gui/kit/Palette.h"

namespace panels = vantiro::panels;

DravonPresetBrowser::DravonPresetBrowser (const juce::String& componentName, const juce::File& folder, const juce::String& pattern,
                                          PresetNavigator* presetNavigator)
    : DravonFileBrowser (componentName, folder, pattern, saveFile, saveAsCaption, 5),
      navigator (presetNavigator),
      presets (presetNavigator != nullptr ? &presetNavigator->getManager() : nullptr)
{
    overwriteComponent_ = std::make_unique<DravonOverwriteComponent2> ("overwriteComponent_");
    addChildComponent (*overwriteComponent_);
    coverWhileShown (*overwriteComponent_);

    // Beside the greyed SAVE, in the corner the keys leave free.
    outsideNote_ = std::make_unique<juce::Label> ("outsideNote_", outsideNoteText);
    outsideNote_->setFont (DravonBrowserLookAndFeel::textFont (13.0f));
    outsideNote_->setColour (juce::Label::textColourId, Palette::panelText);
    outsideNote_->setJustificationType (juce::Justification::centredLeft);
    outsideNote_->setMinimumHorizontalScale (1.0f);
    outsideNote_->setInterceptsMouseClicks (false, false);
    addChildComponent (*outsideNote_);
    outsideNote_->setBounds (EditorLayout::browserOutsideNote.toRectangle());

    if (auto* box = getPathBox())
    {
        // A list of the folders on the way, not a place to type paths into.
        box->setEditableText (false);
        box->onChange = [this] { folderChosenInPathBox(); };
    }

    if (auto* box = nameBox())
    {
        openTypedName = box->onReturnKey;
        box->onReturnKey = [this] { nameBoxReturnPressed(); };
    }
}

DravonPresetBrowser::~DravonPresetBrowser()
{
    stopTimer();
    overwriteComponent_.reset();
}

juce::ComboBox* DravonPresetBrowser::getPathBox() const { return browserChild<juce::ComboBox>(); }

juce::String DravonPresetBrowser::pathBoxText (const juce::File& presetFolder, const juce::File& folder)
{
    if (folder == presetFolder)
        return "Presets";

    if (folder.isAChildOf (presetFolder))
        return "Presets/" + folder.getRelativePathFrom (presetFolder);

    return folder.getFullPathName();
}

void DravonPresetBrowser::updatePathBox()
{
    auto* box = getPathBox();

    if (box == nullptr || presets == nullptr || fileBrowser_ == nullptr)
        return;

    const auto folder = presets->getFolder();
    const auto shown = fileBrowser_->getRoot();
    const auto text = pathBoxText (folder, shown);

    // The toolkit writes the full path back whenever it sets its folder.
    if (shown == pathBoxShows && box->getText() == text)
        return;

    pathBoxShows = shown;
    pathBoxFolders.clear();
    box->clear (juce::dontSendNotification);

    // From the preset folder down to the one shown; outside, the way back in.
    if (presets->isWithinFolder (shown))
    {
        for (auto step = shown; step != folder && step.isAChildOf (folder); step = step.getParentDirectory())
            pathBoxFolders.insert (pathBoxFolders.begin(), step);
    }

    pathBoxFolders.insert (pathBoxFolders.begin(), folder);

    for (size_t i = 0; i < pathBoxFolders.size(); ++i)
        box->addItem (pathBoxText (folder, pathBoxFolders[i]), (int) i + 1);

    box->setText (text, juce::dontSendNotification);
}

void DravonPresetBrowser::folderChosenInPathBox()
{
    auto* box = getPathBox();

    if (box == nullptr || fileBrowser_ == nullptr)
        return;

    const auto index = box->getSelectedId() - 1;

    if (juce::isPositiveAndBelow (index, (int) pathBoxFolders.size()) && pathBoxFolders[(size_t) index].isDirectory())
        fileBrowser_->setRoot (pathBoxFolders[(size_t) index]);
}

void DravonPresetBrowser::browserRootChanged (const juce::File& newRoot)
{
    DravonFileBrowser::browserRootChanged (newRoot);
    updatePathBox();
}

juce::String DravonPresetBrowser::nameToStartWith() const
{
    // Saving again under the current name (or a variation of it) is the usual case.
    if (presets == nullptr)
        return {};

    return vantiro::presets::resolve (presets->getFolder(), presets->getCurrentPath()).getFileNameWithoutExtension();
}

void DravonPresetBrowser::nameBoxReturnPressed()
{
    // The toolkit takes "a/b" as the way to a folder a and goes there even when it is not
    // there; a name whose folder is missing is refused by SAVE with a message instead.
    const auto typed = typedName();

    if (fileBrowser_ != nullptr && typed.containsChar (juce::File::getSeparatorChar()) &&
        ! fileBrowser_->getRoot().getChildFile (typed).getParentDirectory().isDirectory())
    {
        if (okButton_ != nullptr)
            okButton_->triggerClick();

        return;
    }

    if (openTypedName != nullptr)
        openTypedName();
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

    // SAVE greyed for being outside (not for an empty name) says why.
    outsideNote_->setVisible (! presets->isWithinFolder (root) && okButton_->isVisible());
    updatePathBox();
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
    if (navigator == nullptr || fileBrowser_ == nullptr)
        return;

    const auto chosen = fileBrowser_->getSelectedFile (0);

    // SAVE is not offered for these; a click that came in before the key was greyed does nothing.
    if (typedName().isEmpty() || chosen == fileBrowser_->getRoot() || chosen == presets->getFolder() || ! presets->isWithinFolder (chosen))
        return;

    // A failure has been reported when the sequence ends: the browser stays open so that
    // another name can be chosen, and the preset path stays as it was.
    overwriteComponent_->setBounds (getLocalBounds());
    navigator->save (chosen, typedName(), overwriteComponent_->asQuestion(),
                     [safeThis = juce::Component::SafePointer<DravonPresetBrowser> (this)]
                     {
                         if (safeThis != nullptr)
                             safeThis->closeAfterSave();
                     });
}

void DravonPresetBrowser::closeAfterSave()
{
    if (fileBrowser_ != nullptr)
        fileBrowser_->refresh();

    hidePanel();
}

void DravonPresetBrowser::setArtworkResolution (int resolution)
{
    DravonFileBrowser::setArtworkResolution (resolution);
    overwriteComponent_->setArtworkResolution (resolution);
}
