#pragma once

#include "DravonBrowserLookAndFeel.h"
#include "engine/storage/LibraryCursor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A label that lists every file matching a pattern below a root folder as a tree of pop-up
    menus (one sub-menu per folder), shows the current file's name, and steps with wrap-around.

    The listing, the current file and the position previous/next step from are a
    LibraryCursor's (see there for the rules); the label draws it and forwards to it. It has a
    cursor of its own, or shows one that outlives it (the processor's, so that the position
    outlives the editor). Item IDs run from 1 in library order; 0 means no current item. The
    label's listeners hear of a choice made in the pop-up, never of setCurrentFile, selectItem or
    stepping.

    The label and its pop-up show a name too long for them cut with an ellipsis, in the same
    letters as a short one; the pop-up is drawn in the pedal's colours.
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

    bool hasItems() const noexcept { return cursor->getNumItems() > 0; }

    /** Shows another cursor from now on (it must outlive the label), and draws it. */
    void attachTo (vantiro::presets::LibraryCursor& cursorToShow);
    vantiro::presets::LibraryCursor& getCursor() noexcept { return *cursor; }
    const vantiro::presets::LibraryCursor& getCursor() const noexcept { return *cursor; }

    /** The single disabled entry the pop-up shows when the library has no items; with an
        empty text (the default) an empty library shows no pop-up at all. */
    void setEmptyMenuText (const juce::String& text);

    /** The pop-up as last built (for tests and accessibility). */
    juce::PopupMenu buildPopupMenu() const;

    /** Acts on an ID chosen in the pop-up (0 or less: dismissed). */
    virtual void handleMenuChoice (int itemId);

    juce::File getRootFolder() const { return cursor->getRootFolder(); }

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    /** The text as the label shows it at its size: cut with an ellipsis when too long. */
    juce::String getDisplayedText() const;

    /** Called just before the pop-up opens: nothing of the owner's may stay over it. */
    std::function<void()> onMenuOpening;

protected:
    /** What the label shows for the cursor: the current file's name. */
    virtual juce::String textFor (const vantiro::presets::LibraryCursor& shown) const;

private:
    /** Redraws the label whenever the cursor it shows changes. */
    class Redraw final : public vantiro::presets::LibraryCursor::Listener
    {
    public:
        explicit Redraw (DravonOptionMenuTree& treeToRedraw)
            : tree (treeToRedraw)
        {
        }

        void libraryCursorChanged() override { tree.showCursor(); }

    private:
        DravonOptionMenuTree& tree;
    };

    void showCursor();
    juce::PopupMenu buildFolderMenu (const vantiro::presets::LibraryFolder& folder, int tickedId) const;

    vantiro::presets::LibraryCursor ownCursor;
    vantiro::presets::LibraryCursor* cursor = &ownCursor;
    Redraw redraw { *this };
    juce::String emptyMenuText;
    juce::SharedResourcePointer<DravonBrowserLookAndFeel> menuLook;

    JUCE_DECLARE_WEAK_REFERENCEABLE (DravonOptionMenuTree)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravonOptionMenuTree)
};
