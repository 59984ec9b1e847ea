/*
 * Tests the preset library: where its folder lives, scan order, stored-path conversion, loading
 * with result codes, guarded saving, and the preset menu built on top of it. Each fixture test
 * points HOME at a fresh temporary folder so the preset folder resolves inside it, and writes
 * presets with addPreset, which serialises a real processor's patch. Scans give a Library whose
 * items carry names and files. Loads return an outcome with a result code and a problem text, and
 * saves return an empty string on success or a problem text otherwise. Later tests drive the
 * preset menu through the processor's preset manager, collecting reported problems through its
 * onProblem callback.
 */
#include "engine/storage/PresetLibrary.h"
#include "PanelTestSupport.h"
#include "core/VantiroQM5217AudioProcessor.h"
#include "engine/model/ParameterTable.h"
#include "engine/model/PatchDocument.h"
#include "engine/storage/FileReplacer.h"
#include "engine/storage/LibraryScanner.h"
#include "engine/storage/PresetLocations.h"
#include "presets/DravonPresetMenu.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <sys/stat.h>

namespace params = vantiro::parameters;
namespace presets = vantiro::presets;

namespace
{
/** A scratch documents folder: HOME points at it for the test's lifetime. */
class PresetFolder : public testing::Test
{
protected:
    void SetUp() override
    {
        // createTempFile yields a unique name that does not exist yet, so createDirectory turns it
        // into an empty folder; if that fails, the ASSERT ends the test before HOME is touched.
        home = juce::File::createTempFile ("vantiro-home");
        ASSERT_TRUE (home.createDirectory());
        // The old value is kept so TearDown can put it back; setenv with overwrite 1 changes HOME
        // for the whole process.
        previousHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        // presetFolder is read only after HOME changes, and the check below proves it derives from
        // HOME, so no test touches the real user's folder.
        root = vantiro::presetFolder();
        ASSERT_TRUE (root.isAChildOf (home)) << root.getFullPathName();
    }

    void TearDown() override
    {
        // HOME is put back first, then the scratch tree with every preset and link made by the
        // test is removed.
        setenv ("HOME", previousHome.toRawUTF8(), 1);
        home.deleteRecursively();
    }

    /** Writes a preset with the given depth (and product, version) at a path below the root. */
    juce::File addPreset (const juce::String& relative, float depth = 0.5f, const char* product = vantiro::patch::productId, const char* version = "1.0")
    {
        // A fresh processor leaves every other value at its defaults, so a written preset differs
        // from them only in depth; the load table relies on 0.5 being what a fresh processor
        // holds.
        VantiroQM5217AudioProcessor source;
        source.setParameter (params::depth, depth);
        juce::XmlElement document (vantiro::patch::rootTag);
        source.writePatch (document, true);
        // The Properties child is used as present after writePatch; its product ID and version are
        // overwritten so tests can fake a preset from another product or a newer version, e.g.
        // version "1.5" in the load table.
        auto* properties = document.getChildByName ("Properties");
        properties->setAttribute ("deviceProductID", product);
        properties->setAttribute ("presetVersion", version);

        // relative may climb, as "../Outside.dqmp" does, which places the file beside the root
        // rather than in it; the parent is created so nested paths like "Slow/Deeper/Abyss.dqmp"
        // need no setup.
        const auto file = root.getChildFile (relative);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (vantiro::patch::toPresetFileText (document));
        return file;
    }

    juce::File home, root;
    juce::String previousHome;
};

// Keeps the library's own item order, unlike sorted, so tests can check that order directly.
juce::StringArray namesInOrder (const presets::Library& library)
{
    juce::StringArray names;
    for (const auto& item : library.items)
        names.add (item.name);
    return names;
}

/** The same order as a sorted listing, whatever order the file system lists in. */
juce::StringArray sorted (juce::StringArray names)
{
    // Sorting case-sensitively gives one fixed order for comparisons, independent of how the file
    // system listed the entries.
    names.sort (false);
    return names;
}

void makeLink (const juce::String& target, const juce::File& at)
{
    // symlink stores the target text as given, so relative targets such as "." or ".." resolve
    // against the link's own folder, not the working directory.
    ASSERT_EQ (::symlink (target.toRawUTF8(), at.getFullPathName().toRawUTF8()), 0) << at.getFullPathName();
}

mode_t permissionsOf (const juce::File& file)
{
    struct stat info
    {
    };
    // lstat reports the link itself rather than its target; masking with 0777 keeps only the
    // permission bits, and 0 stands for a file that could not be examined.
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 ? info.st_mode & 0777 : 0;
}

/** Every name in the folder, hidden ones too: a temporary file left behind shows here. */
juce::StringArray namesIn (const juce::File& folder)
{
    juce::StringArray names;
    // Not recursive: only the folder's direct entries are listed.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        names.add (entry.getFile().getFileName());
    return sorted (names);
}
} // namespace

TEST_F (PresetFolder, LivesInTheDocumentsFolder)
{
    // Both paths are checked by suffix because their prefix is the scratch HOME, which differs
    // every run.
    EXPECT_TRUE (root.getFullPathName().endsWith ("Dravon/Presets/VantiroQM5217"));
    EXPECT_TRUE (vantiro::perUserManualFile().getFullPathName().endsWith ("Dravon/User Manuals/VantiroQM5217 Manual.pdf"));

    EXPECT_FALSE (root.exists()) << "nothing creates it but a save";
    // ensurePresetFolder must create the whole chain of folders below the scratch HOME.
    presets::ensurePresetFolder();
    EXPECT_TRUE (root.isDirectory());
}

TEST_F (PresetFolder, LibraryOrderIsSubfoldersFirstThenFiles)
{
    addPreset ("Warm.dqmp");
    addPreset ("Wide.dqmp");
    addPreset ("Slow/Deep.dqmp");
    addPreset ("Slow/Deeper/Abyss.dqmp");
    // The hidden preset must become an item, while the text file is skipped and the empty folder
    // adds no item.
    addPreset (".Hidden.dqmp");
    root.getChildFile ("Note.txt").replaceWithText ("not a preset");
    root.getChildFile ("Empty").createDirectory();

    const auto library = presets::scanLibrary (root);
    const auto names = namesInOrder (library);

    // Sub-folders come before the folder's own files, deepest first.
    EXPECT_EQ (names[0], "Abyss");
    EXPECT_EQ (names[1], "Deep");
    // The three root files come last; their relative order is compared after sorting because it
    // follows the file system's listing.
    EXPECT_EQ (sorted ({ names[2], names[3], names[4] }), sorted ({ ".Hidden", "Warm", "Wide" }));
    EXPECT_EQ (names.size(), 5) << "Note.txt is no item; the hidden preset is";
    // IDs count from 1 in library order, so Abyss is 1 and Deep is 2; 0 means the file is not in
    // the library.
    EXPECT_EQ (library.idOf (root.getChildFile ("Slow/Deep.dqmp")), 2);
    EXPECT_EQ (library.idOf (root.getChildFile ("Note.txt")), 0);

    // With sub-folders off only the three root presets remain, and a missing root gives an empty
    // library rather than an error.
    EXPECT_EQ (namesInOrder (presets::scanLibrary (root, presets::wildcard, false)).size(), 3) << "without sub-folders";
    EXPECT_TRUE (presets::scanLibrary (home.getChildFile ("missing")).items.empty());
}

TEST_F (PresetFolder, PathsResolveAndStoreInTheDocumentForm)
{
    // Stored paths use backslashes as separators; resolve accepts either kind, and toStoredPath
    // writes the relative form with backslashes.
    EXPECT_EQ (presets::resolve (root, "Slow\\Deep.dqmp"), root.getChildFile ("Slow").getChildFile ("Deep.dqmp"));
    EXPECT_EQ (presets::resolve (root, "Slow/Deep.dqmp"), root.getChildFile ("Slow/Deep.dqmp"));
    EXPECT_EQ (presets::toStoredPath (root, root.getChildFile ("Slow/Deep.dqmp")), "Slow\\Deep.dqmp");
    // A file outside the root keeps its full path when stored.
    EXPECT_EQ (presets::toStoredPath (root, home.getChildFile ("x.dqmp")), home.getChildFile ("x.dqmp").getFullPathName());

    EXPECT_TRUE (presets::isInside (root, root.getChildFile ("a/b.dqmp")));
    // isInside judges the resolved file, so ".." steps climbing past the root and absolute paths
    // both count as outside; a sibling folder whose name begins with the root's name is outside
    // too, so the check is not a plain text prefix.
    EXPECT_FALSE (presets::isInside (root, presets::resolve (root, "..\\..\\escape.dqmp")));
    EXPECT_FALSE (presets::isInside (root, presets::resolve (root, "/etc/passwd")));
    EXPECT_FALSE (presets::isInside (root, root.getSiblingFile ("VantiroQM5217 Extra").getChildFile ("a.dqmp")));
}

TEST_F (PresetFolder, LoadGivesResultCodesAndReportsWhatCannotBeUsed)
{
    // The cases cover a good file, a newer version, another product, cut-off XML, a directory, a
    // 1.2 MB file of 300000 four-byte elements, a FIFO, and a file one level above the root.
    addPreset ("Good.dqmp", 0.9f);
    addPreset ("Newer.dqmp", 0.8f, vantiro::patch::productId, "1.5");
    addPreset ("Other.dqmp", 0.7f, "com.dravon.Other");
    root.getChildFile ("Broken.dqmp").replaceWithText ("<dravonPatch><Prop");
    root.getChildFile ("Folder.dqmp").createDirectory();
    root.getChildFile ("Huge.dqmp").replaceWithText (juce::String::repeatedString ("<x/>", 300000));
    ::mkfifo (root.getChildFile ("Pipe.dqmp").getFullPathName().toRawUTF8(), 0600);
    addPreset ("../Outside.dqmp", 0.1f);

    struct Row
    {
        const char* path;
        int result;
        float depth;
        bool problem;
    };

    // Expected results: 1 for an applied preset, 4 for a newer version that still applies (depth
    // 0.8 is set), 2 for another product's preset, which changes no value, and 0 for each file
    // that cannot be used, the empty path included; depth 0.5 in a row proves nothing was changed.
    const Row table[] = {
        { "Good.dqmp", 1, 0.9f, false },       { "Newer.dqmp", 4, 0.8f, false },
        { "Other.dqmp", 2, 0.5f, true },       { "Broken.dqmp", 0, 0.5f, true },
        { "Folder.dqmp", 0, 0.5f, true },      { "Missing.dqmp", 0, 0.5f, true },
        { "Huge.dqmp", 0, 0.5f, true },        { "Pipe.dqmp", 0, 0.5f, true },
        { "..\\Outside.dqmp", 0, 0.5f, true }, { "", 0, 0.5f, true },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.path);
        // A new processor per row keeps one row's applied values from leaking into the next.
        VantiroQM5217AudioProcessor processor;
        const auto outcome = presets::loadPreset (processor.getProgramBank(), root, row.path);
        EXPECT_EQ (outcome.result, row.result);
        EXPECT_FLOAT_EQ (processor.getParameter (params::depth), row.depth);
        EXPECT_EQ (outcome.problem.isNotEmpty(), row.problem) << outcome.problem;
    }
}

TEST_F (PresetFolder, SaveWritesInsideTheFolderOnlyAndKeepsOldFilesOnFailure)
{
    VantiroQM5217AudioProcessor processor;
    processor.setParameter (params::depth, 0.3f);

    // Saving creates the missing sub-folder New, and an empty string means success.
    EXPECT_EQ (presets::savePreset (processor.getProgramBank(), root, root.getChildFile ("New/Deep.dqmp")), "");
    EXPECT_TRUE (root.getChildFile ("New/Deep.dqmp").existsAsFile());

    const auto outside = home.getChildFile ("escape.dqmp");
    // A path climbing out of the root is refused, and no file appears at home level.
    EXPECT_NE (presets::savePreset (processor.getProgramBank(), root, presets::resolve (root, "..\\..\\escape.dqmp")), "");
    EXPECT_FALSE (outside.exists());

    // A link inside the folder that leads out of it is refused too.
    outside.replaceWithText ("keep");
    // The link sits inside the folder but its target is outside; after the refused save the target
    // must still read "keep".
    ASSERT_TRUE (outside.createSymbolicLink (root.getChildFile ("Link.dqmp"), true));
    EXPECT_NE (presets::savePreset (processor.getProgramBank(), root, root.getChildFile ("Link.dqmp")), "");
    EXPECT_EQ (outside.loadFileAsString(), "keep");

    // A folder that cannot be written: the error is reported and the old preset survives.
    const auto locked = root.getChildFile ("Locked");
    addPreset ("Locked/Keep.dqmp", 0.9f);
    const auto before = locked.getChildFile ("Keep.dqmp").loadFileAsString();
    // Taking write permission off the folder makes creating any file in it fail.
    ASSERT_TRUE (locked.setReadOnly (true));
    if (::geteuid() != 0) // root writes anywhere
    {
        EXPECT_NE (presets::savePreset (processor.getProgramBank(), root, locked.getChildFile ("Keep.dqmp")), "");
    }
    // Write permission is restored before the checks, so the scratch tree can be deleted later.
    locked.setReadOnly (false);
    EXPECT_TRUE (locked.getChildFile ("Keep.dqmp").existsAsFile());
    if (::geteuid() != 0)
    {
        // The content comparison is skipped when running as root, where the save may succeed and
        // change the file.
        EXPECT_EQ (locked.getChildFile ("Keep.dqmp").loadFileAsString(), before);
    }
}

//==============================================================================
TEST_F (PresetFolder, HostileLayoutsScanFinitelyAndLoadOnlyWhatIsInside)
{
    // Each layout builds a folder shape, then states the sorted names a scan must list and what
    // loading given stored paths must return.
    struct Layout
    {
        const char* what;
        std::function<void()> build;
        juce::StringArray listed;                        // item names, sorted
        std::vector<std::pair<juce::String, int>> loads; // stored path, load result
    };

    const auto outside = home.getChildFile ("Outside");
    // nested(n) joins n "L" parts with "/", e.g. nested(3) is "L/L/L".
    const auto nested = [] (int levels)
    {
        juce::StringArray parts;
        for (int i = 0; i < levels; ++i)
            parts.add ("L");
        return parts.joinIntoString ("/");
    };

    const Layout layouts[] = {
        { "two links to the folder itself, one back up from a sub-folder",
          [&]
          {
              addPreset ("A.dqmp");
              addPreset ("Sub/B.dqmp");
              // "." makes Again and More links to the root itself and ".." makes Sub/Up lead back
              // to it, so a scan following links naively would never end; only the two real
              // presets may be listed, and the stored path through all four links still ends
              // inside the root and loads with 1.
              makeLink (".", root.getChildFile ("Again"));
              makeLink (".", root.getChildFile ("More"));
              makeLink ("..", root.getChildFile ("Sub/Up"));
          },
          { "A", "B" },
          { { "Again\\More\\Sub\\Up\\A.dqmp", 1 } } },
        { "links leading out",
          [&]
          {
              root.createDirectory();
              // The relative path climbs out of the root, so O.dqmp lands in Outside, beyond the
              // root.
              addPreset (outside.getRelativePathFrom (root) + "/O.dqmp");
              // Absolute and relative links to Outside, and a link straight to the outside preset,
              // must list nothing, and each load through them must give 0.
              makeLink (outside.getFullPathName(), root.getChildFile ("Out"));
              makeLink (outside.getRelativePathFrom (root), root.getChildFile ("OutRelative"));
              makeLink (outside.getChildFile ("O.dqmp").getFullPathName(), root.getChildFile ("Secret.dqmp"));
          },
          {},
          { { "Out\\O.dqmp", 0 }, { "OutRelative\\O.dqmp", 0 }, { "Secret.dqmp", 0 } } },
        { "links inside to presets and folders inside",
          [&]
          {
              addPreset ("Real.dqmp");
              addPreset ("Slow/Deep.dqmp");
              // Alias and Shortcut point at targets inside the root, so loads through them give 1.
              makeLink ("Real.dqmp", root.getChildFile ("Alias.dqmp"));
              makeLink ("Slow", root.getChildFile ("Shortcut"));
          },
          { "Alias", "Deep", "Real" }, // the folder is read once, by whichever way comes first
          { { "Alias.dqmp", 1 }, { "Shortcut\\Deep.dqmp", 1 } } },
        { "a FIFO named like a preset",
          [&]
          {
              root.createDirectory();
              // An ASSERT inside the lambda returns only from the lambda, so if mkfifo fails the
              // scan and load checks still run.
              ASSERT_EQ (::mkfifo (root.getChildFile ("x.dqmp").getFullPathName().toRawUTF8(), 0600), 0);
          },
          {},
          { { "x.dqmp", 0 } } },
        { "a preset of 2 MiB",
          [&]
          {
              root.createDirectory();
              // Two MiB of spaces inside one element: the scan still lists it as Big, yet loading
              // gives 0.
              root.getChildFile ("Big.dqmp").replaceWithText ("<dravonPatch>" + juce::String::repeatedString (" ", 2 * 1024 * 1024) + "</dravonPatch>");
          },
          { "Big" },
          { { "Big.dqmp", 0 } } },
        { "dangling links",
          [&]
          {
              root.createDirectory();
              // Links to targets that do not exist list nothing; GoneFolder\A.dqmp goes through a
              // missing folder and fails with 0.
              makeLink ("Nowhere.dqmp", root.getChildFile ("Gone.dqmp"));
              makeLink ("Nowhere", root.getChildFile ("GoneFolder"));
          },
          {},
          { { "Gone.dqmp", 0 }, { "GoneFolder\\A.dqmp", 0 } } },
        { "names a stored path cannot carry",
          [&]
          {
              addPreset ("Fine.dqmp");
              // Names with a backslash, the stored separator, or the control characters \x07, \x1f
              // and \x7f cannot be stored; only Fine is listed, and a stored path holding a
              // control character loads with 0.
              addPreset ("a\\b.dqmp");
              addPreset ("Bell\x07.dqmp");
              addPreset ("Unit\x1f.dqmp");
              addPreset ("Delete\x7f.dqmp");
              addPreset ("Back\\slash/Inside.dqmp");
          },
          { "Fine" },
          { { "Bell\x07.dqmp", 0 }, { "Fine.dqmp", 1 } } },
        { "folders nested deeper than the scan goes",
          [&]
          {
              // Last sits exactly maximumScanDepth levels down and is listed; TooDeep is one level
              // deeper and is not, yet loading its stored path still gives 1, so the depth limit
              // bounds scanning only.
              addPreset (nested (presets::maximumScanDepth) + "/Last.dqmp");
              addPreset (nested (presets::maximumScanDepth + 1) + "/TooDeep.dqmp");
          },
          { "Last" },
          { { nested (presets::maximumScanDepth + 1).replaceCharacter ('/', '\\') + "\\TooDeep.dqmp", 1 } } },
    };

    for (const auto& layout : layouts)
    {
        SCOPED_TRACE (layout.what);
        // Both trees are rebuilt from nothing for each layout, so one layout's links cannot affect
        // the next; each build recreates the root through addPreset or createDirectory.
        root.deleteRecursively();
        outside.deleteRecursively();
        outside.createDirectory();
        layout.build();

        EXPECT_EQ (sorted (namesInOrder (presets::scanLibrary (root))), layout.listed);

        for (const auto& [path, result] : layout.loads)
        {
            SCOPED_TRACE (path);
            VantiroQM5217AudioProcessor processor;
            const auto outcome = presets::loadPreset (processor.getProgramBank(), root, path);
            EXPECT_EQ (outcome.result, result);
            // Every failed load must come with a problem text, and every success without one.
            EXPECT_EQ (outcome.problem.isNotEmpty(), result == 0) << outcome.problem;
        }
    }
}

TEST_F (PresetFolder, SavingOverAPresetKeepsItsPermissionsAndRefusesAReadOnlyOne)
{
    VantiroQM5217AudioProcessor processor;
    processor.setParameter (params::depth, 0.3f);

    const auto own = addPreset ("Private.dqmp", 0.9f);
    // The save over this file must leave it with the mode set here, 0600, and loading it back must
    // give 1.
    ASSERT_EQ (::chmod (own.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_EQ (presets::savePreset (processor.getProgramBank(), root, own), "");
    EXPECT_EQ (permissionsOf (own), (mode_t) 0600);
    EXPECT_EQ (presets::loadPreset (processor.getProgramBank(), root, "Private.dqmp").result, 1);

    // The folder is writable, so a rename would replace the file: the library must refuse it.
    const auto locked = addPreset ("Locked.dqmp", 0.9f);
    const auto before = locked.loadFileAsString();
    // 0444 makes the file itself read-only while its folder stays writable.
    ASSERT_EQ (::chmod (locked.getFullPathName().toRawUTF8(), 0444), 0);
    const auto problem = presets::savePreset (processor.getProgramBank(), root, locked);
    EXPECT_TRUE (problem.contains ("read-only")) << problem;
    EXPECT_EQ (locked.loadFileAsString(), before);
    EXPECT_EQ (permissionsOf (locked), (mode_t) 0444);

    // Only the two presets remain, hidden entries included, so the refused save left no temporary
    // file.
    EXPECT_EQ (namesIn (root), juce::StringArray ({ "Locked.dqmp", "Private.dqmp" })) << "no temporary file left";
}

TEST_F (PresetFolder, AFailedSaveLeavesTheOldPresetAndNoTemporaryFile)
{
    VantiroQM5217AudioProcessor processor;
    processor.setParameter (params::depth, 0.3f);
    const auto keep = addPreset ("Keep.dqmp", 0.9f);
    const auto before = keep.loadFileAsString();

    {
        // Both saves run while DiskFull exists, one over an existing preset and one for a new
        // file, and each must return a problem.
        panel_test::DiskFull full;
        EXPECT_NE (presets::savePreset (processor.getProgramBank(), root, keep), "");
        EXPECT_NE (presets::savePreset (processor.getProgramBank(), root, root.getChildFile ("Fresh.dqmp")), "");
    }

    EXPECT_EQ (keep.loadFileAsString(), before);
    // The folder listing and the scan both show only Keep: no Fresh.dqmp and no temporary file.
    EXPECT_EQ (namesIn (root), juce::StringArray ({ "Keep.dqmp" }));
    EXPECT_EQ (namesInOrder (presets::scanLibrary (root)), juce::StringArray ({ "Keep" }));
}

TEST_F (PresetFolder, NothingIsWrittenThroughALink)
{
    VantiroQM5217AudioProcessor processor;
    const auto real = addPreset ("Real.dqmp", 0.9f);
    const auto before = real.loadFileAsString();
    addPreset ("Slow/Deep.dqmp");
    const auto outside = home.getChildFile ("Outside");
    outside.createDirectory();
    makeLink ("Real.dqmp", root.getChildFile ("Alias.dqmp"));
    makeLink ("Slow", root.getChildFile ("Shortcut"));
    makeLink (outside.getFullPathName(), root.getChildFile ("Out"));

    // One link to a file and two to folders, one inside and one outside the root; each save
    // through them must be refused.
    for (const auto* target : { "Alias.dqmp", "Shortcut/New.dqmp", "Out/New.dqmp" })
    {
        SCOPED_TRACE (target);
        EXPECT_NE (presets::savePreset (processor.getProgramBank(), root, root.getChildFile (target)), "");
    }

    EXPECT_EQ (real.loadFileAsString(), before);
    EXPECT_TRUE (root.getChildFile ("Alias.dqmp").isSymbolicLink()) << "the link itself is not replaced either";
    // Nothing was added to Slow through Shortcut, nor to Outside through Out.
    EXPECT_EQ (namesIn (root.getChildFile ("Slow")), juce::StringArray ({ "Deep.dqmp" }));
    EXPECT_TRUE (namesIn (outside).isEmpty());
}

TEST_F (PresetFolder, NamesAStoredPathCannotCarryAreRefused)
{
    // Non-ASCII letters, spaces and a leading dot are all acceptable names.
    for (const auto* name : { "Fine", "Wärme", "Two words", ".Hidden" })
        EXPECT_EQ (presets::problemWithName (name), "") << name;

    VantiroQM5217AudioProcessor processor;
    DravonPresetMenu menu ("presetMenu_");
    juce::StringArray problems;
    // The callback collects every problem the preset manager reports, so the count below covers
    // the menu's saves.
    processor.getPresetManager().onProblem = [&] (const juce::String& problem) { problems.add (problem); };
    menu.setRootFolder (root.getFullPathName());
    presets::ensurePresetFolder();

    // "a\\b.dqmp" would be stored as a path to b.dqmp in the folder a.
    for (const auto* name : { "a\\b.dqmp", "Bell\x07.dqmp", "Unit\x1f.dqmp", "Delete\x7f.dqmp", "Back\\slash/Inside.dqmp" })
    {
        SCOPED_TRACE (name);
        const auto target = root.getChildFile (name);
        EXPECT_TRUE (presets::savePreset (processor.getProgramBank(), root, target).contains ("cannot be used"));
        EXPECT_FALSE (menu.savePreset (processor.getPresetManager(), target.getFullPathName()));
    }

    // Five names, each refused once by the menu, give five problems, so the direct savePreset
    // calls reported none through the manager; the empty folder shows nothing was written.
    EXPECT_EQ (problems.size(), 5);
    EXPECT_TRUE (namesIn (root).isEmpty());
}

TEST (TemporaryPresetFiles, AreHiddenAndNeverLookLikeAPreset)
{
    // A fixed seed makes the random part of each temporary name repeat between runs.
    juce::Random random (7);

    // The last name is 120 two-byte characters plus ".dqmp", 245 bytes in UTF-8, so the temporary
    // name made from it must still fit within NAME_MAX.
    for (const auto& name : { juce::String ("Deep.dqmp"), juce::String ("x"), juce::String::repeatedString ("ü", 120) + ".dqmp" })
    {
        const auto temporary = presets::temporaryNameFor (name, random);
        EXPECT_TRUE (temporary.startsWithChar ('.')) << temporary;
        // Not matching the wildcard keeps a leftover temporary file out of scans, and the leading
        // dot hides it.
        EXPECT_FALSE (temporary.matchesWildcard (presets::wildcard, false)) << temporary;
        EXPECT_LE (temporary.getNumBytesAsUTF8(), (size_t) NAME_MAX) << temporary;
    }
}

TEST_F (PresetFolder, NewerVersionMessage)
{
    // The stored path is quoted as given, backslash included, on the message's first line.
    EXPECT_EQ (presets::newerVersionMessage ("Slow\\Deep.dqmp"),
               "\"Slow\\Deep.dqmp\"\nwas made using a newer version of Vantiro QM5217.\n"
               "To use this preset correctly, please install the newest version from: https://www.dravon-audio.com/downloads");
}

TEST_F (PresetFolder, ProgramNamesComeFromThePresetPaths)
{
    VantiroQM5217AudioProcessor processor;
    // With no preset path, program 0 is named Init; after setPresetPath it takes the file name
    // without folder or extension, while program 1 keeps Init.
    EXPECT_EQ (processor.getProgramName (0), "Init");
    processor.setPresetPath ("Slow\\Deep.dqmp");
    EXPECT_EQ (processor.getProgramName (0), "Deep");
    EXPECT_EQ (processor.getProgramName (1), "Init");
}

//==============================================================================
TEST_F (PresetFolder, MenuStepsThroughTheLibraryWithWrapAround)
{
    addPreset ("Warm.dqmp");
    addPreset ("Slow/Deep.dqmp");

    DravonPresetMenu menu ("presetMenu_");
    menu.setRootFolder (root.getFullPathName());
    menu.setWildcard (presets::wildcard);
    // The forward-slash path is kept in backslash form; Deep comes first because sub-folder
    // presets precede root files, so its ID is 1.
    menu.setCurrentFile ("Slow/Deep.dqmp");

    EXPECT_EQ (menu.getCurrentFile(), "Slow\\Deep.dqmp");
    EXPECT_EQ (menu.getCurrentItemId(), 1);
    EXPECT_EQ (menu.getText(), "Deep");
    EXPECT_FALSE (menu.isModified());
    // With two items, IDs 1 and 2, getNextItemId gives 3.
    EXPECT_EQ (menu.getNextItemId(), 3);

    menu.selectNextItem();
    EXPECT_EQ (menu.getText(), "Warm");
    EXPECT_EQ (menu.getCurrentFile(), "Warm.dqmp");
    menu.selectNextItem();
    EXPECT_EQ (menu.getCurrentItemId(), 1) << "wraps to the first";
    menu.selectPreviousItem();
    EXPECT_EQ (menu.getCurrentItemId(), 2) << "wraps to the last";

    // Init.dqmp is not in the library, so the menu shows the name with a "*" marker and reports
    // itself modified.
    menu.setCurrentFile ("Init.dqmp");
    EXPECT_EQ (menu.getText(), "Init*") << "not in the library";
    EXPECT_TRUE (menu.isModified());
    menu.markModified();
    EXPECT_EQ (menu.getText(), "Init*") << "the marker is added once";

    // Out-of-range values give empty strings rather than failing.
    EXPECT_EQ (menu.getItemPath (5), "");
    EXPECT_EQ (menu.getItemName (-1), "");
    menu.selectItem (7);
    EXPECT_EQ (menu.getText(), "Init*") << "an unknown ID changes nothing";
}

TEST_F (PresetFolder, MenuWithoutItemsChangesNothing)
{
    DravonPresetMenu menu ("presetMenu_");
    menu.setRootFolder (root.getFullPathName());
    menu.setWildcard (presets::wildcard);
    // With an empty library the current item ID stays 0 and stepping does nothing.
    menu.setCurrentFile ("Init.dqmp");
    menu.selectNextItem();
    menu.selectPreviousItem();
    EXPECT_EQ (menu.getText(), "Init*");
    EXPECT_EQ (menu.getCurrentItemId(), 0);

    // The pop-up says why it offers nothing rather than not opening at all.
    const auto popup = menu.buildPopupMenu();
    ASSERT_EQ (popup.getNumItems(), 1);
    juce::PopupMenu::MenuItemIterator it (popup);
    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.getItem().text, "No presets yet");
    EXPECT_FALSE (it.getItem().isEnabled);
    // The disabled item's ID is passed back anyway, to show handleMenuChoice ignores it.
    menu.handleMenuChoice (it.getItem().itemID);
    EXPECT_EQ (menu.getText(), "Init*") << "choosing it (were it possible) changes nothing";

    // The base option tree is built over the same empty folder to show the placeholder entry
    // belongs to the preset menu only.
    DravonOptionMenuTree plainTree ("tree");
    plainTree.setRootFolder (root.getFullPathName());
    plainTree.refreshMenu();
    EXPECT_EQ (plainTree.buildPopupMenu().getNumItems(), 0) << "the general tree has no such entry unless given one";
}

TEST_F (PresetFolder, PopupTreeHasOneSubMenuPerFolderWithEmptyOnesGreyed)
{
    addPreset ("Warm.dqmp");
    addPreset ("Slow/Deep.dqmp");
    root.getChildFile ("Empty").createDirectory();
    // Empty and Outer/Inner hold no presets; Outer stays enabled because it has a sub-folder,
    // while Empty is greyed.
    root.getChildFile ("Outer/Inner").createDirectory();

    DravonPresetMenu menu ("presetMenu_");
    menu.setRootFolder (root.getFullPathName());
    menu.setWildcard (presets::wildcard);
    menu.setCurrentFile ("Warm.dqmp");

    std::map<juce::String, bool> subMenus;
    juce::StringArray items;
    const auto popup = menu.buildPopupMenu();
    for (juce::PopupMenu::MenuItemIterator it (popup); it.next();)
    {
        const auto& item = it.getItem();
        // Sub-menus are recorded by name with their enabled state, plain items by text with their
        // tick.
        if (item.subMenu != nullptr)
            subMenus[item.text] = item.isEnabled;
        else
            items.add (item.text + (item.isTicked ? " (ticked)" : ""));
    }

    EXPECT_EQ (subMenus.size(), 3u);
    EXPECT_TRUE (subMenus["Slow"]);
    EXPECT_FALSE (subMenus["Empty"]);
    EXPECT_TRUE (subMenus["Outer"]) << "it holds a (greyed) sub-folder";
    // Only Warm is a root-level item, ticked as the current file and shown with its extension;
    // Deep lives in the Slow sub-menu.
    EXPECT_EQ (items, juce::StringArray ({ "Warm.dqmp (ticked)" }));
}

TEST_F (PresetFolder, MenuChoicesTellListenersOnlyWhenSomethingChanges)
{
    struct Listener : juce::Label::Listener
    {
        // Counts text-change notifications, which stand for loads.
        void labelTextChanged (juce::Label*) override { ++calls; }
        int calls = 0;
    };

    addPreset ("Warm.dqmp");
    addPreset ("Wide.dqmp");
    DravonPresetMenu menu ("presetMenu_");
    Listener listener;
    menu.addListener (&listener);
    menu.setRootFolder (root.getFullPathName());
    menu.setWildcard (presets::wildcard);
    menu.setCurrentFile ("Warm.dqmp");
    const auto warm = menu.getCurrentItemId();

    // setCurrentFile sent no notification, so this first choice is the first one counted.
    menu.handleMenuChoice (warm);
    EXPECT_EQ (listener.calls, 1) << "a first choice";
    menu.handleMenuChoice (warm);
    EXPECT_EQ (listener.calls, 1) << "the same again changes nothing";
    menu.markModified();
    // markModified makes the same choice count as a change, and the reload clears the modified
    // state.
    menu.handleMenuChoice (warm);
    EXPECT_EQ (listener.calls, 2) << "re-choosing a modified preset reloads it";
    EXPECT_FALSE (menu.isModified());
    // ID 0 is what a dismissed pop-up gives.
    menu.handleMenuChoice (0);
    EXPECT_EQ (listener.calls, 2) << "a dismissed menu";

    // The listener is declared after the menu and destroyed before it, so it is removed while both
    // exist.
    menu.removeListener (&listener);
}

TEST_F (PresetFolder, MenuLoadSaveAndCompare)
{
    addPreset ("Warm.dqmp", 0.9f);
    // "nothing" is not XML, so loading it fails.
    root.getChildFile ("Broken.dqmp").replaceWithText ("nothing");

    VantiroQM5217AudioProcessor processor;
    DravonPresetMenu menu ("presetMenu_");
    juce::StringArray problems;
    processor.getPresetManager().onProblem = [&] (const juce::String& problem) { problems.add (problem); };
    menu.setRootFolder (root.getFullPathName());
    menu.setWildcard (presets::wildcard);

    menu.setCurrentFile ("Warm.dqmp");
    // 1 means the preset applied; checkModified compares current values with the file, so setting
    // depth to 0.2 makes the name gain "*".
    EXPECT_EQ (menu.loadPreset (processor.getPresetManager(), "Warm.dqmp"), 1);
    menu.checkModified (processor.getPresetManager());
    EXPECT_FALSE (menu.isModified());
    processor.setParameter (params::depth, 0.2f);
    menu.checkModified (processor.getPresetManager());
    EXPECT_EQ (menu.getText(), "Warm*");

    // Saving under a full path inside the folder stores the relative path and shows the name.
    EXPECT_TRUE (menu.savePreset (processor.getPresetManager(), root.getChildFile ("Slow/Deep.dqmp").getFullPathName()));
    EXPECT_EQ (menu.getCurrentFile(), "Slow\\Deep.dqmp");
    EXPECT_EQ (menu.getText(), "Deep");
    // No problem has been reported so far.
    EXPECT_TRUE (problems.isEmpty());

    menu.setCurrentFile ("Broken.dqmp");
    // The failed load reports one problem, keeps depth at 0.2 and keeps Slow\Deep.dqmp as the
    // current file, while the current item ID moves to Broken, so stepping goes on from there.
    EXPECT_EQ (menu.loadPreset (processor.getPresetManager(), "Broken.dqmp"), 0);
    EXPECT_EQ (problems.size(), 1);
    EXPECT_EQ (menu.getText(), "Deep") << "a failed load never looks loaded: the name is that of the values still there";
    EXPECT_EQ (menu.getCurrentFile(), "Slow\\Deep.dqmp");
    EXPECT_EQ (menu.getItemName (menu.getCurrentItemId() - 1), "Broken") << "stepping goes on from the failed file";
    EXPECT_FLOAT_EQ (processor.getParameter (params::depth), 0.2f);
    processor.setParameter (params::depth, 0.7f);
    // Depth 0.7 differs from the values saved in Deep, so the name shows the marker; this second
    // failed load reports the second problem.
    menu.loadPreset (processor.getPresetManager(), "Broken.dqmp");
    EXPECT_EQ (menu.getText(), "Deep*") << "values that differ from the file still show as modified";

    // The climbing path is refused and reported, the third problem.
    EXPECT_FALSE (menu.savePreset (processor.getPresetManager(), "..\\..\\..\\escape.dqmp"));
    EXPECT_EQ (problems.size(), 3);
}

TEST (FactoryPresets, EveryPresetLoadsAndPlays)
{
    // The factory bank folder comes from a compile-time definition, and at least 16 presets must
    // be found there.
    const juce::File bank (VANTIRO_FACTORY_PRESETS);
    const auto library = presets::scanLibrary (bank);
    ASSERT_GE (library.items.size(), 16u);

    for (const auto& item : library.items)
    {
        SCOPED_TRACE (item.file.getFullPathName().toStdString());
        VantiroQM5217AudioProcessor processor;
        const auto outcome = presets::loadPreset (processor.getProgramBank(), bank, presets::toStoredPath (bank, item.file));
        ASSERT_EQ (outcome.result, vantiro::patch::presetApplied) << outcome.problem;
        // Right after loading, the processor's values must match the file exactly.
        EXPECT_FALSE (presets::differsFromPreset (processor.getProgramBank(), bank, presets::toStoredPath (bank, item.file)));

        // 188 blocks of 512 samples at 48 kHz is 96256 samples, about 2 s; the input is a sine of
        // amplitude 0.5 advancing 0.03 rad per sample, about 229 Hz, copied to both channels.
        processor.prepareToPlay (48000.0, 512);
        juce::AudioBuffer<float> audio (2, 512);
        juce::MidiBuffer midi;
        double energy = 0.0;
        for (int block = 0; block < 188; ++block)
        {
            for (int i = 0; i < 512; ++i)
            {
                audio.setSample (0, i, 0.5f * std::sin ((float) (block * 512 + i) * 0.03f));
                audio.setSample (1, i, audio.getSample (0, i));
            }

            processor.processBlock (audio, midi);
            for (int i = 0; i < 512; ++i)
            {
                ASSERT_TRUE (std::isfinite (audio.getSample (0, i)));
                // Each left sample must be finite and each right sample stay within ±1.
                ASSERT_LE (std::abs (audio.getSample (1, i)), 1.0f);
                energy += audio.getSample (0, i) * audio.getSample (0, i);
            }
        }

        // A sine of amplitude 0.5 has mean square 0.125, so 96256 unaltered samples would sum to
        // about 12032 on the left; 100 only demands that some sound gets through.
        EXPECT_GT (energy, 100.0) << "every preset lets sound through";
    }
}
