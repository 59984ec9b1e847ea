/*
 * Copies each preset that the library scan finds in the factory folder into the same relative
 * place below the user's preset folder, once per marker. runOnce does nothing when the marker's
 * name is taken or there is no factory folder. Otherwise copyAll opens both folders confined, and
 * for each scanned item copyOne checks the names, reads the source from its open handle, makes the
 * preset's folder without following links, and adds the file without replacing anything.
 * leaveMarker runs only when copyAll reports no problem, so any failure leaves the next run to try
 * again.
 */
#include "FactoryPresetCopy.h"

#include "CappedFileReader.h"
#include "ConfinedFolder.h"
#include "FileReplacer.h"
#include "LibraryScanner.h"
#include "PresetLibrary.h"
#include "PresetLocations.h"
#include "engine/model/PatchDocument.h"
#include "platform/FileSystem.h"

#include <utility>

namespace vantiro::presets
{
namespace
{
/** A link counts as taken even when it leads nowhere: nothing is ever created through one. */
bool isTaken (const juce::File& file) { return file.exists() || file.isSymbolicLink(); }

/** A folder that cannot be made or entered because something else has its name: a file, or a
    link (which is never followed while writing). */
bool isInTheWay (const NativeFile& folder) noexcept
{
    // Both problems mean something of the user's (a file, or a link that is never followed while
    // writing) holds a folder's name, so the preset counts as left alone rather than failed.
    const auto problem = problemOf (folder);
    return problem == OpenProblem::tooManyLinks || problem == OpenProblem::inTheWay;
}

NewFile failed (juce::String problem) { return { NewFile::Result::failed, std::move (problem) }; }

// Returns the first non-empty problemWithName in component order, the file name included, or empty
// when every name passes or there are no components.
juce::String firstProblemWithNames (const juce::StringArray& components)
{
    for (const auto& component : components)
        if (auto problem = problemWithName (component); problem.isNotEmpty())
            return problem;

    return {};
}

/** One preset from the factory folder into the same place below the user's folder. */
NewFile copyOne (const ConfinedFolder& factory, const ConfinedFolder& user, const juce::StringArray& components)
{
    // Quoted relative path for messages: components {"Bass", "Deep.dqmp"} show as
    // "Bass/Deep.dqmp".
    const auto shown = "\"" + components.joinIntoString ("/") + "\"";

    // copyAll passes no components for an item that is not a child of the factory folder, so an
    // empty array means the preset lies outside it.
    if (components.isEmpty())
        return failed ("A factory preset lies outside the factory preset folder.");

    if (auto problem = firstProblemWithNames (components); problem.isNotEmpty())
        return failed (problem);

    // A FIFO in place of a preset opens at once and is then refused by its kind.
    const auto source = factory.openForReading (components);

    if (! source.isOpen())
        return failed ("The factory preset " + shown + " cannot be opened.");

    // The kind and size checks run on the handle just opened beneath the factory folder, so the
    // bytes checked are the bytes copied.
    const auto read = io::readCapped (source.get(), (std::size_t) patch::maximumDocumentBytes, io::FileKinds::regularOnly);

    if (! read.ok())
        return failed ("The factory preset " + shown + " could not be read: " + read.problem + ".");

    // All components but the last name the folders leading to the preset; there are none for a
    // preset at the top of the folder.
    auto folders = components;
    folders.remove (folders.size() - 1);
    const auto folder = user.openFolderForWriting (folders);

    if (! folder.isOpen())
    {
        // A file or link where a folder is needed is the user's, so the preset is reported as
        // nameTaken with no problem text.
        if (isInTheWay (folder))
            return { NewFile::Result::nameTaken, {} };

        return failed ("The folder \"" + folders.joinIntoString ("/") + "\" could not be made for the factory preset " + shown + ".");
    }

    // writeNewFile never replaces anything: a name that already exists comes back as nameTaken and
    // stays as it is.
    return writeNewFile (folder.get(), components[components.size() - 1], read.bytes.getData(), read.bytes.getSize());
}

/** How many factory presets failed and how many are in place, in words for the user. */
juce::String describeFailures (int failures, int total, const juce::String& shownFolder)
{
    // Example: 2 failures of 5 give "2 of the 5 factory presets could not be copied … (the other 3
    // are there; …)"; failures equal to the total give the "None of the" wording.
    const auto retried = "it is tried again the next time the editor opens";

    if (failures >= total)
        return "None of the " + juce::String (total) + " factory presets could be copied into the preset folder " + shownFolder + " (" + retried + "):";

    const auto inPlace = total - failures;
    return juce::String (failures) + " of the " + juce::String (total) + " factory presets could not be copied into the preset folder " + shownFolder + " (" +
           (inPlace == 1 ? juce::String ("the other one is there") : "the other " + juce::String (inPlace) + " are there") + "; " + retried + "):";
}

} // namespace

FactoryPresetCopy::FactoryPresetCopy (juce::File factory, juce::File userPresetFolder, juce::File markerFile)
    : factoryFolder (std::move (factory)),
      userFolder (std::move (userPresetFolder)),
      marker (std::move (markerFile))
{
}

FactoryPresetCopy FactoryPresetCopy::forThisUser() { return { factoryPresetFolder(), presetFolder(), factoryPresetsCopiedMarker() }; }

// A skipped run returns a default Outcome with ran false; a marker counts as present even as a
// dangling link.
FactoryPresetCopy::Outcome FactoryPresetCopy::runOnce() const
{
    // Without a home there is nowhere to copy to, nor to remember that it was done.
    if (userFolder == juce::File() || marker == juce::File() || isTaken (marker) || ! factoryFolder.isDirectory())
        return {};

    auto outcome = copyAll();

    // Only a run without failures leaves the marker, and a left-alone preset is not a failure, so
    // a run that met only taken names still records itself as done.
    if (outcome.problem.isEmpty())
        outcome.problem = leaveMarker();

    return outcome;
}

void FactoryPresetCopy::runOnce (const std::function<void (const juce::String&)>& report) const
{
    // The Outcome is dropped here; report is called only when a problem exists and report is set.
    if (const auto outcome = runOnce(); outcome.problem.isNotEmpty() && report != nullptr)
        report (outcome.problem);
}

FactoryPresetCopy::Outcome FactoryPresetCopy::copyAll() const
{
    Outcome outcome;
    // ran is set before any check, so a user folder that cannot be made still yields ran with a
    // problem, and no marker is left.
    outcome.ran = true;
    const auto shownFolder = "\"" + userFolder.getFullPathName() + "\"";

    // The preset folder itself may be a link to a folder elsewhere, as everywhere else.
    if (! userFolder.isDirectory() && (isTaken (userFolder) || userFolder.createDirectory().failed()))
    {
        // isDirectory is true for a link to a folder; a file or dangling link of that name is
        // never made over, and the run stops here.
        outcome.problem = "The factory presets could not be copied: the preset folder " + shownFolder + " cannot be made.";
        return outcome;
    }

    // Both folders are opened only once the user folder exists; every later read and write goes
    // through these handles rather than by path.
    const ConfinedFolder factory (factoryFolder);
    const ConfinedFolder user (userFolder);

    if (! factory.isOpen() || ! user.isOpen())
    {
        outcome.problem = "The factory presets could not be copied into the preset folder " + shownFolder + ": a folder cannot be opened.";
        return outcome;
    }

    // The scan decides which files count as factory presets; each item's path relative to
    // factoryFolder, split on the system separator, becomes its components.
    const auto library = scanLibrary (factoryFolder);
    int failures = 0;
    juce::String firstProblem;

    for (const auto& item : library.items)
    {
        // Example: factory/Bass/Deep.dqmp gives {"Bass", "Deep.dqmp"}; a file that is not a child
        // of factoryFolder gets an empty array, which copyOne fails.
        const auto components = item.file.isAChildOf (factoryFolder)
                                    ? juce::StringArray::fromTokens (item.file.getRelativePathFrom (factoryFolder), juce::File::getSeparatorString(), "")
                                    : juce::StringArray();
        const auto copied = copyOne (factory, user, components);

        // Every failure is counted, but only the first one's words are kept for the message.
        if (copied.result == NewFile::Result::written)
            ++outcome.copied;
        else if (copied.result == NewFile::Result::nameTaken)
            ++outcome.leftAlone;
        else if (++failures == 1)
            firstProblem = copied.problem;
    }

    // The total counts every scanned item, copied and left-alone ones included.
    if (failures > 0)
        outcome.problem = describeFailures (failures, (int) library.items.size(), shownFolder) + "\n" + firstProblem;

    return outcome;
}

juce::String FactoryPresetCopy::leaveMarker() const
{
    const auto folder = marker.getParentDirectory();
    const auto problem = "The factory presets were copied into the preset folder, but the note that they were could not be left in \"" +
                         folder.getFullPathName() + "\": the next time the editor opens they are copied again (never over a file of yours).";

    // The marker's folder is made when it is missing, unless a file or a link already has that
    // name.
    if (! folder.isDirectory() && (isTaken (folder) || folder.createDirectory().failed()))
        return problem;

    const auto fd = openFolder (folder);
    const auto text = juce::String (patch::productName) + ": the factory presets were copied into this user's preset folder.\n"
                                                          "Delete this file to have them copied again (a preset of the same name is never replaced).\n";

    // Only a failed write is a problem: if something already has the marker's name, the copy is
    // still recorded.
    if (! fd.isOpen() || writeNewFile (fd.get(), marker.getFileName(), text.toRawUTF8(), text.getNumBytesAsUTF8()).result == NewFile::Result::failed)
        return problem;

    return {};
}
} // namespace vantiro::presets
