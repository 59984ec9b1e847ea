// The home and documents folders: the toolkit's answer for every user-dirs.dirs it can read, no
// hang or memory blow-up for the ones it cannot, and no folder at all without a proper home.
#include "engine/storage/UserFolders.h"
#include "engine/storage/PresetLocations.h"
#include "engine/storage/UserSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace userfolders = vantiro::userfolders;

namespace
{
/** Sets HOME (or unsets it, for nullopt) and puts the old value back at the end of the scope. */
class ScopedHome
{
public:
    // The old value is read before anything changes so the destructor can put it back. An unset
    // HOME is kept as nullopt rather than an empty string, because the tests treat unset and empty
    // HOME differently.
    explicit ScopedHome (const std::optional<juce::String>& value)
    {
        if (const auto* old = std::getenv ("HOME"))
            previous = juce::String (old);

        // The 1 passed to setenv makes it overwrite a HOME that is already set.
        if (value.has_value())
            ::setenv ("HOME", value->toRawUTF8(), 1);
        else
            ::unsetenv ("HOME");
    }

    // Scopes nest, so an inner ScopedHome restores the outer one's value and the outer one then
    // restores the process's own.
    ~ScopedHome()
    {
        if (previous.has_value())
            ::setenv ("HOME", previous->toRawUTF8(), 1);
        else
            ::unsetenv ("HOME");
    }

private:
    // nullopt means HOME was unset when the object was made, so the destructor unsets it again.
    std::optional<juce::String> previous;
};

/** A home folder of its own, with the folders the user-dirs.dirs cases point at. */
class UserFolders : public testing::Test
{
public:
    // createTempFile only picks an unused name. Creating ".config" also creates its parent, so the
    // home folder exists from here on.
    void SetUp() override
    {
        home = juce::File::createTempFile ("vantiro-home");
        ASSERT_TRUE (home.getChildFile (".config").createDirectory());

        // Docs and Dokumente are the targets of the user-dirs.dirs lines, Documents is the
        // fallback, and "with space" serves as an unquoted full path and as a second home.
        for (const auto* folder : { "Docs", "Dokumente", "Documents", "with space" })
            ASSERT_TRUE (home.getChildFile (folder).createDirectory());
    }

    // Runs even after a failed ASSERT in a test, so no temporary home is left behind.
    void TearDown() override { home.deleteRecursively(); }

    juce::File userDirs() const { return home.getChildFile (".config/user-dirs.dirs"); }

    /** The text's bytes exactly (replaceWithText would turn each line end into two bytes). */
    bool writeUserDirs (const juce::String& text) const { return userDirs().replaceWithData (text.toRawUTF8(), text.getNumBytesAsUTF8()); }

    // Created fresh for each test, so no test sees another's user-dirs.dirs.
    juce::File home;
};

/** Runs the lookup on another thread, so a lookup that blocks fails the test instead of hanging it. */
std::optional<juce::File> lookUpWithin (const juce::File& home, std::chrono::seconds limit)
{
    // The lambda captures home by value, so the thread does not depend on the caller's reference.
    auto lookup = std::async (std::launch::async, [home] { return userfolders::lookUpDocumentsFolder (home); });

    // Any status other than ready, such as timeout, counts as a blocked lookup.
    if (lookup.wait_for (limit) != std::future_status::ready)
    {
        lookup.wait(); // must not leave the thread running past the test; a hang still shows
        // nullopt never equals the expected folder, so a slow lookup is reported as a failure.
        return std::nullopt;
    }

    return lookup.get();
}
} // namespace

// The toolkit reads HOME from the environment, while the lookup is given the home directly.
// ScopedHome makes both use the same folder, so their answers can be compared.
TEST_F (UserFolders, EveryReadableFileGivesTheToolkitsOwnAnswer)
{
    const ScopedHome scoped (home.getFullPathName());

    // Each row is compared with the toolkit's answer rather than a fixed folder. This covers rows
    // such as "only a missing folder" and "a longer key", whatever the toolkit picks for them.
    const std::vector<std::pair<const char*, juce::String>> table {
        { "the usual line", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n" },
        { "comments and other folders first", "# written by xdg-user-dirs-update\nXDG_MUSIC_DIR=\"$HOME/Music\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n" },
        { "a missing folder, then one that exists", "XDG_DOCUMENTS_DIR=\"$HOME/Gone\"\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n" },
        { "only a missing folder", "XDG_DOCUMENTS_DIR=\"$HOME/Gone\"\n" },
        { "a full path, unquoted, indented", "   XDG_DOCUMENTS_DIR=" + home.getChildFile ("with space").getFullPathName() + "  \n" },
        { "a longer key", "XDG_DOCUMENTS_DIRECTORY=\"$HOME/Docs\"\n" },
        { "an empty value", "XDG_DOCUMENTS_DIR=\n" },
        { "Windows line ends", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\r\n" },
        { "no line end", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"" },
        { "nothing", "" },
    };

    // Each row overwrites the same file, so no row's text carries over into the next.
    for (const auto& [what, text] : table)
    {
        ASSERT_TRUE (writeUserDirs (text));
        EXPECT_EQ (userfolders::lookUpDocumentsFolder (home), juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)) << what;
    }

    // The final check covers the case where no user-dirs.dirs exists at all.
    ASSERT_TRUE (userDirs().deleteFile());
    EXPECT_EQ (userfolders::lookUpDocumentsFolder (home), juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)) << "no file";
}

TEST_F (UserFolders, AFileThatCannotBeReadSafelyCountsAsAbsent)
{
    // Created in SetUp, so the fallback folder exists for every row.
    const auto fallback = home.getChildFile ("Documents");

    struct Case
    {
        const char* what;
        std::function<void()> make;
    };

    // A valid line comes first, so the check shows the file is refused whole rather than read up
    // to the cap. That line is 31 bytes, so the file is the cap plus 31 bytes.
    juce::String oversized = "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n";
    oversized += juce::String::repeatedString ("#", (int) userfolders::maximumUserDirsBytes);

    // A FIFO blocks on open without a writer, /dev/zero never ends, and a folder cannot be read as
    // text.
    const std::vector<Case> table {
        { "a FIFO nobody writes to", [&] { ASSERT_EQ (::mkfifo (userDirs().getFullPathName().toRawUTF8(), 0600), 0); } },
        { "an endless device", [&] { ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (userDirs(), true)); } },
        { "a folder", [&] { ASSERT_TRUE (userDirs().createDirectory()); } },
        { "a file over the cap", [&] { ASSERT_TRUE (writeUserDirs (oversized)); } },
    };

    for (const auto& row : table)
    {
        // Removes whatever the previous row left in place (a FIFO, symlink, folder or file) before
        // the next one is made.
        userDirs().deleteRecursively();
        row.make();
        EXPECT_EQ (lookUpWithin (home, std::chrono::seconds (20)), std::optional<juce::File> (fallback)) << row.what;
    }
}

TEST_F (UserFolders, AFileJustWithinTheCapIsRead)
{
    juce::String text = "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n";
    // All characters are ASCII, so length() equals the byte count. The padding is the cap minus
    // 31, giving a file of exactly the cap.
    text += juce::String::repeatedString ("#", (int) userfolders::maximumUserDirsBytes - text.length());
    ASSERT_TRUE (writeUserDirs (text));
    // Checks that the file is exactly at the cap, so an off-by-one limit would fail here.
    ASSERT_EQ (userDirs().getSize(), (juce::int64) userfolders::maximumUserDirsBytes);

    // HOME is not changed in this test, so the file's $HOME must be expanded from the folder
    // passed in, not from the environment.
    EXPECT_EQ (userfolders::lookUpDocumentsFolder (home), home.getChildFile ("Docs"));
}

TEST_F (UserFolders, TheLookupFollowsTheHomeItWasMadeFor)
{
    ASSERT_TRUE (writeUserDirs ("XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n"));

    {
        const ScopedHome scoped (home.getFullPathName());
        // documentsFolder() takes its home from HOME, unlike lookUpDocumentsFolder, which is given
        // one.
        EXPECT_EQ (userfolders::documentsFolder(), std::optional<juce::File> (home.getChildFile ("Docs")));
        EXPECT_EQ (vantiro::presetFolder(), home.getChildFile ("Docs/Dravon/Presets/VantiroQM5217"));

        // Looked up once: a change to the file is not read again for the same home.
        ASSERT_TRUE (writeUserDirs ("XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"));
        EXPECT_EQ (userfolders::documentsFolder(), std::optional<juce::File> (home.getChildFile ("Docs")));
    }

    // The second home has no user-dirs.dirs, and its Documents folder is expected even though it
    // was never created.
    const auto otherHome = home.getChildFile ("with space");
    const ScopedHome scoped (otherHome.getFullPathName());
    EXPECT_EQ (userfolders::documentsFolder(), std::optional<juce::File> (otherHome.getChildFile ("Documents")));
}

TEST (UserHome, OnlyAFullPathOrNoHomeAtAllCounts)
{
    // The lambda ends its ScopedHome before the table runs. With HOME unset, home() falls back to
    // the account database.
    const auto account = []
    {
        const ScopedHome scoped (std::nullopt);
        return userfolders::home();
    }();
    ASSERT_TRUE (account.has_value()) << "the account database names a home";

    // A trailing slash is dropped. Only an unset HOME falls back to the account; empty, relative
    // or "~" values give no home at all.
    const std::vector<std::pair<std::optional<juce::String>, std::optional<juce::File>>> table {
        { juce::String ("/home/someone"), juce::File ("/home/someone") },
        { juce::String ("/home/someone/"), juce::File ("/home/someone") },
        { std::nullopt, account },
        { juce::String(), std::nullopt },
        { juce::String ("relative/home"), std::nullopt },
        { juce::String ("~"), std::nullopt },
    };

    for (const auto& [value, expected] : table)
    {
        const ScopedHome scoped (value);
        EXPECT_EQ (userfolders::home(), expected) << value.value_or ("(unset)");
    }
}

TEST (UserHome, WithoutAHomeNothingIsPlacedAnywhere)
{
    for (const auto* value : { "", "relative/home" })
    {
        // Braces are needed because parentheses would make this line declare a function taking a
        // juce::String named value.
        const ScopedHome scoped { juce::String (value) };

        // With no usable home, every per-user location is empty. Saving reports a problem, and
        // missingHomeProblem gives a non-empty explanation.
        EXPECT_EQ (userfolders::documentsFolder(), std::nullopt) << value;
        EXPECT_EQ (vantiro::presetFolder(), juce::File()) << value;
        EXPECT_EQ (vantiro::settingsFolder(), juce::File()) << value;
        EXPECT_EQ (vantiro::factoryPresetsCopiedMarker(), juce::File()) << value;
        EXPECT_EQ (vantiro::perUserManualFile(), juce::File()) << value;
        EXPECT_EQ (vantiro::settings::defaultFile(), juce::File()) << value;
        EXPECT_NE (vantiro::settings::save (vantiro::settings::defaultFile(), {}), juce::String()) << value;
        EXPECT_NE (vantiro::missingHomeProblem(), juce::String()) << value;

        // A program's name needs no folder.
        EXPECT_EQ (vantiro::presetNameFor ("Init.dqmp"), "Init") << value;
        // The backslash splits folder from name here too, leaving "Deep".
        EXPECT_EQ (vantiro::presetNameFor ("Slow\\Deep.dqmp"), "Deep") << value;
    }

    // A full-path HOME clears the problem text.
    const ScopedHome scoped (juce::String ("/home/someone"));
    EXPECT_EQ (vantiro::missingHomeProblem(), juce::String());
}
