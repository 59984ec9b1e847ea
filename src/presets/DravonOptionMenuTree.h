#pragma once

#include "engine/LibraryScanner.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A label that lists every file matching a pattern below a root folder as a tree of pop-up
    menus (one sub-menu per folder), with a current item and previous/next with wrap-around.

    Item IDs run from 1 in library order; 0 means no current item. The current file is kept in
    the stored form: relative to the root folder, '\' as the separator. The label's listeners
    hear of a choice made in the pop-up, never of setCurrentFile, selectItem or stepping.

    Previous/next step from a position (getCurrentItemId) that normally is the current file's
    item. The two part when a preset fails to load: the name goes back to the preset whose
    values are loaded, the position stays on the failed file so the next step moves past it.
    Re-reading the library or setting the same current file again keeps the position.
*/
class DravonOptionMenuTree : public juce::Label
{
public:
    explicit DravonOptionMenuTree (const juce::String& componentName);
    ~DravonOptionMenuTree() override;

    virtual void setRootFolder (const juce::String& path);
    virtual void setCurrentFile (const juce::String& path);
    virtual void selectItem (int itemId);
    virtual void setSearchSubfolders (bool shouldSearch);
    virtual void setWildcard (const juce::String& pattern);
    virtual juce::String getCurrentFile() const;
    virtual int getCurrentItemId() const;
    virtual juce::String getItemPath (int index) const;
    virtual juce::String getItemName (int index) const;
    virtual int getNextItemId() const;
    virtual void selectNextItem();
    virtual void selectPreviousItem();

    /** Reads the library from disk again; true when the current file is one of its items. */
    bool refreshMenu();

    bool hasItems() const noexcept { return ! library.items.empty(); }

    /** Makes an item the one previous/next step from, leaving the current file and the name
        as they are. IDs outside the list are ignored. */
    void setStepPosition (int itemId);

    /** The single disabled entry the pop-up shows when the library has no items; with an
        empty text (the default) an empty library shows no pop-up at all. */
    void setEmptyMenuText (const juce::String& text);

    /** The pop-up as last built (for tests and accessibility). */
    juce::PopupMenu buildPopupMenu() const;

    /** Acts on an ID chosen in the pop-up (0 or less: dismissed). */
    virtual void handleMenuChoice (int itemId);

    juce::File getRootFolder() const { return rootFolder; }

    void mouseDown (const juce::MouseEvent& event) override;

    /** Called just before the pop-up opens: nothing of the owner's may stay over it. */
    std::function<void()> onMenuOpening;

protected:
    juce::String relativePathOf (int itemId) const;

    /** Whether the last setCurrentFile found its file among the items. */
    bool currentFileIsItem = false;

private:
    juce::PopupMenu buildFolderMenu (const vantiro::presets::LibraryFolder& folder, int tickedId) const;
    /** The current file's item ID in the list as last read (0: not an item). */
    int idOfCurrentFile() const;

    juce::File rootFolder;
    juce::String lastChosenFile;
    juce::String currentFile;
    int currentItemId = 0;
    juce::File positionFile; // the item currentItemId names, kept across re-reads
    juce::String emptyMenuText;
    juce::String wildcard { "*" };
    bool searchSubfolders = true;
    vantiro::presets::Library library;

    JUCE_DECLARE_WEAK_REFERENCEABLE (DravonOptionMenuTree)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravonOptionMenuTree)
};
