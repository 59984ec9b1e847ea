// The factory presets of a system-wide install reach each user's preset folder once, and never
// over or through anything of the user's; writing a new file never replaces one.
#include "engine/storage/FactoryPresetCopy.h"
#include "engine/storage/FileReplacer.h"
#include "engine/storage/PresetLocations.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using vantiro::presets::FactoryPresetCopy;
using vantiro::presets::NewFile;

namespace
{
void makeLink (const juce::String& target, const juce::File& at)
{
    // symlink fails when the parent folder is missing, so the parent is made first; a failed
    // ASSERT here returns only from this helper, so a lambda that calls it goes on running.
    at.getParentDirectory().createDirectory();
    ASSERT_EQ (::symlink (target.toRawUTF8(), at.getFullPathName().toRawUTF8()), 0) << at.getFullPathName();
}

juce::String linkTarget (const juce::File& file)
{
    // The buffer starts zeroed and readlink is given one byte less than its size; readlink writes
    // no terminator, so the returned length bounds the string.
    char buffer[4096] {};
    const auto length = ::readlink (file.getFullPathName().toRawUTF8(), buffer, sizeof (buffer) - 1);
    // A failed readlink returns -1 and a link with no target returns 0; both give an empty string.
    return length > 0 ? juce::String::fromUTF8 (buffer, (int) length) : juce::String();
}

/** Every path below the folder (hidden ones too) with its kind: a temporary file left behind,
    or anything written through a link, shows here. */
juce::StringArray layoutOf (const juce::File& folder)
{
    juce::StringArray entries;

    // Links are listed but never entered (FollowSymlinks::no), so a link to the outside folder is
    // one 'link' entry and none of what it points to appears.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories, juce::File::FollowSymlinks::no))
    {
        const auto file = entry.getFile();
        // isSymbolicLink is tested first because isDirectory follows the link, and a link to a
        // folder would otherwise read as 'folder'.
        const auto kind = file.isSymbolicLink() ? "link" : (file.isDirectory() ? "folder" : "file");
        entries.add (file.getRelativePathFrom (folder) + " " + kind);
    }

    // A case-sensitive sort makes two listings of the same tree compare equal whatever order the
    // iterator produced.
    entries.sort (false);
    return entries;
}

/** A factory folder, a user's documents and configuration folders, and a folder outside all
    of them that nothing may write into. */
class FactoryCopy : public testing::Test
{
public:
    void SetUp() override
    {
        // createTempFile only picks an unused name; createDirectory makes it the scratch root that
        // TearDown removes.
        base = juce::File::createTempFile ("vantiro-factory");
        ASSERT_TRUE (base.createDirectory());
        ASSERT_TRUE (outside().createDirectory());

        // Four presets at three depths: at the top, in one folder, and two folders down; every
        // expected count of 4 below assumes exactly these.
        addFactoryPreset ("Classic Amp/Warble.dqmp", "warble");
        addFactoryPreset ("Classic Amp/Throb.dqmp", "throb");
        addFactoryPreset ("Stereo/Wide/Auto-Pan.dqmp", "pan");
        addFactoryPreset ("Top.dqmp", "top");
        // A file without the .dqmp extension; since the runs below expect 4 copied, it is never
        // copied.
        ASSERT_TRUE (factory().getChildFile ("README").replaceWithText ("not a preset"));
    }

    void TearDown() override { base.deleteRecursively(); }

    juce::File factory() const { return base.getChildFile ("share/presets"); }
    juce::File presets() const { return base.getChildFile ("home/Documents/Dravon/Presets/VantiroQM5217"); }
    juce::File marker() const { return base.getChildFile ("home/.config/Dravon/VantiroQM5217/factory-presets-copied"); }
    juce::File outside() const { return base.getChildFile ("outside"); }

    // Each call builds a new copier over the same three paths, so a later runOnce knows only what
    // an earlier one left on disk.
    FactoryPresetCopy copy() const { return { factory(), presets(), marker() }; }

    void addFactoryPreset (const juce::String& relative, const juce::String& text) const
    {
        const auto file = factory().getChildFile (relative);
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (file.replaceWithText (text));
    }

    juce::File base;
};
} // namespace

TEST_F (FactoryCopy, FirstRunCopiesEveryPresetMakesTheFolderAndLeavesTheMarker)
{
    const auto outcome = copy().runOnce();

    EXPECT_TRUE (outcome.ran);
    EXPECT_EQ (outcome.copied, 4);
    EXPECT_EQ (outcome.leftAlone, 0);
    EXPECT_EQ (outcome.problem, juce::String());

    // The parent folders the copy had to make (Classic Amp, Stereo, Stereo/Wide) appear as
    // 'folder' entries, and no other entry, such as a temporary file, remains.
    EXPECT_EQ (layoutOf (presets()).joinIntoString (", "), "Classic Amp folder, Classic Amp/Throb.dqmp file, Classic Amp/Warble.dqmp file, Stereo folder, "
                                                           "Stereo/Wide folder, Stereo/Wide/Auto-Pan.dqmp file, Top.dqmp file");
    EXPECT_EQ (presets().getChildFile ("Stereo/Wide/Auto-Pan.dqmp").loadFileAsString(), "pan");
    EXPECT_TRUE (marker().existsAsFile());
}

TEST_F (FactoryCopy, HappensOncePerUserSoDeletedPresetsStayDeleted)
{
    ASSERT_TRUE (copy().runOnce().ran);
    // Removing a file and a whole folder after the first run stands for a user pruning the bank;
    // the marker from that run is what keeps the second run from bringing them back.
    ASSERT_TRUE (presets().getChildFile ("Top.dqmp").deleteFile());
    ASSERT_TRUE (presets().getChildFile ("Classic Amp").deleteRecursively());

    const auto again = copy().runOnce();

    EXPECT_FALSE (again.ran);
    EXPECT_EQ (again.copied, 0);
    EXPECT_FALSE (presets().getChildFile ("Top.dqmp").exists());
    EXPECT_FALSE (presets().getChildFile ("Classic Amp").exists());
}

TEST_F (FactoryCopy, NothingHappensWithoutInstalledPresets)
{
    ASSERT_TRUE (factory().deleteRecursively());

    const auto outcome = copy().runOnce();

    EXPECT_FALSE (outcome.ran);
    EXPECT_EQ (outcome.problem, juce::String());
    EXPECT_FALSE (presets().exists()) << "the preset folder is made only when there is something to copy";
    EXPECT_FALSE (marker().exists()) << "a later install must still reach this user";
}

TEST_F (FactoryCopy, AMarkerThatIsALinkCountsAsDone)
{
    // The link names a path that does not exist, so the marker is neither a file nor a followed
    // target; having something at that name is enough to stop the run.
    makeLink ("nowhere", marker());

    EXPECT_FALSE (copy().runOnce().ran);
    EXPECT_FALSE (presets().exists());
}

// Whatever the user has where a preset or its folder would go is kept exactly as it is, and the
// rest of the bank still arrives.
TEST_F (FactoryCopy, NothingOfTheUsersIsReplacedOrWrittenThrough)
{
    // A label for the trace, the setup made inside the preset folder, and how many of the four
    // presets must still arrive.
    struct Case
    {
        const char* what;
        std::function<void (const FactoryCopy&)> arrange;
        int copied;
    };

    // Something at Top.dqmp costs one preset (3); a link at Classic Amp blocks both presets below
    // it (2); a file at Stereo or a link at Stereo/Wide blocks only Auto-Pan (3).
    const std::vector<Case> cases {
        { "a preset of the same name", [] (const FactoryCopy& t) { ASSERT_TRUE (t.presets().getChildFile ("Top.dqmp").replaceWithText ("mine")); }, 3 },
        { "a link to a file outside",
          [] (const FactoryCopy& t)
          {
              ASSERT_TRUE (t.outside().getChildFile ("target.dqmp").replaceWithText ("outside"));
              makeLink (t.outside().getChildFile ("target.dqmp").getFullPathName(), t.presets().getChildFile ("Top.dqmp"));
          },
          3 },
        { "a dangling link",
          [] (const FactoryCopy& t) { makeLink (t.outside().getChildFile ("new.dqmp").getFullPathName(), t.presets().getChildFile ("Top.dqmp")); }, 3 },
        { "a folder of the preset's name", [] (const FactoryCopy& t) { ASSERT_TRUE (t.presets().getChildFile ("Top.dqmp").createDirectory()); }, 3 },
        { "a link to a folder outside where a folder would go",
          [] (const FactoryCopy& t) { makeLink (t.outside().getFullPathName(), t.presets().getChildFile ("Classic Amp")); }, 2 },
        { "a file where a folder would go", [] (const FactoryCopy& t) { ASSERT_TRUE (t.presets().getChildFile ("Stereo").replaceWithText ("mine")); }, 3 },
        { "a dangling link deeper down", [] (const FactoryCopy& t) { makeLink ("../../missing", t.presets().getChildFile ("Stereo/Wide")); }, 3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Deleting home removes the marker as well, so runOnce really runs in every case; outside
        // is rebuilt so each case starts with it empty.
        base.getChildFile ("home").deleteRecursively();
        outside().deleteRecursively();
        ASSERT_TRUE (outside().createDirectory());
        ASSERT_TRUE (presets().createDirectory());
        c.arrange (*this);
        // Snapshots taken after the setup and before the run; the user's entries and the outside
        // folder are checked against them afterwards.
        const auto userBefore = layoutOf (presets());
        const auto outsideBefore = layoutOf (outside());

        const auto outcome = copy().runOnce();

        EXPECT_EQ (outcome.problem, juce::String());
        EXPECT_EQ (outcome.copied, c.copied);
        // Copied and left alone always add up to the four presets, e.g. 2 + 2 for the link at
        // Classic Amp.
        EXPECT_EQ (outcome.leftAlone, 4 - c.copied);
        EXPECT_EQ (layoutOf (outside()), outsideBefore);
        EXPECT_TRUE (marker().existsAsFile());

        // Each entry the user had is still there with the same kind, so nothing of theirs was
        // swapped for a file or folder.
        for (const auto& entry : userBefore)
            EXPECT_TRUE (layoutOf (presets()).contains (entry)) << entry;

        // Every link after the run was already there before it, so the copy never creates a link.
        for (const auto& link : layoutOf (presets()))
        {
            if (link.endsWith (" link"))
            {
                EXPECT_TRUE (userBefore.contains (link)) << link;
            }
        }
    }

    // The last case's link still names what it named.
    EXPECT_EQ (linkTarget (presets().getChildFile ("Stereo/Wide")), "../../missing");
}

TEST_F (FactoryCopy, APresetFolderThatCannotBeMadeIsReportedAndTriedAgainLater)
{
    const auto documents = base.getChildFile ("home/Documents");
    ASSERT_TRUE (documents.getParentDirectory().createDirectory());
    // A plain file at Documents makes every folder below it impossible to create, the preset
    // folder included.
    ASSERT_TRUE (documents.replaceWithText ("a file where the documents folder would be"));

    const auto outcome = copy().runOnce();

    // ran is true because a copy was attempted, and the problem names the preset folder's full
    // path.
    EXPECT_TRUE (outcome.ran);
    EXPECT_TRUE (outcome.problem.contains (presets().getFullPathName())) << outcome.problem;
    EXPECT_EQ (documents.loadFileAsString(), "a file where the documents folder would be");
    // No marker is left, so once the file is gone the next run copies all four.
    EXPECT_FALSE (marker().exists());

    ASSERT_TRUE (documents.deleteFile());
    const auto later = copy().runOnce();
    EXPECT_EQ (later.copied, 4);
    EXPECT_EQ (later.problem, juce::String());
}

TEST_F (FactoryCopy, APresetThatCannotBeReadIsReportedTheRestCopiedAndNoMarkerLeft)
{
    // One byte past 2 MiB, and the test expects this preset to fail to be read while the other
    // four copy.
    juce::MemoryBlock huge (2 * 1024 * 1024 + 1);
    ASSERT_TRUE (factory().getChildFile ("Huge.dqmp").replaceWithData (huge.getData(), huge.getSize()));

    std::vector<juce::String> reported;
    // This overload hands problems to the callback; one combined report is expected, not one for
    // each failed preset.
    copy().runOnce ([&] (const juce::String& problem) { reported.push_back (problem); });

    ASSERT_EQ (reported.size(), 1u);
    // Five presets now (the four plus Huge.dqmp): 1 failed and the other 4 are in place.
    EXPECT_TRUE (reported.front().startsWith ("1 of the 5 factory presets could not be copied")) << reported.front();
    EXPECT_TRUE (reported.front().contains ("(the other 4 are there;")) << reported.front();
    EXPECT_TRUE (reported.front().contains ("Huge.dqmp")) << reported.front();
    EXPECT_TRUE (presets().getChildFile ("Top.dqmp").existsAsFile());
    EXPECT_FALSE (presets().getChildFile ("Huge.dqmp").exists());
    // A failed preset also leaves no marker, so a later run tries again.
    EXPECT_FALSE (marker().exists());
}

TEST_F (FactoryCopy, TheReportCountsWhatFailedAndWhatIsInPlace)
{
    // Factory presets that cannot be read, next to the four good ones; a preset the user
    // already has counts as in place.
    struct Case
    {
        bool everyPresetHuge;
        bool userHasTop;
        const char* expectedStart;
        const char* expectedCount;
    };

    // Row 1: Huge.dqmp fails, the user's Top counts as in place and three copy, giving 1 failed
    // and 4 there. Row 2: Huge.dqmp from row 1 is still in the factory folder, so all five presets
    // are overwritten as huge and none copy.
    const std::vector<Case> table {
        { false, true, "1 of the 5 factory presets could not be copied", "(the other 4 are there;" },
        { true, false, "None of the 5 factory presets could be copied", "(it is tried again" },
    };

    juce::MemoryBlock huge (2 * 1024 * 1024 + 1);

    for (const auto& row : table)
    {
        // Clearing home removes the marker and any user presets before each row; the factory
        // folder carries over from one row to the next.
        ASSERT_TRUE (base.getChildFile ("home").deleteRecursively());

        if (row.everyPresetHuge)
            for (const auto& entry : juce::RangedDirectoryIterator (factory(), true, "*.dqmp"))
                ASSERT_TRUE (entry.getFile().replaceWithData (huge.getData(), huge.getSize()));
        else
            ASSERT_TRUE (factory().getChildFile ("Huge.dqmp").replaceWithData (huge.getData(), huge.getSize()));

        if (row.userHasTop)
        {
            ASSERT_TRUE (presets().createDirectory());
            ASSERT_TRUE (presets().getChildFile ("Top.dqmp").replaceWithText ("mine"));
        }

        const auto outcome = copy().runOnce();

        EXPECT_TRUE (outcome.problem.startsWith (row.expectedStart)) << outcome.problem;
        EXPECT_TRUE (outcome.problem.contains (row.expectedCount)) << outcome.problem;
        EXPECT_FALSE (marker().exists());
    }
}

TEST_F (FactoryCopy, AMarkerThatCannotBeLeftIsReported)
{
    const auto config = base.getChildFile ("home/.config");
    ASSERT_TRUE (config.getParentDirectory().createDirectory());
    // A file at .config blocks the marker's parent folders, while the preset folder under
    // Documents can still be made.
    ASSERT_TRUE (config.replaceWithText ("in the way"));

    const auto outcome = copy().runOnce();

    // All four presets still copy; only the marker fails, and the report says they will be copied
    // again on a later run.
    EXPECT_EQ (outcome.copied, 4);
    EXPECT_TRUE (outcome.problem.contains ("copied again")) << outcome.problem;
    EXPECT_EQ (config.loadFileAsString(), "in the way");
}

TEST_F (FactoryCopy, TheFactoryFolderIsReadConfined)
{
    ASSERT_TRUE (outside().getChildFile ("Secret.dqmp").replaceWithText ("secret"));
    // A link to a file outside, given as an absolute path, and a link to a folder outside, given
    // relative to share/presets: '../../outside' reaches base/outside.
    makeLink (outside().getChildFile ("Secret.dqmp").getFullPathName(), factory().getChildFile ("Leak.dqmp"));
    makeLink ("../../outside", factory().getChildFile ("Leaking Folder"));

    const auto outcome = copy().runOnce();

    // Only the four real presets arrive: neither link is followed, so the text of Secret.dqmp
    // never reaches the user.
    EXPECT_EQ (outcome.copied, 4);
    EXPECT_FALSE (presets().getChildFile ("Leak.dqmp").exists());
    EXPECT_FALSE (presets().getChildFile ("Leaking Folder").exists());
}

//==============================================================================
class NewFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File::createTempFile ("vantiro-newfile");
        ASSERT_TRUE (folder.createDirectory());
        // A read-only descriptor for the folder: writeNewFile takes names relative to it, and
        // O_CLOEXEC keeps it out of any child process.
        fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE (fd, 0);
    }

    void TearDown() override
    {
        ::close (fd);
        folder.deleteRecursively();
    }

    NewFile write (const juce::String& name, const juce::String& text) const
    {
        // The length is the UTF-8 byte count, not the character count.
        return vantiro::presets::writeNewFile (fd, name, text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    juce::File folder;
    int fd = -1;
};

TEST_F (NewFiles, AppearWholeAndLeaveNoTemporaryFile)
{
    const auto written = write ("New.dqmp", "content");

    EXPECT_EQ (written.result, NewFile::Result::written);
    EXPECT_EQ (folder.getChildFile ("New.dqmp").loadFileAsString(), "content");
    // The folder holds exactly one entry, so no temporary file from the write is left beside it.
    EXPECT_EQ (layoutOf (folder), juce::StringArray ("New.dqmp file"));
}

TEST_F (NewFiles, NeverReplaceWhatHasTheName)
{
    ASSERT_TRUE (folder.getChildFile ("File.dqmp").replaceWithText ("mine"));
    ASSERT_TRUE (folder.getChildFile ("Folder.dqmp").createDirectory());
    // This link's target does not exist, so only a check of the name itself, not of what it points
    // to, finds it taken.
    makeLink ("missing.dqmp", folder.getChildFile ("Dangling.dqmp"));
    const auto before = layoutOf (folder);

    // A file, a folder and a dangling link: each gives nameTaken with an empty problem, so a taken
    // name is not reported as an error.
    for (const auto* name : { "File.dqmp", "Folder.dqmp", "Dangling.dqmp" })
    {
        const auto written = write (name, "factory");
        EXPECT_EQ (written.result, NewFile::Result::nameTaken) << name;
        EXPECT_EQ (written.problem, juce::String()) << name;
    }

    EXPECT_EQ (layoutOf (folder), before) << "no temporary file, nothing created through the link";
    EXPECT_EQ (folder.getChildFile ("File.dqmp").loadFileAsString(), "mine");
}

//==============================================================================
TEST (ManualLocation, TheUsersOwnCopyComesFirstThenTheInstalledOne)
{
    const auto base = juce::File::createTempFile ("vantiro-manual");
    ASSERT_TRUE (base.createDirectory());
    const auto perUser = base.getChildFile ("User Manuals/VantiroQM5217 Manual.pdf");
    const auto installed = base.getChildFile ("share/VantiroQM5217 Manual.pdf");

    // Three steps: with neither file the per-user path comes back, with only the installed one
    // that one, and with both the per-user path again.
    EXPECT_EQ (vantiro::manualToOpen (perUser, installed), perUser) << "neither: the per-user place is named as missing";
    ASSERT_TRUE (installed.getParentDirectory().createDirectory() && installed.replaceWithText ("%PDF"));
    EXPECT_EQ (vantiro::manualToOpen (perUser, installed), installed);
    ASSERT_TRUE (perUser.getParentDirectory().createDirectory() && perUser.replaceWithText ("%PDF"));
    EXPECT_EQ (vantiro::manualToOpen (perUser, installed), perUser);

    base.deleteRecursively();
}

TEST (FactoryCopyMarker, LivesInTheConfigurationFolderTheEnvironmentNames)
{
    // The current values are saved first so that HOME and XDG_CONFIG_HOME are put back for later
    // tests.
    const auto previousHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
    const auto previousConfig = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    ::setenv ("HOME", "/home/someone", 1);

    // An absolute XDG_CONFIG_HOME is used as given; a relative or empty one is passed over for
    // HOME/.config.
    const std::vector<std::pair<const char*, const char*>> table {
        { "/custom/config", "/custom/config/Dravon/VantiroQM5217/factory-presets-copied" },
        { "relative/config", "/home/someone/.config/Dravon/VantiroQM5217/factory-presets-copied" },
        { "", "/home/someone/.config/Dravon/VantiroQM5217/factory-presets-copied" },
    };

    for (const auto& [configured, expected] : table)
    {
        ::setenv ("XDG_CONFIG_HOME", configured, 1);
        EXPECT_EQ (vantiro::factoryPresetsCopiedMarker().getFullPathName(), expected) << "XDG_CONFIG_HOME=" << configured;
    }

    ::setenv ("HOME", previousHome.toRawUTF8(), 1);

    // An empty saved value is treated as unset, so the variable is removed rather than set to
    // empty.
    if (previousConfig.isEmpty())
        ::unsetenv ("XDG_CONFIG_HOME");
    else
        ::setenv ("XDG_CONFIG_HOME", previousConfig.toRawUTF8(), 1);
}
