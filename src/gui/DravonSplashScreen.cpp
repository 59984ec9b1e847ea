#include "DravonSplashScreen.h"

#include "BinaryData.h"

DravonSplashScreen::DravonSplashScreen (const juce::String& componentName)
    : juce::Component (componentName),
      image (juce::ImageCache::getFromMemory (VantiroImages::about_325x455_png, VantiroImages::about_325x455_pngSize))
{
    setSize (image.getWidth(), image.getHeight());

    versionLabel_ = std::make_unique<juce::Label> ("versionLabel_");
    addAndMakeVisible (*versionLabel_);
    versionLabel_->setBounds (150, 112, 100, 16);
    versionLabel_->setJustificationType (juce::Justification::bottomLeft);
    versionLabel_->setColour (juce::Label::textColourId, juce::Colour::fromRGB (211, 211, 211));

    setVisible (false);
}

DravonSplashScreen::~DravonSplashScreen() = default;

juce::String DravonSplashScreen::versionText() { return juce::String (JucePlugin_VersionString) + " (64bit)"; }

void DravonSplashScreen::paint (juce::Graphics& g)
{
    g.drawImage (image, getLocalBounds().toFloat());
}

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
