#include "DravonOptionMenuTree.h"

#include "ElidedText.h"
#include "ModalPanel.h"
#include "engine/PresetLocations.h"
#include "engine/StoredPathText.h"
#include "engine/UserFolders.h"

namespace presets = vantiro::presets;

DravonOptionMenuTree::DravonOptionMenuTree (const juce::String& componentName)
    : juce::Label (componentName),
      rootFolder (vantiro::userfolders::documentsFolder().value_or (juce::File()))
{
    setJustificationType (juce::Justification::centred);
    setColour (textColourId, juce::Colours::white);
    setEditable (false, false, false);
}

DravonOptionMenuTree::~DravonOptionMenuTree() = default;

void DravonOptionMenuTree::setRootFolder (const juce::String& path) { rootFolder = juce::File (path); }

void DravonOptionMenuTree::setSearchSubfolders (bool shouldSearch) { searchSubfolders = shouldSearch; }

void DravonOptionMenuTree::setWildcard (const juce::String& pattern) { wildcard = pattern; }

juce::String DravonOptionMenuTree::getCurrentFile() const { return currentFile; }

int DravonOptionMenuTree::getCurrentItemId() const { return currentItemId; }

int DravonOptionMenuTree::getNextItemId() const { return (int) library.items.size() + 1; }

juce::String DravonOptionMenuTree::getItemPath (int index) const
{
    return juce::isPositiveAndBelow (index, (int) library.items.size()) ? library.items[(size_t) index].file.getFullPathName() : juce::String();
}

juce::String DravonOptionMenuTree::getItemName (int index) const
{
    return juce::isPositiveAndBelow (index, (int) library.items.size()) ? library.items[(size_t) index].name : juce::String();
}

juce::String DravonOptionMenuTree::relativePathOf (int itemId) const { return presets::toStoredPath (rootFolder, library.items[(size_t) itemId - 1].file); }

bool DravonOptionMenuTree::refreshMenu()
{
    library = presets::scanLibrary (rootFolder, wildcard, searchSubfolders);

    const auto currentId = idOfCurrentFile();

    // Item IDs move when files come or go: the position follows its file, else the current one.
    if (const auto positionId = library.idOf (positionFile); positionId > 0)
    {
        currentItemId = positionId;
    }
    else if (currentId > 0)
    {
        currentItemId = currentId;
        positionFile = library.items[(size_t) currentId - 1].file;
    }

    return currentId > 0;
}

int DravonOptionMenuTree::idOfCurrentFile() const { return library.idOf (presets::resolve (rootFolder, currentFile)); }

void DravonOptionMenuTree::setStepPosition (int itemId)
{
    if (itemId <= 0 || itemId >= getNextItemId())
        return;

    currentItemId = itemId;
    positionFile = library.items[(size_t) itemId - 1].file;
}

void DravonOptionMenuTree::setEmptyMenuText (const juce::String& text) { emptyMenuText = text; }

void DravonOptionMenuTree::setCurrentFile (const juce::String& path)
{
    const auto newFile = vantiro::storedpath::toStored (path);

    // The same file again (the editor re-reads it after every load) leaves the position alone.
    if (newFile != currentFile || positionFile == juce::File())
        positionFile = presets::resolve (rootFolder, newFile);

    currentFile = newFile;
    currentFileIsItem = refreshMenu();

    if (currentFileIsItem)
        setText (getItemName (idOfCurrentFile() - 1), juce::dontSendNotification);
    else
        setText (presets::resolve (rootFolder, currentFile).getFileNameWithoutExtension(), juce::dontSendNotification);
}

void DravonOptionMenuTree::selectItem (int itemId)
{
    if (itemId <= 0 || itemId >= getNextItemId())
        return;

    setStepPosition (itemId);
    currentFile = relativePathOf (itemId);
    setText (getItemName (itemId - 1), juce::dontSendNotification);
}

void DravonOptionMenuTree::selectNextItem() { selectItem (currentItemId < getNextItemId() - 1 ? currentItemId + 1 : 1); }

void DravonOptionMenuTree::selectPreviousItem() { selectItem (currentItemId > 1 ? currentItemId - 1 : getNextItemId() - 1); }

juce::PopupMenu DravonOptionMenuTree::buildFolderMenu (const presets::LibraryFolder& folder, int tickedId) const
{
    juce::PopupMenu menu;

    for (const auto& subfolder : folder.subfolders)
    {
        auto subMenu = buildFolderMenu (subfolder, tickedId);
        const auto hasEntries = subMenu.getNumItems() > 0;
        menu.addSubMenu (subfolder.name, std::move (subMenu), hasEntries);
    }

    for (const auto id : folder.itemIds)
        menu.addItem (id, library.items[(size_t) id - 1].file.getFileName(), true, id == tickedId);

    return menu;
}

juce::PopupMenu DravonOptionMenuTree::buildPopupMenu() const
{
    if (library.items.empty() && emptyMenuText.isNotEmpty())
    {
        juce::PopupMenu menu;
        // Never chosen (it is disabled), and an ID no item can have while there are none.
        menu.addItem (juce::PopupMenu::Item (emptyMenuText).setID (1).setEnabled (false));
        return menu;
    }

    // The tick marks the current file, which a failed step leaves behind the position.
    return buildFolderMenu (library.root, idOfCurrentFile());
}

void DravonOptionMenuTree::mouseDown (const juce::MouseEvent&)
{
    refreshMenu();
    auto menu = buildPopupMenu();

    if (menu.getNumItems() == 0)
        return;

    if (onMenuOpening)
        onMenuOpening();

    menu.setLookAndFeel (&menuLook.getObject());

    // Plug-ins run without modal loops: the choice arrives in the callback, and is acted on
    // once the menu's window is gone (see vantiro::panels::afterMenuHasClosed).
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                        [safeThis = juce::WeakReference<DravonOptionMenuTree> (this)] (int result)
                        {
                            if (safeThis == nullptr)
                                return;

                            vantiro::panels::afterMenuHasClosed (*safeThis,
                                                                 [safeThis, result]
                                                                 {
                                                                     if (safeThis != nullptr)
                                                                         safeThis->handleMenuChoice (result);
                                                                 });
                        });
}

juce::String DravonOptionMenuTree::getDisplayedText() const
{
    return vantiro::text::elided (getText(), getFont(), static_cast<float> (getBorderSize().subtractedFrom (getLocalBounds()).getWidth()));
}

void DravonOptionMenuTree::paint (juce::Graphics& g)
{
    // The toolkit's label would narrow the letters of a long name first: cut it instead, so
    // every name shows at one size.
    g.fillAll (findColour (backgroundColourId));
    g.setColour (findColour (textColourId).withMultipliedAlpha (isEnabled() ? 1.0f : 0.5f));
    g.setFont (getFont());
    g.drawText (getDisplayedText(), getBorderSize().subtractedFrom (getLocalBounds()).toFloat(), getJustificationType(), true);
}

void DravonOptionMenuTree::handleMenuChoice (int itemId)
{
    if (itemId <= 0 || itemId >= getNextItemId())
        return;

    setStepPosition (itemId);
    currentFile = relativePathOf (itemId);

    if (currentFile != lastChosenFile)
    {
        // Named first: a listener whose load fails puts back the name of what is loaded.
        lastChosenFile = currentFile;
        setText (getItemName (itemId - 1), juce::dontSendNotification);
        callChangeListeners();
    }
    else
    {
        // The same file again: only a changed text (say, the modified marker) reloads it.
        setText (getItemName (itemId - 1), juce::sendNotificationSync);
    }
}
