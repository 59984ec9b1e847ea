// The editor driven as a user and a host would: controls change parameters, the host's changes
// show up in the controls on the next timer tick.
#include "common/TremoloTypeCases.h"
#include "core/VantiroQM5217AudioProcessor.h"
#include "engine/model/ParameterTable.h"
#include "engine/storage/FactoryBank.h"
#include "engine/storage/PresetLocations.h"
#include "engine/storage/UserSettings.h"
#include "gui/VantiroQM5217AudioProcessorEditor.h"
#include "gui/kit/EditorLayout.h"
#include "gui/kit/Palette.h"
#include "presets/DravonBrowserLookAndFeel.h"
#include "presets/ElidedText.h"
#include "presets/PanelTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

#include <sys/stat.h>

namespace params = vantiro::parameters;
namespace layout = EditorLayout;

namespace juce
{
// The toolkit's own message pump (its modal loops are switched off in the plug-in).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
class Editor : public testing::Test
{
protected:
    void SetUp() override
    {
        home = juce::File::createTempFile ("vantiro-editor-home");
        home.createDirectory();
        previousHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
        previousConfig = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        ::setenv ("XDG_CONFIG_HOME", home.getChildFile ("config").getFullPathName().toRawUTF8(), 1);
        editor = std::make_unique<VantiroQM5217AudioProcessorEditor> (processor);
        tick();
    }

    void TearDown() override
    {
        editor.reset();
        ::setenv ("HOME", previousHome.toRawUTF8(), 1);
        if (previousConfig.isEmpty())
            ::unsetenv ("XDG_CONFIG_HOME");
        else
            ::setenv ("XDG_CONFIG_HOME", previousConfig.toRawUTF8(), 1);
        home.deleteRecursively();
    }

    /** Lets the editor's 50 ms timer run. */
    static void tick (int milliseconds = 120)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
        while (juce::Time::getMillisecondCounter() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    }

    template <typename Type>
    Type& control (const char* name)
    {
        auto* found = dynamic_cast<Type*> (editor->findControl (name));
        EXPECT_NE (found, nullptr) << name;
        return *found;
    }

    /** A click as the toolkit delivers it: press and release over the control. */
    static void click (juce::Component& component) { clickAt (component, component.getLocalBounds().getCentre().toFloat()); }

    /** The same, at a point of the control. */
    static void clickAt (juce::Component& component, juce::Point<float> centre)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent down (source, centre, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, centre,
                                     now, 1, false);
        const juce::MouseEvent up (source, centre, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, centre, now, 1, false);
        component.mouseDown (down);
        component.mouseUp (up);
    }

    /** A drag as the toolkit delivers it: press, move by (dx, dy) in steps, release. */
    static void drag (juce::Component& component, float dx, float dy)
    {
        const auto start = component.getLocalBounds().getCentre().toFloat();
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        const auto event = [&] (juce::Point<float> at, juce::ModifierKeys mods)
        { return juce::MouseEvent (source, at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, start, now, 1, false); };

        component.mouseDown (event (start, juce::ModifierKeys::leftButtonModifier));
        for (int step = 1; step <= 10; ++step)
            component.mouseDrag (event (start + juce::Point<float> (dx, dy) * (float) step / 10.0f, juce::ModifierKeys::leftButtonModifier));
        component.mouseUp (event (start + juce::Point<float> (dx, dy), {}));
    }

    /** A preset document with this depth and every other value at its default. */
    static juce::XmlElement presetWithDepth (float depth)
    {
        VantiroQM5217AudioProcessor source;
        source.setParameter (params::depth, depth);
        juce::XmlElement document ("dravonPatch");
        source.writePatch (document, true);
        return document;
    }

    /** Writes presetWithDepth (depth) to path inside the preset folder. */
    static void writePreset (const char* path, float depth)
    {
        const auto file = vantiro::presetFolder().getChildFile (path);
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText (presetWithDepth (depth).toString()));
    }

    /** A library of A, an unreadable B and C. */
    static void writeLibraryWithAFailingMiddle()
    {
        writePreset ("A.dqmp", 0.1f);
        ASSERT_TRUE (vantiro::presetFolder().getChildFile ("B.dqmp").replaceWithText ("not a preset"));
        writePreset ("C.dqmp", 0.3f);
    }

    /** Closes the editor and opens a new one, as a host does with its window. */
    void reopenEditor()
    {
        editor.reset();
        editor = std::make_unique<VantiroQM5217AudioProcessorEditor> (processor);
        tick();
    }

    VantiroQM5217AudioProcessor processor;
    std::unique_ptr<VantiroQM5217AudioProcessorEditor> editor;
    juce::File home;
    juce::String previousHome, previousConfig;
};
/** The gestures a processor announces, as "begin i" and "end i". */
struct GestureRecorder : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { events.add ("begin " + juce::String (index)); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { events.add ("end " + juce::String (index)); }
    juce::StringArray events;
};

} // namespace

TEST_F (Editor, EveryControlSitsAtItsPlace)
{
    EXPECT_EQ (editor->getLocalBounds(), layout::editor.toRectangle());

    const std::pair<const char*, layout::Box> table[] = {
        { "fileButton_", layout::fileButton },
        { "presetDecButton_", layout::presetDec },
        { "presetIncButton_", layout::presetInc },
        { "presetMenu_", layout::presetMenu },
        { "abButton_", layout::abButton },
        { "abCopyButton_", layout::abCopy },
        { "bypassButton_", layout::bypass },
        { "typeKnob_", layout::typeLever },
        { "rateKnob_", layout::rateKnob },
        { "rateSyncKnob_", layout::rateKnob },
        { "shapeKnob_", layout::shapeKnob },
        { "depthKnob_", layout::depthKnob },
        { "levelKnob_", layout::levelKnob },
        { "stereoSpreadButton_", layout::stereoButton },
        { "syncButton_", layout::syncButton },
        { "type1ShortcutButton_", layout::type1Caption },
        { "type2ShortcutButton_", layout::type2Caption },
        { "type3ShortcutButton_", layout::type3Caption },
        { "aboutShowButton_", layout::logo },
    };

    for (const auto& [name, box] : table)
    {
        auto* child = editor->findControl (name);
        ASSERT_NE (child, nullptr) << name;
        EXPECT_EQ (child->getBounds(), box.toRectangle()) << name;
    }

    // Stacking, bottom first: the controls, a dragged knob's value, then the about screen and the panels over them all,
    // all on the face that the zoom enlarges.
    ASSERT_EQ (editor->getNumChildComponents(), 1);
    EXPECT_EQ (editor->getChildComponent (0), &editor->getFace());
    EXPECT_EQ (editor->getFace().getBounds(), layout::editor.toRectangle());

    juce::StringArray order;
    for (auto* child : editor->getFace().getChildren())
        order.add (child->getName());

    EXPECT_EQ (order.joinIntoString (" "), "fileButton_ presetDecButton_ presetIncButton_ presetMenu_ abButton_ abCopyButton_ bypassButton_ "
                                           "stereoSpreadButton_ syncButton_ typeKnob_ type1ShortcutButton_ type2ShortcutButton_ "
                                           "type3ShortcutButton_ rateKnob_ rateSyncKnob_ shapeKnob_ depthKnob_ levelKnob_ aboutShowButton_ "
                                           "beatLockMark_ valueBubble_ aboutContainer_ savePresetBrowser_ overwritePresetComponent_ alert_");
}

// Every strip is drawn for its control's place, so no frame is scaled: a strip the editor did
// not find, cut into the wrong number of frames, or drawn for other bounds shows up here.
TEST_F (Editor, EveryStripFitsItsControl)
{
    const auto expectFits = [] (const char* name, juce::Component& control, int frameWidth, int frameHeight)
    { EXPECT_EQ (juce::Rectangle<int> (frameWidth, frameHeight), control.getLocalBounds()) << name; };
    const auto fitsButton = [&] (const char* name)
    {
        auto& button = control<Dravon2StateButton> (name);
        expectFits (name, button, button.getFrameWidth(), button.getFrameHeight());
    };
    const auto fitsKey = [&] (const char* name)
    {
        auto& key = control<Dravon2StateKickButton> (name);
        expectFits (name, key, key.getFrameWidth(), key.getFrameHeight());
    };
    const auto fitsKnob = [&] (const char* name, int frames)
    {
        auto& knob = control<DravonKnob> (name);
        EXPECT_EQ (knob.getNumFrames(), frames) << name;
        expectFits (name, knob, knob.getFrameWidth(), knob.getFrameHeight());
    };

    for (const auto* name : { "abButton_", "stereoSpreadButton_", "syncButton_" })
        fitsButton (name);
    for (const auto* name : { "fileButton_", "presetDecButton_", "presetIncButton_", "abCopyButton_" })
        fitsKey (name);
    for (const auto* name : { "rateKnob_", "shapeKnob_", "depthKnob_", "levelKnob_" })
        fitsKnob (name, 101);
    fitsKnob ("rateSyncKnob_", 19);

    auto& footswitch = control<Dravon4StateButton3PDT> ("bypassButton_");
    expectFits ("bypassButton_", footswitch, footswitch.getFrameWidth(), footswitch.getFrameHeight());
    auto& lever = control<DravonVerticalSwitch2> ("typeKnob_");
    EXPECT_EQ (lever.getNumFrames(), 3);
    expectFits ("typeKnob_", lever, lever.getFrameWidth(), lever.getFrameHeight());

    // The type captions and the logo are printed on the background: their click areas draw nothing.
    for (const auto* name : { "type1ShortcutButton_", "type2ShortcutButton_", "type3ShortcutButton_", "aboutShowButton_" })
        EXPECT_EQ (control<Dravon2StateKickButton> (name).getFrameWidth(), 0) << name;
}

TEST_F (Editor, KnobsReturnToTheirDefaultOnADoubleClickAndShowTheirValueWhilePressed)
{
    struct Case
    {
        const char* name;
        int parameter;
        float doubleClickValue;
        const char* valueAtPress; // the value bubble's text at 0.8
    };

    const Case cases[] {
        { "rateKnob_", params::rate, 0.5f, "12.96 Hz" },         { "rateSyncKnob_", params::rateSync, 0.0f, "1/16" },
        { "shapeKnob_", params::shape, 0.5f, "Shape: 80 %" },    { "depthKnob_", params::depth, 0.5f, "Depth: 80 %" },
        { "levelKnob_", params::level, 0.5f, "Level: +4.1 dB" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& knob = control<juce::Slider> (c.name);
        knob.setValue (0.8, juce::sendNotificationSync);
        ASSERT_NE (processor.getParameter (c.parameter), c.doubleClickValue);

        const auto centre = knob.getLocalBounds().getCentre().toFloat();
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(), centre, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f,
                                      0.0f, &knob, &knob, now, centre, now, 2, false);
        knob.mouseDown (press);
        EXPECT_TRUE (editor->getValueBubble().isVisible());
        EXPECT_EQ (editor->getValueBubble().getText(), c.valueAtPress);
        knob.mouseUp (press);
        EXPECT_FALSE (editor->getValueBubble().isVisible());
        knob.mouseDoubleClick (press);

        EXPECT_FLOAT_EQ (processor.getParameter (c.parameter), c.doubleClickValue);
    }
}

TEST_F (Editor, TypeCaptionsSelectTheirWaveAndTheLeverFollows)
{
    for (const auto& [name, value] :
         { std::pair { "type2ShortcutButton_", 0.5f }, std::pair { "type3ShortcutButton_", 1.0f }, std::pair { "type1ShortcutButton_", 0.0f } })
    {
        click (control<juce::Button> (name));
        EXPECT_FLOAT_EQ (processor.getParameter (params::tremoloType), value) << name;
        tick();
        EXPECT_EQ (control<juce::Slider> ("typeKnob_").getValue(), value) << name;
        // The caption clicked is the one lit; a second click leaves it so (it is no switch).
        EXPECT_TRUE (control<juce::Button> (name).getToggleState()) << name;
        click (control<juce::Button> (name));
        tick();
        EXPECT_TRUE (control<juce::Button> (name).getToggleState()) << name;
        EXPECT_FLOAT_EQ (processor.getParameter (params::tremoloType), value) << name;
    }
}

TEST_F (Editor, ControlsChangeTheirParametersAndTellTheHost)
{
    struct Listener : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { changed.insert (index); }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { gestures.insert (index); }
        std::set<int> changed, gestures;
    } listener;
    processor.addListener (&listener);

    control<juce::Slider> ("depthKnob_").setValue (0.8, juce::sendNotificationSync);
    control<juce::Slider> ("levelKnob_").setValue (0.3, juce::sendNotificationSync);
    control<juce::Slider> ("shapeKnob_").setValue (0.1, juce::sendNotificationSync);
    control<juce::Slider> ("rateKnob_").setValue (0.7, juce::sendNotificationSync);
    click (control<juce::Button> ("stereoSpreadButton_"));
    click (control<juce::Button> ("bypassButton_"));
    click (control<juce::Button> ("type3ShortcutButton_"));

    EXPECT_FLOAT_EQ (processor.getParameter (params::depth), 0.8f);
    EXPECT_FLOAT_EQ (processor.getParameter (params::level), 0.3f);
    EXPECT_FLOAT_EQ (processor.getParameter (params::shape), 0.1f);
    EXPECT_FLOAT_EQ (processor.getParameter (params::rate), 0.7f);
    EXPECT_FLOAT_EQ (processor.getParameter (params::stereo), 1.0f);
    EXPECT_FLOAT_EQ (processor.getParameter (params::onBypass), 0.0f);
    EXPECT_FLOAT_EQ (processor.getParameter (params::tremoloType), 1.0f);

    for (const auto index : { params::depth, params::level, params::shape, params::rate, params::stereo, params::onBypass, params::tremoloType })
    {
        EXPECT_TRUE (listener.changed.count (index)) << index;
        EXPECT_TRUE (listener.gestures.count (index)) << index;
    }

    // The lever follows the shortcut on the next tick, not at once.
    EXPECT_EQ (control<juce::Slider> ("typeKnob_").getValue(), 0.0);
    tick();
    EXPECT_EQ (control<juce::Slider> ("typeKnob_").getValue(), 1.0);

    processor.removeListener (&listener);
}

TEST_F (Editor, DraggingKnobsAndTheLeverMovesTheirParameters)
{
    GestureRecorder gestures;
    processor.addListener (&gestures);

    // Up turns a knob up, down turns it down.
    drag (control<juce::Slider> ("depthKnob_"), 0.0f, -60.0f);
    EXPECT_GT (processor.getParameter (params::depth), 0.6f);
    drag (control<juce::Slider> ("levelKnob_"), 0.0f, 60.0f);
    EXPECT_LT (processor.getParameter (params::level), 0.4f);
    EXPECT_EQ (gestures.events.joinIntoString (", "), "begin 5, end 5, begin 6, end 6") << "one gesture per drag";

    // The lever: dragged down to the bottom, it selects the triangle.
    drag (control<juce::Slider> ("typeKnob_"), 0.0f, 60.0f);
    EXPECT_FLOAT_EQ (processor.getParameter (params::tremoloType), 1.0f);

    // The sync knob snaps to divisions.
    click (control<juce::Button> ("syncButton_"));
    tick();
    auto& syncKnob = control<juce::Slider> ("rateSyncKnob_");
    ASSERT_TRUE (syncKnob.isVisible());
    drag (syncKnob, 0.0f, -30.0f);
    const auto division = processor.getParameter (params::rateSync) * 18.1f;
    EXPECT_NEAR (division, std::round (division), 1.0e-3f);

    processor.removeListener (&gestures);
}

TEST_F (Editor, HostChangesShowWithinATick)
{
    processor.setParameter (params::depth, 0.25f);
    processor.setParameter (params::onBypass, 0.0f);
    processor.setParameter (params::sync, 1.0f);
    tick();

    EXPECT_DOUBLE_EQ (control<juce::Slider> ("depthKnob_").getValue(), 0.25);
    EXPECT_FALSE (control<juce::Button> ("bypassButton_").getToggleState());
    EXPECT_TRUE (control<juce::Button> ("syncButton_").getToggleState());
    EXPECT_TRUE (control<juce::Slider> ("rateSyncKnob_").isVisible());
    EXPECT_FALSE (control<juce::Slider> ("rateKnob_").isVisible());

    processor.setParameter (params::sync, 0.0f);
    tick();
    EXPECT_FALSE (control<juce::Slider> ("rateSyncKnob_").isVisible());
    EXPECT_TRUE (control<juce::Slider> ("rateKnob_").isVisible());
}

TEST_F (Editor, SwitchingChannelsAndCopying)
{
    processor.setParameter (params::depth, 0.9f);
    auto& ab = control<Dravon2StateButton> ("abButton_");
    const auto sideA = juce::Point<float> (8.0f, 11.0f), sideB = juce::Point<float> (54.0f, 11.0f);

    // The switch's halves: B selects B, a second click on B changes nothing, A selects A.
    clickAt (ab, sideB);
    EXPECT_EQ (processor.getProgramBank().getActiveChannel(), 1);
    EXPECT_FLOAT_EQ (processor.getParameter (params::depth), 0.5f) << "B holds the defaults";
    tick();
    EXPECT_DOUBLE_EQ (control<juce::Slider> ("depthKnob_").getValue(), 0.5);

    clickAt (ab, sideB);
    EXPECT_EQ (processor.getProgramBank().getActiveChannel(), 1);
    EXPECT_TRUE (ab.getToggleState());

    clickAt (ab, sideA);
    EXPECT_EQ (processor.getProgramBank().getActiveChannel(), 0);
    EXPECT_FLOAT_EQ (processor.getParameter (params::depth), 0.9f) << "A comes back exactly";
    clickAt (ab, sideA);
    EXPECT_EQ (processor.getProgramBank().getActiveChannel(), 0);

    // Copying A onto B flashes B's half of the switch, and the flash dies away.
    EXPECT_EQ (ab.getFlashLevel(), 0.0f);
    click (control<juce::Button> ("abCopyButton_"));
    EXPECT_FLOAT_EQ (processor.getProgramBank().getValue (0, 1, params::depth), 0.9f) << "A was copied onto B";
    EXPECT_FLOAT_EQ (processor.getParameter (params::depth), 0.9f);
    EXPECT_EQ (ab.getFlashLevel(), 1.0f);
    EXPECT_TRUE (ab.isFlashingRightHalf());
    ab.fadeFlash (Dravon2StateButton::flashSeconds);
    EXPECT_EQ (ab.getFlashLevel(), 0.0f);

    // From B the copy goes onto A, and A's half flashes.
    clickAt (ab, sideB);
    click (control<juce::Button> ("abCopyButton_"));
    EXPECT_FALSE (ab.isFlashingRightHalf());
    EXPECT_EQ (ab.getFlashLevel(), 1.0f);
}

TEST_F (Editor, ScreenshotsForReview)
{
    const juce::File folder (VANTIRO_SCREENSHOT_DIR);
    folder.createDirectory();

    const auto save = [&] (const char* name)
    {
        tick();
        const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
        juce::FileOutputStream out (folder.getChildFile (name));
        out.setPosition (0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream (image, out);
    };

    save ("editor_default.png");
    click (control<juce::Button> ("abButton_"));
    processor.setParameter (params::sync, 1.0f);
    processor.setParameter (params::tremoloType, 0.5f);
    processor.setParameter (params::depth, 0.9f);
    save ("editor_b_sync.png");
    EXPECT_TRUE (folder.getChildFile ("editor_b_sync.png").existsAsFile());

    editor->handleOptionsMenu (2);
    save ("editor_save_browser.png");
    control<DravonPresetBrowser> ("savePresetBrowser_").cancelButtonClicked();

    editor->handleOptionsMenu (3);
    save ("editor_alert.png");
    control<DravonAlertComponent> ("alert_").okButtonClicked();

    // At 200 %, in the double-resolution set: the panels with a library of folders and presets
    // (one with a name too long for its row), the new-folder panel and a question.
    writePreset ("Slow Swells/Ocean Breath.dqmp", 0.4f);
    writePreset ("Classic Amp/Combo Throb.dqmp", 0.4f);
    for (const auto* name : { "Helicopter", "Machine Gun", "A Preset Whose Name Is Far Too Long For Any Row Of The List" })
        writePreset ((juce::String (name) + ".dqmp").toRawUTF8(), 0.3f);

    editor->setWorkArea ({ 0, 0, 4000, 4000 });
    editor->setZoom (200);
    ASSERT_EQ (editor->getArtworkResolution(), 2);
    save ("editor_200_b_sync.png");

    auto& browser = control<DravonPresetBrowser> ("savePresetBrowser_");
    editor->handleOptionsMenu (2);
    panel_test::waitForListing (*browser.getFileBrowser());
    save ("editor_200_save_browser.png");
    browser.newFolderButtonClicked();
    save ("editor_200_new_folder.png");
    browser.getNewFolderComponent()->hidePanel();
    browser.cancelButtonClicked();

    auto& overwrite = control<DravonOverwriteComponent> ("overwritePresetComponent_");
    overwrite.ask ("Are you sure you want to overwrite this preset?\n\n\"Helicopter.dqmp\"", [] {});
    save ("editor_200_question.png");
    overwrite.cancelButtonClicked();
}

TEST_F (Editor, OptionsMenuFlows)
{
    auto& overwrite = control<DravonOverwriteComponent> ("overwritePresetComponent_");
    auto& browser = control<DravonPresetBrowser> ("savePresetBrowser_");
    auto& alert = control<DravonAlertComponent> ("alert_");
    const auto folder = vantiro::presetFolder();

    // Save Preset with no file yet: the browser opens and the preset folder now exists.
    editor->handleOptionsMenu (1);
    EXPECT_TRUE (browser.isVisible());
    EXPECT_TRUE (folder.isDirectory());
    browser.cancelButtonClicked();
    EXPECT_FALSE (browser.isVisible());

    // With the current preset on disk, it asks first, quoting the path below the preset folder.
    folder.getChildFile ("Slow").createDirectory();
    folder.getChildFile ("Slow/Deep.dqmp").replaceWithText ("<dravonPatch/>");
    processor.setPresetPath ("Slow\\Deep.dqmp");
    editor->handleOptionsMenu (1);
    EXPECT_TRUE (overwrite.isVisible());
    EXPECT_EQ (overwrite.getMessage(), "Are you sure you want to overwrite this preset?\n\n\"Slow/Deep.dqmp\"");
    overwrite.cancelButtonClicked();
    EXPECT_EQ (folder.getChildFile ("Slow/Deep.dqmp").loadFileAsString(), "<dravonPatch/>") << "CANCEL writes nothing";
    editor->handleOptionsMenu (1);
    overwrite.okButtonClicked();
    EXPECT_FALSE (overwrite.isVisible());
    EXPECT_TRUE (folder.getChildFile ("Slow/Deep.dqmp").loadFileAsString().contains ("deviceProductID")) << "the preset was written";

    // No manual installed: the alert names where it was looked for.
    editor->handleOptionsMenu (3);
    EXPECT_TRUE (alert.isVisible());
    EXPECT_EQ (alert.getMessage(), "User manual on: \"" + vantiro::userManualFile().getFullPathName() + "\" is not available.");
    EXPECT_EQ (alert.getIconKind(), DravonAlertComponent::errorIcon);
    alert.okButtonClicked();
    EXPECT_FALSE (alert.isVisible());

    editor->handleOptionsMenu (0);
    EXPECT_FALSE (alert.isVisible() || browser.isVisible() || overwrite.isVisible());
}

// FILE -> Restore Factory Presets: what is missing comes back at once; a factory preset the user
// changed is named in a question first, and CANCEL leaves the folder as it is.
TEST_F (Editor, RestoreFactoryPresetsAsksBeforeReplacingChangedOnes)
{
    auto& overwrite = control<DravonOverwriteComponent> ("overwritePresetComponent_");
    auto& alert = control<DravonAlertComponent> ("alert_");
    const auto folder = vantiro::presetFolder();
    const auto bank = vantiro::presets::factoryBank();
    ASSERT_GE (bank.size(), 2u);
    const auto fileOf = [&] (size_t i) { return folder.getChildFile (juce::String (bank[i].path.data(), bank[i].path.size())); };
    const auto restore = [this] { editor->handleOptionsMenu (VantiroQM5217AudioProcessorEditor::restoreFactoryPresetsMenuItem); };

    restore();
    EXPECT_FALSE (overwrite.isVisible()) << "nothing of the user's to replace: no question";
    EXPECT_TRUE (alert.isVisible());
    EXPECT_EQ (alert.getIconKind(), DravonAlertComponent::successIcon) << alert.getMessage();
    alert.okButtonClicked();
    for (size_t i = 0; i < bank.size(); ++i)
        EXPECT_TRUE (fileOf (i).existsAsFile()) << fileOf (i).getFullPathName();

    fileOf (0).replaceWithText ("mine");
    fileOf (1).deleteFile();
    folder.getChildFile ("My Own.dqmp").replaceWithText ("my own");

    restore();
    ASSERT_TRUE (overwrite.isVisible());
    EXPECT_TRUE (overwrite.getMessage().contains ("\"" + fileOf (0).getRelativePathFrom (folder).upToLastOccurrenceOf (".dqmp", false, false) + "\""))
        << overwrite.getMessage();
    overwrite.cancelButtonClicked();
    EXPECT_FALSE (alert.isVisible());
    EXPECT_EQ (fileOf (0).loadFileAsString(), "mine");
    EXPECT_FALSE (fileOf (1).exists()) << "CANCEL restores nothing";

    restore();
    overwrite.okButtonClicked();
    EXPECT_TRUE (alert.isVisible());
    EXPECT_EQ (alert.getMessage(), "Restored 1 factory preset.\nReplaced 1 factory preset that was changed.");
    alert.okButtonClicked();
    EXPECT_NE (fileOf (0).loadFileAsString(), "mine");
    EXPECT_TRUE (fileOf (1).existsAsFile());
    EXPECT_EQ (folder.getChildFile ("My Own.dqmp").loadFileAsString(), "my own");
}

// Save Preset offers to overwrite only a preset file the library finds inside the preset folder.
// With nothing on the desktop to open them, the manual and the web site say so and say where.
TEST_F (Editor, ManualAndWebsiteSayWhereWhenNothingOpensThem)
{
    auto& alert = control<DravonAlertComponent> ("alert_");
    const auto manual = vantiro::userManualFile();
    ASSERT_TRUE (manual.getParentDirectory().createDirectory());
    ASSERT_TRUE (manual.replaceWithText ("%PDF-1.4"));
    editor->getDesktopOpener().setOpeners ({ juce::StringArray ("/bin/false") });

    const std::pair<int, juce::String> items[] = { { 3, "\"" + manual.getFullPathName() + "\"" }, { 4, VantiroQM5217AudioProcessorEditor::websiteAddress } };

    for (const auto& [item, where] : items)
    {
        SCOPED_TRACE (item);
        editor->handleOptionsMenu (item);
        for (int i = 0; i < 20 && ! alert.isVisible(); ++i)
            tick (50);

        ASSERT_TRUE (alert.isVisible());
        EXPECT_TRUE (alert.getMessage().contains ("could not be opened")) << alert.getMessage();
        EXPECT_TRUE (alert.getMessage().endsWith (where)) << alert.getMessage();
        EXPECT_EQ (alert.getIconKind(), DravonAlertComponent::errorIcon);
        alert.okButtonClicked();
    }

    // When the opener does its job, nothing is shown.
    editor->getDesktopOpener().setOpeners ({ juce::StringArray ("/bin/true") });
    editor->handleOptionsMenu (3);
    tick (300);
    EXPECT_FALSE (alert.isVisible());
}

TEST_F (Editor, EveryTextIsDrawnWithTheCompiledInTypeface)
{
    // The machine's own choice (the test machine has Liberation Sans, which the toolkit prefers)
    // would change how texts measure and wrap: the default sans-serif is the embedded face.
    for (const auto& font : { juce::Font (14.0f), juce::Font (juce::Font::getDefaultSansSerifFontName(), 15.0f, juce::Font::plain) })
    {
        const auto typeface = font.getTypefacePtr();
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getName(), "DejaVu Sans");
    }

    auto& labelLookAndFeel = editor->getLookAndFeel();
    EXPECT_EQ (labelLookAndFeel.getTypefaceForFont (juce::Font (14.0f))->getName(), "DejaVu Sans");
}

TEST_F (Editor, WithoutAHomeTheEditorSaysSoOnceAndWritesNothing)
{
    // HOME set but empty: no folder at the root or below the host's current folder is made.
    const auto rootBefore = juce::File ("/").findChildFiles (juce::File::findFilesAndDirectories, false).size();
    ::setenv ("HOME", "", 1);
    ::unsetenv ("XDG_CONFIG_HOME");

    const auto alertOfNewEditor = [] (VantiroQM5217AudioProcessor& owner)
    {
        auto other = std::make_unique<VantiroQM5217AudioProcessorEditor> (owner);
        tick();
        auto* alert = dynamic_cast<DravonAlertComponent*> (other->findControl ("alert_"));
        return std::make_pair (std::move (other), alert);
    };

    VantiroQM5217AudioProcessor first, second;
    const auto [firstEditor, firstAlert] = alertOfNewEditor (first);
    ASSERT_NE (firstAlert, nullptr);
    EXPECT_TRUE (firstAlert->isVisible());
    EXPECT_EQ (firstAlert->getMessage(), vantiro::missingHomeProblem());

    const auto [secondEditor, secondAlert] = alertOfNewEditor (second);
    ASSERT_NE (secondAlert, nullptr);
    EXPECT_FALSE (secondAlert->isVisible()) << "told once";

    secondEditor->setZoom (150);
    EXPECT_EQ (juce::File ("/").findChildFiles (juce::File::findFilesAndDirectories, false).size(), rootBefore);
}

TEST_F (Editor, SavePresetOpensTheBrowserForAPathThatIsNoPresetInside)
{
    auto& overwrite = control<DravonOverwriteComponent> ("overwritePresetComponent_");
    auto& browser = control<DravonPresetBrowser> ("savePresetBrowser_");
    const auto folder = vantiro::presetFolder();
    const auto outside = home.getChildFile ("Elsewhere");
    ASSERT_TRUE (folder.createDirectory() && outside.createDirectory());
    ASSERT_TRUE (outside.getChildFile ("Deep.dqmp").replaceWithText ("someone else's file"));
    ASSERT_TRUE (outside.createSymbolicLink (folder.getChildFile ("Out"), true));
    ASSERT_EQ (::mkfifo (folder.getChildFile ("Pipe.dqmp").getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_TRUE (folder.getChildFile ("Bell\x07.dqmp").replaceWithText ("<dravonPatch/>"));

    for (const auto* storedPath : { "Out\\Deep.dqmp", "Pipe.dqmp", "Bell\x07.dqmp" })
    {
        SCOPED_TRACE (storedPath);
        processor.setPresetPath (storedPath);
        editor->handleOptionsMenu (1);
        EXPECT_FALSE (overwrite.isVisible());
        EXPECT_TRUE (browser.isVisible());
        browser.cancelButtonClicked();
    }

    EXPECT_EQ (outside.getChildFile ("Deep.dqmp").loadFileAsString(), "someone else's file");
}

TEST_F (Editor, AboutScreenOpensOnceAndClosesOnAClick)
{
    auto& about = control<DravonSplashScreen> ("aboutContainer_");
    auto& logo = control<juce::Button> ("aboutShowButton_");

    click (logo);
    click (logo);
    EXPECT_TRUE (about.isVisible());
    EXPECT_TRUE (about.isCurrentlyModal());
    EXPECT_EQ (about.getVersionLabel().getText(), "1.0.1 (64bit)");
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 1) << "no second modal state";

    click (about);
    EXPECT_FALSE (about.isVisible());
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST_F (Editor, AboutScreenClosesOnEscapeAndADoubleClickOnItReachesNothingBelow)
{
    auto& about = control<DravonSplashScreen> ("aboutContainer_");
    auto& logo = control<juce::Button> ("aboutShowButton_");
    auto& footswitch = control<juce::Component> ("bypassButton_");
    const auto onFootswitch = footswitch.getBounds().getCentre();
    const auto bypassBefore = processor.getParameter (params::onBypass);

    {
        panel_test::OnScreen window (*editor);
        click (logo);
        ASSERT_TRUE (about.isVisible());
        EXPECT_TRUE (panel_test::pressInWindow (*editor, panel_test::escapeKey));
        EXPECT_FALSE (about.isVisible());
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    }

    // The first press closes the screen; the second comes where the footswitch is.
    click (logo);
    click (about);
    ASSERT_FALSE (about.isVisible());
    auto* secondPressTarget = editor->getComponentAt (onFootswitch);
    ASSERT_NE (secondPressTarget, nullptr);
    EXPECT_FALSE (secondPressTarget == &footswitch || footswitch.isParentOf (secondPressTarget));
    click (*secondPressTarget);
    EXPECT_EQ (processor.getParameter (params::onBypass), bypassBefore) << "the footswitch was not pressed";

    // After the double-click time the footswitch is within reach again.
    tick (juce::MouseEvent::getDoubleClickTimeout() + 100);
    EXPECT_EQ (editor->getComponentAt (onFootswitch), &footswitch);
}

// A double-click as the window delivers it: two presses through the window's peer, 120 ms
// apart, which the toolkit itself counts as one click and then the second of a double-click.
static void doubleClickInWindow (juce::Component& window, juce::Point<float> at)
{
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);
    const auto start = juce::Time::currentTimeMillis();
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const auto mouse = juce::MouseInputSource::InputSourceType::mouse;
    const auto pressure = juce::MouseInputSource::defaultPressure;
    const auto orientation = juce::MouseInputSource::defaultOrientation;

    for (const auto pressAt : { start, start + 120 })
    {
        peer->handleMouseEvent (mouse, at, left, pressure, orientation, pressAt);
        peer->handleMouseEvent (mouse, at, {}, pressure, orientation, pressAt + 40);
    }
}

// A double-click meets the about screen in two ways: on the logo it opens the screen, and the
// second press lands on the screen just opened; on the screen it closes it, and the second
// press lands where the screen was. Neither second press may close the screen again or reach
// the control under it (the footswitch turned the effect off once, a knob went back to its
// middle, a key toggled).
TEST_F (Editor, ADoubleClickOpensTheAboutScreenOrClosesItAndNeverReachesWhatLiesUnder)
{
    struct Case
    {
        const char* what;
        const char* clickedControl;
        bool aboutShownBefore;
        bool aboutShownAfter;
    };

    const Case cases[] {
        { "double-click on the logo", "aboutShowButton_", false, true },
        { "double-click closing it over the footswitch", "bypassButton_", true, false },
        { "double-click closing it over DEPTH", "depthKnob_", true, false },
        { "double-click closing it over SYNC", "syncButton_", true, false },
        { "double-click closing it over the preset name", "presetMenu_", true, false },
    };

    auto& about = control<DravonSplashScreen> ("aboutContainer_");
    processor.setParameter (params::depth, 0.2f); // a double-click would return DEPTH to 0.5
    tick();

    panel_test::OnScreen window (*editor);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::array<float, params::count> before {};
        for (int i = 0; i < params::count; ++i)
            before[(size_t) i] = processor.getParameter (i);

        if (c.aboutShownBefore)
            click (control<juce::Button> ("aboutShowButton_"));
        ASSERT_EQ (about.isVisible(), c.aboutShownBefore);

        auto& target = control<juce::Component> (c.clickedControl);
        doubleClickInWindow (*editor, editor->getLocalPoint (&target, target.getLocalBounds().getCentre().toFloat()));
        tick();

        EXPECT_EQ (about.isVisible(), c.aboutShownAfter);
        EXPECT_EQ (about.isCurrentlyModal(), c.aboutShownAfter);
        for (int i = 0; i < params::count; ++i)
            EXPECT_EQ (processor.getParameter (i), before[(size_t) i]) << "parameter " << i;
        EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus()) << "no menu opened under the screen";

        // A plain click still closes it; after the double-click time the controls are within
        // reach again.
        if (about.isVisible())
            click (about);
        ASSERT_FALSE (about.isVisible());
        tick (juce::MouseEvent::getDoubleClickTimeout() + 100);
        EXPECT_EQ (editor->getComponentAt (editor->getLocalPoint (&target, target.getLocalBounds().getCentre())), &target);
    }
}

TEST_F (Editor, SteppingToANewerVersionPresetWarnsAndStillLoads)
{
    const auto folder = vantiro::presetFolder();
    folder.createDirectory();
    auto document = presetWithDepth (0.33f);
    document.getChildByName ("Properties")->setAttribute ("presetVersion", "2.0");
    folder.getChildFile ("Future.dqmp").replaceWithText (document.toString());

    // The menu steps through the library as it read it when the editor opened.
    editor = std::make_unique<VantiroQM5217AudioProcessorEditor> (processor);
    tick();
    click (control<juce::Button> ("presetIncButton_"));
    auto& alert = control<DravonAlertComponent> ("alert_");
    EXPECT_TRUE (alert.isVisible());
    EXPECT_TRUE (alert.getMessage().startsWith ("\"Future.dqmp\"\nwas made using a newer version of Vantiro QM5217."));
    EXPECT_FLOAT_EQ (processor.getParameter (params::depth), 0.33f);
    EXPECT_EQ (processor.getPresetPath(), "Future.dqmp");
    alert.okButtonClicked();
}

TEST_F (Editor, PreviousAndNextLoadPresetsAndWrapAround)
{
    const auto folder = vantiro::presetFolder();
    folder.getChildFile ("Slow").createDirectory();
    writePreset ("Slow/Deep.dqmp", 0.1f); // sub-folders first: item 1
    writePreset ("Warm.dqmp", 0.2f);

    editor = std::make_unique<VantiroQM5217AudioProcessorEditor> (processor);
    tick();
    auto& menu = control<DravonPresetMenu> ("presetMenu_");
    auto& next = control<juce::Button> ("presetIncButton_");
    auto& previous = control<juce::Button> ("presetDecButton_");

    click (next);
    EXPECT_FLOAT_EQ (processor.getParameter (params::depth), 0.1f);
    EXPECT_EQ (processor.getPresetPath(), "Slow\\Deep.dqmp");
    click (next);
    EXPECT_FLOAT_EQ (processor.getParameter (params::depth), 0.2f);
    click (next);
    EXPECT_EQ (processor.getPresetPath(), "Slow\\Deep.dqmp") << "wraps to the first";
    click (previous);
    EXPECT_EQ (processor.getPresetPath(), "Warm.dqmp") << "wraps to the last";
    tick();
    EXPECT_EQ (menu.getText(), "Warm");

    // Turning a knob marks the name as modified.
    drag (control<juce::Slider> ("depthKnob_"), 0.0f, -40.0f);
    tick();
    EXPECT_EQ (menu.getText(), "Warm*");
}

// A preset that cannot be loaded is stepped over, not stepped into again and again.
TEST_F (Editor, PreviousAndNextMovePastAPresetThatFails)
{
    writeLibraryWithAFailingMiddle();

    // One editor at a time, as hosts open them: the menu reads the library as it opens.
    reopenEditor();
    auto& menu = control<DravonPresetMenu> ("presetMenu_");
    auto& alert = control<DravonAlertComponent> ("alert_");
    auto& next = control<juce::Button> ("presetIncButton_");
    auto& previous = control<juce::Button> ("presetDecButton_");

    click (next);
    ASSERT_EQ (processor.getPresetPath(), "A.dqmp");

    const auto expectFailedStepShowing = [&] (const char* loadedPath, const char* loadedName, float loadedDepth)
    {
        EXPECT_TRUE (alert.isVisible());
        EXPECT_TRUE (alert.getMessage().contains ("B.dqmp")) << alert.getMessage();
        EXPECT_EQ (processor.getPresetPath(), loadedPath) << "the processor keeps its preset";
        EXPECT_FLOAT_EQ (processor.getParameter (params::depth), loadedDepth) << "and its values";
        tick();
        EXPECT_EQ (menu.getText(), loadedName) << "the name is that of the values loaded";
        alert.okButtonClicked();
    };

    click (next);
    expectFailedStepShowing ("A.dqmp", "A", 0.1f);

    // The tick stays with the loaded preset while the position is on the failed one.
    menu.refreshMenu();
    juce::StringArray ticked;
    const auto popup = menu.buildPopupMenu();
    for (juce::PopupMenu::MenuItemIterator it (popup); it.next();)
        if (it.getItem().isTicked)
            ticked.add (it.getItem().text);
    EXPECT_EQ (ticked, juce::StringArray ("A.dqmp"));

    click (next);
    EXPECT_EQ (processor.getPresetPath(), "C.dqmp") << "the next step continues after the failed file";
    EXPECT_FLOAT_EQ (processor.getParameter (params::depth), 0.3f);

    click (previous);
    expectFailedStepShowing ("C.dqmp", "C", 0.3f);
    click (previous);
    EXPECT_EQ (processor.getPresetPath(), "A.dqmp");
}

// The place in the library is the processor's: a host that closes and reopens the window
// (or opens a second one) goes on from where the last step left off, failed file included.
TEST_F (Editor, ThePlaceInTheLibraryOutlivesTheEditor)
{
    writeLibraryWithAFailingMiddle();
    reopenEditor();
    click (control<juce::Button> ("presetIncButton_"));
    click (control<juce::Button> ("presetIncButton_"));
    ASSERT_EQ (processor.getPresetPath(), "A.dqmp") << "B failed";
    control<DravonAlertComponent> ("alert_").okButtonClicked();

    reopenEditor();
    EXPECT_EQ (control<DravonPresetMenu> ("presetMenu_").getText(), "A");
    click (control<juce::Button> ("presetIncButton_"));
    EXPECT_EQ (processor.getPresetPath(), "C.dqmp") << "the step after B, not B again";
    EXPECT_FLOAT_EQ (processor.getParameter (params::depth), 0.3f);

    // Two windows at once show the same place.
    VantiroQM5217AudioProcessorEditor second (processor);
    auto* secondMenu = dynamic_cast<DravonPresetMenu*> (second.findControl ("presetMenu_"));
    ASSERT_NE (secondMenu, nullptr);
    click (control<juce::Button> ("presetDecButton_"));
    EXPECT_EQ (processor.getPresetPath(), "C.dqmp") << "B failed again";
    EXPECT_EQ (secondMenu->getText(), "C");
    EXPECT_EQ (secondMenu->getCurrentItemId(), control<DravonPresetMenu> ("presetMenu_").getCurrentItemId());
}

// With nothing to step to, the arrows stay quiet; the name still opens the (empty) menu.
TEST_F (Editor, WithoutPresetsTheArrowsDoNothingAndTheNameOpensTheMenu)
{
    auto& menu = control<DravonPresetMenu> ("presetMenu_");
    auto& alert = control<DravonAlertComponent> ("alert_");
    const auto folder = vantiro::presetFolder();

    for (const auto folderExists : { false, true })
    {
        SCOPED_TRACE (folderExists ? "empty preset folder" : "no preset folder");
        if (folderExists)
        {
            ASSERT_TRUE (folder.createDirectory());
        }

        click (control<juce::Button> ("presetIncButton_"));
        click (control<juce::Button> ("presetDecButton_"));
        tick();
        EXPECT_FALSE (alert.isVisible()) << alert.getMessage();
        EXPECT_EQ (processor.getPresetPath(), "Init.dqmp");
        EXPECT_EQ (menu.getText(), "Init*");

        click (menu);
        EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus()) << "a menu was open";
        tick();
        EXPECT_EQ (folder.exists(), folderExists) << "neither the arrows nor the menu create the folder";
    }
}

// The zoom enlarges the whole face and is remembered for the next editor; from 125 % on, the
// pictures come from the double-resolution set, so the pedal stays sharp.
TEST_F (Editor, ZoomEnlargesThePedalUsesTheSharpArtworkAndIsRemembered)
{
    EXPECT_EQ (editor->getZoom(), 100);
    EXPECT_EQ (editor->getArtworkResolution(), 1);

    struct Case
    {
        int zoom;
        int width, height;
        int resolution;
    };

    for (const auto& c : { Case { 200, 650, 908, 2 }, Case { 150, 488, 681, 2 }, Case { 125, 406, 568, 2 }, Case { 100, 325, 454, 1 } })
    {
        SCOPED_TRACE (c.zoom);
        editor->handleOptionsMenu (VantiroQM5217AudioProcessorEditor::zoomMenuItem (c.zoom));
        EXPECT_EQ (editor->getZoom(), c.zoom);
        EXPECT_EQ (editor->getWidth(), c.width);
        EXPECT_EQ (editor->getHeight(), c.height);
        EXPECT_EQ (editor->getArtworkResolution(), c.resolution);

        // The layout is the same design, enlarged: the face keeps its size under a transform.
        EXPECT_EQ (editor->getFace().getBounds(), layout::editor.toRectangle());
        EXPECT_FLOAT_EQ (editor->getFace().getTransform().mat00, static_cast<float> (c.zoom) / 100.0f);

        auto& knob = control<DravonKnob> ("depthKnob_");
        EXPECT_EQ (knob.getFilmStrip().getImage().getWidth(), 73 * c.resolution);
        EXPECT_EQ (knob.getFrameWidth(), 73);

        // The panels over the pedal are drawn from the same set.
        auto& browser = control<DravonPresetBrowser> ("savePresetBrowser_");
        EXPECT_EQ (browser.getArtworkResolution(), c.resolution);
        EXPECT_EQ (browser.getOverwriteComponent().getArtworkResolution(), c.resolution);
        EXPECT_EQ (browser.getNewFolderComponent()->getArtworkResolution(), c.resolution);
        EXPECT_EQ (control<DravonAlertComponent> ("alert_").getArtworkResolution(), c.resolution);
    }

    editor->handleOptionsMenu (VantiroQM5217AudioProcessorEditor::zoomMenuItem (150));
    editor.reset();
    editor = std::make_unique<VantiroQM5217AudioProcessorEditor> (processor);
    EXPECT_EQ (editor->getZoom(), 150) << "remembered for this user";
    EXPECT_EQ (editor->getWidth(), 488);

    // Anything but the choices leaves the zoom alone.
    editor->setZoom (300);
    editor->handleOptionsMenu (VantiroQM5217AudioProcessorEditor::zoomMenuItem (175));
    EXPECT_EQ (editor->getZoom(), 150);
}

// The FILE menu keeps the items every Dravon pedal has, in their order, with Restore Factory
// Presets beside the preset items, and adds this pedal's own settings after a separator: the zoom
// and the beat lock, ticked while on.
// The Standalone has no song to lock to: the item is greyed and says why.
TEST_F (Editor, TheStandaloneGreysTheBeatLockAndSaysWhy)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    VantiroQM5217AudioProcessor standalone;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    VantiroQM5217AudioProcessorEditor standaloneEditor (standalone);

    struct Case
    {
        VantiroQM5217AudioProcessorEditor* editor;
        const char* text;
        bool enabled;
    };

    for (const auto& c : { Case { editor.get(), "Lock to Host Beat", true }, Case { &standaloneEditor, "Lock to Host Beat (needs a host's song)", false } })
    {
        const auto menu = c.editor->createOptionsMenu();
        auto found = false;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().itemID == VantiroQM5217AudioProcessorEditor::beatLockMenuItem)
            {
                found = true;
                EXPECT_EQ (it.getItem().text, c.text);
                EXPECT_EQ (it.getItem().isEnabled, c.enabled) << c.text;
            }
        EXPECT_TRUE (found);
    }
}

// The pedal never ends up off the screen: a zoom whose window would not fit the work area is
// greyed, and a remembered one that no longer fits opens at the largest that does.
TEST_F (Editor, ZoomsThatDoNotFitTheScreenAreGreyedAndARememberedOneShrinks)
{
    const auto enabledZooms = [this]
    {
        juce::StringArray enabled;
        const auto menu = editor->createOptionsMenu();
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            for (const auto percent : vantiro::settings::zoomChoices)
                if (it.getItem().itemID == VantiroQM5217AudioProcessorEditor::zoomMenuItem (percent) && it.getItem().isEnabled)
                    enabled.add (juce::String (percent));
        return enabled.joinIntoString (" ");
    };

    struct Case
    {
        juce::Rectangle<int> workArea;
        const char* enabled;
        int rememberedOpensAt; // with 200 % remembered
    };

    const Case cases[] {
        { { 0, 0, 2560, 1400 }, "100 125 150 200", 200 }, { { 0, 0, 1366, 768 }, "100 125 150", 150 },
        { { 0, 28, 1366, 740 }, "100 125 150", 150 },                                         // less a panel
        { { 0, 0, 1024, 600 }, "100 125", 125 },          { { 0, 0, 800, 480 }, "100", 100 }, // nothing fits: the smallest all the same
    };

    editor->setWorkArea (cases[0].workArea);
    editor->setZoom (200);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.workArea.toString());
        editor->setWorkArea (c.workArea);
        EXPECT_EQ (enabledZooms(), c.enabled);
        EXPECT_EQ (editor->getZoom(), c.rememberedOpensAt);
        EXPECT_LE (editor->getWidth(), juce::jmax (c.workArea.getWidth(), VantiroQM5217AudioProcessorEditor::editorWidth));
    }

    // The remembered choice is kept for the larger screen.
    EXPECT_EQ (vantiro::settings::load (vantiro::settings::defaultFile()).zoomPercent, 200);
    editor->setWorkArea (cases[0].workArea);
    EXPECT_EQ (editor->getZoom(), 200);
}

TEST_F (Editor, TheFileMenuEndsWithTheZoomAndTheBeatLock)
{
    const auto itemsOf = [this]
    {
        juce::StringArray items;
        const auto menu = editor->createOptionsMenu();
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            items.add (item.isSeparator ? "-" : item.text + (item.isTicked ? " (ticked)" : ""));
        }
        return items;
    };

    EXPECT_EQ (itemsOf().joinIntoString ("|"), "Save Preset|Save Preset As...|Restore Factory Presets|-|User Manual|-|Dravon Website|-|Zoom|Lock to Host Beat");

    auto& mark = control<juce::Component> ("beatLockMark_");
    EXPECT_FALSE (mark.isVisible());

    editor->handleOptionsMenu (VantiroQM5217AudioProcessorEditor::beatLockMenuItem);
    EXPECT_TRUE (processor.isBeatLocked());
    EXPECT_EQ (itemsOf()[9], "Lock to Host Beat (ticked)");
    EXPECT_TRUE (mark.isVisible()) << "the pedal shows the lock while it is on";

    editor->handleOptionsMenu (VantiroQM5217AudioProcessorEditor::beatLockMenuItem);
    EXPECT_FALSE (processor.isBeatLocked());
    EXPECT_FALSE (mark.isVisible());

    // A host's state that brings the lock shows at the next tick.
    processor.setBeatLocked (true);
    tick();
    EXPECT_TRUE (mark.isVisible());
    processor.setBeatLocked (false);
    EXPECT_EQ (processor.getNumParameters(), 9) << "an option of the instance, not a parameter";
}

// A host's or the desktop's scale picks the sharp set at any zoom.
TEST_F (Editor, ScreenScaleChoosesTheArtworkSet)
{
    editor->useArtworkFor (2.0f);
    EXPECT_EQ (editor->getArtworkResolution(), 2);
    EXPECT_EQ (control<DravonVerticalSwitch2> ("typeKnob_").getFilmStrip().getPixelsPerUnit(), 2);
    EXPECT_EQ (control<Dravon2StateButton> ("abButton_").getFilmStrip().getImage().getWidth(), 124);

    // The same pedal either way: the sharp knob, brought down to size, is the standard knob.
    const auto sharp = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    editor->useArtworkFor (1.0f);
    EXPECT_EQ (editor->getArtworkResolution(), 1);
    const auto standard = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    const auto knob = layout::depthKnob.toRectangle();
    double difference = 0.0;
    for (int y = knob.getY(); y < knob.getBottom(); ++y)
        for (int x = knob.getX(); x < knob.getRight(); ++x)
            difference += std::abs (sharp.getPixelAt (x, y).getBrightness() - standard.getPixelAt (x, y).getBrightness());
    EXPECT_LT (difference / (knob.getWidth() * knob.getHeight()), 0.03);

    for (const auto scale : { 0.5f, 1.0f, std::numeric_limits<float>::quiet_NaN() })
    {
        editor->useArtworkFor (scale);
        EXPECT_EQ (editor->getArtworkResolution(), 1) << scale;
    }
}

// The toolkit's Windows wrappers follow the host window's display (and VST3 hosts tell their
// scale) by scaling the editor: at 150 % the sharp set is drawn, back at 100 % the standard one.
TEST_F (Editor, AHostsScaleChoosesTheArtworkSet)
{
    ASSERT_EQ (editor->getArtworkResolution(), 1);

    editor->setScaleFactor (1.5f);
    tick();
    EXPECT_EQ (editor->getArtworkResolution(), 2);
    EXPECT_EQ (control<DravonKnob> ("depthKnob_").getFilmStrip().getPixelsPerUnit(), 2);

    editor->setScaleFactor (1.0f);
    tick();
    EXPECT_EQ (editor->getArtworkResolution(), 1);
}

TEST_F (Editor, EveryControlHasATooltipWithItsCurrentValue)
{
    processor.setParameter (params::depth, 0.25f);
    processor.setParameter (params::level, 1.0f);
    processor.setParameter (params::tremoloType, 0.5f);
    tick();

    EXPECT_EQ (control<juce::Slider> ("depthKnob_").getTooltip(), "Depth: 25 %");
    EXPECT_EQ (control<juce::Slider> ("levelKnob_").getTooltip(), "Level: +6.0 dB");
    EXPECT_EQ (control<juce::Slider> ("rateKnob_").getTooltip(), "Rate: 6.00 Hz");
    EXPECT_EQ (control<juce::Slider> ("typeKnob_").getTooltip(), "Type: square");
    EXPECT_EQ (control<juce::Button> ("bypassButton_").getTooltip(), "Effect: On");
    EXPECT_EQ (control<juce::Button> ("type3ShortcutButton_").getTooltip(), "Select the triangle wave");
    EXPECT_EQ (control<juce::Button> ("abCopyButton_").getTooltip(), "Copy channel A onto B");

    // A change by the user shows in the tooltip at the next tick.
    control<juce::Slider> ("depthKnob_").setValue (0.8, juce::sendNotificationSync);
    tick();
    EXPECT_EQ (control<juce::Slider> ("depthKnob_").getTooltip(), "Depth: 80 %");

    for (auto* child : editor->getFace().getChildren())
        if (dynamic_cast<juce::Button*> (child) != nullptr || dynamic_cast<juce::Slider*> (child) != nullptr)
        {
            EXPECT_TRUE (dynamic_cast<juce::SettableTooltipClient*> (child)->getTooltip().isNotEmpty()) << child->getName();
        }
}

// The lever's selected caption lights, as the modules read the type.
TEST_F (Editor, TheSelectedTypeCaptionLights)
{
    const std::pair<float, const char*> cases[] { { 0.0f, "type1ShortcutButton_" },
                                                  { 0.3f, "type2ShortcutButton_" },
                                                  { 0.5f, "type2ShortcutButton_" },
                                                  { 0.51f, "type3ShortcutButton_" },
                                                  { 1.0f, "type3ShortcutButton_" } };

    for (const auto& [type, lit] : cases)
    {
        SCOPED_TRACE (type);
        processor.setParameter (params::tremoloType, type);
        tick();

        for (const auto* name : { "type1ShortcutButton_", "type2ShortcutButton_", "type3ShortcutButton_" })
        {
            auto& caption = control<juce::Button> (name);
            EXPECT_EQ (caption.getToggleState(), juce::String (name) == lit) << name;

            // Lit is drawn, unlit leaves the printed caption as it is.
            const auto image = caption.createComponentSnapshot (caption.getLocalBounds(), false);
            EXPECT_EQ (image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2).getAlpha() > 0, caption.getToggleState()) << name;
        }
    }
}

// Every control that shows the type shows the one the modules play, whatever the value.
TEST_F (Editor, TheLeverAndTheCaptionsShowTheTypeOfEveryValue)
{
    auto& lever = control<DravonVerticalSwitch2> ("typeKnob_");
    const char* captions[] { "type1ShortcutButton_", "type2ShortcutButton_", "type3ShortcutButton_" };

    for (const auto& c : tremolo_type_cases::cases)
    {
        SCOPED_TRACE (c.name);
        processor.setParameter (params::tremoloType, c.value);
        tick();

        EXPECT_EQ (lever.getFilmStrip().frameFor (lever.getValue(), lever.getMinimum(), lever.getMaximum()), c.index);
        EXPECT_EQ (lever.getTooltip(), juce::String ("Type: ") + c.wave);

        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (control<juce::Button> (captions[i]).getToggleState(), i == c.index) << captions[i];
    }

    // A caption's click sets its type's own value.
    for (int i = 0; i < 3; ++i)
    {
        processor.setParameter (params::tremoloType, std::numeric_limits<float>::quiet_NaN());
        tick();
        click (control<juce::Button> (captions[i]));
        EXPECT_EQ (processor.getParameter (params::tremoloType), 0.5f * (float) i) << captions[i];
    }
}

// A click's new state is in the tooltip at once, not a timer tick later, and a tip still up
// from before the click goes.
TEST_F (Editor, TooltipsTellTheNewStateRightAfterAClick)
{
    struct Case
    {
        const char* name;
        float across; // where the click lands, as a fraction of the control's width
        const char* before;
        const char* after;
    };

    const Case cases[] {
        { "syncButton_", 0.5f, "Sync to tempo: Off", "Sync to tempo: On" },
        { "stereoSpreadButton_", 0.5f, "Stereo: Off", "Stereo: On" },
        { "bypassButton_", 0.5f, "Effect: On", "Effect: Off (bypassed)" },
        { "abButton_", 0.8f, "Channel: A (click A or B to switch)", "Channel: B (click A or B to switch)" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& button = control<juce::Button> (c.name);
        ASSERT_EQ (button.getTooltip(), c.before);

        editor->getTooltipWindow().displayTip (button.getScreenBounds().getCentre(), button.getTooltip());
        clickAt (button, { button.getWidth() * c.across, button.getHeight() * 0.5f });

        EXPECT_EQ (button.getTooltip(), c.after);
        EXPECT_FALSE (editor->getTooltipWindow().isVisible()) << "the old state stays up";
    }

    // The copy key names the channel now selected.
    EXPECT_EQ (control<juce::Button> ("abCopyButton_").getTooltip(), "Copy channel B onto A");
}

// No tooltip stays over a menu: the tip is a window of its own, on top of everything.
TEST_F (Editor, OpeningAMenuTakesTheTooltipAway)
{
    for (const auto* name : { "fileButton_", "presetMenu_" })
    {
        SCOPED_TRACE (name);
        writePreset ("Some Preset.dqmp", 0.3f);
        auto& opener = control<juce::Component> (name);
        editor->getTooltipWindow().displayTip (opener.getScreenBounds().getCentre(), "a tip");
        ASSERT_TRUE (editor->getTooltipWindow().isVisible());

        click (opener);
        EXPECT_FALSE (editor->getTooltipWindow().isVisible());
        juce::PopupMenu::dismissAllActiveMenus();
        tick();
    }
}

// The menus belong to the pedal: its panels' dark and its typeface rather than the toolkit's
// grey, and a long preset name is cut with an ellipsis instead of stretching the menu across
// the screen.
TEST_F (Editor, MenusWearThePedalsColoursAndStayNarrowForLongNames)
{
    writePreset ("An Extremely Long Preset Name That Runs On Well Past The Edge Of Any Sensible Menu.dqmp", 0.3f);
    writePreset ("Warm.dqmp", 0.2f);

    const auto openMenuWindow = []() -> juce::Component*
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (auto* window = desktop.getComponent (i); window->getName() == "menu" && window->isVisible())
                return window;
        return nullptr;
    };

    constexpr auto widest = DravonBrowserLookAndFeel::maxMenuTextWidth + DravonBrowserLookAndFeel::menuTickWidth + DravonBrowserLookAndFeel::menuArrowWidth +
                            2 * 3; // and the border on either side

    for (const auto* opener : { "fileButton_", "presetMenu_" })
    {
        SCOPED_TRACE (opener);
        click (control<juce::Component> (opener));
        auto* window = openMenuWindow();
        ASSERT_NE (window, nullptr);

        const auto picture = window->createComponentSnapshot (window->getLocalBounds(), true, 1.0f);
        panel_test::writeScreenshot (picture, juce::String ("menu_") + opener + ".png");
        EXPECT_EQ (picture.getPixelAt (1, 1), Palette::menu) << "the panels' dark inside the edge";
        EXPECT_EQ (picture.getPixelAt (0, picture.getHeight() / 2), Palette::fieldOutline) << "edged like the panels' fields";
        EXPECT_LE (window->getWidth(), widest);

        juce::PopupMenu::dismissAllActiveMenus();
        tick();
    }
}

// The preset display keeps one size of letters: a name too long for it is cut with an
// ellipsis, never narrowed (the toolkit's label squeezes a long text to 70 % first).
TEST_F (Editor, TheDisplayCutsALongNameWithAnEllipsisInTheLettersOfAShortOne)
{
    const juce::String longName = "An Extremely Long Preset Name That Runs On Past The Display";
    writePreset ((longName + ".dqmp").toRawUTF8(), 0.3f);
    auto& display = control<DravonPresetMenu> ("presetMenu_");

    for (const auto& name : { juce::String ("Warm"), longName })
    {
        SCOPED_TRACE (name);
        writePreset ((name + ".dqmp").toRawUTF8(), 0.3f);
        display.setCurrentFile (name + ".dqmp");
        ASSERT_EQ (display.getText(), name);

        const auto shown = display.getDisplayedText();
        const auto textArea = display.getBorderSize().subtractedFrom (display.getLocalBounds());
        if (name == longName)
        {
            EXPECT_TRUE (shown.endsWithChar (vantiro::text::ellipsis)) << shown;
            EXPECT_TRUE (name.startsWith (shown.dropLastCharacters (1))) << shown;
            EXPECT_LE (display.getFont().getStringWidthFloat (shown), (float) textArea.getWidth());
        }
        else
        {
            EXPECT_EQ (shown, name);
        }

        // What is painted is that text in the display's own font, nothing narrower.
        const auto painted = display.createComponentSnapshot (display.getLocalBounds(), false, 1.0f);
        juce::Image expected (juce::Image::ARGB, display.getWidth(), display.getHeight(), true);
        {
            juce::Graphics g (expected);
            g.setColour (display.findColour (juce::Label::textColourId));
            g.setFont (display.getFont());
            g.drawText (shown, textArea.toFloat(), display.getJustificationType(), true);
        }

        int differing = 0;
        for (int y = 0; y < expected.getHeight(); ++y)
            for (int x = 0; x < expected.getWidth(); ++x)
                differing += painted.getPixelAt (x, y) != expected.getPixelAt (x, y) ? 1 : 0;
        EXPECT_EQ (differing, 0);
    }
}

// A dragged knob's value shows on one plate that hides no caption, never beside a tooltip.
TEST_F (Editor, ADraggedKnobShowsItsValueWhereNoCaptionIsHidden)
{
    // Each turned fully down: the rate in its own words, the others in their tooltips'.
    const std::pair<const char*, juce::String> knobs[] { { "rateKnob_", "0.01 Hz" },
                                                         { "shapeKnob_", "Shape: 0 %" },
                                                         { "depthKnob_", "Depth: 0 %" },
                                                         { "levelKnob_", juce::CharPointer_UTF8 ("Level: off (\xe2\x88\x92\xe2\x88\x9e dB)") } };

    for (const auto& [name, textAtTheBottom] : knobs)
    {
        SCOPED_TRACE (name);
        auto& knob = control<juce::Slider> (name);
        editor->getTooltipWindow().displayTip (knob.getScreenBounds().getCentre(), knob.getTooltip());

        const auto start = knob.getLocalBounds().getCentre().toFloat();
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        const auto event = [&] (juce::Point<float> at, juce::ModifierKeys mods)
        { return juce::MouseEvent (source, at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &knob, &knob, now, start, now, 1, false); };

        knob.mouseDown (event (start, juce::ModifierKeys::leftButtonModifier));
        knob.mouseDrag (event (start + juce::Point<float> (0.0f, 300.0f), juce::ModifierKeys::leftButtonModifier)); // to the bottom

        const auto& bubble = editor->getValueBubble();
        EXPECT_TRUE (bubble.isVisible());
        EXPECT_FALSE (editor->getTooltipWindow().isVisible());
        EXPECT_EQ (bubble.getText(), textAtTheBottom);

        // The whole text fits on the plate, at the size it is drawn.
        EXPECT_LE (juce::Font (13.0f, juce::Font::bold).getStringWidthFloat (bubble.getText()), static_cast<float> (bubble.getWidth() - 12));

        for (const auto& caption : layout::captions)
            EXPECT_FALSE (bubble.getBoundsInParent().intersects (caption.toRectangle())) << caption.x << ", " << caption.y;

        knob.mouseUp (event (start + juce::Point<float> (0.0f, 300.0f), {}));
        EXPECT_FALSE (bubble.isVisible());
    }
}

// Keys move the focused control as one gesture each; the ring shows while keys are in use and
// goes at the next click.
TEST_F (Editor, KeyboardStepsAFocusedKnobAndShowsTheFocusRing)
{
    GestureRecorder gestures;
    processor.addListener (&gestures);

    auto& depth = control<juce::Slider> ("depthKnob_");
    EXPECT_TRUE (depth.getWantsKeyboardFocus());
    EXPECT_FALSE (editor->getFace().isKeyboardInUse()) << "not before a key is used";

    // As the toolkit delivers a key: the face's listener sees it first (to show the ring),
    // then the focused control acts on it.
    const auto press = [&] (juce::Component& target, const juce::KeyPress& key)
    {
        if (! editor->getFace().keyPressed (key, &target))
            target.keyPressed (key);
    };
    press (depth, juce::KeyPress (juce::KeyPress::pageUpKey));
    EXPECT_FLOAT_EQ (processor.getParameter (params::depth), 0.6f);
    EXPECT_TRUE (editor->getFace().isKeyboardInUse());
    press (depth, juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_FLOAT_EQ (processor.getParameter (params::depth), 0.59f);
    EXPECT_EQ (gestures.events.joinIntoString (", "), "begin 5, end 5, begin 5, end 5");

    // A click anywhere on the pedal goes back to the mouse (the face hears its children's clicks).
    editor->getFace().mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &depth, &depth,
                                                   juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1, false));
    EXPECT_FALSE (editor->getFace().isKeyboardInUse());

    // Space on a switch is a click, like Return.
    auto& stereo = control<juce::Button> ("stereoSpreadButton_");
    press (stereo, juce::KeyPress (juce::KeyPress::spaceKey));
    tick();
    EXPECT_FLOAT_EQ (processor.getParameter (params::stereo), 1.0f);

    // Tab order: the pedal as it reads, the captions left out (the lever stands for them).
    for (const auto& [name, order] : { std::pair { "fileButton_", 1 }, std::pair { "abButton_", 4 }, std::pair { "rateKnob_", 8 },
                                       std::pair { "typeKnob_", 10 }, std::pair { "bypassButton_", 14 } })
        EXPECT_EQ (control<juce::Component> (name).getExplicitFocusOrder(), order) << name;
    EXPECT_FALSE (control<juce::Component> ("type2ShortcutButton_").getWantsKeyboardFocus());

    processor.removeListener (&gestures);
}
