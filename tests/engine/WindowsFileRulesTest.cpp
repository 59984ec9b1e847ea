// The file rules on Windows itself: the confined preset folder with the links Wine shows
// (made from Linux by make-wine-links.sh; junctions cannot be made under Wine 8.0 and are not
// tested), reads of regular files only, replacement with read-only files refused, names Windows
// cannot store, and where the files of a user and of the installation live.
#include "engine/model/ProgramBank.h"
#include "engine/storage/CappedFileReader.h"
#include "engine/storage/ConfinedFolder.h"
#include "engine/storage/FactoryPresetCopy.h"
#include "engine/storage/FileReplacer.h"
#include "engine/storage/LibraryScanner.h"
#include "engine/storage/PresetLibrary.h"
#include "engine/storage/PresetLocations.h"
#include "engine/storage/UserSettings.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <array>

#include <knownfolders.h>
#include <shlobj.h>

namespace presets = vantiro::presets;
namespace io = vantiro::io;
using presets::ConfinedFolder;
using presets::FileKind;
using presets::NewFile;
using presets::OpenProblem;

namespace
{
// The returned wstring owns the characters, so c_str() stays valid for the whole call it is passed
// to.
std::wstring wide (const juce::File& file) { return file.getFullPathName().toWideCharPointer(); }

/** Where a path really leads, every link resolved ("\\?\" dropped); empty when it leads nowhere. */
juce::String finalPathOf (const juce::File& file)
{
    // FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened as well as a file. Without
    // FILE_FLAG_OPEN_REPARSE_POINT the open follows links, so the handle is the final target.
    const auto handle = ::CreateFileW (wide (file).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);

    // A link that leads nowhere or into a loop fails to open, giving the empty result.
    if (handle == INVALID_HANDLE_VALUE)
        return {};

    std::array<wchar_t, 1024> path {};
    // VOLUME_NAME_DOS gives a drive-letter path with a "\\?\" prefix. A failed call returns 0,
    // which gives an empty string.
    const auto length = ::GetFinalPathNameByHandleW (handle, path.data(), (DWORD) path.size(), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    ::CloseHandle (handle);
    const auto text = juce::String (path.data(), length);
    return text.startsWith ("\\\\?\\") ? text.substring (4) : text;
}

/** True when the folder lists the name: a link that leads nowhere is still there. */
bool isListed (const juce::File& file)
{
    // FindFirstFileW reports the directory entry itself without following it, so a dangling link
    // is still found.
    WIN32_FIND_DATAW found {};
    const auto search = ::FindFirstFileW (wide (file).c_str(), &found);

    if (search == INVALID_HANDLE_VALUE)
        return false;

    ::FindClose (search);
    return true;
}

/** The layout make-wine-links.sh made in the prefix. */
juce::File linkLayout() { return juce::File ("C:\\vantiro-links"); }

/** A link made from Linux: the script checked it is one, and one that leads somewhere leads
    elsewhere (Wine hides a link that leads nowhere or into a loop). */
void expectLink (const juce::File& link)
{
    juce::StringArray made;
    // links-made.txt lists one path per line, relative to the layout, for example
    // "presets\\Alias.dqmp".
    made.addLines (linkLayout().getChildFile ("links-made.txt").loadFileAsString());
    ASSERT_TRUE (made.contains (link.getRelativePathFrom (linkLayout()))) << link.getFullPathName() << ": the link was not made (make-wine-links.sh)";

    // A link that is not listed cannot be resolved, so the final-path check is skipped for it.
    if (isListed (link))
    {
        // A final path equal to the link's own path means nothing was followed.
        EXPECT_FALSE (finalPathOf (link).equalsIgnoreCase (link.getFullPathName())) << link.getFullPathName() << " is no link";
    }
}

juce::String outcomeOf (const presets::NativeFile& file)
{
    switch (presets::problemOf (file))
    {
        // "folder" or "file" is only reported when opening found no problem.
        case OpenProblem::none: return presets::kindOf (file) == FileKind::folder ? "folder" : "file";
        case OpenProblem::missing: return "missing";
        case OpenProblem::leadsOutside: return "outside";
        case OpenProblem::tooManyLinks: return "loop";
        case OpenProblem::denied: return "denied";
        case OpenProblem::inTheWay: return "in the way";
        // An unexpected failure falls through so that its error code shows in the test output.
        case OpenProblem::other: break;
    }

    return "error " + juce::String ((int) file.error());
}

// Splits on backslashes only, with no quote characters. For example, "..\\outside\\Secret.dqmp"
// gives "..", "outside" and "Secret.dqmp".
juce::StringArray componentsOf (const juce::String& path) { return juce::StringArray::fromTokens (path, "\\", ""); }

// Each file gets its own tag, so a check can tell whether a file was replaced.
juce::String presetText (const char* tag) { return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + juce::String (tag) + "/>\n"; }

/** Writes the text as it is (the toolkit would write "\r\n" line ends on Windows). */
bool writeText (const juce::File& file, const juce::String& text) { return file.replaceWithText (text, false, false, nullptr); }

/** A scratch preset folder and a folder beside it that nothing may reach. */
class WindowsFiles : public testing::Test
{
public:
    void SetUp() override
    {
        // Builds base\\presets\\Real.dqmp and base\\outside\\Secret.dqmp. The outside folder is
        // where no read or write may reach.
        base = juce::File::createTempFile ("vantiro-windows");
        ASSERT_TRUE (folder().createDirectory());
        ASSERT_TRUE (base.getChildFile ("outside").createDirectory());
        ASSERT_TRUE (base.getChildFile ("outside\\Secret.dqmp").replaceWithText ("secret"));
        ASSERT_TRUE (writeText (folder().getChildFile ("Real.dqmp"), presetText ("real")));
    }

    // Read-only flags set by the tests are cleared first, otherwise deleteRecursively could not
    // remove those files.
    void TearDown() override
    {
        for (const auto& entry : juce::RangedDirectoryIterator (base, true, "*", juce::File::findFilesAndDirectories))
            entry.getFile().setReadOnly (false);

        base.deleteRecursively();
    }

    juce::File folder() const { return base.getChildFile ("presets"); }

    juce::File base;
};
} // namespace

TEST_F (WindowsFiles, OnlyRegularFilesUnderTheCapAreRead)
{
    const auto small = folder().getChildFile ("Small.dqmp");
    ASSERT_TRUE (small.replaceWithText ("12345"));

    struct Row
    {
        juce::File file;
        std::size_t cap;
        io::FileKinds kinds;
        const char* problem; // empty: read whole
    };

    // The 5-byte file is read under a cap of 5 but refused under 4, so a file exactly at the cap
    // is allowed.
    const Row table[] {
        { small, 5, io::FileKinds::regularOnly, "" },
        { small, 4, io::FileKinds::regularOnly, "it is larger than 4 bytes" },
        { folder(), 1024, io::FileKinds::regularOnly, "it is a folder" },
        { folder().getChildFile ("Missing.dqmp"), 1024, io::FileKinds::regularOnly, "it does not exist" },
    };

    for (const auto& row : table)
    {
        const auto read = io::readCapped (row.file, row.cap, row.kinds);
        EXPECT_EQ (read.problem, juce::String (row.problem)) << row.file.getFullPathName();

        // Only a successful read has bytes whose size can be checked.
        if (read.ok())
        {
            EXPECT_EQ (read.bytes.getSize(), (std::size_t) 5);
        }
    }

    // A device is never read, not even where the caller takes pipes.
    const auto device = ::CreateFileW (L"\\\\.\\NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE (device, INVALID_HANDLE_VALUE);
    // Both kinds give the same refusal, so a device handle is refused before the caller's choice
    // of kinds matters.
    EXPECT_EQ (io::readCapped (device, 1024, io::FileKinds::regularOnly).problem, "it is a device");
    EXPECT_EQ (io::readCapped (device, 1024, io::FileKinds::anyReadable).problem, "it is a device");
    ::CloseHandle (device);
    // A device name inside a path is refused even though the preset folder is a real folder.
    EXPECT_FALSE (io::readCapped (folder().getChildFile ("NUL.dqmp"), 1024, io::FileKinds::anyReadable).ok()) << "a device name in a path";
}

TEST_F (WindowsFiles, AnonymousPipesAreReadOnlyWhereTheCallerTakesThemAndAQuietWriterIsGivenUpOn)
{
    HANDLE reading = nullptr, writing = nullptr;
    // An anonymous pipe with the default buffer size. The writing end stays open until later in
    // the test.
    ASSERT_NE (::CreatePipe (&reading, &writing, nullptr, 0), 0);
    DWORD written = 0;
    ASSERT_NE (::WriteFile (writing, "abc", 3, &written, nullptr), 0);

    // regularOnly refuses the pipe before anything is read from it.
    EXPECT_EQ (io::readCapped (reading, 1024, io::FileKinds::regularOnly).problem, "it is not a regular file");
    // The writer is still open after "abc", so the read waits for more and gives up after the
    // given limit.
    EXPECT_EQ (io::readCapped (reading, 1024, io::FileKinds::anyReadable, 50).problem, "nothing more arrived from it: its writer went quiet");

    ASSERT_NE (::WriteFile (writing, "def", 3, &written, nullptr), 0);
    ::CloseHandle (writing);
    // Closing the writer ends the pipe, so this read finishes. It yields only "def" because the
    // "abc" taken by the failed read is not returned.
    const auto whole = io::readCapped (reading, 1024, io::FileKinds::anyReadable, 50);
    EXPECT_TRUE (whole.ok()) << whole.problem;
    EXPECT_EQ (whole.bytes.toString(), "def");
    ::CloseHandle (reading);
}

TEST_F (WindowsFiles, SavingReplacesWholeRefusesReadOnlyPresetsAndNamesWindowsCannotStore)
{
    ProgramBank bank;
    const auto target = folder().getChildFile ("Real.dqmp");

    // An empty string means the save succeeded.
    EXPECT_EQ (presets::savePreset (bank, folder(), target), juce::String());
    EXPECT_NE (target.loadFileAsString(), presetText ("real")) << "replaced by the bank's document";
    EXPECT_EQ (presets::savePreset (bank, folder(), folder().getChildFile ("Deeper\\New.dqmp")), juce::String()) << "a new file in a new folder";
    // Checks the hidden attribute on the final file.
    EXPECT_EQ ((::GetFileAttributesW (wide (folder().getChildFile ("Deeper\\New.dqmp")).c_str()) & FILE_ATTRIBUTE_HIDDEN), 0u)
        << "the published file is not hidden";

    ASSERT_TRUE (target.setReadOnly (true));
    const auto before = target.loadFileAsString();
    EXPECT_TRUE (presets::savePreset (bank, folder(), target).contains ("read-only"));
    EXPECT_EQ (target.loadFileAsString(), before);

    // Covers device names, a trailing dot and a forbidden character. Each is refused with a
    // message naming Windows.
    for (const auto* name : { "NUL.dqmp", "com1.dqmp", "CONOUT$.dqmp", "Trailing.dqmp.", "Ask?.dqmp" })
        EXPECT_TRUE (presets::savePreset (bank, folder(), folder().getChildFile (name)).contains ("Windows")) << name;

    // Nothing but the presets: no temporary file was left behind.
    const auto left = folder().findChildFiles (juce::File::findFilesAndDirectories, true, "*");
    // Three entries are expected: Real.dqmp, the Deeper folder and Deeper\\New.dqmp.
    EXPECT_EQ (left.size(), 3) << left.size();
}

TEST_F (WindowsFiles, ANewFileNeverReplacesWhatHasItsName)
{
    const auto fd = presets::openFolder (folder());
    ASSERT_TRUE (fd.isOpen());

    // writeNewFile works relative to the open folder handle and creates only names that are not
    // yet taken.
    EXPECT_EQ (presets::writeNewFile (fd.get(), "Fresh.dqmp", "abc", 3).result, NewFile::Result::written);
    EXPECT_EQ (folder().getChildFile ("Fresh.dqmp").loadFileAsString(), "abc");
    // An existing name is reported as taken and its content stays untouched.
    EXPECT_EQ (presets::writeNewFile (fd.get(), "Real.dqmp", "xyz", 3).result, NewFile::Result::nameTaken);
    EXPECT_EQ (folder().getChildFile ("Real.dqmp").loadFileAsString(), presetText ("real"));
}

TEST_F (WindowsFiles, PresetsThatNameDevicesOrLeadOutsideAreNeverOpened)
{
    ProgramBank bank;

    // Device names and paths that climb out with "..", even after stepping into a subfolder, are
    // all refused before anything is opened.
    for (const auto* stored : { "NUL.dqmp", "COM1.dqmp", "CON", "..\\outside\\Secret.dqmp", "Sub\\..\\..\\outside\\Secret.dqmp" })
    {
        const auto outcome = presets::loadPreset (bank, folder(), stored);
        // A zero result, together with a problem text, shows the load was refused.
        EXPECT_EQ (outcome.result, 0) << stored;
        EXPECT_TRUE (outcome.problem.isNotEmpty()) << stored;
    }

    const ConfinedFolder confined (folder());
    ASSERT_TRUE (confined.isOpen());
    // ".." out of the folder is reported as leading outside, not as missing.
    EXPECT_EQ (outcomeOf (confined.openForReading ({ "..", "outside", "Secret.dqmp" })), "outside");
    EXPECT_EQ (outcomeOf (confined.openForReading ({ "Real.dqmp" })), "file");
    EXPECT_EQ (outcomeOf (confined.openFolderBeneath ({})), "folder") << "no components: the folder itself";
}

TEST_F (WindowsFiles, TheFactoryPresetsAreCopiedOnceIntoTheUsersFolder)
{
    const auto factory = base.getChildFile ("factory");
    ASSERT_TRUE (factory.getChildFile ("Classic Amp").createDirectory());
    ASSERT_TRUE (writeText (factory.getChildFile ("Classic Amp\\Warble.dqmp"), presetText ("warble")));
    ASSERT_TRUE (writeText (factory.getChildFile ("Top.DQMP"), presetText ("top")));
    // User folder and marker both sit under base, so the real user folders stay untouched.
    const auto user = base.getChildFile ("Documents\\Dravon\\Presets\\VantiroQM5217");
    const auto marker = base.getChildFile ("AppData\\Dravon\\VantiroQM5217\\factory-presets-copied");

    const presets::FactoryPresetCopy copy (factory, user, marker);
    const auto outcome = copy.runOnce();
    EXPECT_TRUE (outcome.ran);
    // Two files are expected, so the upper-case "Top.DQMP" is copied along with the file in the
    // subfolder.
    EXPECT_EQ (outcome.copied, 2) << outcome.problem;
    EXPECT_TRUE (outcome.problem.isEmpty()) << outcome.problem;
    EXPECT_EQ (user.getChildFile ("Classic Amp\\Warble.dqmp").loadFileAsString(), presetText ("warble"));
    EXPECT_TRUE (marker.existsAsFile());
    // The marker left by the first run stops a second copy.
    EXPECT_FALSE (copy.runOnce().ran) << "once per user";
}

TEST_F (WindowsFiles, SettingsRoundTripAndAReadOnlyFileIsRefused)
{
    namespace settings = vantiro::settings;
    const auto file = base.getChildFile ("AppData\\Dravon\\VantiroQM5217\\settings.txt");

    ASSERT_EQ (settings::save (file, { 150 }), juce::String());
    EXPECT_EQ (settings::load (file).zoomPercent, 150);
    // The read-only file is refused on save, and the following load still gives 150.
    ASSERT_TRUE (file.setReadOnly (true));
    EXPECT_NE (settings::save (file, { 200 }), juce::String());
    EXPECT_EQ (settings::load (file).zoomPercent, 150);
}

TEST (WindowsLocations, TheUsersFilesLiveInDocumentsAndAppDataTheInstalledOnesInProgramFiles)
{
    // path stays null when the lookup fails, giving an empty File. CoTaskMemFree accepts null, so
    // freeing is safe either way.
    const auto known = [] (REFKNOWNFOLDERID id)
    {
        PWSTR path = nullptr;
        ::SHGetKnownFolderPath (id, KF_FLAG_DEFAULT, nullptr, &path);
        const juce::File folder (juce::String (path != nullptr ? path : L""));
        ::CoTaskMemFree (path);
        return folder;
    };

    EXPECT_EQ (vantiro::presetFolder(), known (FOLDERID_Documents).getChildFile ("Dravon\\Presets\\VantiroQM5217"));
    EXPECT_EQ (vantiro::perUserManualFile(), known (FOLDERID_Documents).getChildFile ("Dravon\\User Manuals\\VantiroQM5217 Manual.pdf"));
    EXPECT_EQ (vantiro::settingsFolder(), known (FOLDERID_RoamingAppData).getChildFile ("Dravon\\VantiroQM5217"));
    // The factory-copy marker lives in the per-user settings folder.
    EXPECT_EQ (vantiro::factoryPresetsCopiedMarker().getParentDirectory(), vantiro::settingsFolder());
    EXPECT_EQ (vantiro::factoryPresetFolder(), known (FOLDERID_ProgramFiles).getChildFile ("Dravon\\Vantiro QM5217\\presets"));
    EXPECT_EQ (vantiro::installedManualFile(), known (FOLDERID_ProgramFiles).getChildFile ("Dravon\\Vantiro QM5217\\VantiroQM5217 Manual.pdf"));
    // On Windows, the locations do not depend on a HOME variable, so no problem is reported.
    EXPECT_TRUE (vantiro::missingHomeProblem().isEmpty());
    EXPECT_EQ (vantiro::presetNameFor ("Classic Amp\\Warble.dqmp"), "Warble");
}

TEST (WindowsLinks, LinksAreFollowedOnlyWhileTheyStayInside)
{
    const auto root = linkLayout().getChildFile ("presets");

    // Each link the table relies on is confirmed to exist before the table runs.
    for (const auto* link : { "Alias.dqmp", "Shortcut", "Climbing.dqmp", "OutFolder", "Absolute.dqmp", "Dangling.dqmp", "Ping.dqmp" })
        expectLink (root.getChildFile (link));

    struct Row
    {
        const char* path;
        const char* expected;
    };

    // "Sub\\..\\Real.dqmp" stays inside and opens. A file used as a folder ("Real.dqmp\\x") is
    // reported as in the way.
    const Row table[] {
        { "Real.dqmp", "file" },
        { "Alias.dqmp", "file" },
        { "Sub\\Deep.dqmp", "file" },
        { "Shortcut\\Deep.dqmp", "file" },
        { "Shortcut", "folder" },
        { "Sub\\..\\Real.dqmp", "file" },
        { "Climbing.dqmp", "outside" },
        { "OutFolder\\Secret.dqmp", "outside" },
        { "Absolute.dqmp", "outside" },
        { "..\\outside\\Secret.dqmp", "outside" },
        { "Sub\\..\\..\\outside\\Secret.dqmp", "outside" },
        { "Dangling.dqmp", "missing" },
        { "Ping.dqmp", "loop" },
        { "Real.dqmp\\x", "in the way" },
    };

    for (const auto* where : { "presets", "presets-link" }) // the folder itself may be a link
    {
        const ConfinedFolder folder (linkLayout().getChildFile (where));
        ASSERT_TRUE (folder.isOpen()) << where;

        for (const auto& row : table)
            EXPECT_EQ (outcomeOf (folder.openForReading (componentsOf (row.path))), row.expected) << where << ": " << row.path;
    }

    expectLink (linkLayout().getChildFile ("presets-link"));

    // Where a link at the name itself is the user's and is not to be followed (a restore).
    const ConfinedFolder folder (linkLayout().getChildFile ("presets"));
    // With LinkAtName::refuse, a link as the last component is reported as "loop", a link earlier
    // in the path (Shortcut) is still followed, and a plain file opens as usual.
    EXPECT_EQ (outcomeOf (folder.openForReading ({ "Alias.dqmp" }, ConfinedFolder::LinkAtName::refuse)), "loop");
    EXPECT_EQ (outcomeOf (folder.openForReading ({ "Shortcut", "Deep.dqmp" }, ConfinedFolder::LinkAtName::refuse)), "file");
    EXPECT_EQ (outcomeOf (folder.openForReading ({ "Real.dqmp" }, ConfinedFolder::LinkAtName::refuse)), "file");
}

TEST (WindowsLinks, TheLibraryListsWhatStaysInsideAndNoNameWindowsCannotStore)
{
    const auto root = linkLayout().getChildFile ("presets");
    ASSERT_TRUE (isListed (root.getChildFile ("NUL.dqmp"))) << "made from Linux";

    // Items are compared by their path relative to the root.
    const auto library = presets::scanLibrary (root);
    juce::StringArray names;

    for (const auto& item : library.items)
        names.add (item.file.getRelativePathFrom (root));

    for (const auto* listed : { "Real.dqmp", "Alias.dqmp", "Upper.DQMP" }) // "*.dqmp" without regard to case
        EXPECT_TRUE (names.contains (listed)) << listed << " in " << names.joinIntoString (", ");

    // Links leading outside, nowhere or into a loop, and device names, are all left out of the
    // listing.
    for (const auto* left : { "Climbing.dqmp", "Absolute.dqmp", "Dangling.dqmp", "Ping.dqmp", "NUL.dqmp", "COM1.dqmp" })
        EXPECT_FALSE (names.contains (left)) << left;

    EXPECT_FALSE (names.joinIntoString (",").contains ("Secret")) << "nothing from outside";
    // Four names: the three above plus Deep.dqmp, which is reachable both through Sub and through
    // the Shortcut link but is listed only once.
    EXPECT_EQ (names.size(), 4) << names.joinIntoString (", ") << ": the folder reached two ways is listed once";
}

TEST (WindowsLinks, NothingIsWrittenThroughALink)
{
    const auto root = linkLayout().getChildFile ("presets");
    const auto secretBefore = linkLayout().getChildFile ("outside\\Secret.dqmp").loadFileAsString();
    expectLink (root.getChildFile ("Alias.dqmp"));
    ProgramBank bank;

    // Each save through a link is refused with a message naming the link, whether the link is the
    // file itself or a folder on the way.
    EXPECT_TRUE (presets::savePreset (bank, root, root.getChildFile ("Alias.dqmp")).contains ("link"));
    EXPECT_TRUE (presets::savePreset (bank, root, root.getChildFile ("Climbing.dqmp")).contains ("link"));
    EXPECT_TRUE (presets::savePreset (bank, root, root.getChildFile ("OutFolder\\New.dqmp")).contains ("link"));
    // The outside file's content is unchanged and no new file appears outside.
    EXPECT_EQ (linkLayout().getChildFile ("outside\\Secret.dqmp").loadFileAsString(), secretBefore);
    EXPECT_FALSE (linkLayout().getChildFile ("outside\\New.dqmp").exists());

    const auto fd = presets::openFolder (root);
    ASSERT_TRUE (fd.isOpen());
    // A dangling link counts as a taken name, so writeNewFile neither replaces it nor writes
    // through it.
    EXPECT_EQ (presets::writeNewFile (fd.get(), "Dangling.dqmp", "x", 1).result, NewFile::Result::nameTaken) << "a link leading nowhere is the user's";
    // After the refused write, no presets\\Nowhere.dqmp exists.
    EXPECT_FALSE (linkLayout().getChildFile ("presets\\Nowhere.dqmp").exists());
}
