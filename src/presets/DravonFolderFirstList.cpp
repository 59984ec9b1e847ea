/*
 * Shows the browser's directory listing in a folders-first order and keeps its selection in step
 * with the hidden toolkit list. readContents copies the listing into sorted rows each time the
 * listing broadcasts a change, then maps the toolkit list's selection onto those rows.
 * selectedRowsChanged maps the user's selection back to listing indices and selects those in the
 * toolkit list. Clicks, double-clicks and Return go to the display component with the row's file.
 * The showingTheBrowsersSelection flag stops the two directions from feeding each other.
 */
#include "DravonFolderFirstList.h"

#include "engine/storage/PresetLibrary.h"

#include <algorithm>

namespace
{
// Only valid when canStandInFor(browser) holds, since the cast's result is dereferenced as is.
juce::ListBox& toolkitListOf (juce::FileBrowserComponent& browser) { return *dynamic_cast<juce::ListBox*> (browser.getDisplayComponent()); }
} // namespace

bool DravonFolderFirstList::canStandInFor (juce::FileBrowserComponent& browser)
{
    return dynamic_cast<juce::ListBox*> (browser.getDisplayComponent()) != nullptr;
}

DravonFolderFirstList::DravonFolderFirstList (juce::FileBrowserComponent& browserToShow, bool severalItems)
    : juce::ListBox ("folderFirstList", nullptr),
      browser (browserToShow),
      display (*browserToShow.getDisplayComponent()),
      toolkitList (toolkitListOf (browserToShow))
{
    setModel (this);
    setOutlineThickness (1);
    setMultipleSelectionEnabled (severalItems);

    browser.addAndMakeVisible (*this);
    toolkitList.setVisible (false);
    toolkitList.addComponentListener (this);
    followTheToolkitList();

    // The listeners are attached before the first read, so a listing that changes just after
    // readContents still triggers another read.
    contents().addChangeListener (this);
    browser.addListener (this);
    readContents();
}

DravonFolderFirstList::~DravonFolderFirstList()
{
    browser.removeListener (this);
    contents().removeChangeListener (this);
    toolkitList.removeComponentListener (this);
}

int DravonFolderFirstList::getNumRows() { return static_cast<int> (rows.size()); }

juce::File DravonFolderFirstList::getFile (int row) const { return juce::isPositiveAndBelow (row, rows.size()) ? rows[(size_t) row].file : juce::File(); }

void DravonFolderFirstList::readContents()
{
    // A copy, not indices: the listing thread may add a file before this list is painted.
    std::vector<Entry> entries;
    const auto& list = contents();
    const auto folder = list.getDirectory();

    for (int i = 0; i < list.getNumFiles(); ++i)
        if (juce::DirectoryContentsList::FileInfo info; list.getFileInfo (i, info))
            entries.push_back ({ folder.getChildFile (info.filename), info.isDirectory });

    // Folders come before files, and within each group a negative compareNames result puts a
    // first. The sort is stable, so names that compareNames calls equal keep the listing's order.
    std::stable_sort (entries.begin(), entries.end(),
                      [] (const Entry& a, const Entry& b)
                      {
                          if (a.isFolder != b.isFolder)
                              return a.isFolder;

                          return vantiro::presets::compareNames (a.file.getFileName(), b.file.getFileName()) < 0;
                      });

    rows = std::move (entries);
    updateContent();

    // Only a new folder scrolls back to the top; a re-read of the same folder keeps the scroll
    // position.
    if (folder != folderShown)
    {
        folderShown = folder;
        scrollToEnsureRowIsOnscreen (0);
    }

    // The rows were just rebuilt, so the selection's row numbers are worked out again.
    showTheBrowsersSelection();
    repaint();
}

int DravonFolderFirstList::rowOf (const juce::File& file) const noexcept
{
    for (size_t row = 0; row < rows.size(); ++row)
        if (rows[row].file == file)
            return static_cast<int> (row);

    return -1;
}

// The listing index is also the toolkit list's row; -1 when the file is not listed.
int DravonFolderFirstList::indexInContents (const juce::File& file) const
{
    const auto& list = contents();

    for (int i = 0; i < list.getNumFiles(); ++i)
        if (list.getFile (i) == file)
            return i;

    return -1;
}

void DravonFolderFirstList::showTheBrowsersSelection()
{
    // The toolkit's rows are the listing's indices: its selection, in this list's rows.
    juce::SparseSet<int> selection;
    const auto chosen = toolkitList.getSelectedRows();

    for (int i = 0; i < chosen.size(); ++i)
        if (const auto row = rowOf (contents().getFile (chosen[i])); row >= 0)
            selection.addRange ({ row, row + 1 });

    // While this is set, selectedRowsChanged ignores the change, so mirroring the browser's
    // selection is not written back to the toolkit list, which would notify the browser again.
    const juce::ScopedValueSetter<bool> showing (showingTheBrowsersSelection, true);
    setSelectedRows (selection, juce::dontSendNotification);

    if (! selection.isEmpty())
        scrollToEnsureRowIsOnscreen (selection[0]);
}

void DravonFolderFirstList::selectionChanged() { showTheBrowsersSelection(); }

void DravonFolderFirstList::selectedRowsChanged (int)
{
    if (showingTheBrowsersSelection)
        return;

    juce::SparseSet<int> inToolkitList;
    const auto selection = getSelectedRows();

    for (int i = 0; i < selection.size(); ++i)
        if (const auto index = indexInContents (getFile (selection[i])); index >= 0)
            inToolkitList.addRange ({ index, index + 1 });

    // The toolkit's list tells the browser, which fills in the name box and tells its listeners.
    toolkitList.setSelectedRows (inToolkitList, juce::sendNotification);
}

void DravonFolderFirstList::listBoxItemClicked (int row, const juce::MouseEvent& event)
{
    // The click is forwarded with the row's file, so the browser's listeners see it as if it were
    // made in the toolkit list; rows past the end are ignored.
    if (juce::isPositiveAndBelow (row, rows.size()))
        display.sendMouseClickMessage (getFile (row), event);
}

void DravonFolderFirstList::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    if (juce::isPositiveAndBelow (row, rows.size()))
        display.sendDoubleClickMessage (getFile (row));
}

// Return acts as a double-click on the last selected row.
void DravonFolderFirstList::returnKeyPressed (int lastRowSelected)
{
    if (juce::isPositiveAndBelow (lastRowSelected, rows.size()))
        display.sendDoubleClickMessage (getFile (lastRowSelected));
}

void DravonFolderFirstList::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    if (! juce::isPositiveAndBelow (row, rows.size()))
        return;

    const auto& entry = rows[(size_t) row];
    // Drawn by the look as a file browser row, with no icon and with empty size and time strings.
    getLookAndFeel().drawFileBrowserRow (g, width, height, entry.file, entry.file.getFileName(), nullptr, {}, {}, entry.isFolder, rowIsSelected, row, display);
}

void DravonFolderFirstList::changeListenerCallback (juce::ChangeBroadcaster*) { readContents(); }

void DravonFolderFirstList::componentMovedOrResized (juce::Component&, bool, bool) { followTheToolkitList(); }

void DravonFolderFirstList::followTheToolkitList()
{
    // Wherever the look lays out the toolkit's list, this one lies, in rows of its height.
    setRowHeight (toolkitList.getRowHeight());
    setBounds (toolkitList.getBounds());
}
