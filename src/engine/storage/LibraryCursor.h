#pragma once

#include "PresetLibrary.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace vantiro::presets
{
/** A place in a library of files: the listing as last read, the current file, the position
    previous/next step from, and the modified marker of the current file.

    Item IDs run from 1 in library order (see Library); 0 means no item. The current file is kept
    in the stored form: relative to the root folder, '\' as the separator.

    The position is normally the current file's item. The two part when a file fails to load:
    the current file goes back to the one whose values are loaded, the position stays on the
    failed file so that the next step moves past it. Re-reading the library or setting the same
    current file again keeps the position; when item IDs move, it follows its file.

    Stepping works on the listing as last read; only setCurrentFile and rescan read the disk.
    The views that show a cursor listen to it and draw; it knows nothing of them. Message thread
    only.
*/
class LibraryCursor
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** The current file, the position, the marker or the listing changed. */
        virtual void libraryCursorChanged() = 0;
    };

    LibraryCursor();
    ~LibraryCursor();

    void addListener (Listener& listener);
    void removeListener (Listener& listener);

    /** The folder, the pattern and the sub-folder switch take effect at the next read. */
    void setRootFolder (const juce::File& folder);
    juce::File getRootFolder() const { return rootFolder; }
    void setWildcard (const juce::String& pattern);
    void setSearchSubfolders (bool shouldSearch);

    /** Reads the library from disk again; true when the current file is one of its items. */
    bool rescan();
    const Library& getLibrary() const noexcept { return library; }
    int getNumItems() const noexcept { return (int) library.items.size(); }

    /** Makes a file current ('/' or '\' between folders, relative to the root folder) and reads
        the library again. The marker is set when the file is not an item, else cleared. */
    void setCurrentFile (const juce::String& path);
    juce::String getCurrentFile() const { return currentFile; }
    /** The current file's name without its extension (empty when there is no current file). */
    juce::String getCurrentName() const;
    /** The current file's item ID in the listing as last read; 0 when it is no item. */
    int idOfCurrentFile() const;

    /** After a file failed to load: makes the file whose values are loaded current again, and
        reads the library, while the position stays on the failed file (as long as it is listed)
        so that the next step moves past it. */
    void setCurrentFileKeepingPosition (const juce::String& path);

    /** The item previous/next step from; 0 for none. */
    int getPosition() const noexcept { return position; }

    /** Makes an item current and the position, and clears the marker; false (and nothing
        changes) for an ID outside 1 ... item count. */
    bool select (int itemId);
    /** The next item after the position, the first after the last (previous: the other way
        round). With no position, next selects the first item and previous the last; with no
        items nothing happens. */
    void selectNext();
    void selectPrevious();

    /** Selects an item chosen in a menu; true when it should be loaded: a file other than the
        one chosen last, or the same one while what was shown (a marker, another name) differs. */
    bool choose (int itemId);

    /** An item's file in the stored form. */
    juce::String storedPathOf (int itemId) const;

    /** The marker: the values no longer match the current file. */
    bool isModified() const noexcept { return modified; }
    void markModified();
    /** Sets the marker without telling the listeners, so nothing is redrawn for it now. */
    void setModified (bool isModified) noexcept { modified = isModified; }

private:
    /** Reads the listing and puts the position where it belongs; true when the current file is
        an item. Tells no one. */
    bool readLibrary();
    bool isListening (const Listener& listener) const;
    bool isItem (int itemId) const noexcept { return itemId > 0 && itemId <= getNumItems(); }
    void moveTo (int itemId);
    void changed();

    juce::File rootFolder;
    juce::String wildcard { "*" };
    bool searchSubfolders = true;
    Library library;
    juce::String currentFile;
    juce::String lastChosenFile;
    int position = 0;
    juce::File positionFile; // the item position names, kept across reads
    bool modified = false;
    std::vector<Listener*> listeners;

    JUCE_DECLARE_NON_COPYABLE (LibraryCursor)
};
} // namespace vantiro::presets
