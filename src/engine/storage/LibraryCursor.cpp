#include "LibraryCursor.h"

#include "LibraryScanner.h"
#include "engine/model/StoredPathText.h"

#include <algorithm>

namespace vantiro::presets
{
LibraryCursor::LibraryCursor() = default;

LibraryCursor::~LibraryCursor() = default;

void LibraryCursor::addListener (Listener& listener)
{
    if (! isListening (listener))
        listeners.push_back (&listener);
}

void LibraryCursor::removeListener (Listener& listener) { std::erase (listeners, &listener); }

bool LibraryCursor::isListening (const Listener& listener) const { return std::find (listeners.begin(), listeners.end(), &listener) != listeners.end(); }

void LibraryCursor::changed()
{
    // A view told may make another one go (or come): each is told only while it listens.
    const auto toTell = listeners;

    for (auto* listener : toTell)
        if (isListening (*listener))
            listener->libraryCursorChanged();
}

void LibraryCursor::setRootFolder (const juce::File& folder)
{
    if (folder == rootFolder)
        return;

    // A listing of another folder is no place to step through: the next read starts from the
    // current file, which now names a file in the new folder.
    rootFolder = folder;
    library = {};
    position = 0;
    positionFile = resolve (rootFolder, currentFile);
}

void LibraryCursor::setWildcard (const juce::String& pattern) { wildcard = pattern; }

void LibraryCursor::setSearchSubfolders (bool shouldSearch) { searchSubfolders = shouldSearch; }

bool LibraryCursor::readLibrary()
{
    library = scanLibrary (rootFolder, wildcard, searchSubfolders);

    const auto currentId = idOfCurrentFile();

    // Item IDs move when files come or go: the position follows its file, else the current one.
    if (const auto positionId = library.idOf (positionFile); positionId > 0)
        moveTo (positionId);
    else if (currentId > 0)
        moveTo (currentId);
    else if (position > getNumItems())
        position = 0; // past the end of a shorter listing: the next step starts over

    return currentId > 0;
}

bool LibraryCursor::rescan()
{
    const auto found = readLibrary();
    changed();
    return found;
}

void LibraryCursor::setCurrentFile (const juce::String& path)
{
    const auto newFile = storedpath::toStored (path);

    // The same file again (it is re-read after every load) leaves the position alone.
    if (newFile != currentFile || positionFile == juce::File())
        positionFile = resolve (rootFolder, newFile);

    currentFile = newFile;
    modified = ! readLibrary();
    changed();
}

void LibraryCursor::setCurrentFileKeepingPosition (const juce::String& path)
{
    currentFile = storedpath::toStored (path);
    modified = ! readLibrary();
    changed();
}

juce::String LibraryCursor::getCurrentName() const
{
    return currentFile.isEmpty() ? juce::String() : resolve (rootFolder, currentFile).getFileNameWithoutExtension();
}

int LibraryCursor::idOfCurrentFile() const { return currentFile.isEmpty() ? 0 : library.idOf (resolve (rootFolder, currentFile)); }

void LibraryCursor::moveTo (int itemId)
{
    position = itemId;
    positionFile = library.items[(size_t) itemId - 1].file;
}

bool LibraryCursor::select (int itemId)
{
    if (! isItem (itemId))
        return false;

    moveTo (itemId);
    currentFile = storedPathOf (itemId);
    modified = false;
    changed();
    return true;
}

void LibraryCursor::selectNext() { select (position < getNumItems() ? position + 1 : 1); }

void LibraryCursor::selectPrevious() { select (position > 1 ? position - 1 : getNumItems()); }

bool LibraryCursor::choose (int itemId)
{
    if (! isItem (itemId))
        return false;

    const auto shownBefore = getCurrentName() + (modified ? "*" : "");
    select (itemId);

    const auto isNewChoice = currentFile != lastChosenFile;
    lastChosenFile = currentFile;

    // The same file again: only what was shown instead (say, the marker) makes it load again.
    return isNewChoice || shownBefore != getCurrentName();
}

juce::String LibraryCursor::storedPathOf (int itemId) const
{
    return isItem (itemId) ? toStoredPath (rootFolder, library.items[(size_t) itemId - 1].file) : juce::String();
}

void LibraryCursor::markModified()
{
    if (modified)
        return;

    modified = true;
    changed();
}
} // namespace vantiro::presets
