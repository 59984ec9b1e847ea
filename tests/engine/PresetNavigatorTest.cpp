// Previous/next, the position after a preset that fails, the modified marker and the save
// sequence, on the engine alone: what the preset menu, the save browser and the editor show.
#include "engine/storage/PresetNavigator.h"
#include "PresetTestSupport.h"
#include "engine/storage/PresetManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace params = vantiro::parameters;
namespace patch = vantiro::patch;
using Direction = PresetNavigator::Direction;
using SaveStep = PresetNavigator::SaveStep;

namespace
{
// Each test gets its own temporary preset folder. The manager reads that folder through a lambda,
// so a test can empty or refill it without rebuilding anything. Every problem the manager reports
// is kept in problems, so a test can count the failures that were reported.
class Navigator : public testing::Test
{
protected:
    void SetUp() override
    {
        // createTempFile only chooses a name that is not taken yet, so the folder has to be made
        // before any preset is written. The ASSERT ends the test when the folder cannot be made.
        ASSERT_TRUE (folder.createDirectory());
        // The bank starts from its initialised values, which the tests compare with
        // params::defaultOf and with depths read back from files.
        bank.initialise();
        // Tests that expect exactly one reported failure clear this list first and then check that
        // its size is 1.
        manager.onProblem = [this] (const juce::String& problem) { problems.add (problem); };
    }

    void TearDown() override
    {
        // Read-only flags are cleared first so that deleteRecursively can remove files a test left
        // read-only, such as Locked.dqmp in the save sequence.
        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
            entry.getFile().setReadOnly (false);
        folder.deleteRecursively();
    }

    // Writes a loadable preset at the relative path, making sub-folders as needed, with the given
    // depth. The returned file lets a test spoil it or read it back later.
    juce::File addPreset (const juce::String& relative, float depth) { return preset_test::writePreset (folder, relative, depth); }

    /** An empty preset folder again. */
    void emptyFolder()
    {
        // Going through TearDown also clears read-only flags. Tests that loop over cases call this
        // so each case starts from an empty folder.
        TearDown();
        ASSERT_TRUE (folder.createDirectory());
    }

    /** The preset loaded now as the views show it: the path, the name with its marker. */
    juce::String shown()
    {
        auto& cursor = navigator.getCursor();
        // Joins the manager's current path, the cursor's name and "*" when the cursor is modified.
        // After navigator.load ("Warm.dqmp") with nothing changed this gives "Warm.dqmp Warm";
        // after a changed depth and checkModified it gives "Warm.dqmp Warm*".
        return manager.getCurrentPath() + " " + cursor.getCurrentName() + (cursor.isModified() ? "*" : "");
    }

    juce::String positionName()
    {
        const auto& cursor = navigator.getCursor();
        // Position 0 means no library item. Positions above 0 are one-based, so position 2 names
        // items[1].
        return cursor.getPosition() > 0 ? cursor.getLibrary().items[(size_t) cursor.getPosition() - 1].name : juce::String ("none");
    }

    /** The depth a preset file holds, read as a load reads it; -1 when it cannot be loaded. */
    float depthOnDisk (const juce::File& file)
    {
        // A separate bank, host and manager over the same folder, so reading a file back never
        // changes the bank or the current path under test.
        ProgramBank other;
        other.initialise();
        preset_test::RecordingHost otherHost { other };
        PresetManager reader { other, otherHost, [this] { return folder; } };
        // toStoredPath turns the file into the folder-relative path that load takes. A missing or
        // unloadable file gives -1, which no written depth equals.
        return patch::appliedValues (reader.load (vantiro::presets::toStoredPath (folder, file))) ? other.getParameter (params::depth) : -1.0f;
    }

    juce::File folder { juce::File::createTempFile ("vantiro-navigator") };
    ProgramBank bank;
    preset_test::RecordingHost host { bank };
    PresetManager manager { bank, host, [this] { return folder; } };
    // Navigators built later in a test share this manager, and so share its bank and current path,
    // but each one has its own cursor.
    PresetNavigator navigator { manager };
    juce::StringArray problems;
};

/** Answers the save sequence's questions as a panel would, and remembers what was asked. */
struct Answerer
{
    // yes calls proceed at once, no drops it, and later keeps it in pending so the test can answer
    // after save has returned.
    enum class Answer
    {
        yes,
        no,
        later
    };

    PresetNavigator::Question question()
    {
        return [this] (const juce::String& text, std::function<void()> proceed)
        {
            // The text is recorded whatever the answer, so a test can check that a question was
            // asked and which quoted path it named.
            asked.add (text);
            if (answer == Answer::yes)
                proceed();
            else if (answer == Answer::later)
                pending = std::move (proceed);
        };
    }

    // A question is declined unless a test sets another answer.
    Answer answer = Answer::no;
    juce::StringArray asked;
    std::function<void()> pending;
};
} // namespace

//==============================================================================
TEST_F (Navigator, StepsInLibraryOrderAndWrapsAround)
{
    addPreset ("Warm.dqmp", 0.2f);
    addPreset ("Wide.dqmp", 0.3f);
    addPreset ("Slow/Deep.dqmp", 0.1f); // sub-folders first: item 1
    // Not a preset: Wide.dqmp steps on to Slow\Deep.dqmp, so stepping never lands on this file.
    folder.getChildFile ("Note.txt").replaceWithText ("not a preset");

    // The listing order is Slow\Deep, Warm, Wide. Init.dqmp is not in the library, so next from it
    // takes the first item and previous takes the last.
    const struct
    {
        const char* from; // the current preset before the step
        Direction direction;
        const char* to;
        float depth;
    } cases[] = {
        { "Init.dqmp", Direction::next, "Slow\\Deep.dqmp", 0.1f },     // no position: next is the first
        { "Init.dqmp", Direction::previous, "Wide.dqmp", 0.3f },       // and previous the last
        { "Slow\\Deep.dqmp", Direction::next, "Warm.dqmp", 0.2f },     // out of the sub-folder
        { "Warm.dqmp", Direction::next, "Wide.dqmp", 0.3f },           // the folder's own files
        { "Wide.dqmp", Direction::next, "Slow\\Deep.dqmp", 0.1f },     // wraps to the first
        { "Slow\\Deep.dqmp", Direction::previous, "Wide.dqmp", 0.3f }, // wraps to the last
        { "Wide.dqmp", Direction::previous, "Warm.dqmp", 0.2f },       // back
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.from) + (c.direction == Direction::next ? " next" : " previous"));
        // A fresh navigator per case, so its position comes only from the current file set just
        // below and not from an earlier case's step.
        PresetNavigator fresh { manager };
        manager.setCurrentPath (c.from);
        // Stored paths use backslashes. The cursor finds its position from this file, while the
        // manager's path is what the step is checked against.
        fresh.getCursor().setCurrentFile (c.from);

        // An optional holding presetApplied means a step was taken and its load succeeded. An
        // empty optional, as in the next test, means no step was taken.
        EXPECT_EQ (fresh.step (c.direction), std::optional (patch::presetApplied));
        EXPECT_EQ (manager.getCurrentPath(), c.to);
        EXPECT_FLOAT_EQ (bank.getParameter (params::depth), c.depth);
        EXPECT_EQ (fresh.getCursor().getCurrentFile(), c.to);
        EXPECT_FALSE (fresh.getCursor().isModified());
    }

    EXPECT_TRUE (problems.isEmpty());
}

TEST_F (Navigator, WithoutPresetsSteppingDoesNothingUntilOneIsThere)
{
    const auto missing = folder.getChildFile ("missing");
    // A manager whose folder does not exist. Together with the empty fixture folder, this covers
    // both ways of having no presets.
    PresetManager elsewhere { bank, host, [missing] { return missing; } };
    PresetNavigator inMissingFolder { elsewhere };

    for (auto* navigatorWithNone : { &navigator, &inMissingFolder })
    {
        for (const auto direction : { Direction::next, Direction::previous })
        {
            // With nothing listed, no load happens: depth keeps its default and the path stays
            // ProgramBank::initialPresetPath.
            EXPECT_FALSE (navigatorWithNone->step (direction).has_value());
            EXPECT_EQ (bank.getParameter (params::depth), params::defaultOf (params::depth));
            EXPECT_EQ (navigatorWithNone->getManager().getCurrentPath(), ProgramBank::initialPresetPath);
        }
    }

    EXPECT_TRUE (problems.isEmpty()) << "nothing worth a message";
    EXPECT_FALSE (missing.exists()) << "stepping never makes the folder";

    // A preset copied in since the listing was read: an empty listing is read again.
    addPreset ("Warm.dqmp", 0.2f);
    // This navigator has already stepped over an empty listing. Because an empty listing is read
    // again, the new Warm.dqmp is found.
    EXPECT_EQ (navigator.step (Direction::next), std::optional (patch::presetApplied));
    EXPECT_EQ (manager.getCurrentPath(), "Warm.dqmp");
}

TEST_F (Navigator, StepsUseTheListingAsLastRead)
{
    addPreset ("A.dqmp", 0.1f);
    addPreset ("C.dqmp", 0.3f);
    // Setting the current file reads the listing as A, C. B is written afterwards, so it is not in
    // that listing yet.
    navigator.getCursor().setCurrentFile ("A.dqmp");
    addPreset ("B.dqmp", 0.2f);

    // A listing that is not empty is not read again on a step, so next from A goes to C.
    navigator.step (Direction::next);
    EXPECT_EQ (manager.getCurrentPath(), "C.dqmp") << "B came after the listing was read";
    // Loading C read the listing again, so it is now A, B, C, and previous from C reaches B.
    navigator.step (Direction::previous);
    EXPECT_EQ (manager.getCurrentPath(), "B.dqmp") << "loading read it again";
}

//==============================================================================
// A preset that fails to load is stepped over, not into again and again, whatever the failure.
TEST_F (Navigator, AFailedStepShowsTheLoadedPresetAndTheNextStepMovesPastIt)
{
    const struct
    {
        const char* what;
        std::function<void (const juce::File& b)> spoil;
        patch::LoadResult result;
        // With a spoiled file still listed, previous from C lands on B again and fails. When the
        // file is gone, the position went back to A.
        bool stillListed; // then the position stays on it, and a step back from C fails on it once more
    } cases[] = {
        { "not a preset", [] (const juce::File& b) { b.replaceWithText ("not a preset"); }, patch::notAPatch, true },
        { "another product's", [] (const juce::File& b) { preset_test::writePreset (b.getParentDirectory(), b.getFileName(), 0.2f, "com.someone.Else"); },
          patch::otherProduct, true },
        { "gone since the listing was read", [] (const juce::File& b) { b.deleteFile(); }, patch::notAPatch, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        emptyFolder();
        addPreset ("A.dqmp", 0.1f);
        const auto b = addPreset ("B.dqmp", 0.2f);
        addPreset ("C.dqmp", 0.3f);
        manager.load ("A.dqmp");
        PresetNavigator fresh { manager };
        // The listing is read here, before B is spoiled, so every case still has B listed when the
        // step is taken.
        fresh.getCursor().setCurrentFile (manager.getCurrentPath());
        c.spoil (b);
        problems.clear();

        // The step to B fails with that load's own result. It reports one problem and leaves A's
        // values and A's name in place.
        EXPECT_EQ (fresh.step (Direction::next), std::optional (c.result));
        EXPECT_EQ (problems.size(), 1) << "the failure is reported";
        EXPECT_EQ (manager.getCurrentPath(), "A.dqmp");
        EXPECT_FLOAT_EQ (bank.getParameter (params::depth), 0.1f) << "the values stay";
        EXPECT_EQ (fresh.getCursor().getCurrentFile(), "A.dqmp") << "the name is that of the values loaded";
        EXPECT_FALSE (fresh.getCursor().isModified());
        EXPECT_EQ (fresh.getCursor().storedPathOf (fresh.getCursor().getPosition()), c.stillListed ? "B.dqmp" : "A.dqmp")
            << "the position stays on the failed file while it is there";

        // From B's position, or from A's once B is gone, next reaches C.
        EXPECT_EQ (fresh.step (Direction::next), std::optional (patch::presetApplied));
        EXPECT_EQ (manager.getCurrentPath(), "C.dqmp") << "the next step moves past it";

        if (c.stillListed)
        {
            // Previous from C fails on B again and the path stays C. The position is left on B, so
            // the previous step below reaches A.
            fresh.step (Direction::previous);
            EXPECT_EQ (manager.getCurrentPath(), "C.dqmp");
        }

        fresh.step (Direction::previous);
        EXPECT_EQ (manager.getCurrentPath(), "A.dqmp") << "and so does the previous one";
    }
}

TEST_F (Navigator, ThePositionOfAFailedStepSurvivesReadingAgainButNotAnotherCurrentFile)
{
    addPreset ("A.dqmp", 0.1f);
    folder.getChildFile ("B.dqmp").replaceWithText ("not a preset");
    addPreset ("C.dqmp", 0.3f);
    addPreset ("D.dqmp", 0.4f);
    manager.load ("A.dqmp");
    navigator.getCursor().setCurrentFile ("A.dqmp");
    // The step from A to the unreadable B fails, and the position stays on B.
    navigator.step (Direction::next);
    ASSERT_EQ (positionName(), "B");

    // The cases run in order on the same navigator, each starting from the position the previous
    // case left.
    const struct
    {
        const char* what;
        std::function<void()> action;
        const char* position;
    } cases[] = {
        { "the listing read again", [this] { navigator.getCursor().rescan(); }, "B" },
        { "the same current file set again (every refresh does)", [this] { navigator.getCursor().setCurrentFile ("A.dqmp"); }, "B" },
        { "a preset added before it: IDs move, the position follows its file",
          [this]
          {
              // Sorting puts this file before A, so every item's position moves up by one while
              // the position still names B.
              addPreset ("0 First.dqmp", 0.0f);
              navigator.getCursor().rescan();
          },
          "B" },
        { "another current file", [this] { navigator.getCursor().setCurrentFile ("D.dqmp"); }, "D" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.action();
        EXPECT_EQ (positionName(), c.position);
    }
}

TEST_F (Navigator, AFailedStepMarksTheLoadedPresetWhenTheValuesDifferFromIt)
{
    addPreset ("A.dqmp", 0.1f);
    folder.getChildFile ("B.dqmp").replaceWithText ("not a preset");
    // navigator.load loads the file and also sets the cursor's current file, so the marker is
    // compared against A.
    navigator.load ("A.dqmp");
    // A changed value with no checkModified, so the marker is not set yet.
    bank.setParameter (params::depth, 0.7f);

    navigator.step (Direction::next);
    // The failed step checks the values against A's file: 0.7 differs from the stored 0.1, so A is
    // shown marked.
    EXPECT_EQ (shown(), "A.dqmp A*");
    EXPECT_FLOAT_EQ (bank.getParameter (params::depth), 0.7f) << "the changed values are still there";
}

//==============================================================================
// The marker, "*" after the name: the values no longer match the current preset's file.
TEST_F (Navigator, TheMarkerFollowsTheValuesAndTheCurrentFile)
{
    addPreset ("Warm.dqmp", 0.2f);
    addPreset ("Wide.dqmp", 0.3f);
    auto& cursor = navigator.getCursor();

    // Counts libraryCursorChanged calls, checked after the steps.
    struct Redraws : vantiro::presets::LibraryCursor::Listener
    {
        void libraryCursorChanged() override { ++count; }
        int count = 0;
    } redraws;
    cursor.addListener (redraws);

    // Each step runs on the state the previous one left. Init.dqmp is shown marked because there
    // is no library file to compare it with. Once depth is 0.9, Warm's stored 0.2 differs, and the
    // marker stays until a step loads Wide.
    const struct
    {
        const char* what;
        std::function<void()> action;
        const char* shown;
    } steps[] = {
        { "the initial preset, no file in the library", [&] { cursor.setCurrentFile (manager.getCurrentPath()); }, "Init.dqmp Init*" },
        { "a preset loaded", [&] { navigator.load ("Warm.dqmp"); }, "Warm.dqmp Warm" },
        { "checked against its file", [&] { navigator.checkModified(); }, "Warm.dqmp Warm" },
        { "a value changed, then checked",
          [&]
          {
              bank.setParameter (params::depth, 0.9f);
              navigator.checkModified();
          },
          "Warm.dqmp Warm*" },
        { "marked again", [&] { cursor.markModified(); }, "Warm.dqmp Warm*" },
        { "the same file set again (the editor's refresh)",
          [&]
          {
              cursor.setCurrentFile ("Warm.dqmp");
              navigator.checkModified();
          },
          "Warm.dqmp Warm*" },
        { "a step", [&] { navigator.step (Direction::next); }, "Wide.dqmp Wide" },
        { "marked by hand", [&] { cursor.markModified(); }, "Wide.dqmp Wide*" },
        { "chosen in the menu again",
          [&]
          {
              // Choosing the current position returns true because Wide is shown modified. Loading
              // then brings back the file's own depth, so the marker goes.
              ASSERT_TRUE (cursor.choose (cursor.getPosition()));
              navigator.load (cursor.getCurrentFile());
          },
          "Wide.dqmp Wide" },
        { "changed, then saved over its file",
          [&]
          {
              bank.setParameter (params::depth, 0.5f);
              cursor.markModified();
              // The bank's values are written over Wide's file, so they match it again and the
              // marker set just before is cleared.
              ASSERT_TRUE (navigator.write (folder.getChildFile ("Wide.dqmp")));
          },
          "Wide.dqmp Wide" },
    };

    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.what);
        s.action();
        EXPECT_EQ (shown(), s.shown);
    }

    // Every change is drawn; a marker set twice is drawn once.
    const auto before = redraws.count;
    cursor.markModified();
    // The second markModified finds the cursor already marked, so only one change is sent.
    cursor.markModified();
    EXPECT_EQ (redraws.count, before + 1);
    // redraws is a local of the test body, while the cursor belongs to the fixture, so the
    // listener is removed before redraws goes out of scope.
    cursor.removeListener (redraws);
}

TEST_F (Navigator, AChoiceLoadsWhenItIsNewOrWhatWasShownDiffers)
{
    addPreset ("Warm.dqmp", 0.2f);
    addPreset ("Wide.dqmp", 0.3f);
    auto& cursor = navigator.getCursor();
    cursor.setCurrentFile ("Warm.dqmp");
    // Two items, Warm then Wide, so Warm is position 1. choose (0) and choose (3) fall outside
    // 1..2.
    const auto warm = cursor.getPosition();

    EXPECT_TRUE (cursor.choose (warm)) << "a first choice";
    EXPECT_FALSE (cursor.choose (warm)) << "the same again, shown as it is";
    cursor.markModified();
    EXPECT_TRUE (cursor.choose (warm)) << "the same, shown as modified: reloaded";
    EXPECT_FALSE (cursor.isModified());
    // Moves the shown item to Wide without loading, so choosing Warm again counts as a change.
    cursor.selectNext();
    EXPECT_TRUE (cursor.choose (warm)) << "the same, while another was shown";
    EXPECT_FALSE (cursor.choose (0)) << "a dismissed menu";
    EXPECT_FALSE (cursor.choose (3)) << "no such item";
    EXPECT_EQ (cursor.getCurrentFile(), "Warm.dqmp");
}

//==============================================================================
// The one save sequence: checked, asked about only when a preset is there, written, shown.
TEST_F (Navigator, TheSaveSequenceAsksOnlyBeforeOverwritingAndNeverClaimsAFailure)
{
    using Answer = Answerer::Answer;

    // path "Init.dqmp" means the current preset did not change. reported means exactly one problem
    // was reported; otherwise none was.
    const struct
    {
        const char* what;
        const char* typed; // in the preset folder
        Answer answer;
        const char* asked; // the question's quoted path, when one is asked
        SaveStep step;
        bool written;     // the file holds the current values afterwards
        const char* path; // the current preset afterwards
        bool reported;
    } cases[] = {
        { "a new name", "New", Answer::no, nullptr, SaveStep::saved, true, "New.dqmp", false },
        { "a new name in a sub-folder", "Slow/New", Answer::no, nullptr, SaveStep::saved, true, "Slow\\New.dqmp", false },
        { "a preset that is there, cancelled", "Deep", Answer::no, "Deep.dqmp", SaveStep::asked, false, "Init.dqmp", false },
        { "a preset that is there, confirmed", "Deep", Answer::yes, "Deep.dqmp", SaveStep::asked, true, "Deep.dqmp", false },
        { "a name a stored path cannot carry", "a\\b", Answer::yes, nullptr, SaveStep::refused, false, "Init.dqmp", true },
        { "a folder that is not there", "Gone/New", Answer::yes, nullptr, SaveStep::refused, false, "Init.dqmp", true },
        { "a read-only preset, confirmed", "Locked", Answer::yes, "Locked.dqmp", SaveStep::asked, false, "Init.dqmp", true },
        { "a name the file system cannot hold", nullptr, Answer::yes, nullptr, SaveStep::failed, false, "Init.dqmp", true },
    };

    // 300 characters is longer than common file systems allow for one name, so the earlier checks
    // pass and only the write fails.
    const auto longName = juce::String::repeatedString ("x", 300);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        emptyFolder();
        // Every case starts the same way: a Slow sub-folder, Deep.dqmp at 0.1, a read-only
        // Locked.dqmp, the initial preset current and depth 0.75.
        ASSERT_TRUE (folder.getChildFile ("Slow").createDirectory());
        const auto deep = addPreset ("Deep.dqmp", 0.1f);
        ASSERT_TRUE (addPreset ("Locked.dqmp", 0.1f).setReadOnly (true));
        manager.setCurrentPath (ProgramBank::initialPresetPath);
        navigator.getCursor().setCurrentFile (ProgramBank::initialPresetPath);
        bank.setParameter (params::depth, 0.75f);
        problems.clear();

        const auto typed = c.typed != nullptr ? juce::String (c.typed) : longName;
        // The typed name has no extension. The save adds .dqmp, which is why the checks below read
        // chosen plus ".dqmp".
        const auto chosen = folder.getChildFile (typed);
        Answerer answerer;
        answerer.answer = c.answer;
        int afterSave = 0;

        // The returned step shows where the sequence ended. saved means written without a
        // question. asked means a question was put, whatever the answer and even if writing then
        // failed. refused means it stopped before asking. failed means the write itself failed.
        EXPECT_EQ (navigator.save (chosen, typed, answerer.question(), [&] { ++afterSave; }), c.step);

        if (c.asked != nullptr)
            EXPECT_EQ (answerer.asked, juce::StringArray (juce::String ("Are you sure you want to overwrite this preset?\n\n\"") + c.asked + "\""));
        else
            EXPECT_TRUE (answerer.asked.isEmpty()) << "no question";

        // depthOnDisk gives -1 for a missing or unloadable file, so this holds only when the
        // current 0.75 was written.
        EXPECT_EQ (depthOnDisk (juce::File (chosen.getFullPathName() + ".dqmp")) == 0.75f, c.written);
        EXPECT_EQ (depthOnDisk (deep), juce::String (c.path) == "Deep.dqmp" ? 0.75f : 0.1f) << "a preset is overwritten only when confirmed";
        EXPECT_EQ (manager.getCurrentPath(), c.path);
        EXPECT_EQ (navigator.getCursor().getCurrentFile(), c.path) << "the views show what is current";
        // After a write the values match a file. Otherwise the current preset is still Init.dqmp,
        // which has no file and so stays marked.
        EXPECT_EQ (navigator.getCursor().isModified(), ! c.written) << "Init.dqmp is no preset file";
        EXPECT_EQ (afterSave, c.written ? 1 : 0) << "the caller goes on only after a save";
        EXPECT_EQ (problems.size(), c.reported ? 1 : 0) << problems.joinIntoString ("; ");
        EXPECT_FLOAT_EQ (bank.getParameter (params::depth), 0.75f);
    }
}

TEST_F (Navigator, AnOverwriteWithNoOneToAskOrAnswerLaterWritesOnlyOnTheAnswer)
{
    const auto deep = addPreset ("Deep.dqmp", 0.1f);
    const auto before = deep.loadFileAsString();
    bank.setParameter (params::depth, 0.75f);

    // With no question callback, overwriting an existing preset is refused and the file stays as
    // it was.
    EXPECT_EQ (navigator.save (folder.getChildFile ("Deep"), "Deep", nullptr), SaveStep::refused);
    EXPECT_EQ (deep.loadFileAsString(), before) << "never overwritten unasked";

    Answerer answerer;
    answerer.answer = Answerer::Answer::later;
    // The question was put, and proceed is kept in pending. Nothing is written until pending is
    // called.
    EXPECT_EQ (navigator.save (folder.getChildFile ("Deep"), "Deep", answerer.question()), SaveStep::asked);
    EXPECT_EQ (deep.loadFileAsString(), before) << "nothing before the answer";
    ASSERT_NE (answerer.pending, nullptr);
    // Answering now writes the file and makes Deep.dqmp current, even though save returned long
    // before.
    answerer.pending();
    EXPECT_NE (deep.loadFileAsString(), before);
    EXPECT_EQ (manager.getCurrentPath(), "Deep.dqmp");
}

// "Save Preset": the same sequence over the current preset, asked about whatever its name.
TEST_F (Navigator, SavingOverTheCurrentPresetAsksFirstOrLeavesTheNameToTheCaller)
{
    // An upper-case extension: the current path is used as it stands, so nothing should be written
    // to a name with .dqmp added.
    addPreset ("Slow/Deep.DQMP", 0.1f);
    bank.setParameter (params::depth, 0.75f);
    Answerer answerer;
    answerer.answer = Answerer::Answer::yes;

    // None of these has a file to save over: the initial preset, a folder, a missing file and a
    // path that leads out of the folder. Each gives false without a question.
    for (const auto* notThere : { "Init.dqmp", "Slow", "Missing.dqmp", "..\\Outside.dqmp" })
    {
        SCOPED_TRACE (notThere);
        manager.setCurrentPath (notThere);
        EXPECT_FALSE (navigator.saveOverCurrent (answerer.question()));
        EXPECT_TRUE (answerer.asked.isEmpty());
    }

    manager.setCurrentPath ("Slow\\Deep.DQMP");
    // The question quotes the stored path with the platform's separator.
    EXPECT_TRUE (navigator.saveOverCurrent (answerer.question()));
    EXPECT_EQ (answerer.asked, juce::StringArray ("Are you sure you want to overwrite this preset?\n\n\"" +
                                                  juce::String ("Slow/Deep.DQMP").replaceCharacter ('/', juce::File::getSeparatorChar()) + "\""));
    EXPECT_FALSE (folder.getChildFile ("Slow/Deep.DQMP.dqmp").exists()) << "the file itself, never one with the extension added";
    EXPECT_FALSE (manager.isModified()) << "written";
    EXPECT_EQ (manager.getCurrentPath(), "Slow\\Deep.DQMP");
    EXPECT_TRUE (problems.isEmpty());
}
