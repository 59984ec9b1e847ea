#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The about screen: a full-window picture with the version, shown modally over the editor and
    closed by a click anywhere but the version label, or by Escape.

    A double-click that closes it must not click what lies underneath: for the double-click
    time after a click closed it, a transparent shield over its place takes the clicks.
*/
class DravonSplashScreen : public juce::Component
{
public:
    explicit DravonSplashScreen (const juce::String& componentName);
    ~DravonSplashScreen() override;

    void mouseDown (const juce::MouseEvent& event) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void paint (juce::Graphics& g) override;
    virtual void showScreen();
    virtual void hideScreen();

    /** Draws the picture from the artwork set of this resolution (1 or 2); the size stays. */
    void setArtworkResolution (int resolution);

    /** "1.0.1 (64bit)": the text the version row shows. */
    static juce::String versionText();

    juce::Label& getVersionLabel() noexcept { return *versionLabel_; }

private:
    class ClickShield;

    void shieldWhatLiesUnderneath();

    juce::Image image;
    std::unique_ptr<juce::Label> versionLabel_;
    std::unique_ptr<ClickShield> clickShield_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravonSplashScreen)
};
