/*
 * Wraps the toolkit's FileBrowserComponent in a modal, full-editor panel with artwork keys. The
 * constructor turns the mode into browser flags, and for modes 1 to 5 buildBrowser creates the
 * filter, title, browser, folder-first list and keys. In save mode it also adds the New Folder key
 * and its panel, and then loads the artwork. showPanel enters the modal state, sets the folder,
 * focuses the name box, and starts a 200 ms timer that enables the OK key. The browser's listener
 * callbacks run the same check at once. Panels registered with coverWhileShown hide the browser
 * and its keys while they are visible.
 */
#include "DravonFileBrowser.h"

#include "ModalPanel.h"
#include "PanelImages.h"
#include "gui/kit/EditorLayout.h"
#include "gui/kit/Palette.h"

#include <algorithm>

namespace panels = vantiro::panels;

// A blank or whitespace-only pattern becomes "*". For a mode outside 1 to 5, no browser or keys
// are built.
DravonFileBrowser::DravonFileBrowser (const juce::String& componentName, const juce::File& folder, const juce::String& pattern, int mode, int caption,
                                      int okKind)
    : juce::Component (componentName),
      wildcard (pattern.trim().isEmpty() ? juce::String ("*") : pattern),
      initialFolder (folder),
      browserMode (mode),
      titleKind (caption),
      okImageKind (okKind)
{
    // The look is set on this component so that every child created later inherits it.
    setLookAndFeel (&browserLookAndFeel);
    setWantsKeyboardFocus (true);

    if (const auto flags = flagsForMode (browserMode); flags != 0)
        buildBrowser (flags);
}

DravonFileBrowser::~DravonFileBrowser()
{
    // The timer is stopped first so no timer callback reaches members that are being torn down.
    stopTimer();

    // A covering panel that has already been deleted is a null SafePointer and is skipped.
    for (auto& panel : coveringPanels)
        if (panel != nullptr)
            panel->removeComponentListener (this);

    if (fileBrowser_ != nullptr)
        fileBrowser_->removeListener (this);

    for (auto* button : { okButton_.get(), cancelButton_.get(), newFolderButton_.get() })
        if (button != nullptr)
            button->removeListener (this);

    // This leaves the modal state in case the panel is destroyed while still shown.
    exitModalState (0);

    // The children go before the look they are drawn with.
    newFolderComponent_.reset();
    // folderList_ lives inside fileBrowser_, so it is destroyed before the browser.
    folderList_.reset();
    fileBrowser_.reset();
    // Clearing the look before the browserLookAndFeel member is destroyed means no component still
    // points at it.
    setLookAndFeel (nullptr);
}

int DravonFileBrowser::flagsForMode (int mode) noexcept
{
    using FB = juce::FileBrowserComponent;

    switch (mode)
    {
        // Only save mode adds warnAboutOverwriting. A mode outside 1 to 5 gives 0, and the
        // constructor then builds nothing.
        case openFile: return FB::openMode | FB::canSelectFiles;
        case openFiles: return FB::openMode | FB::canSelectFiles | FB::canSelectMultipleItems;
        case openFilesAndFolders: return FB::openMode | FB::canSelectFiles | FB::canSelectDirectories | FB::canSelectMultipleItems;
        case openFolder: return FB::openMode | FB::canSelectDirectories;
        case saveFile: return FB::saveMode | FB::canSelectFiles | FB::warnAboutOverwriting;
        default: return 0;
    }
}

void DravonFileBrowser::buildBrowser (int flags)
{
    using FB = juce::FileBrowserComponent;

    // The filter gets the wildcard for files only when files can be selected, and "*" for folders
    // only when folders can be selected. The other kind gets an empty pattern.
    const auto filesAllowed = (flags & FB::canSelectFiles) != 0;
    const auto foldersAllowed = (flags & FB::canSelectDirectories) != 0;
    fileFilter_ =
        std::make_unique<juce::WildcardFileFilter> (filesAllowed ? wildcard : juce::String(), foldersAllowed ? juce::String ("*") : juce::String(), "wildcard");

    // The panel covers the whole editor.
    setSize (EditorLayout::width, EditorLayout::height);

    titleText_ = std::make_unique<juce::Label> ("titleText_", juce::String());
    titleText_->setJustificationType (juce::Justification::centred);
    titleText_->setColour (juce::Label::textColourId, Palette::panelText);
    titleText_->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*titleText_);

    fileBrowser_ = std::make_unique<juce::FileBrowserComponent> (flags, initialFolder, fileFilter_.get(), nullptr);
    addAndMakeVisible (*fileBrowser_);
    // Made without a parent, it took its boxes' colours and up key from the toolkit's look: now
    // that it sits on the panel, it takes them from the panel's.
    fileBrowser_->sendLookAndFeelChange();
    fileBrowser_->setBounds (EditorLayout::fileBrowser.toRectangle());
    fileBrowser_->addListener (this);
    fileBrowser_->setColour (juce::Label::textColourId, Palette::panelText);
    fileBrowser_->setFilenameBoxLabel ("Name:");

    // The folder-first list is created only when it can stand in for this browser's list.
    // Otherwise the browser keeps its own list.
    if (DravonFolderFirstList::canStandInFor (*fileBrowser_))
        folderList_ = std::make_unique<DravonFolderFirstList> (*fileBrowser_, (flags & FB::canSelectMultipleItems) != 0);

    // The name box keeps Escape to itself; here it cancels the panel like everywhere else.
    if (auto* box = nameBox())
        box->onEscapeKey = [this] { cancelButtonClicked(); };

    okButton_ = std::make_unique<Dravon2StateKickButton> ("OK");
    addAndMakeVisible (*okButton_);
    okButton_->setBounds (EditorLayout::browserOkKey.toRectangle());
    okButton_->addListener (this);

    cancelButton_ = std::make_unique<Dravon2StateKickButton> ("CANCEL");
    addAndMakeVisible (*cancelButton_);
    cancelButton_->setBounds (EditorLayout::browserCancelKey.toRectangle());
    cancelButton_->addListener (this);

    if (browserMode == saveFile)
    {
        newFolderButton_ = std::make_unique<Dravon2StateKickButton> ("New Folder");
        addAndMakeVisible (*newFolderButton_);
        newFolderButton_->setBounds (EditorLayout::browserNewFolderKey.toRectangle());
        newFolderButton_->addListener (this);

        newFolderComponent_ =
            std::make_unique<DravonNewFolderComponent> ("newFolderComponent_", fileBrowser_.get(), "Please enter the name of the new folder:");
        addChildComponent (*newFolderComponent_);
        newFolderComponent_->setRestoreParentModal (true);
        // While the New Folder panel is visible, this browser's list and keys are hidden.
        coverWhileShown (*newFolderComponent_);
    }

    // The artwork is loaded last because loadArtwork sets images on the keys created above.
    loadArtwork();
}

void DravonFileBrowser::coverWhileShown (juce::Component& panel)
{
    coveringPanels.emplace_back (&panel);
    panel.addComponentListener (this);
}

bool DravonFileBrowser::isCovered() const
{
    // The browser counts as covered while any registered panel that still exists is visible.
    return std::any_of (coveringPanels.begin(), coveringPanels.end(), [] (const auto& panel) { return panel != nullptr && panel->isVisible(); });
}

void DravonFileBrowser::componentVisibilityChanged (juce::Component&)
{
    const auto covered = isCovered();

    // The title is not in this list, so it stays visible while a panel covers the browser.
    for (auto* own : std::initializer_list<juce::Component*> { okButton_.get(), cancelButton_.get(), newFolderButton_.get(), fileBrowser_.get() })
        if (own != nullptr)
            own->setVisible (! covered);

    // Back from a panel, typing goes on in the name box.
    if (! covered && isShowing())
        if (auto* box = nameBox())
            box->grabKeyboardFocus();
}

void DravonFileBrowser::showPanel()
{
    // The modal state is entered before anything is shown or given focus.
    panels::enterPanelModalState (*this, restoreParentModal);

    if (titleText_ != nullptr)
        titleText_->setBoundsRelative (0.0f, 0.01f, 1.0f, 0.1f);

    if (fileBrowser_ != nullptr)
    {
        // A browser built before its folder existed (the preset folder appears with the first
        // save) started in the parent; so does one whose folder has since been removed.
        const auto& root = fileBrowser_->getRoot();
        // The root is reset to initialFolder on the first showing, or when the current root no
        // longer exists, but only if initialFolder exists and differs from the root. A browser
        // built before the preset folder existed starts in the parent, and the first showing after
        // that folder appears moves it in.
        if ((! shownBefore || ! root.isDirectory()) && initialFolder.isDirectory() && root != initialFolder)
            fileBrowser_->setRoot (initialFolder);

        // Refreshing on every showing lists files saved since the last one.
        fileBrowser_->refresh();
        // The name box is reset at each showing. The name is empty here unless a subclass
        // overrides nameToStartWith.
        fileBrowser_->setFileName (nameToStartWith());
    }

    shownBefore = true;

    if (newFolderComponent_ != nullptr)
        newFolderComponent_->setBounds (EditorLayout::editor.toRectangle());

    setVisible (true);
    toFront (false);

    // Typing a name is what the panel is for: the name box has the keys at once.
    if (auto* box = nameBox())
        box->grabKeyboardFocus();

    // Running the check once right away means the OK key is correct from the first frame, before
    // the timer's first tick.
    timerCallback();
    startTimer (200);
}

void DravonFileBrowser::hidePanel()
{
    panels::exitPanelModalState (*this, restoreParentModal);
    setVisible (false);
    stopTimer();
}

// Both keys only hide the panel here. Subclasses override these to act on the result.
void DravonFileBrowser::okButtonClicked() { hidePanel(); }

void DravonFileBrowser::cancelButtonClicked() { hidePanel(); }

void DravonFileBrowser::newFolderButtonClicked()
{
    // The New Folder panel opens only when the browser's current root is an existing folder.
    if (fileBrowser_ != nullptr && newFolderComponent_ != nullptr && fileBrowser_->getRoot().isDirectory())
        newFolderComponent_->showPanel();
}

void DravonFileBrowser::setRestoreParentModal (bool shouldRestore) { restoreParentModal = shouldRestore; }

bool DravonFileBrowser::keyPressed (const juce::KeyPress& key)
{
    // Only Escape while visible is handled. Any other key returns false and passes on.
    if (! key.isKeyCode (juce::KeyPress::escapeKey) || ! isVisible())
        return false;

    cancelButtonClicked();
    return true;
}

void DravonFileBrowser::setArtworkResolution (int resolution)
{
    // Setting the same resolution again reloads nothing.
    if (resolution == artworkResolution)
        return;

    artworkResolution = resolution;
    loadArtwork();
    repaint();

    if (newFolderComponent_ != nullptr)
        newFolderComponent_->setArtworkResolution (resolution);
}

void DravonFileBrowser::loadArtwork()
{
    if (fileBrowser_ == nullptr)
        return; // a mode without a browser has nothing to draw

    backgroundImage = panels::browserBackground (artworkResolution);
    captionImage = panels::captionImage (titleKind, artworkResolution);
    // The keys exist whenever fileBrowser_ does, because buildBrowser creates them together.
    okButton_->setImage (panels::buttonImage (okImageKind, artworkResolution), artworkResolution);
    cancelButton_->setImage (panels::buttonImage (cancelImageKind, artworkResolution), artworkResolution);

    if (newFolderButton_ != nullptr)
        newFolderButton_->setImage (panels::buttonImage (newFolderImageKind, artworkResolution), artworkResolution);
}

void DravonFileBrowser::paint (juce::Graphics& g)
{
    // The caption is drawn over the background.
    panels::drawAtStandardSize (g, backgroundImage, artworkResolution, {});
    panels::drawAtStandardSize (g, captionImage, artworkResolution, {});
}

juce::Button* DravonFileBrowser::getReturnKey() const noexcept
{
    // The Cancel or New Folder key wins when it holds focus. Otherwise OK is returned, even while
    // it looks disabled.
    for (auto* key : { cancelButton_.get(), newFolderButton_.get() })
        if (key != nullptr && key->hasKeyboardFocus (false))
            return key;

    return okButton_.get();
}

void DravonFileBrowser::paintOverChildren (juce::Graphics& g)
{
    // Not while a panel covers the browser: its keys are hidden then, and the panel has its own.
    if (auto* key = getReturnKey())
        panels::markReturnKey (g, *key);
}

// Repainting on focus changes moves the Return-key mark to follow the focus.
void DravonFileBrowser::focusOfChildComponentChanged (FocusChangeType) { repaint(); }

void DravonFileBrowser::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;

    if (button == okButton_.get())
        okButtonClicked();
    else if (button == cancelButton_.get())
        cancelButtonClicked();
    else if (button == newFolderButton_.get())
        newFolderButtonClicked();
}

// The keys follow the browser at once instead of up to 200 ms later, so a click right after
// navigating cannot act on the state of the folder just left.
void DravonFileBrowser::selectionChanged()
{
    if (isVisible())
        timerCallback();
}

// Single clicks need no handling, because selectionChanged already updates the keys.
void DravonFileBrowser::fileClicked (const juce::File&, const juce::MouseEvent&) {}

void DravonFileBrowser::fileDoubleClicked (const juce::File&)
{
    if (okButton_ == nullptr)
        return;

    // The OK key's state is brought up to date first, so a double-click on a valid file does not
    // find it still disabled.
    if (isVisible())
        timerCallback();

    // Delivered later through the message queue, and ignored while the key is disabled.
    okButton_->triggerClick();
}

void DravonFileBrowser::browserRootChanged (const juce::File&)
{
    if (isVisible())
        timerCallback();
}

juce::String DravonFileBrowser::nameToStartWith() const { return {}; }

juce::String DravonFileBrowser::typedName() const
{
    const auto* box = nameBox();
    // Text of blanks only yields an empty string. Any other text is returned untrimmed, so "  a "
    // comes back as it is.
    return box == nullptr || box->getText().trim().isEmpty() ? juce::String() : box->getText();
}

void DravonFileBrowser::timerCallback()
{
    if (fileBrowser_ == nullptr || okButton_ == nullptr)
        return;

    // In save mode OK needs a non-blank name that the browser accepts as a valid file. In
    // open-file mode the first selected item must be an existing file. For the other modes the OK
    // key's look is left as it is.
    if (browserMode == saveFile)
        panels::setEnabledLook (*okButton_, typedName().isNotEmpty() && fileBrowser_->currentFileIsValid());
    else if (browserMode == openFile)
        panels::setEnabledLook (*okButton_, fileBrowser_->getSelectedFile (0).existsAsFile());
}
