#include "VantiroQM5217AudioProcessorEditor.h"

#include "BinaryData.h"
#include "engine/ParameterTable.h"
#include "engine/PatchDocument.h"
#include "core/VantiroQM5217AudioProcessor.h"
#include "engine/PresetLibrary.h"
#include "engine/PresetLocations.h"
#include "engine/PresetManager.h"

namespace params = vantiro::parameters;

namespace
{
juce::Image imageOf (const char* data, int size) { return juce::ImageCache::getFromMemory (data, size); }

#define VANTIRO_IMAGE(name) imageOf (VantiroImages::name, VantiroImages::name##Size)
} // namespace

template <typename ComponentType>
ComponentType& VantiroQM5217AudioProcessorEditor::addControl (std::unique_ptr<ComponentType>& member, const juce::String& name, juce::Rectangle<int> bounds)
{
    member = std::make_unique<ComponentType> (name);
    addAndMakeVisible (*member);
    member->setBounds (bounds);
    return *member;
}

VantiroQM5217AudioProcessorEditor::VantiroQM5217AudioProcessorEditor (VantiroQM5217AudioProcessor& owner)
    : juce::AudioProcessorEditor (owner),
      processor (owner),
      presets (owner.getPresetManager())
{
    setLookAndFeel (&editorLookAndFeel);
    backgroundImage = VANTIRO_IMAGE (pedal_background_325x454_png);
    setSize (editorWidth, editorHeight);

    addControl (fileButton_, "fileButton_", { 6, 3, 58, 26 }).setImage (VANTIRO_IMAGE (plate_file_58x26_2frames_png));
    addControl (presetDecButton_, "presetDecButton_", { 263, 3, 29, 26 }).setImage (VANTIRO_IMAGE (plate_arrow_left_29x26_2frames_png));
    addControl (presetIncButton_, "presetIncButton_", { 292, 3, 29, 26 }).setImage (VANTIRO_IMAGE (plate_arrow_right_29x26_2frames_png));

    auto& menu = addControl (presetMenu_, "presetMenu_", { 67, 3, 192, 26 });
    menu.setRootFolder (presets.getFolder().getFullPathName());
    menu.setWildcard (vantiro::presets::wildcard);
    menu.setCurrentFile (processor.getPresetPath());
    menu.setColour (juce::Label::textColourId, juce::Colours::black);
    menu.addListener (this);

    addControl (abButton_, "abButton_", { 92, 35, 62, 23 }).setImage (VANTIRO_IMAGE (switch_ab_62x23_2frames_png));
    addControl (abCopyButton_, "abCopyButton_", { 163, 30, 75, 25 });
    addControl (bypassButton_, "bypassButton_", { 222, 354, 90, 99 }).setImage (VANTIRO_IMAGE (footswitch_90x99_4frames_png));
    addControl (stereoSpreadButton_, "stereoSpreadButton_", { 263, 62, 54, 22 }).setImage (VANTIRO_IMAGE (plate_stereo_54x22_2frames_png));
    addControl (syncButton_, "syncButton_", { 7, 62, 54, 22 }).setImage (VANTIRO_IMAGE (plate_sync_54x22_2frames_png));

    auto& lever = addControl (typeKnob_, "typeKnob_", { 106, 137, 48, 80 });
    lever.setImage (VANTIRO_IMAGE (lever_48x80_3frames_png));
    lever.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    lever.setValue (processor.getParameter (params::tremoloType), juce::dontSendNotification);
    lever.travelPixels = 45.0;
    lever.addListener (this);

    addControl (type1ShortcutButton_, "type1ShortcutButton_", { 160, 135, 25, 10 });
    addControl (type2ShortcutButton_, "type2ShortcutButton_", { 160, 154, 46, 10 });
    addControl (type3ShortcutButton_, "type3ShortcutButton_", { 160, 172, 55, 10 });

    const auto knobStrip = VANTIRO_IMAGE (knob_73x72_101frames_png);
    addControl (rateKnob_, "rateKnob_", { 14, 126, 73, 72 }).setImage (knobStrip, 101);
    setUpKnob (*rateKnob_, params::rate, 0.5, true);
    addControl (rateSyncKnob_, "rateSyncKnob_", { 14, 126, 73, 72 }).setImage (VANTIRO_IMAGE (knob_sync_73x72_19frames_png), 19);
    setUpKnob (*rateSyncKnob_, params::rateSync, 0.0, true);
    updateRateKnobVisibility();
    addControl (shapeKnob_, "shapeKnob_", { 68, 225, 73, 72 }).setImage (knobStrip, 101);
    setUpKnob (*shapeKnob_, params::shape, 0.5, false);
    addControl (depthKnob_, "depthKnob_", { 180, 225, 73, 72 }).setImage (knobStrip, 101);
    setUpKnob (*depthKnob_, params::depth, 0.5, false);
    addControl (levelKnob_, "levelKnob_", { 237, 126, 73, 72 }).setImage (knobStrip, 101);
    setUpKnob (*levelKnob_, params::level, 0.5, false);

    addControl (aboutShowButton_, "aboutShowButton_", { 15, 383, 109, 58 });

    for (auto* button : std::initializer_list<juce::Button*> { fileButton_.get(), presetDecButton_.get(), presetIncButton_.get(), abButton_.get(),
                                                               abCopyButton_.get(), bypassButton_.get(), stereoSpreadButton_.get(), syncButton_.get(),
                                                               type1ShortcutButton_.get(), type2ShortcutButton_.get(), type3ShortcutButton_.get(),
                                                               aboutShowButton_.get() })
        button->addListener (this);

    // The about screen and the panels cover the whole editor and stay hidden until needed.
    aboutContainer_ = std::make_unique<DravonSplashScreen> ("aboutContainer_");
    addChildComponent (*aboutContainer_);
    aboutContainer_->setTopLeftPosition (0, 0);

    savePresetBrowser_ = std::make_unique<DravonPresetBrowser> ("savePresetBrowser_", presets.getFolder(), vantiro::presets::wildcard, &presets);
    overwritePresetComponent_ = std::make_unique<DravonOverwriteComponent> ("overwritePresetComponent_");
    alert_ = std::make_unique<DravonAlertComponent> ("alert_");

    for (auto* panel : std::initializer_list<juce::Component*> { savePresetBrowser_.get(), overwritePresetComponent_.get(), alert_.get() })
    {
        addChildComponent (*panel);
        panel->setBounds (0, 0, editorWidth, editorHeight);
    }

    savePresetBrowser_->setRestoreParentModal (false);
    overwritePresetComponent_->setRestoreParentModal (false);
    alert_->setRestoreParentModal (false);

    // No failure passes silently or looks like a success: every preset problem is shown.
    presets.onProblem = [safeAlert = juce::Component::SafePointer<DravonAlertComponent> (alert_.get())] (const juce::String& problem)
    {
        if (safeAlert != nullptr)
            safeAlert->showProblem (problem);
    };

    // Changes made while no editor was open are all shown now.
    processor.getProgramBank().takeChanges();
    refresh (ProgramBank::everything);
    startTimer (50);
}

VantiroQM5217AudioProcessorEditor::~VantiroQM5217AudioProcessorEditor()
{
    presets.onProblem = nullptr;
    stopTimer();
    setLookAndFeel (nullptr);
}

void VantiroQM5217AudioProcessorEditor::setUpKnob (DravonKnob& knob, int parameterIndex, double doubleClickValue, bool popup)
{
    knob.setValue (processor.getParameter (parameterIndex), juce::dontSendNotification);
    knob.setDoubleClickReturnValue (true, doubleClickValue);
    if (popup)
        knob.setPopupDisplayEnabled (true, true, this);
    knob.addListener (this);
}

void VantiroQM5217AudioProcessorEditor::paint (juce::Graphics& g)
{
    g.drawImage (backgroundImage, 0, 0, editorWidth, editorHeight, 0, 0, editorWidth, editorHeight);
}

juce::Component* VantiroQM5217AudioProcessorEditor::findControl (const juce::String& name) const
{
    for (auto* child : getChildren())
        if (child->getName() == name)
            return child;

    return nullptr;
}

void VantiroQM5217AudioProcessorEditor::showOptionsMenu()
{
    juce::PopupMenu menu;
    menu.addItem (1, "Save Preset");
    menu.addItem (2, "Save Preset As...");
    menu.addSeparator();
    menu.addItem (3, "User Manual");
    menu.addSeparator();
    menu.addItem (4, "Dravon Website");

    // No modal loops in a plug-in: the choice arrives in the callback.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (fileButton_.get()),
                        [safeThis = juce::Component::SafePointer<VantiroQM5217AudioProcessorEditor> (this)] (int result)
                        {
                            if (safeThis != nullptr)
                                safeThis->handleOptionsMenu (result);
                        });
}

void VantiroQM5217AudioProcessorEditor::handleOptionsMenu (int itemId)
{
    switch (itemId)
    {
        case 1:
            if (presets.currentPresetIsSaved())
            {
                askToOverwrite (presets.getCurrentFile());
                break;
            }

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
                manual.startAsProcess();
            }
            else
            {
                alert_->setMessage ("User manual on: \"" + manual.getFullPathName() + "\" is not available.");
                alert_->showPanel (DravonAlertComponent::okOnly, DravonAlertComponent::errorIcon);
            }
            break;
        }

        case 4: juce::URL (websiteAddress).launchInDefaultBrowser(); break;
        default: break;
    }
}

void VantiroQM5217AudioProcessorEditor::askToOverwrite (const juce::File& target)
{
    overwritePresetComponent_->ask (presets.overwriteQuestion (target),
                                    [safeThis = juce::Component::SafePointer<VantiroQM5217AudioProcessorEditor> (this), target]
                                    {
                                        if (safeThis != nullptr)
                                            safeThis->presetMenu_->savePreset (safeThis->presets, target.getFullPathName());
                                    });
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

int VantiroQM5217AudioProcessorEditor::parameterIndexOf (const juce::Slider* slider) const
{
    if (slider == typeKnob_.get()) return params::tremoloType;
    if (slider == rateKnob_.get()) return params::rate;
    if (slider == rateSyncKnob_.get()) return params::rateSync;
    if (slider == shapeKnob_.get()) return params::shape;
    if (slider == depthKnob_.get()) return params::depth;
    if (slider == levelKnob_.get()) return params::level;
    return -1;
}

void VantiroQM5217AudioProcessorEditor::sliderDragStarted (juce::Slider* slider)
{
    if (const auto index = parameterIndexOf (slider); index >= 0)
    {
        sliderBeingDragged = slider;
        processor.getParameters()[index]->beginChangeGesture();
    }
}

void VantiroQM5217AudioProcessorEditor::sliderDragEnded (juce::Slider* slider)
{
    if (const auto index = parameterIndexOf (slider); index >= 0)
    {
        sliderBeingDragged = nullptr;
        processor.getParameters()[index]->endChangeGesture();
    }
}

void VantiroQM5217AudioProcessorEditor::sliderValueChanged (juce::Slider* slider)
{
    const auto index = parameterIndexOf (slider);
    if (index < 0)
        return;

    // Drags are inside a gesture already; a double-click or a wheel step is a gesture of its own.
    if (slider == sliderBeingDragged)
        processor.setParameterNotifyingHost (index, (float) slider->getValue());
    else
        setParameterFromUser (index, (float) slider->getValue());
}

void VantiroQM5217AudioProcessorEditor::buttonClicked (juce::Button* button)
{
    const auto onOff = [button] { return button->getToggleState() ? 1.0f : 0.0f; };

    if (button == fileButton_.get())
    {
        showOptionsMenu();
    }
    else if (button == aboutShowButton_.get())
    {
        showAbout();
    }
    else if (button == presetDecButton_.get())
    {
        presetMenu_->selectPreviousItem();
        stepPreset();
    }
    else if (button == presetIncButton_.get())
    {
        presetMenu_->selectNextItem();
        stepPreset();
    }
    else if (button == abButton_.get())
    {
        switchChannel();
    }
    else if (button == abCopyButton_.get())
    {
        if (abButton_->getToggleState())
            processor.copyChannel (1, 0);
        else
            processor.copyChannel (0, 1);
    }
    else if (button == bypassButton_.get())
    {
        setParameterFromUser (params::onBypass, onOff());
    }
    else if (button == stereoSpreadButton_.get())
    {
        setParameterFromUser (params::stereo, onOff());
    }
    else if (button == syncButton_.get())
    {
        setParameterFromUser (params::sync, onOff());
        updateRateKnobVisibility();
    }
    else if (button == type1ShortcutButton_.get())
    {
        setParameterFromUser (params::tremoloType, 0.0f);
    }
    else if (button == type2ShortcutButton_.get())
    {
        setParameterFromUser (params::tremoloType, 0.5f);
    }
    else if (button == type3ShortcutButton_.get())
    {
        setParameterFromUser (params::tremoloType, 1.0f);
    }
}

void VantiroQM5217AudioProcessorEditor::labelTextChanged (juce::Label* label)
{
    if (label == presetMenu_.get())
        stepPreset();
}

//==============================================================================
void VantiroQM5217AudioProcessorEditor::timerCallback()
{
    refresh (processor.getProgramBank().takeChanges());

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
    const auto value = [this] (int index) { return (double) processor.getParameter (index); };

    bypassButton_->setToggleState (value (params::onBypass) > 0.0, juce::dontSendNotification);
    typeKnob_->setValue (value (params::tremoloType), juce::dontSendNotification);
    rateKnob_->setValue (value (params::rate), juce::dontSendNotification);
    rateSyncKnob_->setValue (value (params::rateSync), juce::dontSendNotification);
    updateRateKnobVisibility();
    shapeKnob_->setValue (value (params::shape), juce::dontSendNotification);
    depthKnob_->setValue (value (params::depth), juce::dontSendNotification);
    levelKnob_->setValue (value (params::level), juce::dontSendNotification);
    stereoSpreadButton_->setToggleState (value (params::stereo) > 0.0, juce::dontSendNotification);
    syncButton_->setToggleState (value (params::sync) > 0.0, juce::dontSendNotification);
}

void VantiroQM5217AudioProcessorEditor::updateRateKnobVisibility()
{
    const auto sync = processor.getParameter (params::sync);
    rateKnob_->setVisible (sync == 0.0f);
    rateSyncKnob_->setVisible (sync > 0.0f);
}

void VantiroQM5217AudioProcessorEditor::updateCopyButtonImage()
{
    abCopyButton_->setImage (abButton_->getToggleState() ? VANTIRO_IMAGE (plate_copy_b_to_a_75x25_2frames_png)
                                                         : VANTIRO_IMAGE (plate_copy_a_to_b_75x25_2frames_png));
}

void VantiroQM5217AudioProcessorEditor::stepPreset()
{
    const auto result = presetMenu_->loadPreset (presets, presetMenu_->getCurrentFile());

    if (result == vantiro::patch::newerVersionPreset)
    {
        alert_->setMessage (vantiro::presets::newerVersionMessage (presets.getCurrentPath()));
        alert_->showPanel (DravonAlertComponent::okOnly, DravonAlertComponent::warningIcon);
    }
}

void VantiroQM5217AudioProcessorEditor::switchChannel()
{
    const auto channel = abButton_->getToggleState() ? 1 : 0;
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
