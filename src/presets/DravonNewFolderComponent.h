#pragma once

#include "DravonAlertComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Asks for a folder name and creates that folder in a file browser's current folder.

    The name is made a legal file name first (so "a:b" becomes "ab"); a name that is taken or
    cannot be created is reported in the panel's own alert, which borrows the modal state and
    gives it back so the user can edit the name and try again.
*/
class DravonNewFolderComponent : public juce::Component, public juce::Button::Listener, public juce::TextEditor::Listener, private juce::Timer
{
public:
    DravonNewFolderComponent (const juce::String& componentName, juce::FileBrowserComponent* browser, const juce::String& prompt);
    ~DravonNewFolderComponent() override;

    virtual void setRestoreParentModal (bool shouldRestore);
    virtual void showPanel();
    virtual void hidePanel();

    /** Draws with the artwork set of this resolution (1 standard, 2 double), as the pedal does. */
    void setArtworkResolution (int resolution);
    int getArtworkResolution() const noexcept { return artworkResolution; }

    /** Dims what shows around the panel's band. */
    void paint (juce::Graphics& g) override;
    /** Marks the key Return presses (getReturnKey). */
    void paintOverChildren (juce::Graphics& g) override;
    void focusOfChildComponentChanged (FocusChangeType cause) override;
    void buttonClicked (juce::Button* button) override;
    bool keyPressed (const juce::KeyPress& key) override;

    void textEditorTextChanged (juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;
    void textEditorFocusLost (juce::TextEditor& editor) override;

    juce::TextEditor& getTextEditor() noexcept { return *textEditor_; }
    /** The key Return presses: CANCEL when it has the focus, else OK (Return in the name). */
    juce::Button& getReturnKey() const noexcept;
    juce::Button& getOkButton() noexcept { return *okButton_; }
    juce::Button& getCancelButton() noexcept { return *cancelButton_; }
    DravonAlertComponent& getAlert() noexcept { return *alertComponent_; }

    static constexpr const char* nameTakenMessage = "The folder name already exist! Try different name.";
    static constexpr const char* cannotCreateMessage = "Couldn't create the folder! Try different name.";

private:
    void timerCallback() override;
    void updateOkButton();
    void createFolder();

    void loadArtwork();

    juce::Image backgroundImage;
    int artworkResolution = 1;
    bool restoreParentModal = false;

    std::unique_ptr<juce::Label> titleText_;
    std::unique_ptr<juce::TextEditor> textEditor_;
    std::unique_ptr<Dravon2StateKickButton> okButton_;
    std::unique_ptr<Dravon2StateKickButton> cancelButton_;
    std::unique_ptr<DravonAlertComponent> alertComponent_;

    juce::Component::SafePointer<juce::FileBrowserComponent> fileBrowser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravonNewFolderComponent)
};
