#include "DravonSplashScreen.h"

#include "gui/EditorLayout.h"
#include "gui/EmbeddedImages.h"
#include "gui/Palette.h"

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

void DravonSplashScreen::mouseDown (const juce::MouseEvent&) { hideScreen(); }

void DravonSplashScreen::showScreen()
{
    if (! isCurrentlyModal())
        enterModalState (true, nullptr, false);

    setVisible (true);
}

void DravonSplashScreen::hideScreen()
{
    if (isCurrentlyModal())
        exitModalState (1);

    setVisible (false);
}
