#include "VantiroQM5217AudioProcessorEditor.h"

#include "core/VantiroQM5217AudioProcessor.h"
#include "engine/FactoryPresetCopy.h"
#include "engine/ParameterTable.h"
#include "engine/PatchDocument.h"
#include "engine/PresetLibrary.h"
#include "engine/PresetLocations.h"
#include "engine/PresetManager.h"
#include "gui/EmbeddedImages.h"

namespace params = vantiro::parameters;
namespace layout = EditorLayout;
using vantiro::gui::embeddedImage;

template <typename ComponentType>
ComponentType& VantiroQM5217AudioProcessorEditor::addControl (std::unique_ptr<ComponentType>& member, const juce::String& name, EditorLayout::Box bounds)
{
    member = std::make_unique<ComponentType> (name);
    addAndMakeVisible (*member);
    member->setBounds (bounds.toRectangle());
    return *member;
}

VantiroQM5217AudioProcessorEditor::VantiroQM5217AudioProcessorEditor (VantiroQM5217AudioProcessor& owner)
    : juce::AudioProcessorEditor (owner),
      processor (owner),
      presets (owner.getPresetManager())
{
    setLookAndFeel (&editorLookAndFeel);
    backgroundImage = embeddedImage ("pedal_background_325x454.png");
    setSize (editorWidth, editorHeight);

    // Children are added in stacking order, bottom first.
    addControl (fileButton_, "fileButton_", layout::fileButton).setImage (embeddedImage ("plate_file_58x26_2frames.png"));
    addControl (presetDecButton_, "presetDecButton_", layout::presetDec).setImage (embeddedImage ("plate_arrow_left_29x26_2frames.png"));
    addControl (presetIncButton_, "presetIncButton_", layout::presetInc).setImage (embeddedImage ("plate_arrow_right_29x26_2frames.png"));

    auto& menu = addControl (presetMenu_, "presetMenu_", layout::presetMenu);
    menu.setRootFolder (presets.getFolder().getFullPathName());
    menu.setWildcard (vantiro::presets::wildcard);
    menu.setCurrentFile (processor.getPresetPath());
    menu.setColour (juce::Label::textColourId, juce::Colours::black);
    menu.addListener (this);

    addControl (abButton_, "abButton_", layout::abButton).setImage (embeddedImage ("switch_ab_62x23_2frames.png"));
    addControl (abCopyButton_, "abCopyButton_", layout::abCopy);
    addControl (bypassButton_, "bypassButton_", layout::bypass).setImage (embeddedImage ("footswitch_90x99_4frames.png"));
    addControl (stereoSpreadButton_, "stereoSpreadButton_", layout::stereoButton).setImage (embeddedImage ("plate_stereo_54x22_2frames.png"));
    addControl (syncButton_, "syncButton_", layout::syncButton).setImage (embeddedImage ("plate_sync_54x22_2frames.png"));

    auto& lever = addControl (typeKnob_, "typeKnob_", layout::typeLever);
    lever.setImage (embeddedImage ("lever_48x80_3frames.png"));
    lever.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    lever.travelPixels = layout::leverTravel;

    addControl (type1ShortcutButton_, "type1ShortcutButton_", layout::type1Caption);
    addControl (type2ShortcutButton_, "type2ShortcutButton_", layout::type2Caption);
    addControl (type3ShortcutButton_, "type3ShortcutButton_", layout::type3Caption);

    // The free and the synced rate knob share one place; the sync switch shows one of them.
    const auto knobStrip = embeddedImage ("knob_73x72_101frames.png");
    addControl (rateKnob_, "rateKnob_", layout::rateKnob).setImage (knobStrip, 101);
    addControl (rateSyncKnob_, "rateSyncKnob_", layout::rateKnob).setImage (embeddedImage ("knob_sync_73x72_19frames.png"), 19);
    addControl (shapeKnob_, "shapeKnob_", layout::shapeKnob).setImage (knobStrip, 101);
    addControl (depthKnob_, "depthKnob_", layout::depthKnob).setImage (knobStrip, 101);
    addControl (levelKnob_, "levelKnob_", layout::levelKnob).setImage (knobStrip, 101);

    addControl (aboutShowButton_, "aboutShowButton_", layout::logo);

    bindParameters();

    for (auto* button : std::initializer_list<juce::Button*> { fileButton_.get(), presetDecButton_.get(), presetIncButton_.get(), abButton_.get(),
                                                               abCopyButton_.get(), aboutShowButton_.get() })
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
    vantiro::presets::FactoryPresetCopy::forThisUser().runOnce (presets.onProblem);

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

void VantiroQM5217AudioProcessorEditor::bindParameters()
{
    using Binding = ParameterBinding;
    constexpr auto withValueBubble = true;

    // Only the rate knobs show their value: a frequency or a note division says more than a position.
    bindings = {
        Binding::toggle (*bypassButton_, params::onBypass),
        Binding::toggle (*stereoSpreadButton_, params::stereo),
        Binding::toggle (*syncButton_, params::sync),
        Binding::lever (*typeKnob_, params::tremoloType),
        Binding::shortcut (*type1ShortcutButton_, params::tremoloType, 0.0),
        Binding::shortcut (*type2ShortcutButton_, params::tremoloType, 0.5),
        Binding::shortcut (*type3ShortcutButton_, params::tremoloType, 1.0),
        Binding::knob (*rateKnob_, params::rate, 0.5, withValueBubble),
        Binding::knob (*rateSyncKnob_, params::rateSync, 0.0, withValueBubble),
        Binding::knob (*shapeKnob_, params::shape, 0.5),
        Binding::knob (*depthKnob_, params::depth, 0.5),
        Binding::knob (*levelKnob_, params::level, 0.5),
    };

    for (const auto& binding : bindings)
        listenTo (binding);
}

void VantiroQM5217AudioProcessorEditor::listenTo (const ParameterBinding& binding)
{
    if (binding.button != nullptr)
    {
        binding.button->addListener (this);
        return;
    }

    if (binding.kind == ParameterBinding::Kind::knob)
    {
        binding.slider->setDoubleClickReturnValue (true, binding.value);

        if (binding.showsValue)
            binding.slider->setPopupDisplayEnabled (true, true, this);
    }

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

void VantiroQM5217AudioProcessorEditor::sliderDragStarted (juce::Slider* slider)
{
    if (const auto* binding = bindingOf (slider))
    {
        sliderBeingDragged = slider;
        processor.getParameters()[binding->parameter]->beginChangeGesture();
    }
}

void VantiroQM5217AudioProcessorEditor::sliderDragEnded (juce::Slider* slider)
{
    if (const auto* binding = bindingOf (slider))
    {
        sliderBeingDragged = nullptr;
        processor.getParameters()[binding->parameter]->endChangeGesture();
    }
}

void VantiroQM5217AudioProcessorEditor::sliderValueChanged (juce::Slider* slider)
{
    const auto* binding = bindingOf (slider);
    if (binding == nullptr)
        return;

    // Drags are inside a gesture already; a double-click or a wheel step is a gesture of its own.
    if (slider == sliderBeingDragged)
        processor.setParameterNotifyingHost (binding->parameter, (float) slider->getValue());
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
    for (const auto& binding : bindings)
        binding.showValue (processor.getParameter (binding.parameter));

    updateRateKnobVisibility();
}

void VantiroQM5217AudioProcessorEditor::updateRateKnobVisibility()
{
    const auto sync = processor.getParameter (params::sync);
    rateKnob_->setVisible (sync == 0.0f);
    rateSyncKnob_->setVisible (sync > 0.0f);
}

void VantiroQM5217AudioProcessorEditor::updateCopyButtonImage()
{
    abCopyButton_->setImage (embeddedImage (abButton_->getToggleState() ? "plate_copy_b_to_a_75x25_2frames.png" : "plate_copy_a_to_b_75x25_2frames.png"));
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
