#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** Gives each user a copy of the factory presets that a system-wide install (the Debian package)
    keeps in its shared data folder, the first time that user opens the editor. Never from a
    processor's constructor: hosts construct processors while they scan.

    It happens once per user: a marker in the user's configuration folder records it, so presets
    the user deletes or renames stay that way. Nothing of the user's is ever replaced or written
    through: a name that is taken, by a file, a folder or a link (dangling or not), is left as it
    is, and so is every preset whose folder would have to be made where something else stands.
    Writing goes through the preset folder's ConfinedFolder, each file appearing whole or not at
    all. The factory folder is read with the same care as any preset folder: confined, only
    regular preset files of at most a document's size, no deeper than a library is scanned, and
    only names a stored preset path can carry.

    A problem is given back in words for the user; whatever could be copied stays, and no marker
    is left, so the next editor tries again. Without an installed factory folder nothing happens
    at all: a per-user install (scripts/install.sh) copies the presets itself.
*/
namespace vantiro::presets
{
class FactoryPresetCopy
{
public:
    FactoryPresetCopy (juce::File factoryFolder, juce::File userPresetFolder, juce::File marker);

    /** The installed factory presets, into this user's preset folder, marked in this user's
        configuration folder. */
    static FactoryPresetCopy forThisUser();

    struct Outcome
    {
        bool ran = false;  // false: done before, or no factory presets installed
        int copied = 0;    // presets written into the user's folder
        int leftAlone = 0; // presets whose name (or a folder on their way) the user already uses
        juce::String problem;
    };

    Outcome runOnce() const;

    /** runOnce, telling report of a problem (when report is set). */
    void runOnce (const std::function<void (const juce::String&)>& report) const;

private:
    Outcome copyAll() const;
    juce::String leaveMarker() const;

    const juce::File factoryFolder;
    const juce::File userFolder;
    const juce::File marker;
};
} // namespace vantiro::presets
