// The in-editor alert, overwrite and new-folder panels, clicked and typed into as a user would.
#include "PanelTestSupport.h"

#include "engine/model/ParameterTable.h"
#include "engine/storage/PresetLibrary.h"
#include "engine/storage/PresetNavigator.h"
#include "gui/kit/EditorLayout.h"
#include "presets/DravonAlertComponent.h"
#include "presets/DravonMessageLabel.h"
#include "presets/DravonNewFolderComponent.h"
#include "presets/DravonOverwriteComponent.h"
#include "presets/DravonPresetMenu.h"

#include "BinaryData.h"

using namespace panel_test;
namespace params = vantiro::parameters;

namespace
{
/** Stands in for whatever a panel sits on: the editor or another panel. */
struct Host : juce::Component
{
    // Editor-sized and visible, with a button at (10, 400) that a panel covers, so a test can
    // check whether clicks reach what lies under a modal panel.
    Host()
    {
        setSize (EditorLayout::width, EditorLayout::height);
        setVisible (true);
        addAndMakeVisible (underneath);
        underneath.setBounds (10, 400, 50, 20);
    }

    juce::TextButton underneath { "underneath" };
};

// One icon to check: the kind passed to showPanel, the test name, and a colour test the icon's
// pixels must pass.
struct IconCase
{
    int kind;
    const char* name;
    bool (*looksRight) (juce::Colour);
};

// Names each instantiated test after its case, such as Warning.
std::string iconName (const testing::TestParamInfo<IconCase>& info) { return info.param.name; }

class AlertIcons : public testing::TestWithParam<IconCase>
{
};
} // namespace

// A layout number outside the known ones shows nothing. The two known layouts place the buttons at
// fixed bounds, and OK closes the panel and ends its modal state.
TEST (AlertPanel, LayoutsPlaceTheButtonsAndAnUnknownLayoutDoesNothing)
{
    Host host;
    DravonAlertComponent alert ("alert_");
    host.addChildComponent (alert);

    // 3 is not one of the layouts, so the panel must stay hidden and not modal.
    alert.showPanel (3, DravonAlertComponent::warningIcon);
    EXPECT_FALSE (alert.isVisible());
    EXPECT_FALSE (alert.isCurrentlyModal (false));

    alert.showPanel (DravonAlertComponent::okAndCancel, DravonAlertComponent::warningIcon);
    EXPECT_TRUE (alert.isVisible());
    EXPECT_TRUE (alert.isCurrentlyModal());
    EXPECT_EQ (alert.getOkButton().getBounds(), juce::Rectangle<int> (16, 307, 132, 51));
    EXPECT_EQ (alert.getCancelButton().getBounds(), juce::Rectangle<int> (179, 307, 132, 51));
    EXPECT_TRUE (alert.getCancelButton().isVisible());
    // Here a false result from click stands for the modal panel keeping the click from the button
    // below.
    EXPECT_FALSE (click (host.underneath)) << "the panel is modal: nothing below takes clicks";

    alert.showPanel (DravonAlertComponent::okOnly, DravonAlertComponent::warningIcon);
    // Centred: 97 + 132 / 2 = 163, which matches the middle of the two-button span, (16 + 179 +
    // 132) / 2 = 163.5, rounded down.
    EXPECT_EQ (alert.getOkButton().getBounds(), juce::Rectangle<int> (97, 307, 132, 51)) << "OK alone sits in the middle";
    EXPECT_FALSE (alert.getCancelButton().isVisible());
    // A hidden Cancel takes no click.
    EXPECT_FALSE (click (alert.getCancelButton()));

    ASSERT_TRUE (click (alert.getOkButton()));
    EXPECT_FALSE (alert.isVisible());
    EXPECT_FALSE (alert.isCurrentlyModal (false));
    // With the panel gone, the button underneath takes clicks again.
    EXPECT_TRUE (click (host.underneath));
}

TEST (AlertPanel, CancelClosesTooAndTheMessageKeepsItsLineBreaks)
{
    Host host;
    DravonAlertComponent alert ("alert_");
    host.addChildComponent (alert);

    // Two line feeds in a row: the empty line between them must survive into getMessage.
    alert.setMessage ("first\n\nthird");
    alert.showPanel (DravonAlertComponent::okAndCancel, DravonAlertComponent::warningIcon);

    EXPECT_EQ (alert.getMessage(), "first\n\nthird");

    ASSERT_TRUE (click (alert.getCancelButton()));
    EXPECT_FALSE (alert.isVisible());
    EXPECT_FALSE (alert.isCurrentlyModal (false));
}

TEST_P (AlertIcons, ShowsTheIconOfItsKindInTheMiddleOfThePanel)
{
    Host host;
    DravonAlertComponent alert ("alert_");
    host.addChildComponent (alert);

    alert.showPanel (DravonAlertComponent::okOnly, GetParam().kind);
    EXPECT_EQ (alert.getIconKind(), GetParam().kind);

    // The icon art lies at y 114-155 of its image, which the panel draws 12 pixels lower.
    const auto picture = snapshot (alert);
    int matching = 0;

    // Rows 126 to 167 are the art's rows 114 to 155 moved 12 down. With columns 142 to 182, that
    // is 42 × 41 = 1722 pixels, of which more than 80 must pass the colour test.
    for (int y = 126; y <= 167; ++y)
        for (int x = 142; x <= 182; ++x)
            matching += GetParam().looksRight (picture.getPixelAt (x, y)) ? 1 : 0;

    EXPECT_GT (matching, 80) << "too few pixels of the icon's colour where the icon belongs";
}

// Each test picks a colour family: yellow to orange for warning, green-dominant for success, red
// for error.
INSTANTIATE_TEST_SUITE_P (Kinds, AlertIcons,
                          testing::Values (IconCase { DravonAlertComponent::warningIcon, "Warning",
                                                      [] (juce::Colour c) { return c.getRed() > 180 && c.getGreen() > 140 && c.getBlue() < 120; } },
                                           IconCase { DravonAlertComponent::successIcon, "Success",
                                                      [] (juce::Colour c)
                                                      { return c.getGreen() > 150 && c.getGreen() > c.getRed() + 20 && c.getBlue() < c.getGreen(); } },
                                           IconCase { DravonAlertComponent::errorIcon, "Error",
                                                      [] (juce::Colour c) { return c.getRed() > 150 && c.getGreen() < 100 && c.getBlue() < 100; } }),
                          iconName);

// Runs once with restore on and once off. With it on, the panel takes the parent's modal state
// while it shows, so the host stops being modal; either way, after OK the host is modal and the
// panel is not.
TEST (AlertPanel, BorrowsTheParentsModalStateOnlyWhenAskedAndGivesItBack)
{
    for (const auto restore : { true, false })
    {
        SCOPED_TRACE (restore ? "restoring" : "not restoring");
        Host host;
        DravonAlertComponent alert ("alertComponent_");
        host.addChildComponent (alert);
        alert.setBounds (EditorLayout::editor.toRectangle());
        alert.setRestoreParentModal (restore);

        // The host goes modal first, as a parent panel would be.
        host.enterModalState (false);
        alert.showPanel (DravonAlertComponent::okOnly, DravonAlertComponent::warningIcon);

        EXPECT_TRUE (alert.isCurrentlyModal());
        // Restore on: the host has given up its modal state; off: it stays modal behind the panel.
        EXPECT_EQ (host.isCurrentlyModal (false), ! restore);

        ASSERT_TRUE (click (alert.getOkButton()));
        EXPECT_TRUE (host.isCurrentlyModal()) << "the parent is in charge again";
        EXPECT_FALSE (alert.isCurrentlyModal (false));
        // Ends the host's modal state so the next pass starts with nothing modal.
        host.exitModalState (0);
    }
}

//==============================================================================
namespace
{
// One wrapping case: a test name, the text, the width to wrap it in, and the lines it must end
// with.
struct WrapCase
{
    const char* name;
    juce::String text;
    float width;
    juce::StringArray expectedEnd; // the last lines; empty: only the general rules are checked
};

class MessageWrapping : public testing::TestWithParam<WrapCase>
{
};

// 37 copies of a 7-letter word and one X give the 260.
const juce::String longName = juce::String::repeatedString ("Tremolo", 37) + "X"; // 260 characters, no blank
} // namespace

// Each line must fit the width at the font the layout chose, and no line may be a single non-blank
// character. Joining the lines with spaces dropped must give the text without spaces and line
// feeds.
TEST_P (MessageWrapping, LinesFitAndNoneHoldsALoneLetter)
{
    const auto& c = GetParam();
    const juce::Font font (14.0f);
    // A tall area, so the width is what decides where lines break.
    const auto layout = DravonMessageLabel::layOut (c.text, font, { 0.0f, 0.0f, c.width, 1000.0f });

    for (const auto& line : layout.lines)
    {
        // Measured with layout.font rather than the 14-point font, since the layout may choose a
        // smaller size.
        EXPECT_LE (layout.font.getStringWidthFloat (line), c.width) << line;
        EXPECT_NE (line.trim().length(), 1) << "a lone letter: " << layout.lines.joinIntoString ("|");
    }

    // Spaces are dropped on both sides since a break may swallow one, and line feeds from the text
    // since they become line boundaries.
    EXPECT_EQ (layout.lines.joinIntoString ("").removeCharacters (" "), c.text.removeCharacters (" \n")) << "nothing lost, nothing added";

    if (! c.expectedEnd.isEmpty())
    {
        const auto last = juce::StringArray (layout.lines.begin() + juce::jmax (0, layout.lines.size() - c.expectedEnd.size()),
                                             juce::jmin (layout.lines.size(), c.expectedEnd.size()));
        EXPECT_EQ (last, c.expectedEnd) << layout.lines.joinIntoString ("|");
    }
}

// WordsAndLineFeeds expects the empty line from the double line feed just before the quoted name.
INSTANTIATE_TEST_SUITE_P (
    Texts, MessageWrapping,
    testing::Values (
        // An address one letter too long breaks after its last '/', not before its last letter.
        WrapCase { "Address", "https://www.dravon-audio.com/downloads", 250.0f, { "https://www.dravon-audio.com/", "downloads" } },
        WrapCase { "PathBetweenFolders", "\"/home/someone/Documents/Dravon/Presets/VantiroQM5217/Slow Swells/Ocean Breath.dqmp\"", 200.0f, {} },
        WrapCase { "LongNameInEvenPieces", longName, 260.0f, {} },
        WrapCase { "WordsAndLineFeeds", "Are you sure you want to overwrite this preset?\n\n\"Deep.dqmp\"", 260.0f, { "", "\"Deep.dqmp\"" } }),
    [] (const testing::TestParamInfo<WrapCase>& info) { return std::string (info.param.name); });

// Draws a long message and compares it pixel by pixel with an empty one. Outside messageArea
// nothing may change, the area must lie between the icon and OK, and the text must fit, shrinking
// the font if needed.
TEST (AlertPanel, ALongMessageStaysBetweenTheIconAndTheKeys)
{
    Host host;
    DravonAlertComponent alert ("alert_");
    host.addChildComponent (alert);
    // An empty problem gives a reference picture with the same icon and key but no text.
    alert.showProblem ({});
    const auto withoutText = snapshot (alert);

    alert.showProblem ("The preset \"" + longName + ".dqmp\" could not be written:\nthe file name is too long.");
    const auto withText = snapshot (alert);

    // Not one pixel of the icon or the keys is touched by the text.
    const auto area = DravonAlertComponent::messageArea();
    for (int y = 0; y < withText.getHeight(); ++y)
        for (int x = 0; x < withText.getWidth(); ++x)
        {
            if (! area.contains (x, y))
            {
                ASSERT_EQ (withText.getPixelAt (x, y), withoutText.getPixelAt (x, y)) << "text outside its area at " << x << ", " << y;
            }
        }

    EXPECT_EQ (alert.getMessageLabel().getBounds(), area);
    // 126 + 42 = 168, the first row below the icon as the icon test places it.
    EXPECT_GE (area.getY(), 126 + 42) << "below the icon (drawn from y 126, 42 pixels high)";
    EXPECT_LE (area.getBottom(), alert.getOkButton().getY());

    const auto layout = DravonMessageLabel::layOut (alert.getMessage(), alert.getMessageLabel().getFont(), area.toFloat());
    // The line count times the font height must not exceed the area's height.
    EXPECT_LE (layout.font.getHeight() * (float) layout.lines.size(), (float) area.getHeight()) << "it fits, at a smaller size if need be";
    EXPECT_FALSE (layout.lines.joinIntoString ("").contains (juce::String::charToString (0x2026))) << "260 characters still fit whole";
}

TEST (AlertPanel, ShowsAProblemWithTheErrorIcon)
{
    Host host;
    DravonAlertComponent alert ("alert_");
    host.addChildComponent (alert);

    // showProblem shows one OK key and the error icon, and is modal.
    alert.showProblem ("The preset Deep.dqmp could not be written.");

    EXPECT_TRUE (alert.isVisible());
    EXPECT_TRUE (alert.isCurrentlyModal());
    EXPECT_EQ (alert.getIconKind(), DravonAlertComponent::errorIcon);
    EXPECT_EQ (alert.getMessage(), "The preset Deep.dqmp could not be written.");
    EXPECT_FALSE (alert.getCancelButton().isVisible());
}

//==============================================================================
namespace
{
// Works in ScratchHome's root folder. The menu lists presets there, and the panel and alert sit on
// the host. Problems from the preset manager open the alert.
class OverwritePanel : public ScratchHome
{
protected:
    void SetUp() override
    {
        ScratchHome::SetUp();
        menu.setRootFolder (root.getFullPathName());
        menu.setWildcard (vantiro::presets::wildcard);
        host.addChildComponent (panel);
        host.addChildComponent (alert);
        // As the editor wires them.
        processor.getPresetManager().onProblem = [this] (const juce::String& problem) { alert.showProblem (problem); };
        processor.setParameter (params::depth, 0.9f);
    }

    // Writes "old preset" at a path under root, creating its folder, so a test can tell whether
    // the file was overwritten.
    juce::File existing (const juce::String& relative)
    {
        auto file = root.getChildFile (relative);
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("old preset");
        return file;
    }

    // Puts the overwrite question on the panel with an action that saves to the target through the
    // menu. It then checks that the message quotes the path relative to root after an empty line.
    void ask (const juce::File& target)
    {
        auto& presets = processor.getPresetManager();
        panel.ask (presets.overwriteQuestion (target), [this, target] { menu.savePreset (processor.getPresetManager(), target.getFullPathName()); });
        EXPECT_EQ (panel.getMessage(), "Are you sure you want to overwrite this preset?\n\n\"" + target.getRelativePathFrom (root) + "\"");
    }

    Host host;
    VantiroQM5217AudioProcessor processor;
    DravonPresetMenu menu { "presetMenu_" };
    DravonOverwriteComponent panel { "overwritePresetComponent_" };
    DravonAlertComponent alert { "alert_" };
};
} // namespace

TEST_F (OverwritePanel, OkWritesOverTheFileAndTheProcessorRemembersIt)
{
    const auto file = existing ("Slow/Deep.dqmp");
    ask (file);

    ASSERT_TRUE (click (panel.getOkButton()));

    EXPECT_NE (contentOf (file), "old preset");
    EXPECT_TRUE (contentOf (file).contains ("dravonPatch"));
    // The processor keeps the path relative to root, with a backslash between folder and file.
    EXPECT_EQ (processor.getPresetPath(), "Slow\\Deep.dqmp");
    EXPECT_EQ (menu.getText(), "Deep");
    EXPECT_FALSE (panel.isVisible());
    EXPECT_FALSE (alert.isVisible());
    // OK leaves no component modal.
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
}

// The panel answers the save sequence's question: OK saves, and the menu shows the preset.
TEST_F (OverwritePanel, AsTheSaveSequencesQuestionOkSavesAndAPanelThatIsGoneAsksNothing)
{
    // The navigator finds the preset exists and returns asked instead of writing. The file is
    // written only when OK runs the action the panel was given.
    const auto file = existing ("Deep.dqmp");
    auto& navigator = processor.getPresetNavigator();
    menu.attachTo (navigator);

    // The target has no extension; the quoted name Deep.dqmp shows the extension is added before
    // the question is asked.
    EXPECT_EQ (navigator.save (root.getChildFile ("Deep"), "Deep", panel.asQuestion()), PresetNavigator::SaveStep::asked);
    EXPECT_TRUE (panel.isVisible());
    EXPECT_EQ (panel.getMessage(), "Are you sure you want to overwrite this preset?\n\n\"Deep.dqmp\"");
    EXPECT_EQ (contentOf (file), "old preset");
    ASSERT_TRUE (click (panel.getOkButton()));
    EXPECT_TRUE (contentOf (file).contains ("dravonPatch"));
    EXPECT_EQ (processor.getPresetPath(), "Deep.dqmp");
    EXPECT_EQ (menu.getText(), "Deep");

    // A question taken from a panel that is then destroyed must not run its action when asked.
    auto gone = std::make_unique<DravonOverwriteComponent> ("gone");
    const auto question = gone->asQuestion();
    gone.reset();
    auto proceeded = false;
    question ("Overwrite?", [&] { proceeded = true; });
    EXPECT_FALSE (proceeded);
}

TEST_F (OverwritePanel, CancelLeavesTheFileAlone)
{
    const auto file = existing ("Deep.dqmp");
    const auto before = processor.getPresetPath();
    ask (file);

    // Cancel drops the action: the file and the processor's path stay as they were.
    ASSERT_TRUE (click (panel.getCancelButton()));

    EXPECT_EQ (contentOf (file), "old preset");
    EXPECT_EQ (processor.getPresetPath(), before);
    EXPECT_FALSE (panel.isVisible());
}

// Keys never overwrite by accident: CANCEL holds the focus, so Return cancels, and so does Escape.
TEST_F (OverwritePanel, ReturnAndEscapeCancelTheQuestion)
{
    const auto file = existing ("Deep.dqmp");
    OnScreen window (host);

    // Each key gets a fresh question; Cancel holds the focus on showing, and the key closes the
    // panel without writing.
    for (const auto& key : { returnKey, escapeKey })
    {
        SCOPED_TRACE (key.getTextDescription());
        ask (file);
        EXPECT_TRUE (panel.getCancelButton().hasKeyboardFocus (false));
        EXPECT_TRUE (pressInWindow (host, key));
        EXPECT_FALSE (panel.isVisible());
        EXPECT_EQ (contentOf (file), "old preset");
    }

    // With the focus on neither key (the window was not focused when the question came up),
    // Return still gives the safe answer.
    ask (file);
    // The focus is on the panel itself, so neither button holds it.
    panel.grabKeyboardFocus();
    ASSERT_FALSE (panel.getOkButton().hasKeyboardFocus (false) || panel.getCancelButton().hasKeyboardFocus (false));
    EXPECT_TRUE (pressInWindow (host, returnKey));
    EXPECT_FALSE (panel.isVisible());
    EXPECT_EQ (contentOf (file), "old preset");

    // A message has only OK: Return and Escape both close it.
    for (const auto& key : { returnKey, escapeKey })
    {
        SCOPED_TRACE (key.getTextDescription());
        // A problem has only OK, so either key closes it.
        alert.showProblem ("Something went wrong.");
        EXPECT_TRUE (pressInWindow (host, key));
        EXPECT_FALSE (alert.isVisible());
    }
}

// Neither panel has a pending action: one is shown directly, and one is reshown after Cancel
// dropped its action. OK on either only closes it.
TEST_F (OverwritePanel, WithoutAnActionNothingIsWrittenAndThePanelCloses)
{
    const auto file = existing ("Deep.dqmp");

    // Shown as a plain question, and after an earlier question was cancelled.
    DravonOverwriteComponent plain ("a");
    DravonOverwriteComponent cancelled ("b");
    host.addChildComponent (plain);
    host.addChildComponent (cancelled);
    plain.showPanel (DravonAlertComponent::okAndCancel, DravonAlertComponent::warningIcon);
    ASSERT_TRUE (click (plain.getOkButton()));
    cancelled.ask ("Overwrite?", [this, file] { menu.savePreset (processor.getPresetManager(), file.getFullPathName()); });
    ASSERT_TRUE (click (cancelled.getCancelButton()));
    // Reshown after Cancel: the save action from before must not come back with it.
    cancelled.showPanel (DravonAlertComponent::okAndCancel, DravonAlertComponent::warningIcon);
    ASSERT_TRUE (click (cancelled.getOkButton()));

    for (auto* orphan : { &plain, &cancelled })
        EXPECT_FALSE (orphan->isVisible());

    EXPECT_EQ (contentOf (file), "old preset");
}

TEST_F (OverwritePanel, AFailedWriteIsReportedAndNeitherLosesTheFileNorClaimsSuccess)
{
    const auto file = existing ("Slow/Deep.dqmp");
    const auto before = processor.getPresetPath();
    ask (file);

    // While the question was open, another program moved the folder away and left a file in
    // its place: the preset can no longer be written there.
    const auto moved = root.getChildFile ("Slow (moved)");
    // The old file now lives under the moved folder, and a plain file named Slow blocks the path.
    ASSERT_TRUE (root.getChildFile ("Slow").moveFileTo (moved));
    ASSERT_TRUE (root.getChildFile ("Slow").replaceWithText ("in the way"));

    ASSERT_TRUE (click (panel.getOkButton()));

    EXPECT_EQ (contentOf (moved.getChildFile ("Deep.dqmp")), "old preset");
    EXPECT_EQ (contentOf (root.getChildFile ("Slow")), "in the way");
    // The failed save leaves the processor's path untouched.
    EXPECT_EQ (processor.getPresetPath(), before) << "no path to a preset that was not written";
    EXPECT_FALSE (panel.isVisible());
    EXPECT_TRUE (alert.isVisible());
    EXPECT_TRUE (alert.isCurrentlyModal()) << "the report is in front and takes the input";
    EXPECT_EQ (alert.getIconKind(), DravonAlertComponent::errorIcon);

    ASSERT_TRUE (click (alert.getOkButton()));
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
}

// On a full disk a stream can take a short write for a success: the old preset must survive.
TEST_F (OverwritePanel, AFullDiskKeepsTheOldPreset)
{
    const auto file = existing ("Deep.dqmp");
    ask (file);

    {
        // DiskFull is held only for the OK click; its scope ends before the checks.
        DiskFull full;
        ASSERT_TRUE (click (panel.getOkButton()));
    }

    EXPECT_EQ (contentOf (file), "old preset");
    EXPECT_TRUE (alert.isVisible());
}

TEST_F (OverwritePanel, ATargetOutsideThePresetFolderIsRefused)
{
    // A sibling whose name starts with the preset folder's name is another folder.
    const auto sibling = root.getSiblingFile (root.getFileName() + "0").getChildFile ("Deep.dqmp");
    sibling.getParentDirectory().createDirectory();
    sibling.replaceWithText ("someone else's file");
    ask (sibling);

    ASSERT_TRUE (click (panel.getOkButton()));

    EXPECT_EQ (contentOf (sibling), "someone else's file");
    EXPECT_TRUE (alert.isVisible());
    EXPECT_EQ (alert.getIconKind(), DravonAlertComponent::errorIcon);
}

//==============================================================================
namespace
{
/** A new-folder panel over a save browser that shows a scratch folder, as in the save browser. */
class NewFolderPanel : public ScratchHome
{
protected:
    // A save-mode browser over root sits in the host. The panel is given the browser, fills the
    // editor and borrows the host's modal state. It is shown after the host goes modal, so each
    // test starts with the panel open.
    void SetUp() override
    {
        ScratchHome::SetUp();
        browser = std::make_unique<juce::FileBrowserComponent> (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles, root,
                                                                nullptr, nullptr);
        host.addAndMakeVisible (*browser);
        browser->setBounds (12, 59, 300, 275);
        panel = std::make_unique<DravonNewFolderComponent> ("newFolderComponent_", browser.get(), "Please enter the name of the new folder:");
        host.addChildComponent (*panel);
        panel->setBounds (EditorLayout::editor.toRectangle());
        panel->setRestoreParentModal (true);

        host.enterModalState (false);
        panel->showPanel();
    }

    // The panel goes before the browser it points to, and the host leaves modal state before
    // ScratchHome tears down.
    void TearDown() override
    {
        panel.reset();
        browser.reset();
        host.exitModalState (0);
        ScratchHome::TearDown();
    }

    // Names of root's direct subfolders, sorted case-sensitively so comparisons don't depend on
    // listing order.
    juce::StringArray subfolders() const
    {
        juce::StringArray names;
        for (const auto& entry : juce::RangedDirectoryIterator (root, false, "*", juce::File::findDirectories))
            names.add (entry.getFile().getFileName());
        names.sort (false);
        return names;
    }

    Host host;
    std::unique_ptr<juce::FileBrowserComponent> browser;
    std::unique_ptr<DravonNewFolderComponent> panel;
};

// What is typed and the single folder it must create.
struct NameCase
{
    const char* typed;
    const char* created; // nullptr: nothing is created and the panel stays open
};

class NewFolderNames : public NewFolderPanel, public testing::WithParamInterface<NameCase>
{
};
} // namespace

TEST_P (NewFolderNames, OkCreatesTheLegalNameOrNothing)
{
    ASSERT_TRUE (panel->isCurrentlyModal());
    EXPECT_FALSE (host.isCurrentlyModal (false)) << "the panel borrowed the modal state";

    ASSERT_TRUE (type (panel->getTextEditor(), GetParam().typed));
    ASSERT_TRUE (click (panel->getOkButton()));

    if (GetParam().created != nullptr)
    {
        EXPECT_EQ (subfolders(), juce::StringArray (GetParam().created));
        EXPECT_FALSE (panel->isVisible());
        EXPECT_TRUE (host.isCurrentlyModal()) << "and gave it back";
        EXPECT_TRUE (listedNames (*browser).contains (GetParam().created)) << "the browser lists the new folder";
    }
    else
    {
        EXPECT_TRUE (subfolders().isEmpty());
        EXPECT_TRUE (panel->isVisible());
        EXPECT_TRUE (panel->isCurrentlyModal());
    }
}

INSTANTIATE_TEST_SUITE_P (Typed, NewFolderNames,
                          testing::Values (NameCase { "Slow", "Slow" }, NameCase { "a:b", "ab" }, NameCase { "  Swells  ", "Swells" },
                                           NameCase { "??", nullptr }, NameCase { "   ", nullptr }),
                          [] (const testing::TestParamInfo<NameCase>& info) { return "Case" + std::to_string (info.index); });

// Slow exists already, and ".." and "." name the parent and the folder itself, so all three count
// as taken. Each brings up the warning alert; after OK the panel is back with the typed name kept.
TEST_F (NewFolderPanel, ATakenNameIsReportedAndTheUserGetsBackToTheName)
{
    for (const auto* taken : { "Slow", "..", "." })
    {
        SCOPED_TRACE (taken);
        // After the first pass the folder already exists; this keeps it there.
        root.getChildFile ("Slow").createDirectory();
        panel->getTextEditor().clear();
        ASSERT_TRUE (type (panel->getTextEditor(), taken));
        ASSERT_TRUE (click (panel->getOkButton()));

        auto& alert = panel->getAlert();
        EXPECT_TRUE (alert.isVisible());
        EXPECT_EQ (alert.getMessage(), DravonNewFolderComponent::nameTakenMessage);
        EXPECT_EQ (alert.getIconKind(), DravonAlertComponent::warningIcon);
        EXPECT_TRUE (alert.isCurrentlyModal());
        // The modal alert keeps the keys from the editor, so typing fails.
        EXPECT_FALSE (type (panel->getTextEditor(), "x")) << "the name is out of reach while the alert shows";

        ASSERT_TRUE (click (alert.getOkButton()));
        EXPECT_TRUE (panel->isVisible());
        EXPECT_TRUE (panel->isCurrentlyModal());
        EXPECT_EQ (panel->getTextEditor().getText(), taken) << "the typed name is kept for editing";
        EXPECT_FALSE (host.isCurrentlyModal (false));
    }

    // Only Slow exists: none of the three attempts created anything.
    EXPECT_EQ (subfolders(), juce::StringArray ("Slow"));
}

TEST_F (NewFolderPanel, AFolderThatCannotBeCreatedIsReported)
{
    // The folder the browser shows went away and a file took its name.
    ASSERT_TRUE (root.deleteRecursively());
    // root is now a file, so no folder can be made in it.
    ASSERT_TRUE (root.replaceWithText ("in the way"));
    ASSERT_TRUE (type (panel->getTextEditor(), "Slow"));
    ASSERT_TRUE (click (panel->getOkButton()));

    EXPECT_EQ (panel->getAlert().getMessage(), DravonNewFolderComponent::cannotCreateMessage);
    EXPECT_TRUE (panel->getAlert().isCurrentlyModal());
    EXPECT_TRUE (panel->isVisible());
}

TEST_F (NewFolderPanel, ReturnAndEscapeActLikeTheButtons)
{
    auto& editor = panel->getTextEditor();

    EXPECT_FALSE (panel->getOkButton().isEnabled());
    // A disabled OK is drawn at half opacity; 0.5 kept in 8 bits comes back as 127/255 or 128/255,
    // both within 0.01.
    EXPECT_NEAR (panel->getOkButton().getAlpha(), 0.5f, 0.01f) << "alpha is kept in 8 bits";
    ASSERT_TRUE (press (editor, juce::KeyPress (juce::KeyPress::returnKey)));
    // Lets queued work run before the checks.
    pump (60);
    EXPECT_TRUE (panel->isVisible()) << "Return in the empty editor does nothing";
    EXPECT_FALSE (panel->getAlert().isVisible());

    // Return right after typing, before the 200 ms check has run.
    ASSERT_TRUE (type (editor, "Quick"));
    // Return creates the folder at once, though OK may still be disabled from the last check.
    ASSERT_TRUE (press (editor, juce::KeyPress (juce::KeyPress::returnKey)));
    pump (60);
    EXPECT_EQ (subfolders(), juce::StringArray ("Quick"));
    EXPECT_FALSE (panel->isVisible());

    panel->showPanel();
    // Showing the panel again clears the name typed before.
    EXPECT_TRUE (editor.isEmpty()) << "each showing starts with an empty name";
    ASSERT_TRUE (type (editor, "Never"));
    ASSERT_TRUE (press (editor, juce::KeyPress (juce::KeyPress::escapeKey)));
    pump (60);
    EXPECT_FALSE (panel->isVisible());
    EXPECT_EQ (subfolders(), juce::StringArray ("Quick"));
    EXPECT_TRUE (host.isCurrentlyModal());
}

TEST_F (NewFolderPanel, EscapeCancelsWhereverTheFocusIs)
{
    OnScreen window (host);
    panel->showPanel();
    ASSERT_TRUE (type (panel->getTextEditor(), "Never"));
    // The focus is moved to Cancel, so Escape reaches the panel from a button rather than the text
    // editor.
    panel->getCancelButton().grabKeyboardFocus();

    EXPECT_TRUE (pressInWindow (host, escapeKey));
    EXPECT_FALSE (panel->isVisible());
    EXPECT_TRUE (subfolders().isEmpty());
}

TEST_F (NewFolderPanel, TheTimerEnablesOkOnlyWithAName)
{
    auto& editor = panel->getTextEditor();
    // 450 ms leaves room for two runs of the 200 ms check, whichever way it was phased.
    editor.setText ("Slow", false); // no change message: only the 200 ms check can see it
    pump (450);
    EXPECT_TRUE (panel->getOkButton().isEnabled());
    EXPECT_NEAR (panel->getOkButton().getAlpha(), 1.0f, 0.01f) << "alpha is kept in 8 bits";

    // Emptied the same silent way, so only the check can disable OK again.
    editor.setText ({}, false);
    pump (450);
    EXPECT_FALSE (panel->getOkButton().isEnabled());
    EXPECT_NEAR (panel->getOkButton().getAlpha(), 0.5f, 0.01f) << "alpha is kept in 8 bits";
}
