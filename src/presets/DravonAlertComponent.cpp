#include "DravonAlertComponent.h"

#include "DravonMessageLabel.h"
#include "ModalPanel.h"
#include "PanelImages.h"
#include "gui/kit/EditorLayout.h"
#include "gui/kit/Palette.h"

#include <cmath>

namespace panels = vantiro::panels;

DravonAlertComponent::DravonAlertComponent (const juce::String& componentName)
    : juce::Component (componentName)
{
    setSize (EditorLayout::width, EditorLayout::height);

    titleText_ = std::make_unique<DravonMessageLabel> ("titleText_");
    titleText_->setJustificationType (juce::Justification::centred);
    titleText_->setColour (juce::Label::textColourId, Palette::panelText);
    titleText_->setFont (juce::Font (14.0f));
    // The label is only text on the art: clicks belong to the panel.
    titleText_->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*titleText_);

    okButton_ = std::make_unique<Dravon2StateKickButton> ("OK");
    addAndMakeVisible (*okButton_);
    okButton_->addListener (this);

    cancelButton_ = std::make_unique<Dravon2StateKickButton> ("CANCEL");
    addAndMakeVisible (*cancelButton_);
    cancelButton_->addListener (this);

    loadArtwork();

    // Escape reaches the panel wherever the focus is inside it.
    setWantsKeyboardFocus (true);
}

DravonAlertComponent::~DravonAlertComponent()
{
    okButton_->removeListener (this);
    cancelButton_->removeListener (this);
    exitModalState (0);
}

void DravonAlertComponent::setArtworkResolution (int resolution)
{
    if (resolution == artworkResolution)
        return;

    artworkResolution = resolution;
    loadArtwork();
    repaint();
}

void DravonAlertComponent::loadArtwork()
{
    backgroundImage = panels::alertBackground (artworkResolution);
    iconImage = panels::iconImage (iconKind, artworkResolution);
    okButton_->setImage (panels::buttonImage (okImageKind, artworkResolution), artworkResolution);
    cancelButton_->setImage (panels::buttonImage (cancelImageKind, artworkResolution), artworkResolution);
}

void DravonAlertComponent::setMessage (const juce::String& message) { titleText_->setText (message, juce::dontSendNotification); }

void DravonAlertComponent::showPanel (int buttonLayout, int iconKindToShow)
{
    if (buttonLayout != okOnly && buttonLayout != okAndCancel)
        return;

    panels::enterPanelModalState (*this, restoreParentModal);

    if (iconKindToShow != iconKind)
    {
        iconKind = iconKindToShow;
        iconImage = panels::iconImage (iconKind, artworkResolution);
        repaint();
    }

    // Between the icon and the keys: a long message gets a smaller font, never the icon's place.
    titleText_->setBounds (messageArea());

    if (buttonLayout == okAndCancel)
    {
        okButton_->setBounds (EditorLayout::panelLeftKey.toRectangle());
        cancelButton_->setBounds (EditorLayout::panelRightKey.toRectangle());
        cancelButton_->setVisible (true);
    }
    else
    {
        okButton_->setBounds (EditorLayout::panelSingleKey.toRectangle());
        cancelButton_->setVisible (false);
    }

    setVisible (true);
    toFront (false);

    // Return presses the key that holds the focus. Every question with two keys here may
    // destroy a file (an overwrite), so the safe answer holds it; a message has only OK.
    if (buttonLayout == okAndCancel)
        cancelButton_->grabKeyboardFocus();
    else
        okButton_->grabKeyboardFocus();
}

bool DravonAlertComponent::keyPressed (const juce::KeyPress& key)
{
    const auto escape = key.isKeyCode (juce::KeyPress::escapeKey);
    const auto returnKey = key.isKeyCode (juce::KeyPress::returnKey);

    if (! (escape || returnKey) || ! isVisible())
        return false;

    // Escape never confirms: it is the CANCEL key, or closes a message. Return reaches the
    // panel only when no key of it has the focus (the window had none when the panel came
    // up, say): it then gives the safe answer too, never the OK of a question.
    cancelButtonClicked();
    return true;
}

void DravonAlertComponent::hidePanel()
{
    panels::exitPanelModalState (*this, restoreParentModal);
    setVisible (false);
}

void DravonAlertComponent::okButtonClicked() { hidePanel(); }

void DravonAlertComponent::cancelButtonClicked() { hidePanel(); }

void DravonAlertComponent::setRestoreParentModal (bool shouldRestore) { restoreParentModal = shouldRestore; }

void DravonAlertComponent::showProblem (const juce::String& message)
{
    setMessage (message);
    showPanel (okOnly, errorIcon);
}

void DravonAlertComponent::paint (juce::Graphics& g)
{
    panels::dimAround (g, getLocalBounds(), EditorLayout::alertPanel.toRectangle());
    panels::drawAtStandardSize (g, backgroundImage, artworkResolution, {});

    // Centred on the panel, halves rounded to even; for the full-size overlays this is x 0.
    const auto x = static_cast<int> (std::nearbyint (getWidth() / 2.0)) - iconImage.getWidth() / artworkResolution / 2;
    panels::drawAtStandardSize (g, iconImage, artworkResolution, { x, 12 });
}

juce::Button& DravonAlertComponent::getReturnKey() const noexcept
{
    if (okButton_->hasKeyboardFocus (false))
        return *okButton_;

    return cancelButton_->isVisible() ? *cancelButton_ : *okButton_;
}

void DravonAlertComponent::paintOverChildren (juce::Graphics& g) { panels::markReturnKey (g, getReturnKey()); }

// The mark follows the focus from key to key.
void DravonAlertComponent::focusOfChildComponentChanged (FocusChangeType) { repaint(); }

void DravonAlertComponent::buttonClicked (juce::Button* button)
{
    if (button == okButton_.get())
        okButtonClicked();
    else if (button == cancelButton_.get())
        cancelButtonClicked();
}
