/*
 * Carries out the preset flows on top of ConfinedFolder: a file's place is turned into path
 * components below the root, opened through a confinement of the root, and read from that same
 * descriptor with a size cap before parsing. loadPreset and differsFromPreset share that read;
 * loadPreset turns the parse result into words for the user. savePreset checks each component,
 * creates the root, opens the parent for writing and hands the document text to replaceFile. Name
 * ordering, item lookup and stored-path conversion live here as well.
 */
#include "PresetLibrary.h"

#include "CappedFileReader.h"
#include "ConfinedFolder.h"
#include "FileReplacer.h"
#include "PresetLocations.h"
#include "engine/model/PatchDocument.h"
#include "engine/model/ProgramBank.h"
#include "engine/model/StoredPathText.h"
#include "platform/FileSystem.h"

#include <utility>

namespace vantiro::presets
{
namespace
{
/** The text with its control characters shown as '?', for messages. */
juce::String printable (const juce::String& text)
{
    juce::String shown;

    // Each unstorable character becomes '?', so a message never carries the raw control character.
    for (auto c : text)
        shown << juce::String::charToString (storedpath::isUnstorable (c) ? (juce::juce_wchar) '?' : c);

    return shown;
}

/** The path components of a file below the root; none when it is not below it. */
juce::StringArray componentsBelow (const juce::File& rootFolder, const juce::File& file)
{
    // An empty result is how callers recognise a file outside the root; with root /p, the file
    // /p/a/b.dqmp gives "a" and "b.dqmp".
    if (! file.isAChildOf (rootFolder))
        return {};

    return juce::StringArray::fromTokens (file.getRelativePathFrom (rootFolder), juce::File::getSeparatorString(), "");
}

juce::String describeOpenError (OpenProblem problem)
{
    switch (problem)
    {
        // A missing file and something else in its place read the same to the user.
        case OpenProblem::missing:
        case OpenProblem::inTheWay: return "it does not exist";
        case OpenProblem::leadsOutside: return "it leads out of the preset folder";
        case OpenProblem::tooManyLinks: return "it leads through too many links";
        case OpenProblem::denied: return "it may not be read";
        // No specific words exist for these, so they fall through to the general message.
        case OpenProblem::none:
        case OpenProblem::other: break;
    }

    return "it cannot be opened";
}

io::CappedRead readFailure (const juce::String& problem)
{
    io::CappedRead read;
    read.problem = problem;
    return read;
}

/** The preset's bytes, read from the very file the confined open gave: a file swapped for
    a pipe or a link between a check and the read cannot slip through. */
io::CappedRead readPresetBytes (const juce::File& rootFolder, const juce::File& file)
{
    const auto components = componentsBelow (rootFolder, file);

    if (components.isEmpty())
        return readFailure ("it is not in the preset folder");

    const ConfinedFolder folder (rootFolder);

    if (! folder.isOpen())
        return readFailure ("the preset folder cannot be opened");

    const auto fd = folder.openForReading (components);

    if (! fd.isOpen())
        return readFailure (describeOpenError (problemOf (fd)));

    // The kind check happens on the open descriptor, so only a regular file within the document
    // limit is accepted.
    return io::readCapped (fd.get(), (std::size_t) patch::maximumDocumentBytes, io::FileKinds::regularOnly);
}

std::unique_ptr<juce::XmlElement> readPresetDocument (const juce::File& rootFolder, const juce::File& file, juce::String& whyNot)
{
    const auto read = readPresetBytes (rootFolder, file);

    if (! read.ok())
    {
        whyNot = read.problem;
        return {};
    }

    auto document = patch::parseBytes (read.bytes.getData(), read.bytes.getSize());

    // The document is still returned (as null); callers test it and use whyNot.
    if (document == nullptr)
        whyNot = "it is not an XML document";

    return document;
}

} // namespace

int compareNames (const juce::String& first, const juce::String& second) noexcept
{
    // compareNatural ignores case and compares digit runs as numbers; when it ties, as for "deep"
    // and "Deep", the case-sensitive compare gives a fixed order.
    if (const auto order = first.compareNatural (second, false); order != 0)
        return order;

    return first.compare (second);
}

int Library::idOf (const juce::File& file) const
{
    // The first match wins; index 0 is item ID 1.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].file == file)
            return (int) i + 1;

    return 0;
}

juce::File resolve (const juce::File& rootFolder, const juce::String& storedPath) { return rootFolder.getChildFile (storedpath::toNative (storedPath)); }

juce::String toStoredPath (const juce::File& rootFolder, const juce::File& file)
{
    // A file outside the root keeps its full path, so it is never passed off as relative.
    if (! file.isAChildOf (rootFolder))
        return file.getFullPathName();

    return storedpath::toStored (file.getRelativePathFrom (rootFolder));
}

// Both the path as written and its real location must lie inside, so a link pointing elsewhere
// fails the second test.
bool isInside (const juce::File& folder, const juce::File& file) { return file.isAChildOf (folder) && realLocation (file).isAChildOf (realLocation (folder)); }

juce::String problemWithName (const juce::String& name)
{
    // '\' and control characters are refused here; everything else is left to the system's own
    // rules.
    if (name.containsChar ('\\') || storedpath::holdsUnstorable (name))
        return "The name \"" + printable (name) + "\" cannot be used: preset names may not contain \"\\\" or control characters.";

    return systemProblemWithName (name);
}

bool isSavedPreset (const juce::File& rootFolder, const juce::String& storedPath)
{
    if (storedPath.isEmpty() || storedpath::holdsUnstorable (storedPath))
        return false;

    const auto components = componentsBelow (rootFolder, resolve (rootFolder, storedPath));
    const ConfinedFolder folder (rootFolder);
    // The kind is asked through the confinement, so a link leading outside or a folder does not
    // count as a saved preset.
    return ! components.isEmpty() && folder.kindBeneath (components) == FileKind::regular;
}

void ensurePresetFolder()
{
    const auto folder = presetFolder();

    // juce::File() means there is no home, so nothing is created.
    if (folder != juce::File() && ! folder.isDirectory())
        folder.createDirectory();
}

LoadOutcome loadPreset (ProgramBank& bank, const juce::File& rootFolder, const juce::String& storedPath)
{
    const auto name = "\"" + printable (storedPath) + "\"";

    // A document is no place for control characters: whoever stored one did not get it from us.
    if (storedpath::holdsUnstorable (storedPath))
        return { patch::notAPatch, "The preset path " + name + " holds control characters: it was not loaded." };

    const auto file = resolve (rootFolder, storedPath);

    // A stored path whose '..' climbs out of the root resolves outside it and is refused here.
    if (storedPath.isEmpty() || ! file.isAChildOf (rootFolder))
        return { patch::notAPatch, "The preset " + name + " is not in the preset folder." };

    juce::String whyNot;
    const auto document = readPresetDocument (rootFolder, file, whyNot);

    if (document == nullptr)
        return { patch::notAPatch, "The preset " + name + " could not be loaded:\n" + whyNot + "." };

    // The result code is passed through unchanged; only not-a-patch and another product get a
    // message.
    const auto result = patch::read (bank, *document, patch::Form::presetFile);

    if (result == patch::notAPatch)
        return { result, "The file " + name + " is not a preset of " + juce::String (patch::productName) + "." };

    if (result == patch::otherProduct)
        return { result, "The file " + name + " is a preset of another product." };

    // Loaded and newer-version results return with no problem; the caller chooses what to show.
    return { result, {} };
}

juce::String savePreset (const ProgramBank& bank, const juce::File& rootFolder, const juce::File& target)
{
    auto components = componentsBelow (rootFolder, target);

    if (components.isEmpty())
        return "Presets can only be saved inside the preset folder.";

    // Folder components are checked too, not just the file name, so no stored path can later fail
    // to name the file.
    for (const auto& component : components)
        if (const auto problem = problemWithName (component); problem.isNotEmpty())
            return problem;

    // The last component is the file name and the rest lead to its parent: "a\b.dqmp" gives parent
    // "a" and file "b.dqmp".
    const auto fileName = components[components.size() - 1];
    components.remove (components.size() - 1);

    // The preset folder itself is found the usual way (it may be a link); below it, nothing.
    if (! rootFolder.createDirectory())
        return "The preset folder could not be created.";

    const ConfinedFolder folder (rootFolder);
    const auto parent = folder.openFolderForWriting (components);

    if (! parent.isOpen())
    {
        // These two problems mean a link or a file stands where a folder should be, which gets its
        // own explanation.
        if (const auto problem = problemOf (parent); problem == OpenProblem::tooManyLinks || problem == OpenProblem::inTheWay)
            return "The folder for \"" + fileName + "\" is a link or a file: presets are saved only into real folders inside the preset folder.";

        return "The folder for \"" + fileName + "\" could not be created.";
    }

    juce::XmlElement root (patch::rootTag);
    patch::write (bank, root, patch::Form::presetFile);
    const auto text = patch::toPresetFileText (root);

    // replaceFile's result is passed on as is: empty on success, otherwise the words for the user.
    return replaceFile (parent.get(), fileName, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

bool differsFromPreset (const ProgramBank& bank, const juce::File& rootFolder, const juce::String& storedPath)
{
    if (storedpath::holdsUnstorable (storedPath))
        return false;

    juce::String whyNot;
    const auto document = readPresetDocument (rootFolder, resolve (rootFolder, storedPath), whyNot);
    // An unreadable or unparsable file counts as not different.
    return document != nullptr && patch::differs (bank, *document);
}

juce::String newerVersionMessage (const juce::String& storedPath)
{
    return "\"" + storedPath +
           "\"\n"
           "was made using a newer version of " +
           juce::String (patch::productName) +
           ".\n"
           "To use this preset correctly, please install the newest version from: " +
           downloadPage;
}
} // namespace vantiro::presets
