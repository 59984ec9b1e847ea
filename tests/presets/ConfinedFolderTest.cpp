// Paths below a confined folder, through the kernel's own confinement and through the
// component walk that stands in for it on kernels without it: both must agree on every layout.
#include "engine/storage/ConfinedFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using vantiro::presets::ConfinedFolder;

namespace
{
// Each test runs once per resolution. SetUp builds a temporary tree: a folder "inside" with preset
// files, a FIFO and links of every kind, and a folder "outside" holding one secret file that no
// path through "inside" may reach.
class ConfinedLayout : public testing::TestWithParam<ConfinedFolder::Resolution>
{
protected:
    void SetUp() override
    {
        // Only the path is used from here; "inside" and "outside" are made below as its child
        // folders.
        base = juce::File::createTempFile ("vantiro-confined");
        ASSERT_TRUE (inside().createDirectory());
        ASSERT_TRUE (outside().createDirectory());

        // Sub/Deep.dqmp gives the walk a real sub-folder to descend into, and Sub is also where
        // the "../" link lives.
        write (inside().getChildFile ("Real.dqmp"));
        write (inside().getChildFile ("Sub/Deep.dqmp"));
        write (outside().getChildFile ("Secret.dqmp"));
        // There is no JUCE call for a FIFO, so mkfifo makes it directly, readable and writable by
        // the owner only.
        ASSERT_EQ (::mkfifo (inside().getChildFile ("Pipe.dqmp").getFullPathName().toRawUTF8(), 0600), 0);

        // A link target is stored as given and resolved from the link's own folder: "../Real.dqmp"
        // placed in Sub leads back to inside/Real.dqmp, while "../outside/Secret.dqmp" placed in
        // inside leads out to base/outside.
        link ("Real.dqmp", "Alias.dqmp");
        link ("../Real.dqmp", "Sub/Up.dqmp");
        link (".", "Self");
        link ("Sub", "Shortcut");
        // An absolute target escapes even though it names a file that exists.
        link (outside().getChildFile ("Secret.dqmp").getFullPathName(), "Absolute.dqmp");
        link ("../outside/Secret.dqmp", "Climbing.dqmp");
        link ("../outside", "OutFolder");
        link ("Nowhere.dqmp", "Dangling.dqmp");
        // Ping and Pong point at each other, so following either never ends and the open fails
        // with ELOOP.
        link ("Ping.dqmp", "Pong.dqmp");
        link ("Pong.dqmp", "Ping.dqmp");
    }

    void TearDown() override { base.deleteRecursively(); }

    juce::File inside() const { return base.getChildFile ("inside"); }
    juce::File outside() const { return base.getChildFile ("outside"); }

    static void write (const juce::File& file)
    {
        // Creating the parent first lets a path such as "Sub/Deep.dqmp" be written in one step.
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (file.replaceWithText ("preset"));
    }

    void link (const juce::String& target, const juce::String& at) const
    {
        // Streaming the link's name makes a failed symlink call report which link could not be
        // made.
        ASSERT_EQ (::symlink (target.toRawUTF8(), inside().getChildFile (at).getFullPathName().toRawUTF8()), 0) << at;
    }

    // Holds both "inside" and "outside", so TearDown removes everything the fixture made by
    // deleting it.
    juce::File base;
};

/** The file type the descriptor refers to, or "errno N" when the open failed. */
juce::String outcomeOf (const vantiro::presets::FileDescriptor& fd)
{
    if (! fd.isOpen())
        return "errno " + juce::String (fd.error());

    struct stat info
    {
    };
    // fstat on the descriptor reports the kind of object actually opened, after any links were
    // followed.
    if (::fstat (fd.get(), &info) != 0)
        return "unknown";

    switch (info.st_mode & S_IFMT)
    {
        case S_IFREG: return "file";
        case S_IFDIR: return "folder";
        case S_IFIFO: return "fifo";
        case S_IFLNK: return "link";
        default: return "other";
    }
}

// Builds the same text outcomeOf gives for a failed open, so each table compares plain strings.
juce::String failure (int error) { return "errno " + juce::String (error); }
} // namespace

TEST_P (ConfinedLayout, LinksAreFollowedOnlyWhileTheyStayInside)
{
    const ConfinedFolder folder (inside(), GetParam());
    ASSERT_TRUE (folder.isOpen());

    struct Row
    {
        const char* path;
        int flags;
        juce::String expected;
    };

    // EXDEV marks every escape, whether through an absolute link, a relative link climbing out, a
    // link to an outside folder, or ".." in the path itself. "Sub/../Real.dqmp" stays inside and
    // opens. Alias.dqmp with O_PATH still reports "file", so the link is followed rather than
    // opened itself.
    const Row table[] = {
        { "Real.dqmp", O_RDONLY, "file" },
        { "Alias.dqmp", O_RDONLY, "file" },
        { "Alias.dqmp", O_PATH, "file" },
        { "Sub/Up.dqmp", O_RDONLY, "file" },
        { "Self/Self/Self/Sub/Deep.dqmp", O_RDONLY, "file" },
        { "Shortcut/Deep.dqmp", O_RDONLY, "file" },
        { "Shortcut", O_RDONLY | O_DIRECTORY, "folder" },
        { "Sub/../Real.dqmp", O_RDONLY, "file" },
        // A FIFO nobody writes to opens at once when asked non-blocking; its kind then shows.
        { "Pipe.dqmp", O_RDONLY | O_NONBLOCK, "fifo" },
        { "Absolute.dqmp", O_RDONLY, failure (EXDEV) },
        { "Absolute.dqmp", O_PATH, failure (EXDEV) },
        { "Climbing.dqmp", O_RDONLY, failure (EXDEV) },
        { "OutFolder/Secret.dqmp", O_RDONLY, failure (EXDEV) },
        { "../outside/Secret.dqmp", O_RDONLY, failure (EXDEV) },
        { "Sub/../../outside/Secret.dqmp", O_RDONLY, failure (EXDEV) },
        { "Dangling.dqmp", O_RDONLY, failure (ENOENT) },
        { "Dangling.dqmp", O_PATH, failure (ENOENT) },
        { "Ping.dqmp", O_RDONLY, failure (ELOOP) },
        { "Real.dqmp/x", O_RDONLY, failure (ENOTDIR) },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (juce::String (row.path) + " flags " + juce::String (row.flags));
        // Splitting on "/" with no quote characters turns "Self/Self/Sub" into the components
        // "Self", "Self", "Sub"; an empty path yields no components.
        const auto components = juce::StringArray::fromTokens (row.path, "/", "");
        EXPECT_EQ (outcomeOf (folder.openBeneath (components, row.flags)), row.expected);
    }

    // An empty component list names the confined folder itself.
    EXPECT_EQ (outcomeOf (folder.openBeneath ({}, O_RDONLY | O_DIRECTORY)), "folder") << "no components: the folder itself";
}

TEST_P (ConfinedLayout, FoldersForWritingAreRealFoldersInside)
{
    const ConfinedFolder folder (inside(), GetParam());

    struct Row
    {
        const char* path;
        juce::String expected;
    };

    // Missing folders such as New/Deeper are created. Any link is refused with ENOTDIR, even one
    // leading inside, and ".." is refused with EINVAL rather than resolved.
    const Row table[] = {
        { "", "folder" },
        { "Sub", "folder" },
        { "New/Deeper", "folder" },
        { "Shortcut", failure (ENOTDIR) }, // a link is no folder here, even one leading inside
        { "OutFolder", failure (ENOTDIR) },
        { "Real.dqmp", failure (ENOTDIR) },
        { "Sub/..", failure (EINVAL) },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.path);
        const auto components = juce::StringArray::fromTokens (row.path, "/", "");
        EXPECT_EQ (outcomeOf (folder.openFolderForWriting (components)), row.expected);
    }

    // Confirms that the "New/Deeper" row actually created both levels on disk.
    EXPECT_TRUE (inside().getChildFile ("New/Deeper").isDirectory());
    // Outside holds only Secret.dqmp, so a count of 1 shows that the OutFolder row created nothing
    // through the link.
    EXPECT_EQ (outside().findChildFiles (juce::File::findFilesAndDirectories, true).size(), 1) << "nothing made outside";
}

TEST_P (ConfinedLayout, TheFolderItselfMayBeALink)
{
    const auto viaLink = base.getChildFile ("presets-link");
    // Makes base/presets-link point at "inside"; the confined folder is then opened through this
    // link.
    ASSERT_TRUE (inside().createSymbolicLink (viaLink, true));

    const ConfinedFolder folder (viaLink, GetParam());
    ASSERT_TRUE (folder.isOpen());
    EXPECT_EQ (outcomeOf (folder.openBeneath ({ "Sub", "Deep.dqmp" }, O_RDONLY)), "file");
    // Confinement is judged from the real folder the link leads to, so Climbing.dqmp still
    // escapes.
    EXPECT_EQ (outcomeOf (folder.openBeneath ({ "Climbing.dqmp" }, O_RDONLY)), failure (EXDEV));
}

// Each TEST_P runs once per value, and the name generator adds "Kernel" or "Walk" to each test's
// name.
INSTANTIATE_TEST_SUITE_P (Resolutions, ConfinedLayout,
                          testing::Values (ConfinedFolder::Resolution::kernelWhenAvailable, ConfinedFolder::Resolution::componentWalk),
                          [] (const testing::TestParamInfo<ConfinedFolder::Resolution>& info)
                          { return info.param == ConfinedFolder::Resolution::componentWalk ? std::string ("Walk") : std::string ("Kernel"); });
