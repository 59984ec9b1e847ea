// Where the keyboard goes in a window as musicians have it: managed by a window manager
// (openbox), which decides which window has the focus. These tests run on a display of their own
// (tests/gui/CMakeLists.txt), so the window manager they start disturbs no other test.
#include "core/VantiroQM5217AudioProcessor.h"
#include "engine/model/ParameterTable.h"
#include "gui/VantiroQM5217AudioProcessorEditor.h"
#include "presets/PanelTestSupport.h"

#include <gtest/gtest.h>

namespace params = vantiro::parameters;

namespace
{
class WindowManagerFocus : public testing::Test
{
protected:
    void SetUp() override
    {
        home.getChildFile ("config").createDirectory();
        previousHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        ::setenv ("XDG_CONFIG_HOME", home.getChildFile ("config").getFullPathName().toRawUTF8(), 1);

        ASSERT_TRUE (windowManager.start ("openbox --sm-disable", 0)) << "openbox is missing: scripts/bootstrap.sh installs it";
        panel_test::pump (300);

        editor = std::make_unique<VantiroQM5217AudioProcessorEditor> (processor);
        window = std::make_unique<panel_test::OnScreen> (*editor);
        panel_test::pump (100);
        ASSERT_TRUE (editor->getPeer() != nullptr && editor->getPeer()->isFocused()) << "the window manager gave the pedal no focus";
    }

    void TearDown() override
    {
        window.reset();
        editor.reset();
        windowManager.kill();
        ::setenv ("HOME", previousHome.toRawUTF8(), 1);
        ::unsetenv ("XDG_CONFIG_HOME");
        home.deleteRecursively();
    }

    juce::Component& control (const juce::String& name)
    {
        auto* found = editor->findControl (name);
        EXPECT_NE (found, nullptr) << name;
        return *found;
    }

    /** The name of the control that has the keyboard after the key went through the window. */
    juce::String focusAfter (const juce::KeyPress& key)
    {
        panel_test::pressInWindow (*editor, key);
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        return focused != nullptr ? focused->getName() : "(nothing)";
    }

    juce::File home { juce::File::createTempFile ("vantiro-focus-home") };
    juce::String previousHome;
    juce::ChildProcess windowManager;
    VantiroQM5217AudioProcessor processor;
    std::unique_ptr<VantiroQM5217AudioProcessorEditor> editor;
    std::unique_ptr<panel_test::OnScreen> window;
};

const juce::KeyPress tab { juce::KeyPress::tabKey };
const juce::KeyPress shiftTab { juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0 };

struct TabStop
{
    const char* control;
    const char* next;     // where Tab goes from it
    const char* previous; // where Shift+Tab goes from it
};

// The pedal as it reads: the top strip, the channel row, the knobs and the lever, the
// footswitch, the logo, and round again. The free rate knob stands here (SYNC is off).
constexpr std::array tabStops { TabStop { "fileButton_", "presetDecButton_", "aboutShowButton_" },
                                TabStop { "presetDecButton_", "presetIncButton_", "fileButton_" },
                                TabStop { "presetIncButton_", "abButton_", "presetDecButton_" },
                                TabStop { "abButton_", "abCopyButton_", "presetIncButton_" },
                                TabStop { "abCopyButton_", "syncButton_", "abButton_" },
                                TabStop { "syncButton_", "stereoSpreadButton_", "abCopyButton_" },
                                TabStop { "stereoSpreadButton_", "rateKnob_", "syncButton_" },
                                TabStop { "rateKnob_", "typeKnob_", "stereoSpreadButton_" },
                                TabStop { "typeKnob_", "levelKnob_", "rateKnob_" },
                                TabStop { "levelKnob_", "shapeKnob_", "typeKnob_" },
                                TabStop { "shapeKnob_", "depthKnob_", "levelKnob_" },
                                TabStop { "depthKnob_", "bypassButton_", "shapeKnob_" },
                                TabStop { "bypassButton_", "aboutShowButton_", "depthKnob_" },
                                TabStop { "aboutShowButton_", "fileButton_", "bypassButton_" } };
} // namespace

TEST_F (WindowManagerFocus, TabAndShiftTabGoRoundEveryControlInReadingOrder)
{
    for (const auto& stop : tabStops)
    {
        control (stop.control).grabKeyboardFocus();
        ASSERT_TRUE (control (stop.control).hasKeyboardFocus (false)) << stop.control;
        EXPECT_EQ (focusAfter (tab), stop.next) << "Tab from " << stop.control;

        control (stop.control).grabKeyboardFocus();
        EXPECT_EQ (focusAfter (shiftTab), stop.previous) << "Shift+Tab from " << stop.control;
    }

    // A whole round by Tab alone, from the pedal's face (a click on the enamel gives it the keyboard).
    editor->getFace().grabKeyboardFocus();
    juce::StringArray round;
    for (std::size_t i = 0; i < tabStops.size(); ++i)
        round.add (focusAfter (tab));
    EXPECT_EQ (round.joinIntoString (" "), "fileButton_ presetDecButton_ presetIncButton_ abButton_ abCopyButton_ syncButton_ stereoSpreadButton_ rateKnob_ "
                                           "typeKnob_ levelKnob_ shapeKnob_ depthKnob_ bypassButton_ aboutShowButton_");
}

TEST_F (WindowManagerFocus, WithSyncOnTabReachesTheSyncedRateKnobInstead)
{
    processor.setParameter (params::sync, 1.0f);
    panel_test::pump (150);

    control ("stereoSpreadButton_").grabKeyboardFocus();
    EXPECT_EQ (focusAfter (tab), "rateSyncKnob_");
    EXPECT_EQ (focusAfter (tab), "typeKnob_");
    EXPECT_EQ (focusAfter (shiftTab), "rateSyncKnob_");
    EXPECT_EQ (focusAfter (shiftTab), "stereoSpreadButton_");
}
