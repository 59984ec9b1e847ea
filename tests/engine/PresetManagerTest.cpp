// The preset flows on the engine alone: a bank, a stand-in for the plug-in, a scratch folder.
#include "engine/storage/PresetManager.h"
#include "PresetTestSupport.h"

#include <gtest/gtest.h>

namespace params = vantiro::parameters;
namespace patch = vantiro::patch;

namespace
{
class PresetFlows : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File::createTempFile ("vantiro-presets");
        ASSERT_TRUE (folder.createDirectory());
        bank.initialise();
        // Every reported problem and every change of current preset is recorded for the tests to
        // check.
        manager.onProblem = [this] (const juce::String& problem) { problems.add (problem); };
        manager.onCurrentPresetChanged = [this] { ++presetChanges; };
    }

    void TearDown() override { folder.deleteRecursively(); }

    /** A preset file below the folder whose depth is the given value. */
    juce::File addPreset (const juce::String& relative, float depth, const char* product = patch::productId)
    {
        return preset_test::writePreset (folder, relative, depth, product);
    }

    // Members are built in declaration order, so bank exists before host and manager take it; the
    // lambda reads folder when it is called, after SetUp has set it.
    juce::File folder;
    ProgramBank bank;
    preset_test::RecordingHost host { bank };
    PresetManager manager { bank, host, [this] { return folder; } };
    juce::StringArray problems;
    int presetChanges = 0;
};
/** The text with '/' as this system writes a path ('\\' on Windows), for messages that show one. */
juce::String native (const juce::String& text) { return text.replaceCharacter ('/', juce::File::getSeparatorChar()); }
} // namespace

TEST_F (PresetFlows, ALoadAppliesThePresetTellsTheHostAndMakesItCurrent)
{
    addPreset ("Slow/Deep.dqmp", 0.9f);
    // Clears any pending change flags, so the check after the load sees only the flags the load
    // raised.
    bank.takeChanges();

    // The path is given with '\' between folders, and getCurrentPath returns it in the same form.
    EXPECT_EQ (manager.load ("Slow\\Deep.dqmp"), patch::presetApplied);

    EXPECT_FLOAT_EQ (bank.getParameter (params::depth), 0.9f);
    EXPECT_EQ (manager.getCurrentPath(), "Slow\\Deep.dqmp");
    EXPECT_FALSE (manager.isModified());
    EXPECT_EQ (host.told.size(), (size_t) params::numParameters) << "the host hears of all nine values";
    EXPECT_EQ (bank.takeChanges() & (ProgramBank::parametersChanged | ProgramBank::presetChanged),
               (std::uint32_t) (ProgramBank::parametersChanged | ProgramBank::presetChanged));
    EXPECT_EQ (presetChanges, 1);
    EXPECT_TRUE (problems.isEmpty());

    // Any parameter change after a load marks the preset as modified.
    bank.setParameter (params::depth, 0.2f);
    EXPECT_TRUE (manager.isModified());
}

TEST_F (PresetFlows, AFailedLoadKeepsValuesAndPathAndSaysWhy)
{
    // A preset written with another product id, so it reads but belongs to something else.
    addPreset ("Other.dqmp", 0.9f, "com.someone.Else");
    folder.getChildFile ("Broken.dqmp").replaceWithText ("nothing");
    bank.setParameter (params::depth, 0.3f);

    const struct
    {
        const char* path;
        patch::LoadResult result;
        const char* says;
    } cases[] = {
        { "Missing.dqmp", patch::notAPatch, "could not be loaded" }, { "Broken.dqmp", patch::notAPatch, "could not be loaded" },
        { "Other.dqmp", patch::otherProduct, "another product" },    { "..\\Outside.dqmp", patch::notAPatch, "not in the preset folder" },
        { "Bell\a.dqmp", patch::notAPatch, "control characters" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        problems.clear();
        host.told.clear();

        EXPECT_EQ (manager.load (c.path), c.result);
        // Each failed load leaves the current path, the depth of 0.3 and the host untouched, and
        // reports exactly one problem.
        EXPECT_EQ (manager.getCurrentPath(), ProgramBank::initialPresetPath);
        EXPECT_FLOAT_EQ (bank.getParameter (params::depth), 0.3f);
        EXPECT_TRUE (host.told.empty());
        ASSERT_EQ (problems.size(), 1);
        EXPECT_TRUE (problems[0].contains (c.says)) << problems[0];
    }
}

TEST_F (PresetFlows, ASaveRequestSaysWhatHappensNext)
{
    addPreset ("Deep.dqmp", 0.5f);
    // A folder named Taken.dqmp, so a save typed as Taken collides with it once the extension is
    // added.
    folder.getChildFile ("Taken.dqmp").createDirectory();
    ASSERT_TRUE (folder.getChildFile ("Slow").createDirectory());

    // A typed name gains .dqmp when it lacks it (New becomes New.dqmp); an existing file must be
    // asked about first; a backslash, a folder in the way, a place outside the folder or a missing
    // subfolder refuse the save.
    const struct
    {
        juce::File chosen;
        juce::String typed;
        const char* target; // file name written, when the request may go on
        bool askFirst;
        const char* problem; // part of the message, when it may not
    } cases[] = {
        { folder.getChildFile ("New"), "New", "New.dqmp", false, "" },
        { folder.getChildFile ("Deep.dqmp"), "Deep.dqmp", "Deep.dqmp", true, "" },
        { folder.getChildFile ("Deep"), "Deep", "Deep.dqmp", true, "" },
        { folder.getChildFile ("a\\b"), "a\\b", "", false, "cannot be used" },
        { folder.getChildFile ("Taken"), "Taken", "", false, "A folder named \"Taken.dqmp\"" },
        { folder.getSiblingFile ("Elsewhere").getChildFile ("x"), "x", "", false, "inside the preset folder" },
        // A typed folder part saves into that folder when it is there, and never makes it.
        { folder.getChildFile ("Slow/Deep"), "Slow/Deep", "Deep.dqmp", false, "" },
        { folder.getChildFile ("a/b"), "a/b", "", false, "There is no folder \"a\" in the preset folder" },
        { folder.getChildFile ("Slow/x/y"), "Slow/x/y", "", false, "There is no folder \"Slow/x\"" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.chosen.getFullPathName());
        problems.clear();
        const auto request = manager.requestSave (c.chosen, c.typed);

        // A non-empty problem marks a case that must be refused; for those only the message and
        // the report are checked.
        if (*c.problem != 0)
        {
            // Expected messages are written with '/' and turned into this system's separator
            // before matching.
            EXPECT_TRUE (request.problem.contains (native (c.problem))) << request.problem;
            EXPECT_EQ (problems, juce::StringArray (request.problem)) << "the user is told";
            continue;
        }

        EXPECT_EQ (request.problem, "");
        EXPECT_EQ (request.target.getFileName(), c.target);
        EXPECT_EQ (request.askFirst, c.askFirst);
        EXPECT_TRUE (problems.isEmpty());
    }

    // The question shows the path relative to the preset folder, not the full path.
    EXPECT_EQ (manager.overwriteQuestion (folder.getChildFile ("Slow/Deep.dqmp")),
               native ("Are you sure you want to overwrite this preset?\n\n\"Slow/Deep.dqmp\""));
    EXPECT_FALSE (folder.getChildFile ("a").exists()) << "asking made no folder";
}

TEST_F (PresetFlows, ASaveWritesTheActiveChannelAndMakesItCurrentUnlessItFails)
{
    bank.setParameter (params::depth, 0.75f);
    EXPECT_FALSE (manager.currentPresetIsSaved());

    // Saving into the existing Slow folder makes the file current under its '\' form and raises
    // exactly one preset change.
    ASSERT_TRUE (manager.save (folder.getChildFile ("Slow/Deep.dqmp")));
    EXPECT_EQ (manager.getCurrentPath(), "Slow\\Deep.dqmp");
    EXPECT_TRUE (manager.currentPresetIsSaved());
    EXPECT_FALSE (manager.isModified());
    EXPECT_EQ (presetChanges, 1);

    // A second bank and manager read the file back, so what is checked is what reached the disk,
    // not the first bank's values.
    ProgramBank reloaded;
    reloaded.initialise();
    preset_test::RecordingHost otherHost { reloaded };
    PresetManager other { reloaded, otherHost, [this] { return folder; } };
    ASSERT_EQ (other.load ("Slow\\Deep.dqmp"), patch::presetApplied);
    EXPECT_FLOAT_EQ (reloaded.getParameter (params::depth), 0.75f);

    // A file where the folder should be: nothing is written and the current preset stays.
    folder.getChildFile ("Blocked").replaceWithText ("in the way");
    // Saving through a file where the folder should be fails with one reported problem, and
    // neither the current path nor the change count moves.
    EXPECT_FALSE (manager.save (folder.getChildFile ("Blocked/Deep.dqmp")));
    EXPECT_EQ (manager.getCurrentPath(), "Slow\\Deep.dqmp");
    EXPECT_EQ (problems.size(), 1);
    EXPECT_EQ (presetChanges, 1);
}

TEST_F (PresetFlows, TheFolderItselfAndWhatIsBelowItAreWithin)
{
    EXPECT_TRUE (manager.isWithinFolder (folder));
    EXPECT_TRUE (manager.isWithinFolder (folder.getChildFile ("Slow")));
    EXPECT_FALSE (manager.isWithinFolder (folder.getParentDirectory()));
    // Its path starts with the folder's path as text, yet it is a sibling; the test expects it to
    // be outside.
    EXPECT_FALSE (manager.isWithinFolder (juce::File (folder.getFullPathName() + "-sibling")));
    // getChildFile resolves the '..' parts, so this names the folder's parent.
    EXPECT_FALSE (manager.isWithinFolder (folder.getChildFile ("Slow/../..")));
}
