#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The about screen: a full-window picture with the version, shown modally over the editor and
    closed by a click anywhere but the version label, or by Escape.

    Double-clicks are the exception to "any click closes it". A double-click on the logo opens
    the screen with its first click; its second press, which lands on the screen, leaves it
    open. And a double-click that closes it must not click what lies underneath: for the
    double-click time after a click closed it, a transparent shield over its place takes the
    clicks.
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
    /** Whether the press continues the series of clicks whose first one opened the screen. */
    [[nodiscard]] bool continuesTheClicksThatOpenedIt (const juce::MouseEvent& event) const;

    juce::Image image;
    juce::Time shownAt;
    std::unique_ptr<juce::Label> versionLabel_;
    std::unique_ptr<ClickShield> clickShield_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravonSplashScreen)
};
