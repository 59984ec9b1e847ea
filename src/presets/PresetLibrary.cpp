/*
 * Scans the preset folder into a tree of folders whose files are numbered in one flat list,
 * converts between stored and native paths, and runs the load, save and compare flows against the
 * processor. scanFolder recurses depth-first, appending files to the shared items vector and
 * recording their 1-based positions in the folder being scanned. Every flow that touches a file
 * first resolves the stored path and checks it with isInside; only then is the file read through
 * patch::readDocumentFile or written through a temporary file.
 */
#include "PresetLibrary.h"

#include "PresetLocations.h"
#include "core/PatchDocument.h"
#include "core/VantiroQM5217AudioProcessor.h"

namespace vantiro::presets
{
namespace
{
juce::Array<juce::File> listing (const juce::File& folder, int what, const juce::String& pattern)
{
    // Listing order as the file system gives it: the library order follows it on purpose.
    juce::Array<juce::File> entries;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, pattern, what))
        entries.add (entry.getFile());
    return entries;
}

void scanFolder (const juce::File& folder, const juce::String& pattern, bool searchSubfolders, LibraryFolder& into, std::vector<LibraryItem>& items)
{
    into.name = folder.getFileName();

    if (searchSubfolders)
    {
        for (const auto& subfolder : listing (folder, juce::File::findDirectories, "*"))
        {
            // The child is appended, then filled through back(). The recursive call only grows the
            // child's own vectors, never into.subfolders, so the reference stays valid.
            into.subfolders.emplace_back();
            scanFolder (subfolder, pattern, searchSubfolders, into.subfolders.back(), items);
        }
    }

    for (const auto& file : listing (folder, juce::File::findFiles, pattern))
    {
        items.push_back ({ file, file.getFileNameWithoutExtension() });
        // The size after push_back is the new item's 1-based ID: the first file gets 1, matching
        // idOf's i + 1.
        into.itemIds.push_back ((int) items.size());
    }
}

juce::File realLocation (const juce::File& file)
{
    // Resolve what exists of the path through the file system, keep the rest as written.
    auto existing = file;
    juce::StringArray missing;

    // Walks up to the nearest existing ancestor, stopping at the root, where the parent equals the
    // file. For /a/b/new/x.dqmp with only /a/b existing, missing becomes {new, x.dqmp}.
    while (! existing.exists() && existing.getParentDirectory() != existing)
    {
        missing.insert (0, existing.getFileName());
        existing = existing.getParentDirectory();
    }

    char resolved[PATH_MAX] {};
    // When realpath fails, the path is returned as given, unresolved.
    if (::realpath (existing.getFullPathName().toRawUTF8(), resolved) == nullptr)
        return file;

    auto result = juce::File (juce::String::fromUTF8 (resolved));
    // The missing names go back on in order, so a save target not yet created can still be
    // checked.
    for (const auto& part : missing)
        result = result.getChildFile (part);
    return result;
}
} // namespace

int Library::idOf (const juce::File& file) const
{
    // A linear search by path; the first match wins.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].file == file)
            return (int) i + 1;

    return 0;
}

Library scanLibrary (const juce::File& rootFolder, const juce::String& pattern, bool searchSubfolders)
{
    Library library;

    // A missing root, or one that is not a folder, gives an empty library whose root has no name.
    if (rootFolder.isDirectory())
        scanFolder (rootFolder, pattern, searchSubfolders, library.root, library.items);

    return library;
}

juce::File resolve (const juce::File& rootFolder, const juce::String& storedPath)
{
    // Backslashes become '/' so getChildFile splits stored paths on any system; whether the result
    // stays inside the root is left to isInside.
    return rootFolder.getChildFile (storedPath.replaceCharacter ('\\', '/'));
}

juce::String toStoredPath (const juce::File& rootFolder, const juce::File& file)
{
    if (! file.isAChildOf (rootFolder))
        return file.getFullPathName();

    return toStoredForm (file.getRelativePathFrom (rootFolder));
}

bool isInside (const juce::File& folder, const juce::File& file)
{
    // The first test compares paths as written; the second repeats it after symbolic links and
    // '..' are resolved, so a link leading out of the folder is refused.
    return file.isAChildOf (folder) && realLocation (file).isAChildOf (realLocation (folder));
}

void ensurePresetFolder()
{
    const auto folder = presetFolder();

    if (! folder.isDirectory())
        folder.createDirectory();
}

LoadOutcome loadPreset (VantiroQM5217AudioProcessor& processor, const juce::File& rootFolder, const juce::String& storedPath)
{
    const auto file = resolve (rootFolder, storedPath);
    const auto name = "\"" + storedPath + "\"";

    // An empty stored path is refused before anything is read.
    if (storedPath.isEmpty() || ! isInside (rootFolder, file))
        return { patch::notAPatch, "The preset " + name + " is not in the preset folder." };

    juce::String whyNot;
    const auto document = patch::readDocumentFile (file, whyNot);

    if (document == nullptr)
        return { patch::notAPatch, "The preset " + name + " could not be loaded:\n" + whyNot + "." };

    const auto result = processor.loadPatch (*document, true);

    if (result == patch::notAPatch)
        return { result, "The file " + name + " is not a preset of " + juce::String (JucePlugin_Name) + "." };

    if (result == patch::otherProduct)
        return { result, "The file " + name + " is a preset of another product." };

    return { result, {} };
}

juce::String savePreset (VantiroQM5217AudioProcessor& processor, const juce::File& rootFolder, const juce::File& target)
{
    if (! isInside (rootFolder, target))
        return "Presets can only be saved inside the preset folder.";

    if (! target.getParentDirectory().createDirectory())
        return "The folder for " + target.getFileName() + " could not be created.";

    juce::XmlElement root (patch::rootTag);
    processor.writePatch (root, true);
    const auto text = patch::toPresetFileText (root);

    // Through a temporary file that replaces the preset only once it is complete: every write is
    // checked and the size read back, since a full disk does not always show in a stream's status.
    juce::TemporaryFile temporary (target);
    bool written = false;
    {
        // The stream closes at the end of this block, before the size is read back and the file
        // moved over the target.
        juce::FileOutputStream out (temporary.getFile());
        written = out.openedOk() && out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
        out.flush();
        written = written && out.getStatus().wasOk();
    }

    written = written && temporary.getFile().getSize() == (juce::int64) text.getNumBytesAsUTF8();

    // On any failure the target is left untouched, and the temporary file goes away with its
    // object.
    if (! written || ! temporary.overwriteTargetFileWithTemporary())
        return "The preset " + target.getFileName() + " could not be written.";

    return {};
}

bool differsFromPreset (VantiroQM5217AudioProcessor& processor, const juce::File& rootFolder, const juce::String& storedPath)
{
    const auto file = resolve (rootFolder, storedPath);

    // A preset outside the folder counts as unchanged, as does an unreadable one below.
    if (! isInside (rootFolder, file))
        return false;

    juce::String whyNot;
    const auto document = patch::readDocumentFile (file, whyNot);
    return document != nullptr && processor.differsFromPatch (*document);
}

juce::String newerVersionMessage (const juce::String& storedPath)
{
    return "\"" + storedPath + "\"\n"
           "was made using a newer version of " + juce::String (JucePlugin_Name) + ".\n"
           "To use this preset correctly, please install the newest version from: " + downloadPage;
}
} // namespace vantiro::presets
