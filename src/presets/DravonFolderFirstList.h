#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** The file browser's list as the preset menu orders it: the folders first, then the files,
    each by name (vantiro::presets::compareNames).

    The toolkit's own list puts folders first on Windows only and mixes them among the files
    elsewhere, and its order cannot be changed. This list stands in for it: it lays itself over
    the toolkit's list inside the browser and hides that one, shows the same folder's contents in
    its own order, and passes everything the user does to the toolkit's list, so the browser
    behaves as before. A click selects the same file there, a double-click or Return opens a
    folder or chooses a file through it, and what the browser selects (a typed name, say) shows
    here.
*/
class DravonFolderFirstList : public juce::ListBox,
                              private juce::ListBoxModel,
                              private juce::ChangeListener,
                              private juce::FileBrowserListener,
                              private juce::ComponentListener
{
public:
    /** Stands in for the browser's list, which must be the toolkit's plain file list; several
        items can be selected when the browser allows it. */
    DravonFolderFirstList (juce::FileBrowserComponent& browser, bool severalItems);
    ~DravonFolderFirstList() override;

    /** Whether the browser shows its files in a list this can stand in for (not a tree). */
    static bool canStandInFor (juce::FileBrowserComponent& browser);

    int getNumRows() override;
    /** The file or folder of a row; a missing file outside the rows. */
    juce::File getFile (int row) const;

private:
    struct Entry
    {
        juce::File file;
        bool isFolder = false;
    };

    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
    void selectedRowsChanged (int lastRowSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& event) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent& event) override;
    void returnKeyPressed (int lastRowSelected) override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void selectionChanged() override;
    void fileClicked (const juce::File&, const juce::MouseEvent&) override {}
    void fileDoubleClicked (const juce::File&) override {}
    void browserRootChanged (const juce::File&) override {}
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

    juce::DirectoryContentsList& contents() const noexcept { return display.directoryContentsList; }
    void readContents();
    void showTheBrowsersSelection();
    void followTheToolkitList();
    int rowOf (const juce::File& file) const noexcept;
    int indexInContents (const juce::File& file) const;

    juce::FileBrowserComponent& browser;
    juce::DirectoryContentsDisplayComponent& display;
    juce::ListBox& toolkitList;
    std::vector<Entry> rows;
    juce::File folderShown;
    bool showingTheBrowsersSelection = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravonFolderFirstList)
};
