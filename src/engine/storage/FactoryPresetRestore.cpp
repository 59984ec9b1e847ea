/*
 * Restores the compiled-in bank into the user's preset folder. stateOf sorts an entry by opening
 * its path confined below the folder, refusing a link at the name, and comparing a capped read
 * with the bank's bytes. survey lists those states for the user, and restore acts on them, writing
 * missing entries with writeNewFile and, when asked, replacing changed ones with replaceFile. Each
 * stateOf call opens the folder afresh, so restore judges every entry again at the moment it acts
 * on it; replaceQuestion and describe turn the lists and counts into text.
 */
#include "FactoryPresetRestore.h"

#include "CappedFileReader.h"
#include "ConfinedFolder.h"
#include "FileReplacer.h"
#include "PresetLocations.h"
#include "engine/model/PatchDocument.h"
#include "platform/FileSystem.h"

#include <cstring>
#include <utility>

namespace vantiro::presets
{
namespace
{
// Splits the bank path on '/', so "Bass/Deep.dqmp" gives {"Bass", "Deep.dqmp"}; the empty last
// argument means no quote characters.
juce::StringArray componentsOf (const FactoryBankEntry& entry)
{
    return juce::StringArray::fromTokens (juce::String::fromUTF8 (entry.path.data(), (int) entry.path.size()), "/", "");
}

juce::String shownPath (const FactoryBankEntry& entry) { return juce::String::fromUTF8 (entry.path.data(), (int) entry.path.size()); }

bool sameBytes (const juce::MemoryBlock& bytes, const FactoryBankEntry& entry)
{
    // The sizes are compared first, so memcmp runs only over equal lengths.
    return bytes.getSize() == entry.bytes.size() && std::memcmp (bytes.getData(), entry.bytes.data(), entry.bytes.size()) == 0;
}

/** Opens (making what is missing, following no link) the folder a preset goes into. */
NativeFile folderFor (const ConfinedFolder& user, juce::StringArray components)
{
    // Drops the file name, leaving only the folders; the array is taken by value, so the caller's
    // components stay whole.
    components.remove (components.size() - 1);
    return user.openFolderForWriting (components);
}

/** A folder that cannot be made or entered because something else has its name. */
bool isInTheWay (const NativeFile& folder) noexcept
{
    const auto problem = problemOf (folder);
    return problem == OpenProblem::tooManyLinks || problem == OpenProblem::inTheWay;
}

// 1 gives "1 factory preset" and 3 gives "3 factory presets".
juce::String presetsText (int count) { return juce::String (count) + (count == 1 ? " factory preset" : " factory presets"); }
} // namespace

FactoryPresetRestore::FactoryPresetRestore (std::span<const FactoryBankEntry> bankToRestore, juce::File userPresetFolder)
    : bank (bankToRestore),
      userFolder (std::move (userPresetFolder))
{
}

FactoryPresetRestore FactoryPresetRestore::forThisUser() { return { factoryBank(), presetFolder() }; }

FactoryPresetRestore::State FactoryPresetRestore::stateOf (const FactoryBankEntry& entry) const
{
    const ConfinedFolder user (userFolder);

    // Without an open user folder, an entry is missing only when the folder itself is missing; any
    // other open problem leaves it alone.
    if (! user.isOpen())
        return user.problem() == OpenProblem::missing ? State::missing : State::leftAlone;

    // No link is followed at the name itself: a link there is the user's and stays as it is.
    const auto file = user.openForReading (componentsOf (entry), ConfinedFolder::LinkAtName::refuse);

    if (! file.isOpen())
        return problemOf (file) == OpenProblem::missing ? State::missing : State::leftAlone;

    // A refused read (not a regular file, over the size cap, unreadable) counts as left alone,
    // never as changed, so it is never replaced.
    const auto read = io::readCapped (file.get(), (std::size_t) patch::maximumDocumentBytes, io::FileKinds::regularOnly);

    if (! read.ok())
        return State::leftAlone;

    return sameBytes (read.bytes, entry) ? State::unchanged : State::changed;
}

FactoryPresetRestore::Survey FactoryPresetRestore::survey() const
{
    Survey survey;

    // Unchanged entries are not listed; paths appear as the bank spells them.
    for (const auto& entry : bank)
    {
        switch (stateOf (entry))
        {
            case State::missing: survey.missing.add (shownPath (entry)); break;
            case State::changed: survey.changed.add (shownPath (entry)); break;
            case State::leftAlone: survey.leftAlone.add (shownPath (entry)); break;
            case State::unchanged: break;
        }
    }

    return survey;
}

FactoryPresetRestore::Outcome FactoryPresetRestore::restore (bool replaceChanged) const
{
    Outcome outcome;

    // Counts each failure and keeps only the first problem's words for describe.
    const auto fail = [&outcome] (const juce::String& problem)
    {
        if (++outcome.failed == 1)
            outcome.firstProblem = problem;
    };

    // The folder is made only when nothing has its name; a dangling link counts, so nothing is
    // ever created through it.
    if (! userFolder.isDirectory() && (userFolder.exists() || userFolder.isSymbolicLink() || userFolder.createDirectory().failed()))
    {
        fail ("The preset folder \"" + userFolder.getFullPathName() + "\" cannot be made.");
        return outcome;
    }

    const ConfinedFolder user (userFolder);

    for (const auto& entry : bank)
    {
        const auto state = stateOf (entry);

        if (state == State::unchanged)
            continue;

        // leftAlone covers both what stateOf refused and the changed presets that the caller chose
        // to keep.
        if (state == State::leftAlone || (state == State::changed && ! replaceChanged))
        {
            ++outcome.leftAlone;
            continue;
        }

        const auto components = componentsOf (entry);
        const auto folder = folderFor (user, components);

        if (! folder.isOpen())
        {
            // A file or link where a folder is needed belongs to the user, so the preset counts as
            // left alone rather than failed.
            if (isInTheWay (folder))
                ++outcome.leftAlone;
            else
                fail ("The folder of the factory preset \"" + shownPath (entry) + "\" could not be made.");

            continue;
        }

        const auto name = components[components.size() - 1];

        // writeNewFile keeps a name that appeared after stateOf looked, reporting it as nameTaken;
        // a changed preset goes to replaceFile, which refuses a read-only file, a link or a
        // non-regular file.
        if (state == State::missing)
        {
            const auto written = writeNewFile (folder.get(), name, entry.bytes.data(), entry.bytes.size());

            if (written.result == NewFile::Result::written)
                ++outcome.restored;
            else if (written.result == NewFile::Result::nameTaken)
                ++outcome.leftAlone;
            else
                fail (written.problem);
        }
        else if (const auto problem = replaceFile (folder.get(), name, entry.bytes.data(), entry.bytes.size()); problem.isEmpty())
        {
            ++outcome.replaced;
        }
        else
        {
            fail (problem);
        }
    }

    return outcome;
}

juce::String FactoryPresetRestore::replaceQuestion (const juce::StringArray& changed)
{
    // The panel has room for a few lines: the rest are counted.
    constexpr int listed = 5;
    // The singular wording is used only when exactly one preset changed.
    juce::String question = changed.size() == 1 ? "This factory preset was changed. Replace it with the factory version?\n"
                                                : "These factory presets were changed. Replace them with the factory versions?\n";

    // Example: eight changed paths list the first five with ".dqmp" cut off, then end with "and 3
    // more".
    for (int i = 0; i < juce::jmin (listed, changed.size()); ++i)
        question << "\n\"" << changed[i].upToLastOccurrenceOf (".dqmp", false, false) << "\"";

    if (changed.size() > listed)
        question << "\nand " << (changed.size() - listed) << " more";

    return question;
}

juce::String FactoryPresetRestore::describe (const Outcome& outcome)
{
    juce::StringArray parts;

    if (outcome.restored > 0)
        parts.add ("Restored " + presetsText (outcome.restored) + ".");

    if (outcome.replaced > 0)
        parts.add ("Replaced " + presetsText (outcome.replaced) + (outcome.replaced == 1 ? " that was changed." : " that were changed."));

    // This line appears only when nothing was written or failed; it claims every preset is in
    // place only when none was left alone either.
    if (outcome.restored == 0 && outcome.replaced == 0 && outcome.failed == 0)
        parts.add (outcome.leftAlone == 0 ? "Nothing was restored: every factory preset is in place." : "Nothing was restored.");

    if (outcome.leftAlone > 0)
        parts.add (presetsText (outcome.leftAlone) + (outcome.leftAlone == 1 ? " was" : " were") + " left as the preset folder holds " +
                   (outcome.leftAlone == 1 ? "it" : "them") + " (changed, or a link or a folder has the name).");

    if (outcome.failed > 0)
        parts.add (presetsText (outcome.failed) + " could not be restored: " + outcome.firstProblem);

    return parts.joinIntoString ("\n");
}
} // namespace vantiro::presets
