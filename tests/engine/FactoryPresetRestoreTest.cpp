// "Restore Factory Presets": the compiled-in bank puts back what is missing, replaces a changed
// factory preset only when told to (after the question), touches nothing else and never writes
// through a link.
#include "engine/storage/FactoryPresetRestore.h"
#include "engine/storage/FactoryBank.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <unistd.h>

using vantiro::presets::FactoryBankEntry;
using vantiro::presets::FactoryPresetRestore;

namespace
{
// A view of a string literal's bytes; literals have static storage, so the spans in the bank stay
// valid for the whole run.
std::span<const unsigned char> bytesOf (std::string_view text) { return { reinterpret_cast<const unsigned char*> (text.data()), text.size() }; }

// One entry for each case SetUp builds: missing (Top, New Folder/Fresh), equal (Same), changed
// (Changed), a dangling link (Link), and a path through a link to a folder outside
// (Elsewhere/Away).
const std::array<FactoryBankEntry, 6> bank { {
    { "Top.dqmp", bytesOf ("top") },
    { "Amp/Same.dqmp", bytesOf ("same") },
    { "Amp/Changed.dqmp", bytesOf ("factory") },
    { "Amp/Link.dqmp", bytesOf ("link") },
    { "Elsewhere/Away.dqmp", bytesOf ("away") },
    { "New Folder/Fresh.dqmp", bytesOf ("fresh") },
} };

void makeLink (const juce::String& target, const juce::File& at)
{
    at.getParentDirectory().createDirectory();
    ASSERT_EQ (::symlink (target.toRawUTF8(), at.getFullPathName().toRawUTF8()), 0) << at.getFullPathName();
}

/** Every path below a folder with its kind and, for files, its text. */
juce::StringArray layoutOf (const juce::File& folder)
{
    juce::StringArray entries;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories, juce::File::FollowSymlinks::no))
    {
        const auto file = entry.getFile();
        // Files also show their text, so a preset rewritten in place shows as a changed entry; the
        // link test comes first because isDirectory follows links.
        const auto kind = file.isSymbolicLink() ? juce::String ("link") : (file.isDirectory() ? juce::String ("folder") : "file " + file.loadFileAsString());
        entries.add (file.getRelativePathFrom (folder) + " " + kind);
    }

    entries.sort (false);
    return entries;
}

/** A user's preset folder holding one of each case, and a folder outside it that nothing may
    write into. */
class Restore : public testing::Test
{
public:
    void SetUp() override
    {
        // createTempFile only names an unused path; the createDirectory calls below make it along
        // with their own folders.
        base = juce::File::createTempFile ("vantiro-restore");
        ASSERT_TRUE (outside().createDirectory());
        ASSERT_TRUE (user().getChildFile ("Amp").createDirectory());

        user().getChildFile ("Amp/Same.dqmp").replaceWithText ("same");
        user().getChildFile ("Amp/Changed.dqmp").replaceWithText ("mine");
        user().getChildFile ("Mine.dqmp").replaceWithText ("my own");
        // A dangling link at a bank name and a link to the outside folder at a bank folder; the
        // survey must count both as the user's.
        makeLink (outside().getChildFile ("nowhere.dqmp").getFullPathName(), user().getChildFile ("Amp/Link.dqmp"));
        makeLink (outside().getFullPathName(), user().getChildFile ("Elsewhere"));
    }

    void TearDown() override { base.deleteRecursively(); }

    juce::File user() const { return base.getChildFile ("Presets"); }
    juce::File outside() const { return base.getChildFile ("outside"); }

    FactoryPresetRestore restorer() const { return { bank, user() }; }

    juce::File base;
};
} // namespace

TEST_F (Restore, SurveySortsTheBankByWhatTheFolderHolds)
{
    const auto survey = restorer().survey();
    // The missing names keep the bank's order, not alphabetical order.
    EXPECT_EQ (survey.missing.joinIntoString ("|"), "Top.dqmp|New Folder/Fresh.dqmp");
    EXPECT_EQ (survey.changed.joinIntoString ("|"), "Amp/Changed.dqmp");
    EXPECT_EQ (survey.leftAlone.joinIntoString ("|"), "Amp/Link.dqmp|Elsewhere/Away.dqmp") << "links are the user's, followed out or dangling";
}

TEST_F (Restore, MissingPresetsComeBackAndNothingElseIsTouched)
{
    const auto outcome = restorer().restore (false);

    EXPECT_EQ (outcome.restored, 2);
    EXPECT_EQ (outcome.replaced, 0);
    // Restored 2 are Top and New Folder/Fresh; left alone 3 are Changed and the two links; Same
    // already matches the bank and is in no count.
    EXPECT_EQ (outcome.leftAlone, 3) << "the changed preset and the two links";
    EXPECT_EQ (outcome.failed, 0) << outcome.firstProblem;

    EXPECT_EQ (layoutOf (user()).joinIntoString ("\n"),
               juce::StringArray ({ "Amp folder", "Amp/Changed.dqmp file mine", "Amp/Link.dqmp link", "Amp/Same.dqmp file same", "Elsewhere link",
                                    "Mine.dqmp file my own", "New Folder folder", "New Folder/Fresh.dqmp file fresh", "Top.dqmp file top" })
                   .joinIntoString ("\n"));
    EXPECT_TRUE (layoutOf (outside()).isEmpty()) << "nothing is written through a link: " << layoutOf (outside()).joinIntoString (", ");
}

TEST_F (Restore, ChangedPresetsAreReplacedOnlyWhenTheUserSaidSo)
{
    EXPECT_EQ (restorer().restore (false).replaced, 0);
    EXPECT_EQ (user().getChildFile ("Amp/Changed.dqmp").loadFileAsString(), "mine");

    const auto outcome = restorer().restore (true);
    EXPECT_EQ (outcome.replaced, 1);
    EXPECT_EQ (outcome.restored, 0) << "restored the first time";
    EXPECT_EQ (user().getChildFile ("Amp/Changed.dqmp").loadFileAsString(), "factory");
    EXPECT_EQ (user().getChildFile ("Mine.dqmp").loadFileAsString(), "my own");
    EXPECT_TRUE (user().getChildFile ("Amp/Link.dqmp").isSymbolicLink());
    EXPECT_TRUE (layoutOf (outside()).isEmpty());

    // Everything in place: running it again changes nothing and says so.
    const auto before = layoutOf (user());
    // On this run Changed already matches, so only the two links are left alone, which is the 2 in
    // the description.
    const auto again = restorer().restore (true);
    EXPECT_EQ (layoutOf (user()), before);
    EXPECT_EQ (FactoryPresetRestore::describe (again),
               "Nothing was restored.\n2 factory presets were left as the preset folder holds them (changed, or a link or a folder has the name).");
}

TEST_F (Restore, AMissingPresetFolderIsMadeAndAFileInTheWayIsReported)
{
    const auto fresh = base.getChildFile ("Documents/Dravon/Presets/VantiroQM5217");
    // The preset folder and its missing parents are made, so all six bank entries are restored.
    const auto outcome = FactoryPresetRestore (bank, fresh).restore (false);
    EXPECT_EQ (outcome.restored, (int) bank.size());
    EXPECT_EQ (fresh.getChildFile ("Amp/Changed.dqmp").loadFileAsString(), "factory");

    const auto blocked = base.getChildFile ("blocked");
    blocked.replaceWithText ("a file");
    // With a file at the folder's own path the whole restore counts as one failure, not six, and
    // the file keeps its text.
    const auto refused = FactoryPresetRestore (bank, blocked).restore (true);
    EXPECT_EQ (refused.failed, 1);
    EXPECT_EQ (refused.restored, 0);
    EXPECT_EQ (blocked.loadFileAsString(), "a file");
    EXPECT_TRUE (FactoryPresetRestore::describe (refused).contains ("cannot be made"));
}

TEST (RestoreTexts, TheQuestionListsTheChangedPresets)
{
    struct Case
    {
        juce::StringArray changed;
        juce::String question;
    };

    // Names lose .dqmp and are quoted one per line; after five the rest are only counted, so seven
    // names give five lines and 'and 2 more', and one name takes the singular wording.
    const Case cases[] = {
        { { "Amp/Throb.dqmp" }, "This factory preset was changed. Replace it with the factory version?\n\n\"Amp/Throb\"" },
        { { "A.dqmp", "B/C.dqmp" }, "These factory presets were changed. Replace them with the factory versions?\n\n\"A\"\n\"B/C\"" },
        { { "1.dqmp", "2.dqmp", "3.dqmp", "4.dqmp", "5.dqmp", "6.dqmp", "7.dqmp" },
          "These factory presets were changed. Replace them with the factory versions?\n\n\"1\"\n\"2\"\n\"3\"\n\"4\"\n\"5\"\nand 2 more" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (FactoryPresetRestore::replaceQuestion (c.changed), c.question);
}

TEST (CompiledInBank, IsTheFactoryFolderByteForByte)
{
    // VANTIRO_FACTORY_PRESETS is the factory preset folder's path, supplied by the build.
    const juce::File folder (VANTIRO_FACTORY_PRESETS);
    juce::StringArray onDisk;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*.dqmp", juce::File::findFiles))
        onDisk.add (entry.getFile().getRelativePathFrom (folder));

    // A case-sensitive sort; the compiled bank must list its entries in this same order for the
    // index-by-index comparison to hold.
    onDisk.sort (false);
    const auto compiled = vantiro::presets::factoryBank();
    ASSERT_EQ ((int) compiled.size(), onDisk.size());

    for (size_t i = 0; i < compiled.size(); ++i)
    {
        const auto path = juce::String (compiled[i].path.data(), compiled[i].path.size());
        EXPECT_EQ (path, onDisk[(int) i]);

        juce::MemoryBlock bytes;
        folder.getChildFile (path).loadFileAsData (bytes);
        // The sizes are compared first, so memcmp never reads past the shorter buffer.
        EXPECT_TRUE (bytes.getSize() == compiled[i].bytes.size() && std::memcmp (bytes.getData(), compiled[i].bytes.data(), bytes.getSize()) == 0) << path;
    }
}
