#include "DravonSplashScreen.h"

#include "gui/kit/EditorLayout.h"
#include "gui/kit/EmbeddedImages.h"
#include "gui/kit/Palette.h"

/** Invisible, takes every click over its bounds and does nothing with it, and goes away by
    itself after the double-click time. */
class DravonSplashScreen::ClickShield : public juce::Component, private juce::Timer
{
public:
    ClickShield()
        : juce::Component ("aboutClickShield")
    {
        setInterceptsMouseClicks (true, false);
    }

    ~ClickShield() override { stopTimer(); }

    void raise (juce::Component& parent, juce::Rectangle<int> area)
    {
        if (getParentComponent() != &parent)
            parent.addChildComponent (*this);

        setBounds (area);
        setVisible (true);
        toFront (false);
        startTimer (juce::MouseEvent::getDoubleClickTimeout());
    }

private:
    void timerCallback() override
    {
        stopTimer();
        setVisible (false);
    }
};

DravonSplashScreen::DravonSplashScreen (const juce::String& componentName)
    : juce::Component (componentName),
      image (vantiro::gui::embeddedImage ("about_325x455.png"))
{
    setSize (image.getWidth(), image.getHeight());

    versionLabel_ = std::make_unique<juce::Label> ("versionLabel_");
    addAndMakeVisible (*versionLabel_);
    versionLabel_->setBounds (EditorLayout::versionLabel.toRectangle());
    versionLabel_->setJustificationType (juce::Justification::bottomLeft);
    versionLabel_->setColour (juce::Label::textColourId, Palette::panelText);

    // So that Escape reaches the screen while it is shown.
    setWantsKeyboardFocus (true);
    setVisible (false);
}

DravonSplashScreen::~DravonSplashScreen() = default;

void DravonSplashScreen::setArtworkResolution (int resolution)
{
    image = vantiro::gui::embeddedImage ("about_325x455.png", resolution);
    repaint();
}

juce::String DravonSplashScreen::versionText() { return juce::String (JucePlugin_VersionString) + " (64bit)"; }

void DravonSplashScreen::paint (juce::Graphics& g) { g.drawImage (image, getLocalBounds().toFloat()); }

void DravonSplashScreen::mouseDown (const juce::MouseEvent& event)
{
    if (continuesTheClicksThatOpenedIt (event))
        return;

    hideScreen();
    shieldWhatLiesUnderneath();
}

bool DravonSplashScreen::continuesTheClicksThatOpenedIt (const juce::MouseEvent& event) const
{
    // The toolkit counts a press as the second click of a double-click when it comes within the
    // double-click time of the first at about the same place, on whatever component: the screen
    // shown by the first click of a double-click on the logo gets the second press.
    const auto sinceShown = event.eventTime - shownAt;
    return event.getNumberOfClicks() > 1 && sinceShown.inMilliseconds() <= juce::MouseEvent::getDoubleClickTimeout();
}

bool DravonSplashScreen::keyPressed (const juce::KeyPress& key)
{
    if (! key.isKeyCode (juce::KeyPress::escapeKey) || ! isVisible())
        return false;

    hideScreen();
    return true;
}

void DravonSplashScreen::shieldWhatLiesUnderneath()
{
    // The second press of a double-click comes within this time and would land on the control
    // under the screen (the footswitch, say).
    if (auto* parent = getParentComponent())
    {
        if (clickShield_ == nullptr)
            clickShield_ = std::make_unique<ClickShield>();

        clickShield_->raise (*parent, getBounds());
    }
}

void DravonSplashScreen::showScreen()
{
    if (! isCurrentlyModal())
        enterModalState (true, nullptr, false);

    shownAt = juce::Time::getCurrentTime();
    setVisible (true);
}

void DravonSplashScreen::hideScreen()
{
    if (isCurrentlyModal())
        exitModalState (1);

    setVisible (false);
}
