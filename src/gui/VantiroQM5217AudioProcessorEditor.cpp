#include "VantiroQM5217AudioProcessorEditor.h"

#include "core/VantiroQM5217AudioProcessor.h"
#include "engine/model/ParameterTable.h"
#include "engine/model/PatchDocument.h"
#include "engine/storage/FactoryPresetCopy.h"
#include "engine/storage/FactoryPresetRestore.h"
#include "engine/storage/PresetLibrary.h"
#include "engine/storage/PresetLocations.h"
#include "engine/storage/PresetManager.h"
#include "engine/storage/PresetNavigator.h"
#include "engine/storage/UserSettings.h"
#include "gui/ControlTooltips.h"
#include "gui/EmbeddedTypeface.h"
#include "gui/kit/EmbeddedImages.h"
#include "gui/kit/Palette.h"
#include "presets/ModalPanel.h"

#include <atomic>
#include <limits>

namespace params = vantiro::parameters;
namespace layout = EditorLayout;
using vantiro::gui::embeddedImage;

template <typename ComponentType>
ComponentType& VantiroQM5217AudioProcessorEditor::addControl (std::unique_ptr<ComponentType>& member, const juce::String& name, EditorLayout::Box bounds)
{
    member = std::make_unique<ComponentType> (name);
    face_->addAndMakeVisible (*member);
    member->setBounds (bounds.toRectangle());
    return *member;
}

VantiroQM5217AudioProcessorEditor::VantiroQM5217AudioProcessorEditor (VantiroQM5217AudioProcessor& owner)
    : juce::AudioProcessorEditor (owner),
      processor (owner),
      presets (owner.getPresetManager()),
      navigator (owner.getPresetNavigator())
{
    vantiro::gui::useEmbeddedSansSerif (&editorLookAndFeel);
    setLookAndFeel (&editorLookAndFeel);
    setOpaque (true);
    face_ = std::make_unique<PedalFace>();
    addAndMakeVisible (*face_);
    setSize (editorWidth, editorHeight);

    // Children are added in stacking order, bottom first; their pictures come with loadArtwork.
    addControl (fileButton_, "fileButton_", layout::fileButton);
    addControl (presetDecButton_, "presetDecButton_", layout::presetDec);
    addControl (presetIncButton_, "presetIncButton_", layout::presetInc);

    // The menu shows the processor's place in the library, which outlives this editor.
    auto& menu = addControl (presetMenu_, "presetMenu_", layout::presetMenu);
    menu.attachTo (navigator);
    menu.setRootFolder (presets.getFolder().getFullPathName());
    menu.setWildcard (vantiro::presets::wildcard);
    menu.setCurrentFile (processor.getPresetPath());
    menu.setColour (juce::Label::textColourId, juce::Colours::black);
    menu.addListener (this);
    menu.onMenuOpening = [this] { tooltipWindow.hideTip(); };

    // The channel switch is a slide switch: its A half selects A, its B half B.
    addControl (abButton_, "abButton_", layout::abButton).setHalvesSelect (true);
    abButton_->setPlateArea (layout::abSwitchKey.toRectangle() - layout::abButton.toRectangle().getPosition());
    addControl (abCopyButton_, "abCopyButton_", layout::abCopy);
    addControl (bypassButton_, "bypassButton_", layout::bypass);
    addControl (stereoSpreadButton_, "stereoSpreadButton_", layout::stereoButton);
    addControl (syncButton_, "syncButton_", layout::syncButton);

    auto& lever = addControl (typeKnob_, "typeKnob_", layout::typeLever);
    lever.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    lever.setPositionRows (layout::leverPositionRows.front(), layout::leverPositionRows.back());

    addControl (type1ShortcutButton_, "type1ShortcutButton_", layout::type1Caption);
    addControl (type2ShortcutButton_, "type2ShortcutButton_", layout::type2Caption);
    addControl (type3ShortcutButton_, "type3ShortcutButton_", layout::type3Caption);

    // The free and the synced rate knob share one place; the sync switch shows one of them.
    addControl (rateKnob_, "rateKnob_", layout::rateKnob);
    addControl (rateSyncKnob_, "rateSyncKnob_", layout::rateKnob);
    addControl (shapeKnob_, "shapeKnob_", layout::shapeKnob);
    addControl (depthKnob_, "depthKnob_", layout::depthKnob);
    addControl (levelKnob_, "levelKnob_", layout::levelKnob);

    addControl (aboutShowButton_, "aboutShowButton_", layout::logo);

    beatLockMark_ = std::make_unique<BeatLockMark>();
    face_->addChildComponent (*beatLockMark_);

    valueBubble_ = std::make_unique<ValueBubble>();
    face_->addChildComponent (*valueBubble_);

    bindParameters();

    for (auto* button : std::initializer_list<juce::Button*> { fileButton_.get(), presetDecButton_.get(), presetIncButton_.get(), abButton_.get(),
                                                               abCopyButton_.get(), aboutShowButton_.get() })
        button->addListener (this);

    // The about screen and the panels cover the whole editor and stay hidden until needed.
    aboutContainer_ = std::make_unique<DravonSplashScreen> ("aboutContainer_");
    face_->addChildComponent (*aboutContainer_);
    aboutContainer_->setTopLeftPosition (0, 0);

    savePresetBrowser_ = std::make_unique<DravonPresetBrowser> ("savePresetBrowser_", presets.getFolder(), vantiro::presets::wildcard, &navigator);
    overwritePresetComponent_ = std::make_unique<DravonOverwriteComponent> ("overwritePresetComponent_");
    alert_ = std::make_unique<DravonAlertComponent> ("alert_");

    for (auto* panel : std::initializer_list<juce::Component*> { savePresetBrowser_.get(), overwritePresetComponent_.get(), alert_.get() })
    {
        face_->addChildComponent (*panel);
        panel->setBounds (0, 0, editorWidth, editorHeight);
    }

    savePresetBrowser_->setRestoreParentModal (false);
    savePresetBrowser_->coverWhileShown (*alert_); // a failed save is reported over the browser
    overwritePresetComponent_->setRestoreParentModal (false);
    alert_->setRestoreParentModal (false);

    // No failure passes silently or looks like a success: every preset problem is shown.
    presets.onProblem = [safeAlert = juce::Component::SafePointer<DravonAlertComponent> (alert_.get())] (const juce::String& problem)
    {
        if (safeAlert != nullptr)
            safeAlert->showProblem (problem);
    };
    vantiro::presets::FactoryPresetCopy::forThisUser().runOnce (presets.onProblem);
    tellOnceOfMissingHome();

    arrangeKeyboardOrder();
    // A zoom remembered from a larger screen opens at what fits this one; the choice itself
    // stays remembered for when the larger screen is back.
    applyZoom (largestFittingZoom (vantiro::settings::load (vantiro::settings::defaultFile()).zoomPercent));
    followScreenScale();

    // Changes made while no editor was open are all shown now.
    processor.getProgramBank().takeChanges();
    refresh (ProgramBank::everything);
    updateBeatLockMark();
    startTimer (50);
}

VantiroQM5217AudioProcessorEditor::~VantiroQM5217AudioProcessorEditor()
{
    presets.onProblem = nullptr;
    stopTimer();
    setLookAndFeel (nullptr);
}

void VantiroQM5217AudioProcessorEditor::bindParameters()
{
    using Binding = ParameterBinding;

    bindings = {
        Binding::toggle (*bypassButton_, params::onBypass),
        Binding::toggle (*stereoSpreadButton_, params::stereo),
        Binding::toggle (*syncButton_, params::sync),
        Binding::lever (*typeKnob_),
        Binding::shortcut (*type1ShortcutButton_, params::TremoloType::sine),
        Binding::shortcut (*type2ShortcutButton_, params::TremoloType::square),
        Binding::shortcut (*type3ShortcutButton_, params::TremoloType::triangle),
        Binding::knob (*rateKnob_, params::rate, 0.5),
        Binding::knob (*rateSyncKnob_, params::rateSync, 0.0),
        Binding::knob (*shapeKnob_, params::shape, 0.5),
        Binding::knob (*depthKnob_, params::depth, 0.5),
        Binding::knob (*levelKnob_, params::level, 0.5),
    };

    for (const auto& binding : bindings)
        listenTo (binding);
}

void VantiroQM5217AudioProcessorEditor::tellOnceOfMissingHome()
{
    // Once per process: every editor a host opens would otherwise repeat it.
    static std::atomic<bool> told { false };

    if (const auto problem = vantiro::missingHomeProblem(); problem.isNotEmpty() && ! told.exchange (true))
        presets.onProblem (problem);
}

void VantiroQM5217AudioProcessorEditor::listenTo (const ParameterBinding& binding)
{
    if (binding.button != nullptr)
    {
        binding.button->addListener (this);
        return;
    }

    if (binding.kind == ParameterBinding::Kind::knob)
        binding.slider->setDoubleClickReturnValue (true, binding.value);

    binding.slider->addListener (this);
}

const ParameterBinding* VantiroQM5217AudioProcessorEditor::bindingOf (const juce::Component* control) const noexcept
{
    for (const auto& binding : bindings)
        if (binding.isBoundTo (control))
            return &binding;

    return nullptr;
}

void VantiroQM5217AudioProcessorEditor::paint (juce::Graphics& g)
{
    // The face covers the editor; at a zoom that gives no whole pixel size, a sliver may remain.
    g.fillAll (Palette::desk);
}

juce::Component* VantiroQM5217AudioProcessorEditor::findControl (const juce::String& name) const
{
    for (auto* child : face_->getChildren())
        if (child->getName() == name)
            return child;

    return nullptr;
}

//==============================================================================
void VantiroQM5217AudioProcessorEditor::setZoom (int percent)
{
    if (! vantiro::settings::isZoomChoice (percent) || percent == zoomPercent)
        return;

    applyZoom (percent);

    const auto file = vantiro::settings::defaultFile();
    auto settings = vantiro::settings::load (file);
    settings.zoomPercent = percent;

    // Not remembering a zoom is no reason to trouble anyone: the pedal is enlarged all the same.
    vantiro::settings::save (file, settings);
}

juce::Rectangle<int> VantiroQM5217AudioProcessorEditor::workArea() const
{
    if (workAreaOverride.has_value())
        return *workAreaOverride;

    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* display = isShowing() ? displays.getDisplayForRect (getScreenBounds()) : displays.getPrimaryDisplay();

    // No display known (no screen at all): nothing to fit.
    return display != nullptr ? display->userArea : juce::Rectangle<int> (0, 0, std::numeric_limits<int>::max() / 2, std::numeric_limits<int>::max() / 2);
}

bool VantiroQM5217AudioProcessorEditor::zoomFits (int percent) const
{
    const auto area = workArea();
    const auto scale = static_cast<float> (percent) / 100.0f;
    return juce::roundToInt (editorWidth * scale) <= area.getWidth() && juce::roundToInt (editorHeight * scale) + windowFrameAllowance <= area.getHeight();
}

int VantiroQM5217AudioProcessorEditor::largestFittingZoom (int percent) const
{
    for (auto choice = vantiro::settings::zoomChoices.rbegin(); choice != vantiro::settings::zoomChoices.rend(); ++choice)
        if (*choice <= percent && zoomFits (*choice))
            return *choice;

    return vantiro::settings::defaultZoom;
}

void VantiroQM5217AudioProcessorEditor::setWorkArea (juce::Rectangle<int> area)
{
    workAreaOverride = area;
    applyZoom (largestFittingZoom (vantiro::settings::load (vantiro::settings::defaultFile()).zoomPercent));
}

void VantiroQM5217AudioProcessorEditor::applyZoom (int percent)
{
    zoomPercent = vantiro::settings::isZoomChoice (percent) ? percent : vantiro::settings::defaultZoom;

    const auto scale = static_cast<float> (zoomPercent) / 100.0f;
    face_->setTransform (juce::AffineTransform::scale (scale));
    setSize (juce::roundToInt (editorWidth * scale), juce::roundToInt (editorHeight * scale));
    followScreenScale();
}

float VantiroQM5217AudioProcessorEditor::screenPixelsPerPedalPixel() const
{
    // The transforms from the face up to the window (the zoom, a host's scale), then the
    // desktop's own scale and the display's.
    auto scale = juce::Component::getApproximateScaleFactorForComponent (face_.get()) * juce::Desktop::getInstance().getGlobalScaleFactor();

    if (auto* peer = face_->getPeer())
        scale *= static_cast<float> (peer->getPlatformScaleFactor());

    return scale;
}

void VantiroQM5217AudioProcessorEditor::followScreenScale() { useArtworkFor (screenPixelsPerPedalPixel()); }

void VantiroQM5217AudioProcessorEditor::parentHierarchyChanged() { followScreenScale(); }

void VantiroQM5217AudioProcessorEditor::useArtworkFor (float screenPixelsPerPedalPixel)
{
    const auto resolution = vantiro::gui::resolutionForScale (screenPixelsPerPedalPixel);

    if (resolution != artworkResolution)
    {
        artworkResolution = resolution;
        loadArtwork();
    }
}

void VantiroQM5217AudioProcessorEditor::loadArtwork()
{
    const auto r = artworkResolution;
    const auto image = [r] (std::string_view name) { return embeddedImage (name, r); };

    face_->setBackground (image ("pedal_background_325x454.png"));
    fileButton_->setImage (image ("plate_file_58x26_2frames.png"), r);
    presetDecButton_->setImage (image ("plate_arrow_left_29x26_2frames.png"), r);
    presetIncButton_->setImage (image ("plate_arrow_right_29x26_2frames.png"), r);
    abButton_->setImage (image ("switch_ab_62x23_2frames.png"), r);
    bypassButton_->setImage (image ("footswitch_90x99_4frames.png"), r);
    stereoSpreadButton_->setImage (image ("plate_stereo_54x22_2frames.png"), r);
    syncButton_->setImage (image ("plate_sync_54x22_2frames.png"), r);
    typeKnob_->setImage (image ("lever_48x80_3frames.png"), r);

    const auto knobStrip = image ("knob_73x72_101frames.png");
    rateKnob_->setImage (knobStrip, 101, r);
    rateSyncKnob_->setImage (image ("knob_sync_73x72_19frames.png"), 19, r);
    shapeKnob_->setImage (knobStrip, 101, r);
    depthKnob_->setImage (knobStrip, 101, r);
    levelKnob_->setImage (knobStrip, 101, r);

    aboutContainer_->setArtworkResolution (r);
    savePresetBrowser_->setArtworkResolution (r);
    overwritePresetComponent_->setArtworkResolution (r);
    alert_->setArtworkResolution (r);
    updateCopyButtonImage();
}

void VantiroQM5217AudioProcessorEditor::arrangeKeyboardOrder()
{
    // Tab walks the pedal as it reads: the top strip, the channel row, the sound controls, the
    // footswitch, the logo. Of the two rate knobs only the one shown is reached.
    for (auto* control :
         std::initializer_list<juce::Component*> { fileButton_.get(), presetDecButton_.get(), presetIncButton_.get(), abButton_.get(), abCopyButton_.get(),
                                                   syncButton_.get(), stereoSpreadButton_.get(), rateKnob_.get(), rateSyncKnob_.get(), typeKnob_.get(),
                                                   levelKnob_.get(), shapeKnob_.get(), depthKnob_.get(), bypassButton_.get(), aboutShowButton_.get() })
        face_->addToKeyboardOrder (*control);

    // The captions are reached through the lever.
    for (auto* caption : { type1ShortcutButton_.get(), type2ShortcutButton_.get(), type3ShortcutButton_.get() })
        caption->setWantsKeyboardFocus (false);
}

void VantiroQM5217AudioProcessorEditor::updateTooltips()
{
    for (const auto& binding : bindings)
    {
        if (binding.kind == ParameterBinding::Kind::shortcut)
            binding.button->setTooltip (ControlTooltips::forTypeCaption (params::valueOf (binding.type)));
        else if (binding.slider != nullptr)
            binding.slider->setTooltip (ControlTooltips::forParameter (binding.parameter, processor.getParameter (binding.parameter)));
        else
            binding.button->setTooltip (ControlTooltips::forParameter (binding.parameter, processor.getParameter (binding.parameter)));
    }

    const auto channel = abButton_->getToggleState() ? "B" : "A";
    const auto other = abButton_->getToggleState() ? "A" : "B";
    abButton_->setTooltip (juce::String ("Channel: ") + channel + " (click A or B to switch)");
    abCopyButton_->setTooltip (juce::String ("Copy channel ") + channel + " onto " + other);
    fileButton_->setTooltip ("Save the preset, zoom, the manual");
    presetDecButton_->setTooltip ("Previous preset");
    presetIncButton_->setTooltip ("Next preset");
    aboutShowButton_->setTooltip ("About Vantiro QM5217");
}

void VantiroQM5217AudioProcessorEditor::updateBeatLockMark() { beatLockMark_->setVisible (processor.isBeatLocked()); }

void VantiroQM5217AudioProcessorEditor::showNewStateInTooltips()
{
    // The timer would bring the texts up to date a tick later; a tip shown meanwhile, or one
    // still up from before the click, would tell the old state.
    updateTooltips();
    tooltipWindow.hideTip();
}

//==============================================================================
void VantiroQM5217AudioProcessorEditor::onDisplayFrame()
{
    const auto now = juce::Time::getMillisecondCounterHiRes() * 0.001;
    const auto elapsed = lastDisplayFrame > 0.0 ? now - lastDisplayFrame : 0.0;
    lastDisplayFrame = now;

    abButton_->fadeFlash (elapsed);

    // The LED pulses with the wave the tremolo plays, while the effect is on.
    ledPulse.setWave (processor.getParameter (params::tremoloType), processor.getParameter (params::shape));
    const auto brightness = ledPulse.update (processor.getProcessingPath().getLfoMonitor().read(), now);
    bypassButton_->setLedBrightness (bypassButton_->getToggleState() ? brightness : 1.0f);
}

juce::PopupMenu VantiroQM5217AudioProcessorEditor::createOptionsMenu() const
{
    juce::PopupMenu zoom;
    for (const auto percent : vantiro::settings::zoomChoices)
        zoom.addItem (zoomMenuItem (percent), juce::String (percent) + " %", percent == vantiro::settings::defaultZoom || zoomFits (percent),
                      percent == zoomPercent);

    juce::PopupMenu menu;
    menu.addItem (1, "Save Preset");
    menu.addItem (2, "Save Preset As...");
    menu.addItem (restoreFactoryPresetsMenuItem, "Restore Factory Presets");
    menu.addSeparator();
    menu.addItem (3, "User Manual");
    menu.addSeparator();
    menu.addItem (4, "Dravon Website");

    // The pedal's own settings after the items every Dravon pedal has.
    menu.addSeparator();
    menu.addSubMenu ("Zoom", zoom);
    // JUCE's menu items have no tooltips: the item's own text says why it cannot be chosen.
    if (processor.wrapperType == juce::AudioProcessor::wrapperType_Standalone)
        menu.addItem (beatLockMenuItem, "Lock to Host Beat (needs a host's song)", false, processor.isBeatLocked());
    else
        menu.addItem (beatLockMenuItem, "Lock to Host Beat", true, processor.isBeatLocked());
    return menu;
}

void VantiroQM5217AudioProcessorEditor::showOptionsMenu()
{
    // A tooltip is a window of its own and would stay on top of the menu's.
    tooltipWindow.hideTip();
    auto menu = createOptionsMenu();
    menu.setLookAndFeel (&menuLookAndFeel.getObject());

    // No modal loops in a plug-in: the choice arrives in the callback.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (fileButton_.get()),
                        [safeThis = juce::Component::SafePointer<VantiroQM5217AudioProcessorEditor> (this)] (int result)
                        {
                            if (safeThis == nullptr)
                                return;

                            vantiro::panels::afterMenuHasClosed (*safeThis,
                                                                 [safeThis, result]
                                                                 {
                                                                     if (safeThis != nullptr)
                                                                         safeThis->handleOptionsMenu (result);
                                                                 });
                        });
}

void VantiroQM5217AudioProcessorEditor::handleOptionsMenu (int itemId)
{
    switch (itemId)
    {
        case 1:
            // Over the current preset's file, asked first; with none, a name is asked for.
            if (navigator.saveOverCurrent (overwritePresetComponent_->asQuestion()))
                break;

            [[fallthrough]];

        case 2:
            vantiro::presets::ensurePresetFolder();
            savePresetBrowser_->showPanel();
            break;

        case 3:
        {
            const auto manual = vantiro::userManualFile();

            if (manual.existsAsFile())
            {
                openOnDesktop (manual.getFullPathName(),
                               "The user manual could not be opened: no program to show it was found. It is here:\n\"" + manual.getFullPathName() + "\"");
            }
            else
            {
                alert_->setMessage ("User manual on: \"" + manual.getFullPathName() + "\" is not available.");
                alert_->showPanel (DravonAlertComponent::okOnly, DravonAlertComponent::errorIcon);
            }
            break;
        }

        case 4:
            openOnDesktop (websiteAddress,
                           "The Dravon website could not be opened: no web browser was found. Its address is:\n" + juce::String (websiteAddress));
            break;

        case beatLockMenuItem:
            processor.setBeatLocked (! processor.isBeatLocked());
            updateBeatLockMark();
            break;

        case restoreFactoryPresetsMenuItem: restoreFactoryPresets(); break;

        default:
            for (const auto percent : vantiro::settings::zoomChoices)
                if (itemId == zoomMenuItem (percent))
                    setZoom (percent);

            break;
    }
}

void VantiroQM5217AudioProcessorEditor::openOnDesktop (const juce::String& target, const juce::String& messageWhenNothingOpensIt)
{
    desktopOpener.open (target,
                        [safeAlert = juce::Component::SafePointer<DravonAlertComponent> (alert_.get()), messageWhenNothingOpensIt]
                        {
                            if (safeAlert != nullptr)
                                safeAlert->showProblem (messageWhenNothingOpensIt);
                        });
}

void VantiroQM5217AudioProcessorEditor::restoreFactoryPresets()
{
    const auto changed = vantiro::presets::FactoryPresetRestore::forThisUser().survey().changed;

    if (changed.isEmpty())
    {
        showRestoreOutcome (false);
        return;
    }

    // The user's changes are theirs until they say otherwise: CANCEL holds the focus and leaves
    // the preset folder as it is.
    overwritePresetComponent_->ask (vantiro::presets::FactoryPresetRestore::replaceQuestion (changed),
                                    [safeThis = juce::Component::SafePointer<VantiroQM5217AudioProcessorEditor> (this)]
                                    {
                                        if (safeThis != nullptr)
                                            safeThis->showRestoreOutcome (true);
                                    });
}

void VantiroQM5217AudioProcessorEditor::showRestoreOutcome (bool replaceChanged)
{
    const auto outcome = vantiro::presets::FactoryPresetRestore::forThisUser().restore (replaceChanged);
    alert_->setMessage (vantiro::presets::FactoryPresetRestore::describe (outcome));
    alert_->showPanel (DravonAlertComponent::okOnly, outcome.failed > 0 ? DravonAlertComponent::errorIcon : DravonAlertComponent::successIcon);

    // The menu lists the presets from disk: a restored one shows at once.
    presetMenu_->setCurrentFile (processor.getPresetPath());
    presetMenu_->checkModified (presets);
}

void VantiroQM5217AudioProcessorEditor::showAbout()
{
    aboutContainer_->getVersionLabel().setText (DravonSplashScreen::versionText(), juce::dontSendNotification);
    aboutContainer_->toFront (false);
    aboutContainer_->showScreen();
}

//==============================================================================
void VantiroQM5217AudioProcessorEditor::setParameterFromUser (int index, float value)
{
    auto* parameter = processor.getParameters()[index];
    parameter->beginChangeGesture();
    processor.setParameterNotifyingHost (index, value);
    parameter->endChangeGesture();
}

void VantiroQM5217AudioProcessorEditor::sliderDragStarted (juce::Slider* slider)
{
    if (const auto* binding = bindingOf (slider))
    {
        sliderBeingDragged = slider;
        processor.getParameters()[binding->parameter]->beginChangeGesture();

        // One text at a time: the value replaces the tooltip while the knob turns.
        if (binding->kind == ParameterBinding::Kind::knob)
        {
            tooltipWindow.hideTip();
            valueBubble_->show (valueTextFor (*binding));
        }
    }
}

void VantiroQM5217AudioProcessorEditor::sliderDragEnded (juce::Slider* slider)
{
    if (const auto* binding = bindingOf (slider))
    {
        sliderBeingDragged = nullptr;
        processor.getParameters()[binding->parameter]->endChangeGesture();
        valueBubble_->setVisible (false);
    }
}

juce::String VantiroQM5217AudioProcessorEditor::valueTextFor (const ParameterBinding& binding) const
{
    const auto value = binding.slider->getValue();

    // The rate knobs name a frequency or a division as their own texts do; the others speak as
    // their tooltips.
    if (binding.parameter == params::rate || binding.parameter == params::rateSync)
        return binding.slider->getTextFromValue (value);

    return ControlTooltips::forParameter (binding.parameter, static_cast<float> (value));
}

void VantiroQM5217AudioProcessorEditor::sliderValueChanged (juce::Slider* slider)
{
    const auto* binding = bindingOf (slider);
    if (binding == nullptr)
        return;

    // Drags are inside a gesture already; a double-click or a wheel step is a gesture of its own.
    if (slider == sliderBeingDragged)
    {
        processor.setParameterNotifyingHost (binding->parameter, (float) slider->getValue());

        if (valueBubble_->isVisible())
            valueBubble_->show (valueTextFor (*binding));
    }
    else
        setParameterFromUser (binding->parameter, (float) slider->getValue());
}

void VantiroQM5217AudioProcessorEditor::buttonClicked (juce::Button* button)
{
    if (const auto* binding = bindingOf (button))
    {
        setParameterFromUser (binding->parameter, binding->valueForClick());

        if (binding->parameter == params::sync)
            updateRateKnobVisibility();

        showNewStateInTooltips();
        return;
    }

    if (button == fileButton_.get())
    {
        showOptionsMenu();
    }
    else if (button == aboutShowButton_.get())
    {
        showAbout();
    }
    else if (button == presetDecButton_.get() || button == presetIncButton_.get())
    {
        const auto result = navigator.step (button == presetIncButton_.get() ? PresetNavigator::Direction::next : PresetNavigator::Direction::previous);

        if (result.has_value())
            warnIfNewer (*result);
    }
    else if (button == abButton_.get())
    {
        switchChannel();
        showNewStateInTooltips();
    }
    else if (button == abCopyButton_.get())
    {
        // The side copied onto lights up for a moment: the copy itself changes nothing audible.
        const auto fromB = abButton_->getToggleState();
        processor.copyChannel (fromB ? 1 : 0, fromB ? 0 : 1);
        abButton_->flashHalf (! fromB);
    }
}

void VantiroQM5217AudioProcessorEditor::labelTextChanged (juce::Label* label)
{
    // A preset chosen in the menu, which is now its current file.
    if (label == presetMenu_.get())
        warnIfNewer (navigator.load (presetMenu_->getCurrentFile()));
}

//==============================================================================
void VantiroQM5217AudioProcessorEditor::timerCallback()
{
    // A window moved to another screen, or a host that changed its scale, may need the other set.
    followScreenScale();
    refresh (processor.getProgramBank().takeChanges());
    updateBeatLockMark(); // a host's state may bring the lock with it

    // A preset change is shown for a few ticks: a host may restore a state in steps.
    if (presetRefreshPending && presetRefreshCount < 3)
    {
        presetMenu_->setCurrentFile (processor.getPresetPath());
        presetMenu_->checkModified (presets);
        ++presetRefreshCount;
    }
}

void VantiroQM5217AudioProcessorEditor::refresh (std::uint32_t changes)
{
    if ((changes & ProgramBank::parametersChanged) != 0)
        refreshControls();

    if ((changes & ProgramBank::channelChanged) != 0)
    {
        abButton_->setToggleState (processor.getProgramBank().getActiveChannel() != 0, juce::dontSendNotification);
        updateCopyButtonImage();
        updateTooltips();
    }

    if ((changes & ProgramBank::presetChanged) != 0)
    {
        presetRefreshPending = true;
        presetRefreshCount = 0;
    }
    else if ((changes & ProgramBank::parametersChanged) != 0)
    {
        presetMenu_->markModified();
    }
}

void VantiroQM5217AudioProcessorEditor::refreshControls()
{
    for (const auto& binding : bindings)
        binding.showValue (processor.getParameter (binding.parameter));

    updateRateKnobVisibility();
    updateTooltips();
}

void VantiroQM5217AudioProcessorEditor::updateRateKnobVisibility()
{
    const auto sync = processor.getParameter (params::sync);
    rateKnob_->setVisible (sync == 0.0f);
    rateSyncKnob_->setVisible (sync > 0.0f);
}

void VantiroQM5217AudioProcessorEditor::updateCopyButtonImage()
{
    const auto name = abButton_->getToggleState() ? "plate_copy_b_to_a_75x25_2frames.png" : "plate_copy_a_to_b_75x25_2frames.png";
    abCopyButton_->setImage (embeddedImage (name, artworkResolution), artworkResolution);
}

void VantiroQM5217AudioProcessorEditor::warnIfNewer (vantiro::patch::LoadResult result)
{
    // Its values are loaded all the same.
    if (result == vantiro::patch::newerVersionPreset)
    {
        alert_->setMessage (vantiro::presets::newerVersionMessage (presets.getCurrentPath()));
        alert_->showPanel (DravonAlertComponent::okOnly, DravonAlertComponent::warningIcon);
    }
}

void VantiroQM5217AudioProcessorEditor::switchChannel()
{
    const auto channel = abButton_->getToggleState() ? 1 : 0;

    if (channel == processor.getProgramBank().getActiveChannel())
        return;

    const auto& parameters = processor.getParameters();

    // The new channel's nine values reach the host as one user action.
    for (auto* parameter : parameters)
        parameter->beginChangeGesture();

    processor.selectChannel (channel);

    for (auto* parameter : parameters)
        parameter->endChangeGesture();

    presetMenu_->setCurrentFile (processor.getPresetPath (channel));
    updateCopyButtonImage();
}
