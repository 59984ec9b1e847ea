#pragma once

#include "gui/kit/Dravon2StateKickButton.h"
#include "gui/kit/EditorLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A message with an icon and one or two buttons, drawn over the whole editor.

    Plug-in windows on JUCE 7 have no modal loops, so the panel is modal only in the sense of
    the component manager: while shown it is the front modal component and nothing below it
    takes clicks. A panel that sits on another modal panel can borrow that panel's modal state
    and give it back when it closes (setRestoreParentModal), so that a chain of panels always
    leaves exactly one of them in charge.
*/
class DravonAlertComponent : public juce::Component, public juce::Button::Listener
{
public:
    enum ButtonLayout
    {
        okOnly = 1,
        okAndCancel = 2
    };

    enum IconKind
    {
        warningIcon = 1,
        successIcon = 3,
        errorIcon = 4
    };

    explicit DravonAlertComponent (const juce::String& componentName);
    ~DravonAlertComponent() override;

    /** Line feeds in the message break its lines. */
    virtual void setMessage (const juce::String& message);
    /** Layouts other than okOnly and okAndCancel are ignored. */
    virtual void showPanel (int buttonLayout, int iconKindToShow);
    virtual void hidePanel();
    virtual void okButtonClicked();
    virtual void cancelButtonClicked();
    virtual void setRestoreParentModal (bool shouldRestore);

    /** Shows a failure with the error icon and one button. */
    void showProblem (const juce::String& message);

    /** Draws with the artwork set of this resolution (1 standard, 2 double), as the pedal does. */
    void setArtworkResolution (int resolution);
    int getArtworkResolution() const noexcept { return artworkResolution; }

    /** Dims the editor around the panel's band. */
    void paint (juce::Graphics& g) override;
    /** Marks the key Return presses (getReturnKey). */
    void paintOverChildren (juce::Graphics& g) override;
    void focusOfChildComponentChanged (FocusChangeType cause) override;
    void buttonClicked (juce::Button* button) override;
    /** Escape cancels (closes a message); Return is the focused key's, CANCEL in a question,
        and cancels when no key has the focus. */
    bool keyPressed (const juce::KeyPress& key) override;

    juce::String getMessage() const { return titleText_->getText(); }
    const juce::Label& getMessageLabel() const noexcept { return *titleText_; }

    /** Where the message goes: below the icons (drawn 12 pixels down, so ending at y 167),
        above the keys (from y 307). */
    static juce::Rectangle<int> messageArea() noexcept { return EditorLayout::alertMessage.toRectangle(); }
    int getIconKind() const noexcept { return iconKind; }
    bool getRestoreParentModal() const noexcept { return restoreParentModal; }
    /** The key Return presses: the key with the focus, else CANCEL in a question and OK in a
        message (Return reaching the panel itself gives the safe answer). */
    juce::Button& getReturnKey() const noexcept;
    juce::Button& getOkButton() noexcept { return *okButton_; }
    juce::Button& getCancelButton() noexcept { return *cancelButton_; }

private:
    void loadArtwork();

    juce::Image backgroundImage;
    juce::Image iconImage;
    int artworkResolution = 1;
    bool restoreParentModal = false;
    int iconKind = warningIcon;
    int okImageKind = 1;
    int cancelImageKind = 3;

    std::unique_ptr<juce::Label> titleText_;
    std::unique_ptr<Dravon2StateKickButton> okButton_;
    std::unique_ptr<Dravon2StateKickButton> cancelButton_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravonAlertComponent)
};
