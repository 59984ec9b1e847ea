#pragma once

#include "FactoryBank.h"

#include <juce_core/juce_core.h>

#include <vector>

/** "Restore Factory Presets": puts the factory bank compiled into the plug-in back into the
    user's preset folder. A per-user install has no factory folder, so the bank comes from the
    plug-in itself.

    A missing preset is written anew. A preset the user changed (its bytes differ from the
    factory's) is replaced only when the caller says so, after asking the user. Nothing else is
    touched: not the user's own presets, not a name a folder or a link stands on (a link is never
    written through, dangling or not), not a preset whose folder would have to be made where
    something else stands. Every write goes through the preset folder's ConfinedFolder and
    appears whole or not at all.
*/
namespace vantiro::presets
{
class FactoryPresetRestore
{
public:
    FactoryPresetRestore (std::span<const FactoryBankEntry> bank, juce::File userPresetFolder);

    /** The compiled-in bank into this user's preset folder. */
    static FactoryPresetRestore forThisUser();

    /** What the folder holds of the bank, by path below it ('/' between folders). */
    struct Survey
    {
        juce::StringArray missing;
        juce::StringArray changed;
        juce::StringArray leftAlone; // a link, a folder or something unreadable has the name
    };

    Survey survey() const;

    struct Outcome
    {
        int restored = 0;  // missing presets written
        int replaced = 0;  // changed presets replaced
        int leftAlone = 0; // presets whose name (or folder) something else holds, and changed ones kept
        int failed = 0;
        juce::String firstProblem;
    };

    /** Writes the missing presets, and replaces the changed ones when replaceChanged is set. */
    Outcome restore (bool replaceChanged) const;

    /** The question asked before changed presets are replaced, listing them. */
    static juce::String replaceQuestion (const juce::StringArray& changed);

    /** What restore did, in words for the user. */
    static juce::String describe (const Outcome& outcome);

private:
    enum class State
    {
        missing,
        unchanged,
        changed,
        leftAlone
    };

    State stateOf (const FactoryBankEntry& entry) const;

    const std::span<const FactoryBankEntry> bank;
    const juce::File userFolder;
};
} // namespace vantiro::presets
