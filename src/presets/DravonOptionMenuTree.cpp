/*
 * A label that shows the name at a preset library cursor's position and offers a popup menu of the
 * library for choosing another. It sets up a cursor of its own, rooted in the documents folder,
 * and attachTo switches it to a cursor given from outside. Most setters and all the selection
 * methods forward to whichever cursor is attached. A click rescans the library, builds a nested
 * menu from its folder tree and shows it asynchronously. The choice reaches handleMenuChoice after
 * the menu has closed, and listeners hear of it only if the cursor accepts it.
 */
#include "DravonOptionMenuTree.h"

#include "ElidedText.h"
#include "ModalPanel.h"
#include "engine/storage/UserFolders.h"

namespace presets = vantiro::presets;

DravonOptionMenuTree::DravonOptionMenuTree (const juce::String& componentName)
    : juce::Label (componentName)
{
    // Without a documents folder, the root is a default File.
    ownCursor.setRootFolder (vantiro::userfolders::documentsFolder().value_or (juce::File()));
    ownCursor.addListener (redraw);
    setJustificationType (juce::Justification::centred);
    setColour (textColourId, juce::Colours::white);
    setEditable (false, false, false);
}

// Detaches from whichever cursor is attached at that moment.
DravonOptionMenuTree::~DravonOptionMenuTree() { cursor->removeListener (redraw); }

void DravonOptionMenuTree::attachTo (presets::LibraryCursor& cursorToShow)
{
    // The redraw listener moves from the old cursor to the new one, so only the attached cursor's
    // changes reach this label; showCursor shows the new name at once.
    cursor->removeListener (redraw);
    cursor = &cursorToShow;
    cursor->addListener (redraw);
    showCursor();
}

juce::String DravonOptionMenuTree::textFor (const presets::LibraryCursor& shown) const { return shown.getCurrentName(); }

void DravonOptionMenuTree::showCursor() { setText (textFor (*cursor), juce::dontSendNotification); }

void DravonOptionMenuTree::setRootFolder (const juce::String& path) { cursor->setRootFolder (juce::File (path)); }

void DravonOptionMenuTree::setSearchSubfolders (bool shouldSearch) { cursor->setSearchSubfolders (shouldSearch); }

void DravonOptionMenuTree::setWildcard (const juce::String& pattern) { cursor->setWildcard (pattern); }

juce::String DravonOptionMenuTree::getCurrentFile() const { return cursor->getCurrentFile(); }

int DravonOptionMenuTree::getCurrentItemId() const { return cursor->getPosition(); }

// Menu IDs are 1-based item positions (buildFolderMenu reads items[id - 1]), so with 5 items the
// next ID is 6.
int DravonOptionMenuTree::getNextItemId() const { return cursor->getNumItems() + 1; }

// Takes a 0-based index, unlike the 1-based menu IDs; an index out of range gives an empty string.
juce::String DravonOptionMenuTree::getItemPath (int index) const
{
    const auto& items = cursor->getLibrary().items;
    return juce::isPositiveAndBelow (index, (int) items.size()) ? items[(size_t) index].file.getFullPathName() : juce::String();
}

juce::String DravonOptionMenuTree::getItemName (int index) const
{
    const auto& items = cursor->getLibrary().items;
    return juce::isPositiveAndBelow (index, (int) items.size()) ? items[(size_t) index].name : juce::String();
}

bool DravonOptionMenuTree::refreshMenu() { return cursor->rescan(); }

void DravonOptionMenuTree::setEmptyMenuText (const juce::String& text) { emptyMenuText = text; }

void DravonOptionMenuTree::setCurrentFile (const juce::String& path) { cursor->setCurrentFile (path); }

void DravonOptionMenuTree::selectItem (int itemId) { cursor->select (itemId); }

void DravonOptionMenuTree::selectNextItem() { cursor->selectNext(); }

void DravonOptionMenuTree::selectPreviousItem() { cursor->selectPrevious(); }

juce::PopupMenu DravonOptionMenuTree::buildFolderMenu (const presets::LibraryFolder& folder, int tickedId) const
{
    juce::PopupMenu menu;

    for (const auto& subfolder : folder.subfolders)
    {
        // Subfolders come first, each as a submenu built the same way; a subfolder that holds
        // nothing, not even subfolders, is shown disabled.
        auto subMenu = buildFolderMenu (subfolder, tickedId);
        const auto hasEntries = subMenu.getNumItems() > 0;
        menu.addSubMenu (subfolder.name, std::move (subMenu), hasEntries);
    }

    for (const auto id : folder.itemIds)
        menu.addItem (id, cursor->getLibrary().items[(size_t) id - 1].file.getFileName(), true, id == tickedId);

    return menu;
}

juce::PopupMenu DravonOptionMenuTree::buildPopupMenu() const
{
    // With no items and no emptyMenuText the menu is empty, and mouseDown then shows nothing.
    if (! hasItems() && emptyMenuText.isNotEmpty())
    {
        juce::PopupMenu menu;
        // Never chosen (it is disabled), and an ID no item can have while there are none.
        menu.addItem (juce::PopupMenu::Item (emptyMenuText).setID (1).setEnabled (false));
        return menu;
    }

    // The tick marks the current file, which a failed step leaves behind the position.
    return buildFolderMenu (cursor->getLibrary().root, cursor->idOfCurrentFile());
}

void DravonOptionMenuTree::mouseDown (const juce::MouseEvent&)
{
    // Rescans first so that files added since the last click are listed.
    refreshMenu();
    auto menu = buildPopupMenu();

    if (menu.getNumItems() == 0)
        return;

    // Called only when a menu is actually about to show.
    if (onMenuOpening)
        onMenuOpening();

    menu.setLookAndFeel (&menuLook.getObject());

    // Plug-ins run without modal loops: the choice arrives in the callback, and is acted on
    // once the menu's window is gone (see vantiro::panels::afterMenuHasClosed).
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                        [safeThis = juce::WeakReference<DravonOptionMenuTree> (this)] (int result)
                        {
                            // The label may be deleted while the menu is open; the weak reference
                            // is then null.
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
    // Elided to the width inside the border, the same area that paint draws in.
    return vantiro::text::elided (getText(), getFont(), static_cast<float> (getBorderSize().subtractedFrom (getLocalBounds()).getWidth()));
}

void DravonOptionMenuTree::paint (juce::Graphics& g)
{
    // The toolkit's label would narrow the letters of a long name first: cut it instead, so
    // every name shows at one size.
    g.fillAll (findColour (backgroundColourId));
    // Drawn at half opacity when disabled.
    g.setColour (findColour (textColourId).withMultipliedAlpha (isEnabled() ? 1.0f : 0.5f));
    g.setFont (getFont());
    g.drawText (getDisplayedText(), getBorderSize().subtractedFrom (getLocalBounds()).toFloat(), getJustificationType(), true);
}

void DravonOptionMenuTree::handleMenuChoice (int itemId)
{
    // The cursor names the choice first (and the label shows it): a listener whose load fails
    // puts back the name of what is loaded.
    if (cursor->choose (itemId))
        callChangeListeners();
}
