// The preset save browser, used as a musician uses it: type a name, click SAVE, answer the
// overwrite question, make folders, wander out of the preset folder and find SAVE disabled.
#include "PanelTestSupport.h"

#include "engine/model/ParameterTable.h"
#include "engine/storage/PresetLibrary.h"
#include "gui/kit/EditorLayout.h"
#include "gui/kit/EmbeddedImages.h"
#include "presets/DravonAlertComponent.h"
#include "presets/DravonPresetBrowser.h"
#include "presets/DravonPresetMenu.h"

#include <unistd.h>

using namespace panel_test;
namespace params = vantiro::parameters;

namespace
{
/** The editor's side of the browser: the browser and the alert the preset menu reports to. */
class SaveBrowser : public ScratchHome
{
protected:
    // Runs the scratch-home setup first, so that root exists and HOME points at the scratch folder
    // before the menu and the browser are pointed at root; a failed ASSERT there ends SetUp before
    // any panel is built.
    void SetUp() override
    {
        ScratchHome::SetUp();
        // isShown walks every parent, and the editor is the top of that chain, so it must be
        // visible or click(), press() and type() refuse every control inside it.
        editor.setSize (EditorLayout::width, EditorLayout::height);
        editor.setVisible (true);

        // The menu shares the processor's navigator, which lets the tests read menu.getText() to
        // see what a save did to the current preset.
        menu.attachTo (processor.getPresetNavigator());
        menu.setRootFolder (root.getFullPathName());
        menu.setWildcard (vantiro::presets::wildcard);
        menu.setCurrentFile (processor.getPresetPath());

        // Held by pointer so that a test can destroy and rebuild the browser, and so TearDown can
        // end it before the scratch folder it lists is deleted.
        browser = std::make_unique<DravonPresetBrowser> ("savePresetBrowser_", root, vantiro::presets::wildcard, &processor.getPresetNavigator());
        browser->setRestoreParentModal (false);
        // addChildComponent leaves the browser hidden; only showPanel() in open() brings it up.
        editor.addChildComponent (*browser);
        browser->setBounds (EditorLayout::editor.toRectangle());

        alert.setRestoreParentModal (false);
        // The alert covers the same area as the browser, so a reported problem lies over the whole
        // panel.
        editor.addChildComponent (alert);
        alert.setBounds (EditorLayout::editor.toRectangle());
        // As the editor wires them.
        processor.getPresetManager().onProblem = [this] (const juce::String& problem) { alert.showProblem (problem); };

        // Moves a parameter away from the loaded Init preset, so the state counts as modified:
        // until a save succeeds, the tests expect the menu to read "Init*".
        processor.setParameter (params::depth, 0.9f);
    }

    void TearDown() override
    {
        // The browser goes first, while the folder it lists still exists; the base TearDown then
        // restores HOME and removes the scratch home.
        browser.reset();
        ScratchHome::TearDown();
    }

    juce::FileBrowserComponent& files() { return *browser->getFileBrowser(); }
    // Dereferenced without a check: only valid for a save-mode browser, whose file browser holds a
    // TextEditor child.
    juce::TextEditor& nameBox() { return *nameBoxOf (files()); }
    juce::Button& saveButton() { return *browser->getOkButton(); }
    juce::Button& newFolderButton() { return *browser->getNewFolderButton(); }

    // showPanel makes the browser modal; waiting for the listing makes the rows exist before a
    // test reads or clicks them.
    void open()
    {
        browser->showPanel();
        waitForListing (files());
    }

    /** Types a name into the browser's name box, replacing what is there. */
    void typeName (const juce::String& name)
    {
        // type() sends key presses that insert at the caret, so the old text must go first. The
        // ASSERT aborts only this helper, not the calling test.
        nameBox().clear();
        ASSERT_TRUE (type (nameBox(), name));
    }

    // Writes placeholder text, creating any folders in the relative path, so an overwrite test can
    // tell an untouched file ("old preset") from a saved one, which contains "dravonPatch".
    juce::File preset (const juce::String& relative, const juce::String& text = "old preset")
    {
        auto file = root.getChildFile (relative);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text);
        return file;
    }

    /** Every file below the scratch home, to prove that nothing was written. */
    juce::StringArray everything() const
    {
        // Lists files and folders recursively under the whole scratch home, not just root, so a
        // write anywhere at all shows up.
        juce::StringArray paths;
        for (const auto& entry : juce::RangedDirectoryIterator (home, true, "*", juce::File::findFilesAndDirectories))
            paths.add (entry.getFile().getFullPathName());
        // Sorted case-sensitively, so two listings taken at different times compare equal whatever
        // order the iterator returned.
        paths.sort (false);
        return paths;
    }

    juce::Component editor;
    // Built with the fixture, before SetUp runs; its preset path starts as "Init.dqmp", which
    // several tests expect to remain after a save that fails.
    VantiroQM5217AudioProcessor processor;
    DravonPresetMenu menu { "presetMenu_" };
    std::unique_ptr<DravonPresetBrowser> browser;
    DravonAlertComponent alert { "alert_" };
};
} // namespace

TEST_F (SaveBrowser, SavesANewPresetMakesItCurrentAndCloses)
{
    open();
    EXPECT_TRUE (browser->isCurrentlyModal());
    EXPECT_EQ (files().getRoot(), root);

    typeName ("Deep");
    ASSERT_TRUE (click (saveButton()));

    // The typed name gets the ".dqmp" extension appended, and the file lands directly in the shown
    // folder, which is root.
    const auto file = root.getChildFile ("Deep.dqmp");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_TRUE (contentOf (file).contains ("dravonPatch"));
    // The stored path is relative to root and carries no folder part here.
    EXPECT_EQ (processor.getPresetPath(), "Deep.dqmp");
    EXPECT_EQ (menu.getText(), "Deep") << "the menu shows the saved preset at once";
    // takeChanges returns a set of flags; only the presetChanged bit is checked.
    EXPECT_NE (processor.getProgramBank().takeChanges() & ProgramBank::presetChanged, 0u) << "the editor hears of the new name";
    EXPECT_FALSE (processor.getPresetManager().isModified());
    EXPECT_FALSE (browser->isVisible());
    // Closing the browser leaves nothing in the modal stack, so the editor behind it takes input
    // again.
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
    EXPECT_FALSE (alert.isVisible());
}

TEST_F (SaveBrowser, ANameAlreadyEndingInTheExtensionIsNotExtendedAgainButOtherCasesAre)
{
    // The extension check is case-sensitive: "Warm.dqmp" is kept, but "Wide.DQMP" becomes
    // "Wide.DQMP.dqmp". open() runs in each pass because every successful save closes the browser.
    for (const auto& [typed, expected] : { std::pair { "Warm.dqmp", "Warm.dqmp" }, std::pair { "Wide.DQMP", "Wide.DQMP.dqmp" } })
    {
        open();
        typeName (typed);
        ASSERT_TRUE (click (saveButton()));
        EXPECT_TRUE (root.getChildFile (expected).existsAsFile()) << expected;
        EXPECT_EQ (processor.getPresetPath(), juce::String (expected));
    }
}

TEST_F (SaveBrowser, OverwriteIsAskedAndCancelKeepsTheBrowserOpen)
{
    // The file exists beforehand, so typing "Deep" collides with it and raises the question.
    const auto file = preset ("Deep.dqmp");
    open();
    typeName ("Deep");
    ASSERT_TRUE (click (saveButton()));

    auto& question = browser->getOverwriteComponent();
    EXPECT_TRUE (question.isVisible());
    EXPECT_TRUE (question.getMessage().startsWith ("Are you sure you want to overwrite this preset?\n\n"));
    EXPECT_TRUE (question.getMessage().endsWith ("\n\n\"Deep.dqmp\""));
    EXPECT_TRUE (question.isCurrentlyModal());
    // With false, isCurrentlyModal asks whether the browser is anywhere in the modal stack; it is
    // not, since the question took its place instead of stacking above it.
    EXPECT_FALSE (browser->isCurrentlyModal (false)) << "the question borrowed the browser's modal state";
    // click() returns false because canTakeInput sees that the button is hidden or blocked by the
    // modal question.
    EXPECT_FALSE (click (saveButton())) << "the browser is out of reach under the question";
    EXPECT_EQ (contentOf (file), "old preset") << "nothing is written before the answer";

    ASSERT_TRUE (click (question.getCancelButton()));
    EXPECT_FALSE (question.isVisible());
    EXPECT_TRUE (browser->isVisible());
    EXPECT_TRUE (browser->isCurrentlyModal());
    EXPECT_EQ (contentOf (file), "old preset");
    // Cancel changes nothing: the preset path stays Init and the menu still marks the unsaved
    // change with "*".
    EXPECT_EQ (processor.getPresetPath(), "Init.dqmp");
    EXPECT_EQ (menu.getText(), "Init*");
}

TEST_F (SaveBrowser, OverwriteConfirmedWritesAndClosesBoth)
{
    // A preset inside a subfolder, reached by a typed name that contains '/'.
    const auto file = preset ("Slow/Deep.dqmp");
    open();
    typeName ("Slow/Deep");
    ASSERT_TRUE (click (saveButton()));

    auto& question = browser->getOverwriteComponent();
    ASSERT_TRUE (question.isVisible());
    EXPECT_TRUE (question.getMessage().endsWith ("\"Slow/Deep.dqmp\""));

    ASSERT_TRUE (click (question.getOkButton()));
    EXPECT_TRUE (contentOf (file).contains ("dravonPatch"));
    // The stored path separates folders with '\' even though the name was typed, and is shown in
    // the question, with '/'.
    EXPECT_EQ (processor.getPresetPath(), "Slow\\Deep.dqmp");
    // The menu shows only the file's base name, with neither its folder nor its extension.
    EXPECT_EQ (menu.getText(), "Deep");
    EXPECT_FALSE (question.isVisible());
    EXPECT_FALSE (browser->isVisible());
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
}

// Return in the overwrite question is CANCEL's; Escape backs out one panel at a time.
TEST_F (SaveBrowser, KeysNeverOverwriteAndEscapeCancelsEachPanel)
{
    const auto file = preset ("Deep.dqmp");
    // A peer is needed for pressInWindow and for keyboard focus; the window is removed again when
    // the test ends.
    OnScreen window (editor);
    auto& question = browser->getOverwriteComponent();

    open();
    EXPECT_TRUE (nameBox().hasKeyboardFocus (false)) << "the name box has the keys at once";
    typeName ("Deep");
    // Delivered through the peer, the key reaches the focused name box, whose Return starts the
    // save just as the SAVE button does.
    ASSERT_TRUE (pressInWindow (editor, returnKey)) << "Return in the name box saves";
    ASSERT_TRUE (question.isVisible());
    // The question focuses CANCEL, so a second Return dismisses it instead of confirming.
    EXPECT_TRUE (question.getCancelButton().hasKeyboardFocus (false));

    EXPECT_TRUE (pressInWindow (editor, returnKey));
    EXPECT_FALSE (question.isVisible());
    EXPECT_TRUE (browser->isCurrentlyModal()) << "the browser stays open";
    EXPECT_EQ (contentOf (file), "old preset");

    // The question is raised again, this time with the mouse, to check that Escape cancels it.
    ASSERT_TRUE (click (saveButton()));
    ASSERT_TRUE (question.isVisible());
    EXPECT_TRUE (pressInWindow (editor, escapeKey));
    EXPECT_FALSE (question.isVisible());
    EXPECT_TRUE (browser->isVisible());

    // The first Escape closed only the question; the second one reaches the browser and closes it.
    EXPECT_TRUE (pressInWindow (editor, escapeKey));
    EXPECT_FALSE (browser->isVisible());
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
    EXPECT_EQ (contentOf (file), "old preset");
    EXPECT_EQ (processor.getPresetPath(), "Init.dqmp");

    // Escape typed into the name box itself.
    open();
    // The name box is given the focus explicitly, so the Escape goes to the text editor itself
    // rather than to the panel.
    nameBox().grabKeyboardFocus();
    EXPECT_TRUE (pressInWindow (editor, escapeKey));
    EXPECT_FALSE (browser->isVisible());
}

TEST_F (SaveBrowser, TheNameStartsAsTheCurrentPresetsAndThePathBoxShowsWhereInsideTheFolder)
{
    preset ("Slow/Deep.dqmp");
    ASSERT_TRUE (root.getChildFile ("Slow/Deeper").createDirectory());
    // A stored path with '\' and an extension; the name box should show only "Deep".
    processor.setPresetPath ("Slow\\Deep.dqmp");
    open();
    EXPECT_EQ (nameBox().getText(), "Deep");
    // Either the name box has the focus, or it is not on a screen and so could not have it.
    EXPECT_TRUE (nameBox().hasKeyboardFocus (false) || ! nameBox().isShowing());

    auto& pathBox = *browser->getPathBox();
    // Inside root the path box names the preset folder "Presets" instead of giving its full path.
    EXPECT_EQ (pathBox.getText(), "Presets");
    files().setRoot (root.getChildFile ("Slow/Deeper"));
    // Long enough for at least one tick of the 200 ms timer that updates the path box.
    pump (250);
    EXPECT_EQ (pathBox.getText(), "Presets/Slow/Deeper");
    juce::StringArray offered;
    for (int i = 0; i < pathBox.getNumItems(); ++i)
        offered.add (pathBox.getItemText (i));
    // One entry for each level from root down to the shown folder, so the user can pick any of
    // them to go back up.
    EXPECT_EQ (offered, juce::StringArray ({ "Presets", "Presets/Slow", "Presets/Slow/Deeper" })) << "the way back up";
    EXPECT_FALSE (browser->getOutsideNote().isVisible());

    // A synchronous notification moves the browser's root at once, without pumping the message
    // loop.
    pathBox.setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_EQ (files().getRoot(), root.getChildFile ("Slow"));

    // Outside, SAVE is greyed and a line says why; the list leads back in.
    files().setRoot (root.getParentDirectory());
    pump (250);
    EXPECT_FALSE (saveButton().isEnabled());
    EXPECT_TRUE (isShown (browser->getOutsideNote()));
    EXPECT_EQ (browser->getOutsideNote().getText(), DravonPresetBrowser::outsideNoteText);
    // Outside root, the path box falls back to the folder's full path.
    EXPECT_EQ (pathBox.getText(), root.getParentDirectory().getFullPathName());
    // Entry 0 of the path box leads back to the preset folder.
    pathBox.setSelectedItemIndex (0, juce::sendNotificationSync);
    pump (250);
    EXPECT_EQ (files().getRoot(), root);
    EXPECT_FALSE (browser->getOutsideNote().isVisible());
}

TEST_F (SaveBrowser, ANameWithAFolderSavesIntoItWhenItIsThereAndIsRefusedOtherwise)
{
    ASSERT_TRUE (root.getChildFile ("Sub").createDirectory());
    open();
    typeName ("Sub/Deep");
    ASSERT_TRUE (click (saveButton()));
    EXPECT_TRUE (root.getChildFile ("Sub/Deep.dqmp").existsAsFile());
    EXPECT_EQ (processor.getPresetPath(), "Sub\\Deep.dqmp");

    // Snapshot taken after the good save; the refused saves below must leave it unchanged.
    const auto before = everything();
    // The browser is put back at root before it is shown again.
    files().setRoot (root);
    open();

    // With SAVE and with Return in the name box alike.
    for (const auto viaReturn : { false, true })
    {
        SCOPED_TRACE (viaReturn ? "Return" : "SAVE");
        // "a" exists nowhere under root, so the save has no folder to go into.
        typeName ("a/b");

        if (viaReturn)
            ASSERT_TRUE (press (nameBox(), returnKey));
        else
            ASSERT_TRUE (click (saveButton()));

        EXPECT_TRUE (alert.isVisible());
        // The alert names the missing folder, "a", in its message.
        EXPECT_TRUE (alert.getMessage().contains ("There is no folder \"a\"")) << alert.getMessage();
        EXPECT_EQ (everything(), before) << "no folder is made on the side";
        EXPECT_EQ (files().getRoot(), root) << "and the browser stays where it was";
        EXPECT_TRUE (browser->isVisible());
        // Dismisses the alert directly, so the next pass starts with the browser in front again.
        alert.okButtonClicked();
    }
}

// The panels' art covers the list but not the keys: two CANCEL keys at once confused people.
TEST_F (SaveBrowser, PanelsOverTheBrowserHideItsOwnKeys)
{
    preset ("Deep.dqmp");
    open();

    // True when any of the browser's own controls or its file list can be seen.
    const auto ownKeysShown = [this]
    { return isShown (saveButton()) || isShown (*browser->getCancelButton()) || isShown (newFolderButton()) || isShown (files()); };

    ASSERT_TRUE (click (newFolderButton()));
    ASSERT_TRUE (browser->getNewFolderComponent()->isVisible());
    EXPECT_FALSE (ownKeysShown());
    ASSERT_TRUE (click (browser->getNewFolderComponent()->getCancelButton()));
    EXPECT_TRUE (ownKeysShown());
    // After the new-folder panel is cancelled, all three of the browser's keys are back.
    EXPECT_TRUE (isShown (saveButton()) && isShown (*browser->getCancelButton()) && isShown (newFolderButton()));

    typeName ("Deep");
    ASSERT_TRUE (click (saveButton()));
    auto& question = browser->getOverwriteComponent();
    ASSERT_TRUE (question.isVisible());
    EXPECT_FALSE (ownKeysShown());
    ASSERT_TRUE (click (question.getCancelButton()));
    EXPECT_TRUE (isShown (saveButton()) && isShown (files()));

    // The editor's alert reports a failed save over the browser, as the editor wires it.
    browser->coverWhileShown (alert);
    // "a" does not exist, so the save fails and raises the alert.
    typeName ("a/b");
    ASSERT_TRUE (click (saveButton()));
    ASSERT_TRUE (alert.isVisible());
    EXPECT_FALSE (ownKeysShown());
    ASSERT_TRUE (click (alert.getOkButton()));
    EXPECT_TRUE (isShown (saveButton()) && isShown (files()));
}

// The list reads as the preset menu does: the folders first, then the presets, each by name
// (the toolkit's own list mixes the folders among the files on Linux).
TEST_F (SaveBrowser, ListsTheFoldersFirstThenThePresetsEachByNameAsTheMenuDoes)
{
    // Names mixed in case and in their numbers, to test the sort order: "b 10" and "B 9" are
    // folders because their paths go through them.
    for (const auto* name : { "chop 10.dqmp", "Chop 2.dqmp", "b 10/x.dqmp", "B 9/x.dqmp", "Alpha.dqmp", "alpha 3.dqmp" })
        preset (name);

    open();
    const auto listed = listedNames (files());
    // Folders come first, then files, each compared without regard to case and with numbers by
    // value: "B 9" comes before "b 10" since 9 < 10, and "alpha 3.dqmp" before "Alpha.dqmp"
    // because ' ' sorts below '.'.
    EXPECT_EQ (listed, juce::StringArray ({ "B 9", "b 10", "alpha 3.dqmp", "Alpha.dqmp", "Chop 2.dqmp", "chop 10.dqmp" })) << listed.joinIntoString (", ");

    // The menu rescans the presets written above before its entries are built.
    menu.refreshMenu();
    juce::StringArray inTheMenu;
    const auto menuShown = menu.buildPopupMenu();
    // Only the top-level entries are visited; folders show up there as their submenus' names.
    for (juce::PopupMenu::MenuItemIterator entry (menuShown); entry.next();)
        inTheMenu.add (entry.getItem().text);
    EXPECT_EQ (listed, inTheMenu) << inTheMenu.joinIntoString (", ");

    // Inside a folder the same order holds, and the list starts at its top.
    preset ("b 10/Sub/y.dqmp");
    auto& list = *shownListOf (files());
    const auto folderRow = listed.indexOf ("b 10");
    auto* folderItem = rowComponentOf (list, folderRow);
    ASSERT_NE (folderItem, nullptr);
    // A mouse down first and then a double click, in the order a user's clicks arrive.
    folderItem->mouseDown (mouseEventFor (*folderItem));
    folderItem->mouseDoubleClick (mouseEventFor (*folderItem, 2));
    pump (100);
    EXPECT_EQ (files().getRoot(), root.getChildFile ("b 10"));
    // The folders-first order also holds inside the opened folder: "Sub" comes before "x.dqmp".
    EXPECT_EQ (listedNames (files()), juce::StringArray ({ "Sub", "x.dqmp" }));
}

TEST_F (SaveBrowser, DoubleClickingAPresetAsksToOverwriteIt)
{
    preset ("Deep.dqmp");
    open();

    // Made after open(), so the listing has to be refreshed; a folder always sorts before
    // "Deep.dqmp".
    preset ("A Folder Listed First/x.dqmp");
    files().refresh();
    auto* list = shownListOf (files());
    ASSERT_NE (list, nullptr);
    const auto row = listedNames (files()).indexOf ("Deep.dqmp");
    // Row 1 is proof that the preset sits after the single folder.
    ASSERT_EQ (row, 1) << "after the folder";
    auto* item = rowComponentOf (*list, row);
    ASSERT_NE (item, nullptr);
    ASSERT_TRUE (canTakeInput (*item));

    // The row's own component gets the clicks, as it would on screen.
    item->mouseDown (mouseEventFor (*item));
    item->mouseDoubleClick (mouseEventFor (*item, 2));
    pump (100);

    // The double click copies the file name, extension included, into the name box and starts the
    // save, which runs into the existing file.
    EXPECT_EQ (nameBox().getText(), "Deep.dqmp");
    EXPECT_TRUE (browser->getOverwriteComponent().isVisible());
    EXPECT_TRUE (browser->getOverwriteComponent().getMessage().endsWith ("\"Deep.dqmp\""));
}

TEST_F (SaveBrowser, SavesIntoASubFolderOpenedByName)
{
    root.getChildFile ("Swells").createDirectory();
    open();

    // Return on a folder's name opens it, as a double click would.
    typeName ("Swells");
    // Return on the name of an existing folder opens it instead of saving a preset by that name.
    ASSERT_TRUE (press (nameBox(), juce::KeyPress (juce::KeyPress::returnKey)));
    ASSERT_EQ (files().getRoot(), root.getChildFile ("Swells"));

    typeName ("Ocean");
    ASSERT_TRUE (click (saveButton()));

    EXPECT_TRUE (root.getChildFile ("Swells/Ocean.dqmp").existsAsFile());
    // The stored path keeps the subfolder, separated by '\'.
    EXPECT_EQ (processor.getPresetPath(), "Swells\\Ocean.dqmp");
    EXPECT_FALSE (browser->isVisible());

    // The next showing opens where the user left off, with the name of the preset just saved.
    open();
    // The browser keeps the folder it was in, and the name box holds the saved name without its
    // extension.
    EXPECT_EQ (files().getRoot(), root.getChildFile ("Swells"));
    EXPECT_EQ (nameBox().getText(), "Ocean");
}

TEST_F (SaveBrowser, ABrowserMadeBeforeThePresetFolderExistedStillOpensInIt)
{
    // A fresh install: the editor builds the browser, the first save creates the folder.
    browser.reset();
    // The fixture's browser is gone, then the folder is removed, so the new browser is built while
    // root does not exist.
    ASSERT_TRUE (root.deleteRecursively());
    browser = std::make_unique<DravonPresetBrowser> ("savePresetBrowser_", root, vantiro::presets::wildcard, &processor.getPresetNavigator());
    editor.addChildComponent (*browser);
    // The folder only appears after the browser is built; the asserts below pass only if the
    // browser reads root when it is shown.
    vantiro::presets::ensurePresetFolder();

    open();
    EXPECT_EQ (files().getRoot(), root);
    // A fresh processor's preset is Init, and the name box shows it without its extension.
    EXPECT_EQ (nameBox().getText(), "Init") << "the name of the fresh instance's preset";

    typeName ("First");
    ASSERT_TRUE (click (saveButton()));
    EXPECT_TRUE (root.getChildFile ("First.dqmp").existsAsFile());
}

//==============================================================================
namespace
{
// One case for the parameterised test: where the browser stands, what is typed there, and the
// expected state of SAVE and New Folder.
struct Place
{
    const char* description;
    // Builds the folder to show from the preset folder.
    juce::File (*folder) (const juce::File& presetFolder);
    const char* typed;
    bool saveEnabled;
    bool newFolderEnabled;
};

// Reuses the whole SaveBrowser setup and adds the Place parameter.
class SaveBrowserPlaces : public SaveBrowser, public testing::WithParamInterface<Place>
{
};

juce::File same (const juce::File& f) { return f; }
juce::File parent (const juce::File& f) { return f.getParentDirectory(); }
juce::File sub (const juce::File& f) { return f.getChildFile ("Slow"); }
// Shares root's name as a prefix ("…0"), so a check on the start of the path string alone would
// take it for inside; the cases expect it to count as outside.
juce::File siblingWithDigit (const juce::File& f) { return f.getSiblingFile (f.getFileName() + "0"); }
// As above with a letter, which a check ending at a word boundary would not tell apart either.
juce::File siblingWithLetter (const juce::File& f) { return f.getSiblingFile (f.getFileName() + "x"); }
juce::File otherCase (const juce::File& f) { return f.getSiblingFile (f.getFileName().toLowerCase()); }
// A folder entry inside root that is a symbolic link to a folder outside it.
juce::File linkOut (const juce::File& f) { return f.getChildFile ("LinkOut"); }
} // namespace

TEST_P (SaveBrowserPlaces, SaveAndNewFolderAreEnabledOnlyInsideThePresetFolder)
{
    const auto& place = GetParam();

    // Makes the subfolder and the three sibling folders, so each Place has a real folder to show.
    for (auto* make : { &sub, &siblingWithDigit, &siblingWithLetter, &otherCase })
        make (root).createDirectory();
    const auto outside = home.getChildFile ("Elsewhere");
    outside.createDirectory();
    // symlink returns 0 on success; the link target lies under home but outside root.
    ASSERT_EQ (::symlink (outside.getFullPathName().toRawUTF8(), linkOut (root).getFullPathName().toRawUTF8()), 0);

    open();
    files().setRoot (place.folder (root));
    typeName (place.typed);
    pump (250); // one 200 ms check at least

    EXPECT_EQ (saveButton().isEnabled(), place.saveEnabled);
    EXPECT_NEAR (saveButton().getAlpha(), place.saveEnabled ? 1.0f : 0.5f, 0.01f) << "alpha is kept in 8 bits";
    EXPECT_EQ (newFolderButton().isEnabled(), place.newFolderEnabled);
    EXPECT_NEAR (newFolderButton().getAlpha(), place.newFolderEnabled ? 1.0f : 0.5f, 0.01f) << "alpha is kept in 8 bits";

    // A click that got through regardless (the keys are checked every 200 ms) still saves
    // nothing outside, and New Folder opens nothing there.
    if (! place.saveEnabled)
    {
        const auto before = everything();
        // Calling the handler directly bypasses the disabled button, as a click that came in
        // before the next timer tick would.
        browser->okButtonClicked();
        EXPECT_EQ (everything(), before);
    }

    if (! place.newFolderEnabled)
    {
        // The panel may still open; if it does, the folder it would make has to lie inside root.
        browser->newFolderButtonClicked();

        if (browser->getNewFolderComponent()->isVisible())
        {
            EXPECT_TRUE (vantiro::presets::isInside (root, files().getRoot().getChildFile ("New"))) << "a new folder could only be made inside";
        }
    }
}

// Blank and empty names disable SAVE but keep New Folder inside root; from the parent, a typed
// path that leads back into root enables SAVE, while New Folder, which works on the shown folder,
// stays off; "../Deep" disables both even in root. Test names come from each description.
INSTANTIATE_TEST_SUITE_P (Folders, SaveBrowserPlaces,
                          testing::Values (Place { "PresetFolderNoName", &same, "", false, true }, Place { "PresetFolderBlankName", &same, "   ", false, true },
                                           Place { "PresetFolderNamed", &same, "Deep", true, true }, Place { "SubFolderNamed", &sub, "Deep", true, true },
                                           Place { "ParentNoName", &parent, "", false, false }, Place { "ParentNamed", &parent, "Deep", false, false },
                                           Place { "ParentNamingAPathInside", &parent, "VantiroQM5217/Deep", true, false },
                                           Place { "NameClimbingOut", &same, "../Deep", false, false },
                                           Place { "SiblingWithDigit", &siblingWithDigit, "Deep", false, false },
                                           Place { "SiblingWithLetter", &siblingWithLetter, "Deep", false, false },
                                           Place { "SiblingInOtherCase", &otherCase, "Deep", false, false },
                                           Place { "LinkLeadingOut", &linkOut, "Deep", false, false }),
                          [] (const testing::TestParamInfo<Place>& info) { return std::string (info.param.description); });

TEST_F (SaveBrowser, NavigatingOutDisablesTheKeysAtOnce)
{
    open();
    typeName ("Deep");
    ASSERT_TRUE (saveButton().isEnabled());

    // The parent key of the toolkit's browser: no waiting for the 200 ms check.
    files().goUp();
    EXPECT_FALSE (newFolderButton().isEnabled());
    // click() returns false because the button is disabled.
    EXPECT_FALSE (click (newFolderButton()));
    EXPECT_FALSE (browser->getNewFolderComponent()->isVisible());
}

TEST_F (SaveBrowser, NewFolderChainHandsTheModalStateBackToTheBrowser)
{
    open();
    ASSERT_TRUE (click (newFolderButton()));

    auto& panel = *browser->getNewFolderComponent();
    EXPECT_TRUE (panel.isVisible());
    // The new-folder panel takes the modal state from the browser rather than stacking above it.
    EXPECT_TRUE (panel.isCurrentlyModal());
    EXPECT_FALSE (browser->isCurrentlyModal (false));

    // An existing folder by that name makes the panel's OK raise its own alert.
    root.getChildFile ("Taken").createDirectory();
    ASSERT_TRUE (type (panel.getTextEditor(), "Taken"));
    ASSERT_TRUE (click (panel.getOkButton()));
    ASSERT_TRUE (panel.getAlert().isCurrentlyModal());
    ASSERT_TRUE (click (panel.getAlert().getOkButton()));
    // Dismissing the alert gives the modal state back to the new-folder panel, not to the browser.
    EXPECT_TRUE (panel.isCurrentlyModal()) << "alert -> new-folder panel";

    panel.getTextEditor().clear();
    ASSERT_TRUE (type (panel.getTextEditor(), "Slow"));
    ASSERT_TRUE (click (panel.getOkButton()));
    // A free name creates the folder in the shown folder, which is root.
    EXPECT_TRUE (root.getChildFile ("Slow").isDirectory());
    EXPECT_FALSE (panel.isVisible());
    EXPECT_TRUE (browser->isCurrentlyModal()) << "new-folder panel -> browser";
    // Exactly one modal component is left: the browser.
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 1);
    // listedNames waits for the listing, which must now include the new folder.
    EXPECT_TRUE (listedNames (files()).contains ("Slow"));

    ASSERT_TRUE (click (*browser->getCancelButton()));
    EXPECT_FALSE (browser->isVisible());
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
}

TEST_F (SaveBrowser, AFailedSaveIsReportedAndTheBrowserStaysOpen)
{
    const auto existing = preset ("Slow/Deep.dqmp");
    // A file named "Blocked" stands where a folder would be needed, so "Blocked/Fresh" cannot be
    // written.
    root.getChildFile ("Blocked").replaceWithText ("a file, not a folder");
    open();

    for (const auto* name : { "Blocked/Fresh", "Slow/Deep" })
    {
        SCOPED_TRACE (name);
        typeName (name);
        ASSERT_TRUE (click (saveButton()));

        // Only "Slow/Deep" collides with an existing preset; "Blocked/Fresh" fails without any
        // question.
        if (browser->getOverwriteComponent().isVisible())
        {
            // Another program moves the folder away while the question is open.
            ASSERT_TRUE (root.getChildFile ("Slow").moveFileTo (root.getChildFile ("Slow (moved)")));
            // A file now holds the path "Slow", so the confirmed save cannot reach
            // "Slow/Deep.dqmp".
            ASSERT_TRUE (root.getChildFile ("Slow").replaceWithText ("in the way"));
            ASSERT_TRUE (click (browser->getOverwriteComponent().getOkButton()));
        }

        EXPECT_TRUE (alert.isVisible());
        EXPECT_TRUE (alert.isCurrentlyModal()) << "the report is in front of the browser";
        EXPECT_EQ (alert.getIconKind(), DravonAlertComponent::errorIcon);
        EXPECT_TRUE (browser->isVisible()) << "no success is shown";
        // After a failed save the current preset and the menu stay where they were before.
        EXPECT_EQ (processor.getPresetPath(), "Init.dqmp");
        EXPECT_EQ (menu.getText(), "Init*") << "the menu names no preset that was not written";

        ASSERT_TRUE (click (alert.getOkButton()));
        EXPECT_TRUE (browser->isCurrentlyModal()) << "back to the browser to choose again";
    }

    // The old preset survives only at its moved path; nothing was written over it.
    EXPECT_EQ (contentOf (root.getChildFile ("Slow (moved)/Deep.dqmp")), "old preset") << "the preset on disk survives";
    EXPECT_FALSE (existing.exists());
}

TEST_F (SaveBrowser, AFolderInTheWayOfTheNameIsReportedNotReplaced)
{
    // A folder takes the exact file name the save would use.
    root.getChildFile ("Deep.dqmp").createDirectory();
    open();
    typeName ("Deep");
    ASSERT_TRUE (click (saveButton()));

    // The folder is still a folder: the save neither replaced nor removed it.
    EXPECT_TRUE (root.getChildFile ("Deep.dqmp").isDirectory());
    EXPECT_TRUE (alert.isVisible());
    EXPECT_TRUE (browser->isVisible());
}

// Stored paths separate with '\': "a\b" would be stored as a path to the preset a/b, and a
// control character would not survive the document.
TEST_F (SaveBrowser, ANameWithABackslashOrControlCharacterIsRefusedBeforeAnythingIsWritten)
{
    // The preset a/b exists, so "a\b" would match its stored path if it were accepted.
    preset ("a/b.dqmp");
    open();
    const auto before = everything();

    for (const auto* name : { "a\\b", "Tab\tbed" })
    {
        SCOPED_TRACE (name);
        nameBox().setText (name); // as a paste brings it: a tab key would move the focus instead
        pump();
        // SAVE is clicked after setText, with the pump letting the text change reach the browser.
        ASSERT_TRUE (click (saveButton()));

        EXPECT_TRUE (alert.isVisible());
        EXPECT_EQ (alert.getIconKind(), DravonAlertComponent::errorIcon);
        EXPECT_TRUE (alert.getMessage().contains ("cannot be used")) << alert.getMessage();
        // Refused while checking the name: no overwrite question, even though a/b.dqmp exists.
        EXPECT_FALSE (browser->getOverwriteComponent().isVisible()) << "refused before the overwrite question";
        EXPECT_TRUE (browser->isVisible());
        EXPECT_EQ (processor.getPresetPath(), "Init.dqmp");
        EXPECT_EQ (contentOf (root.getChildFile ("a/b.dqmp")), "old preset");
        ASSERT_TRUE (click (alert.getOkButton()));
    }

    // Nothing at all under the scratch home changed.
    EXPECT_EQ (everything(), before);
}

//==============================================================================
TEST_F (SaveBrowser, APatternOfBlanksShowsEveryFile)
{
    preset ("Deep.dqmp");
    root.getChildFile ("Note.txt").replaceWithText ("text");

    // A pattern of blanks, like an empty one, lists every file; "*.dqmp" lists only presets.
    for (const auto& [pattern, showsText] : { std::pair { "  ", true }, std::pair { "", true }, std::pair { "*.dqmp", false } })
    {
        SCOPED_TRACE (pattern);
        // Built on its own and never shown; listedNames waits for its list to be read.
        DravonFileBrowser plain ("browser", root, pattern, DravonFileBrowser::openFile, DravonFileBrowser::loadCaption, 1);
        const auto names = listedNames (*plain.getFileBrowser());
        EXPECT_TRUE (names.contains ("Deep.dqmp"));
        EXPECT_EQ (names.contains ("Note.txt"), showsText);
    }
}

TEST_F (SaveBrowser, AnUnknownModeBuildsAnEmptyPanelThatStillShowsAndHides)
{
    // Mode values the test treats as unknown; the panel must still be built and must show and hide
    // without a file browser.
    for (const auto mode : { 0, 6 })
    {
        // Added to the editor so showPanel has a parent to show in, and removed again before it
        // goes out of scope.
        DravonFileBrowser empty ("browser", root, "*", mode, 1, 1);
        editor.addChildComponent (empty);
        EXPECT_EQ (empty.getFileBrowser(), nullptr);
        EXPECT_EQ (empty.getOkButton(), nullptr);
        empty.showPanel();
        empty.hidePanel();
        EXPECT_FALSE (empty.isVisible());
        editor.removeChildComponent (&empty);
    }
}

TEST_F (SaveBrowser, OpenModeEnablesOkOnlyForAnExistingFile)
{
    preset ("Deep.dqmp");
    // Open mode, with a loading caption, as against the save mode of the fixture's browser.
    DravonFileBrowser loader ("loader", root, "*.dqmp", DravonFileBrowser::openFile, DravonFileBrowser::loadCaption, 1);
    editor.addChildComponent (loader);
    loader.showPanel();
    waitForListing (*loader.getFileBrowser());
    // With no file named, OK stays disabled.
    EXPECT_FALSE (loader.getOkButton()->isEnabled());
    // Open mode has no New Folder key at all.
    EXPECT_EQ (loader.getNewFolderButton(), nullptr) << "New Folder belongs to save mode";

    // Names an existing file; pump (250) lets the 200 ms check enable OK.
    loader.getFileBrowser()->setFileName ("Deep.dqmp");
    pump (250);
    EXPECT_TRUE (loader.getOkButton()->isEnabled());
    loader.hidePanel();
}

//==============================================================================
// Pictures for review: the save browser and an alert as they appear over the pedal.
TEST_F (SaveBrowser, Screenshots)
{
    preset ("Classic Amp/Combo Throb.dqmp");
    preset ("Slow Swells/Ocean Breath.dqmp");
    for (const auto* name : { "Helicopter", "Machine Gun", "Surf Shimmer", "Vintage Amp Warble", "Wide Auto-Pan", "Gentle Flutter", "Ping-Pong Square",
                              "Quarter Note Pump", "Sixteenth Gate", "Triplet Stutter" })
        preset (juce::String (name) + ".dqmp");

    struct Pedal : juce::Component
    {
        void paint (juce::Graphics& g) override { g.drawImageAt (vantiro::gui::embeddedImage ("pedal_background_325x454.png"), 0, 0); }
    } pedal;

    pedal.setSize (EditorLayout::width, EditorLayout::height);
    pedal.setVisible (true);
    // The browser and the alert move from the fixture's editor to the pedal, so that the snapshot
    // of the pedal includes them.
    editor.removeChildComponent (browser.get());
    editor.removeChildComponent (&alert);
    pedal.addChildComponent (*browser);
    pedal.addChildComponent (alert);

    open();
    typeName ("Deep Pulse");
    pump (250);
    // A selected row, so the shot shows the highlight.
    shownListOf (files())->selectRow (3);
    const auto browserShot = snapshot (pedal);
    writeScreenshot (browserShot, "preset_save_browser.png");

    // The panel covers the pedal completely: nothing of the enamel may show through.
    EXPECT_EQ (browserShot.getPixelAt (5, 440).getAlpha(), 255);
    EXPECT_LT (browserShot.getPixelAt (5, 440).getRed(), 80);

    // The shot taken outside root shows the disabled SAVE and the note explaining it.
    files().setRoot (root.getParentDirectory());
    pump (250);
    writeScreenshot (snapshot (pedal), "preset_save_browser_outside.png");
    files().setRoot (root);
    pump (250);
    ASSERT_TRUE (click (newFolderButton()));
    writeScreenshot (snapshot (pedal), "preset_new_folder.png");
    ASSERT_TRUE (click (browser->getNewFolderComponent()->getCancelButton()));

    browser->hidePanel();
    // A warning with a single OK key; the message is set before showPanel.
    alert.setMessage ("\"Deep Pulse.dqmp\"\nwas made using a newer version of Vantiro QM5217.\n"
                      "To use this preset correctly, please install the newest version from: https://www.dravon-audio.com/downloads");
    alert.showPanel (DravonAlertComponent::okOnly, DravonAlertComponent::warningIcon);
    writeScreenshot (snapshot (pedal), "alert_warning.png");

    // The overwrite question's layout: two keys and a warning icon.
    alert.setMessage ("Are you sure you want to overwrite this preset?\n\n\"Slow Swells/Ocean Breath.dqmp\"");
    alert.showPanel (DravonAlertComponent::okAndCancel, DravonAlertComponent::warningIcon);
    writeScreenshot (snapshot (pedal), "alert_overwrite.png");
    alert.hidePanel();

    // Detached before the local pedal goes out of scope; the browser is destroyed later, in
    // TearDown.
    pedal.removeChildComponent (browser.get());
    pedal.removeChildComponent (&alert);
}
