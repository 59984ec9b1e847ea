#pragma once

#include "DravonBrowserLookAndFeel.h"
#include "DravonFolderFirstList.h"
#include "DravonNewFolderComponent.h"
#include "gui/kit/Dravon2StateKickButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The toolkit's file browser inside the pedal's own panel art, with OK and CANCEL keys (and a
    NEW FOLDER key in save mode), shown over the whole editor as a modal panel. Its list shows
    the folders first, as the preset menu does (DravonFolderFirstList).

    Browser modes: 1 open a file, 2 open several files, 3 open files and folders, 4 open a
    folder, 5 save a file (adds New Folder). Any other mode builds an empty panel.
*/
class DravonFileBrowser : public juce::Component,
                          public juce::Button::Listener,
                          public juce::FileBrowserListener,
                          protected juce::Timer,
                          private juce::ComponentListener
{
public:
    enum Mode
    {
        openFile = 1,
        openFiles = 2,
        openFilesAndFolders = 3,
        openFolder = 4,
        saveFile = 5
    };

    enum TitleKind
    {
        saveAsCaption = 1,
        loadCaption = 2
    };

    DravonFileBrowser (const juce::String& componentName, const juce::File& initialFolder, const juce::String& pattern, int browserMode, int titleKind,
                       int okImageKind);
    ~DravonFileBrowser() override;

    virtual void showPanel();
    virtual void hidePanel();
    virtual void buildBrowser (int flags);
    virtual void okButtonClicked();
    virtual void cancelButtonClicked();
    virtual void newFolderButtonClicked();
    virtual void setRestoreParentModal (bool shouldRestore);

    /** Draws with the artwork set of this resolution (1 standard, 2 double), as the pedal does,
        and so do the panels it shows. */
    virtual void setArtworkResolution (int resolution);
    int getArtworkResolution() const noexcept { return artworkResolution; }

    /** While the panel shows over the browser (one of its own, or a message of the editor's),
        the browser's own keys and list are hidden: the panel's art leaves them visible beside
        its own keys. */
    void coverWhileShown (juce::Component& panel);

    /** The toolkit flags a browser mode selects; 0 for a mode outside 1 to 5. */
    static int flagsForMode (int browserMode) noexcept;

    void paint (juce::Graphics& g) override;
    /** Marks the key Return presses (getReturnKey). */
    void paintOverChildren (juce::Graphics& g) override;
    void focusOfChildComponentChanged (FocusChangeType cause) override;
    void buttonClicked (juce::Button* button) override;
    /** Escape cancels, from the name box or wherever the focus is in the panel. */
    bool keyPressed (const juce::KeyPress& key) override;

    void selectionChanged() override;
    void fileClicked (const juce::File& file, const juce::MouseEvent& event) override;
    void fileDoubleClicked (const juce::File& file) override;
    void browserRootChanged (const juce::File& newRoot) override;

    int getBrowserMode() const noexcept { return browserMode; }
    const juce::String& getWildcard() const noexcept { return wildcard; }
    bool getRestoreParentModal() const noexcept { return restoreParentModal; }

    juce::FileBrowserComponent* getFileBrowser() noexcept { return fileBrowser_.get(); }
    /** The list the browser shows its folder in (folders first); nullptr without a browser. */
    DravonFolderFirstList* getFileList() noexcept { return folderList_.get(); }
    /** The key Return presses: the key with the focus, else OK (SAVE), which Return in the name
        box or on a file of the list presses; nullptr without keys. */
    juce::Button* getReturnKey() const noexcept;
    juce::Button* getOkButton() noexcept { return okButton_.get(); }
    juce::Button* getCancelButton() noexcept { return cancelButton_.get(); }
    juce::Button* getNewFolderButton() noexcept { return newFolderButton_.get(); }
    DravonNewFolderComponent* getNewFolderComponent() noexcept { return newFolderComponent_.get(); }

protected:
    /** Enables the keys for what the browser shows now; runs every 200 ms while shown. */
    void timerCallback() override;

    /** The name in the file-name box, or an empty string when only blanks were typed. */
    juce::String typedName() const;
    /** The toolkit browser's file-name box. */
    juce::TextEditor* nameBox() const { return browserChild<juce::TextEditor>(); }

    /** The toolkit browser's first child of this type (it has one of each box), or nullptr. */
    template <typename Child>
    Child* browserChild() const
    {
        if (fileBrowser_ != nullptr)
            for (auto* child : fileBrowser_->getChildren())
                if (auto* found = dynamic_cast<Child*> (child))
                    return found;

        return nullptr;
    }

    /** The name the file-name box starts with at each showing (empty here). */
    virtual juce::String nameToStartWith() const;

    juce::String wildcard;
    juce::File initialFolder;
    int browserMode = 0;
    int titleKind = saveAsCaption;
    int okImageKind = 1;
    int cancelImageKind = 3;
    int newFolderImageKind = 8;
    bool restoreParentModal = false;
    bool shownBefore = false;

    juce::Image backgroundImage;
    juce::Image captionImage;
    int artworkResolution = 1;

    // Declared before the children that use it: it must outlive them.
    DravonBrowserLookAndFeel browserLookAndFeel;

    std::unique_ptr<juce::Label> titleText_;
    std::unique_ptr<Dravon2StateKickButton> okButton_;
    std::unique_ptr<Dravon2StateKickButton> cancelButton_;
    std::unique_ptr<Dravon2StateKickButton> newFolderButton_;
    // The filter before the browser: the browser's listing thread asks it about every file
    // until the browser is gone.
    std::unique_ptr<juce::WildcardFileFilter> fileFilter_;
    std::unique_ptr<juce::FileBrowserComponent> fileBrowser_;
    std::unique_ptr<DravonFolderFirstList> folderList_; // inside fileBrowser_, over its own list
    std::unique_ptr<DravonNewFolderComponent> newFolderComponent_;

private:
    void loadArtwork();
    void componentVisibilityChanged (juce::Component& component) override;
    bool isCovered() const;

    std::vector<juce::Component::SafePointer<juce::Component>> coveringPanels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravonFileBrowser)
};
