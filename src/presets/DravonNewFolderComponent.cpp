/*
 * A new-folder panel drawn over the whole editor, with a prompt, a name box, OK and CANCEL, and a
 * hidden alert for failures. showPanel enters the panel's modal state, clears and focuses the name
 * box, and starts a 200 ms timer that keeps OK's enabled look in step with the text; hidePanel
 * undoes both. OK runs createFolder, which closes the panel only after creating the folder.
 * setArtworkResolution reloads the images here and passes the resolution on to the alert.
 */
#include "DravonNewFolderComponent.h"

#include "ModalPanel.h"
#include "PanelImages.h"
#include "gui/kit/EditorLayout.h"
#include "gui/kit/Palette.h"

namespace panels = vantiro::panels;

DravonNewFolderComponent::DravonNewFolderComponent (const juce::String& componentName, juce::FileBrowserComponent* browser, const juce::String& prompt)
    : juce::Component (componentName),
      fileBrowser (browser)
{
    // The panel covers the whole editor so that paint can dim everything around the alert band.
    setSize (EditorLayout::width, EditorLayout::height);

    titleText_ = std::make_unique<juce::Label> ("titleText_", prompt);
    titleText_->setJustificationType (juce::Justification::centred);
    titleText_->setColour (juce::Label::textColourId, Palette::panelText);
    titleText_->setFont (juce::Font (15.0f));
    titleText_->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*titleText_);
    // A full-width band from 30% to 60% of the height.
    titleText_->setBoundsRelative (0.0f, 0.3f, 1.0f, 0.3f);

    textEditor_ = std::make_unique<juce::TextEditor> ("textEditor_");
    textEditor_->setMultiLine (false);
    textEditor_->setPasswordCharacter (0);
    addAndMakeVisible (*textEditor_);
    textEditor_->setBounds (EditorLayout::newFolderNameBox.toRectangle());
    textEditor_->addListener (this);

    okButton_ = std::make_unique<Dravon2StateKickButton> ("OK");
    addAndMakeVisible (*okButton_);
    okButton_->setBounds (EditorLayout::panelLeftKey.toRectangle());
    okButton_->addListener (this);

    cancelButton_ = std::make_unique<Dravon2StateKickButton> ("CANCEL");
    addAndMakeVisible (*cancelButton_);
    cancelButton_->setBounds (EditorLayout::panelRightKey.toRectangle());
    cancelButton_->addListener (this);

    alertComponent_ = std::make_unique<DravonAlertComponent> ("alertComponent_");
    // Added hidden; it shows only when createFolder reports a failure.
    addChildComponent (*alertComponent_);
    alertComponent_->setBounds (EditorLayout::editor.toRectangle());
    alertComponent_->setRestoreParentModal (true);

    setWantsKeyboardFocus (true);
    // The buttons must exist by now, since loadArtwork sets their images.
    loadArtwork();
}

void DravonNewFolderComponent::setArtworkResolution (int resolution)
{
    if (resolution == artworkResolution)
        return;

    artworkResolution = resolution;
    loadArtwork();
    alertComponent_->setArtworkResolution (resolution);
    repaint();
}

void DravonNewFolderComponent::loadArtwork()
{
    backgroundImage = panels::alertBackground (artworkResolution);
    okButton_->setImage (panels::buttonImage (1, artworkResolution), artworkResolution);
    cancelButton_->setImage (panels::buttonImage (3, artworkResolution), artworkResolution);
}

DravonNewFolderComponent::~DravonNewFolderComponent()
{
    // The timer stops first so no tick runs during teardown, and the modal state is left in case
    // the panel is destroyed while shown.
    stopTimer();
    textEditor_->removeListener (this);
    okButton_->removeListener (this);
    cancelButton_->removeListener (this);
    exitModalState (0);
}

void DravonNewFolderComponent::setRestoreParentModal (bool shouldRestore) { restoreParentModal = shouldRestore; }

void DravonNewFolderComponent::showPanel()
{
    panels::enterPanelModalState (*this, restoreParentModal);

    textEditor_->clear(); // text and undo history

    setVisible (true);
    toFront (false);
    textEditor_->grabKeyboardFocus();

    // Runs once straight away, so OK's look matches the cleared name before the first tick 200 ms
    // later.
    timerCallback();
    startTimer (200);
}

void DravonNewFolderComponent::hidePanel()
{
    panels::exitPanelModalState (*this, restoreParentModal);
    setVisible (false);
    stopTimer();
}

void DravonNewFolderComponent::paint (juce::Graphics& g)
{
    panels::dimAround (g, getLocalBounds(), EditorLayout::alertPanel.toRectangle());
    panels::drawAtStandardSize (g, backgroundImage, artworkResolution, {});
}

// Counts only when CANCEL itself holds the focus, not one of its children.
juce::Button& DravonNewFolderComponent::getReturnKey() const noexcept { return cancelButton_->hasKeyboardFocus (false) ? *cancelButton_ : *okButton_; }

void DravonNewFolderComponent::paintOverChildren (juce::Graphics& g) { panels::markReturnKey (g, getReturnKey()); }

void DravonNewFolderComponent::focusOfChildComponentChanged (FocusChangeType) { repaint(); }

bool DravonNewFolderComponent::keyPressed (const juce::KeyPress& key)
{
    // The name editor handles its own Escape; this is for when a key has the focus.
    if (! key.isKeyCode (juce::KeyPress::escapeKey) || ! isVisible())
        return false;

    // Escape goes through CANCEL's click, so it closes the panel just as clicking does; other keys
    // return false and pass on.
    cancelButton_->triggerClick();
    return true;
}

void DravonNewFolderComponent::buttonClicked (juce::Button* button)
{
    if (button == okButton_.get())
        createFolder();
    else if (button == cancelButton_.get())
        hidePanel();
}

void DravonNewFolderComponent::textEditorTextChanged (juce::TextEditor&)
{
    // The timer would catch up within 200 ms; a Return typed right after the first letter
    // must not be lost meanwhile.
    updateOkButton();
}

// Return and Escape in the name box click the buttons, so they take exactly the same path as a
// click.
void DravonNewFolderComponent::textEditorReturnKeyPressed (juce::TextEditor&) { okButton_->triggerClick(); }

void DravonNewFolderComponent::textEditorEscapeKeyPressed (juce::TextEditor&) { cancelButton_->triggerClick(); }

void DravonNewFolderComponent::textEditorFocusLost (juce::TextEditor&) {}

void DravonNewFolderComponent::timerCallback() { updateOkButton(); }

// OK looks enabled only while the name box holds text; createFolder still checks the cleaned name
// on its own.
void DravonNewFolderComponent::updateOkButton() { panels::setEnabledLook (*okButton_, textEditor_->getText().isNotEmpty()); }

void DravonNewFolderComponent::createFolder()
{
    // Blanks around a name are almost always a slip of the keyboard, and a name of blanks only
    // makes a folder nobody can see in the list.
    const auto name = juce::File::createLegalFileName (textEditor_->getText()).trim();

    // A browser that has already been deleted shows up here as null through the SafePointer, and
    // nothing is created.
    if (name.isEmpty() || fileBrowser == nullptr)
        return;

    // "." and ".." name folders that exist, so they end up in the "taken" message below rather
    // than anywhere outside the current folder.
    const auto target = fileBrowser->getRoot().getChildFile (name);

    // An existing file with that name counts as taken too, since exists() does not ask whether it
    // is a folder.
    if (target.exists())
    {
        alertComponent_->setMessage (nameTakenMessage);
        alertComponent_->showPanel (DravonAlertComponent::okOnly, DravonAlertComponent::warningIcon);
        return;
    }

    if (! target.createDirectory())
    {
        alertComponent_->setMessage (cannotCreateMessage);
        alertComponent_->showPanel (DravonAlertComponent::okOnly, DravonAlertComponent::warningIcon);
        return;
    }

    // The browser re-reads its folder so the new one is listed; the panel closes only on success.
    fileBrowser->refresh();
    hidePanel();
}
