#pragma once

#include "engine/model/PatchDocument.h"
#include "gui/BeatLockMark.h"
#include "gui/DesktopOpener.h"
#include "gui/Dravon2StateButton.h"
#include "gui/Dravon4StateButton3PDT.h"
#include "gui/DravonKnob.h"
#include "gui/DravonModDelayFreq20HzMaxLog30Knob.h"
#include "gui/DravonModDelaySyncKnob.h"
#include "gui/DravonSplashScreen.h"
#include "gui/DravonVerticalSwitch2.h"
#include "gui/LedPulse.h"
#include "gui/ParameterBinding.h"
#include "gui/PedalFace.h"
#include "gui/ValueBubble.h"
#include "gui/kit/Dravon2StateKickButton.h"
#include "gui/kit/EditorLayout.h"
#include "presets/DravonAlertComponent.h"
#include "presets/DravonOverwriteComponent.h"
#include "presets/DravonPresetBrowser.h"
#include "presets/DravonPresetMenu.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

class VantiroQM5217AudioProcessor;
class PresetManager;
class PresetNavigator;

/** The pedal: a picture with the controls on it, placed by EditorLayout on the pedal's face,
    which the editor enlarges as a whole to the user's zoom (remembered per user in the settings
    file). The artwork set is chosen to match the screen: where one pedal pixel covers more than
    one screen pixel (the zoom, the host's scale, the desktop's), the double-resolution set.

    The parameter controls are bound to their parameters through one table (ParameterBinding).
    A knob being dragged shows its value on a plate of its own (ValueBubble), the tooltip gone
    meanwhile; a click shows its new state in the control's tooltip at once, and no tooltip
    stays over a menu.
    The processor never calls the editor: it raises flags, and a 50 ms timer brings the
    controls, their tooltips, the A/B switch and the preset name up to date. Every change a user
    makes is wrapped in the parameter's change gesture so hosts can record touch and latch
    automation. At display rate the footswitch LED pulses with the LFO and a copy's flash fades.
*/
class VantiroQM5217AudioProcessorEditor : public juce::AudioProcessorEditor,
                                          private juce::Timer,
                                          private juce::Button::Listener,
                                          private juce::Slider::Listener,
                                          private juce::Label::Listener
{
public:
    static constexpr int editorWidth = EditorLayout::width;
    static constexpr int editorHeight = EditorLayout::height;

    explicit VantiroQM5217AudioProcessorEditor (VantiroQM5217AudioProcessor& owner);
    ~VantiroQM5217AudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;

    /** The FILE menu as it stands (the zoom and the beat lock ticked as they are). */
    juce::PopupMenu createOptionsMenu() const;

    /** The options menu's actions, by item ID (0: dismissed; zoomMenuItem for the zoom). */
    void handleOptionsMenu (int itemId);

    /** The options menu's item that turns the beat lock on and off; greyed in the Standalone,
        which has no song to lock to, with a text that says so. */
    static constexpr int beatLockMenuItem = 5;

    /** The options menu's item that puts the factory presets back into the preset folder. */
    static constexpr int restoreFactoryPresetsMenuItem = 6;

    /** The options menu's item that sets a zoom (in per cent). */
    static constexpr int zoomMenuItem (int percent) noexcept { return 1000 + percent; }

    /** Enlarges the pedal to one of the zoom choices (others are ignored) and remembers it. */
    void setZoom (int percent);
    [[nodiscard]] int getZoom() const noexcept { return zoomPercent; }

    /** The room a window's title bar and frame take beside the editor itself. */
    static constexpr int windowFrameAllowance = 32;

    /** Whether the window at this zoom fits the screen's work area (the screen less its panels
        and docks): the menu greys the zooms that do not, so the pedal never ends up off the screen.
    */
    [[nodiscard]] bool zoomFits (int percent) const;

    /** The largest zoom choice up to percent that fits; 100 % when none does. */
    [[nodiscard]] int largestFittingZoom (int percent) const;

    /** Sets the work area the window must fit in (by default the one of the display the editor
        is on, or of the main display before it is shown), and opens the remembered zoom at the
        largest that fits it.
    */
    void setWorkArea (juce::Rectangle<int> area);

    /** The artwork set in use: 1 standard, 2 double resolution. */
    [[nodiscard]] int getArtworkResolution() const noexcept { return artworkResolution; }

    /** Picks the artwork set for this many screen pixels per pedal pixel. */
    void useArtworkFor (float screenPixelsPerPedalPixel);

    /** The face every control sits on, in the 325 × 454 design. */
    [[nodiscard]] PedalFace& getFace() noexcept { return *face_; }

    static constexpr const char* websiteAddress = "https://www.dravon-audio.com";

    /** For tests: a child control by its member name ("depthKnob_", ...). */
    juce::Component* findControl (const juce::String& name) const;
    /** For tests: what opens the manual and the web site. */
    DesktopOpener& getDesktopOpener() noexcept { return desktopOpener; }
    /** For tests: the window the tooltips show in. */
    juce::TooltipWindow& getTooltipWindow() noexcept { return tooltipWindow; }
    /** For tests: the plate that shows a dragged knob's value. */
    [[nodiscard]] const ValueBubble& getValueBubble() const noexcept { return *valueBubble_; }

private:
    void timerCallback() override;
    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;
    void labelTextChanged (juce::Label* label) override;
    void parentHierarchyChanged() override;

    template <typename ComponentType>
    ComponentType& addControl (std::unique_ptr<ComponentType>& member, const juce::String& name, EditorLayout::Box bounds);
    void bindParameters();
    void tellOnceOfMissingHome();
    void listenTo (const ParameterBinding& binding);
    const ParameterBinding* bindingOf (const juce::Component* control) const noexcept;
    void setParameterFromUser (int index, float value);
    void refresh (std::uint32_t bankChanges);
    void refreshControls();
    void updateRateKnobVisibility();
    void updateCopyButtonImage();
    void warnIfNewer (vantiro::patch::LoadResult result);
    void switchChannel();
    void showOptionsMenu();
    void showAbout();
    void restoreFactoryPresets();
    void showRestoreOutcome (bool replaceChanged);
    void openOnDesktop (const juce::String& target, const juce::String& messageWhenNothingOpensIt);
    void loadArtwork();
    void updateTooltips();
    void updateBeatLockMark();
    void showNewStateInTooltips();
    [[nodiscard]] juce::String valueTextFor (const ParameterBinding& binding) const;
    void arrangeKeyboardOrder();
    void applyZoom (int percent);
    void followScreenScale();
    void onDisplayFrame();
    [[nodiscard]] float screenPixelsPerPedalPixel() const;
    [[nodiscard]] juce::Rectangle<int> workArea() const;

    VantiroQM5217AudioProcessor& processor;
    PresetManager& presets;
    PresetNavigator& navigator;
    juce::LookAndFeel_V3 editorLookAndFeel;
    juce::SharedResourcePointer<DravonBrowserLookAndFeel> menuLookAndFeel; // the menus in the pedal's colours
    bool presetRefreshPending = false;
    int presetRefreshCount = 0;
    juce::Slider* sliderBeingDragged = nullptr;
    std::vector<ParameterBinding> bindings;
    int zoomPercent = 100;
    std::optional<juce::Rectangle<int>> workAreaOverride;
    int artworkResolution = 0;
    LedPulse ledPulse;
    double lastDisplayFrame = 0.0;

    std::unique_ptr<PedalFace> face_;

    std::unique_ptr<Dravon2StateKickButton> fileButton_, presetDecButton_, presetIncButton_;
    std::unique_ptr<DravonPresetMenu> presetMenu_;
    std::unique_ptr<Dravon2StateButton> abButton_;
    std::unique_ptr<Dravon2StateKickButton> abCopyButton_;
    std::unique_ptr<Dravon4StateButton3PDT> bypassButton_;
    std::unique_ptr<Dravon2StateButton> stereoSpreadButton_, syncButton_;
    std::unique_ptr<DravonVerticalSwitch2> typeKnob_;
    std::unique_ptr<Dravon2StateKickButton> type1ShortcutButton_, type2ShortcutButton_, type3ShortcutButton_;
    std::unique_ptr<DravonModDelayFreq20HzMaxLog30Knob> rateKnob_;
    std::unique_ptr<DravonModDelaySyncKnob> rateSyncKnob_;
    std::unique_ptr<DravonKnob> shapeKnob_, depthKnob_, levelKnob_;
    std::unique_ptr<Dravon2StateKickButton> aboutShowButton_;
    std::unique_ptr<BeatLockMark> beatLockMark_;
    std::unique_ptr<ValueBubble> valueBubble_;
    std::unique_ptr<DravonSplashScreen> aboutContainer_;
    std::unique_ptr<DravonPresetBrowser> savePresetBrowser_;
    std::unique_ptr<DravonOverwriteComponent> overwritePresetComponent_;
    std::unique_ptr<DravonAlertComponent> alert_;

    juce::TooltipWindow tooltipWindow;
    DesktopOpener desktopOpener;
    juce::VBlankAttachment displayFrames { this, [this] { onDisplayFrame(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantiroQM5217AudioProcessorEditor)
};
