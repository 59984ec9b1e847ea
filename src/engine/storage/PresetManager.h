#pragma once

#include "engine/model/PatchDocument.h"

#include <juce_core/juce_core.h>

#include <functional>

class ParameterHost;
class ProgramBank;

/** The presets of the current program's active channel: which file it came from, whether the
    values still match it, loading another, and the one way a preset is saved.

    Everything here runs on the message thread. Problems (a preset that cannot be read or
    written) go to onProblem in words for the user; nothing is reported as a success that was
    not one, and a failed load or save leaves the values and the current path as they were.
*/
class PresetManager
{
public:
    /** The folder is looked up at each use (it follows the user's documents folder). */
    PresetManager (ProgramBank& bank, ParameterHost& parameters, std::function<juce::File()> presetFolder);

    juce::File getFolder() const { return folderLookup(); }

    /** The active channel's preset path in the stored form. */
    juce::String getCurrentPath() const;
    void setCurrentPath (const juce::String& storedPath);

    /** True when the current values differ from those of the current preset file (false when
        it cannot be read). */
    bool isModified() const;

    /** Loads the preset a stored path names into the active channel and makes it the current
        path; the host hears of the new values. Returns the load result (notAPatch when nothing
        was read). On failure onProblem hears why and the current path and values stay. */
    vantiro::patch::LoadResult load (const juce::String& storedPath);

    //==============================================================================
    /** What the save flow should do next for a file the user chose. */
    struct SaveRequest
    {
        juce::File target;     // the file to write (".dqmp" added when it was missing)
        juce::String problem;  // when not empty: tell the user, save nothing
        bool askFirst = false; // a preset is there: ask overwriteQuestion before saving
    };

    /** Checks a target chosen in the save browser (a file inside the preset folder) under the
        name the user typed; a problem also goes to onProblem. The target's folder must exist
        already: a name like "Slow/Deep" saves into Slow or is refused, never makes Slow. */
    SaveRequest requestSave (const juce::File& chosen, const juce::String& typedName) const;

    /** True when the current path names a preset file that is there ("Save Preset" then asks
        to overwrite it instead of opening the save browser). */
    bool currentPresetIsSaved() const;
    juce::File getCurrentFile() const;

    /** The question asked before a preset is overwritten, naming it. */
    juce::String overwriteQuestion (const juce::File& target) const;

    /** Writes the current values to the target and makes it the current preset; false (after
        telling onProblem) when nothing was written. */
    bool save (const juce::File& target);

    /** True when the file is the preset folder or lies inside it, with '..' and links resolved:
        what the save browser offers to save into or to make a folder in. */
    bool isWithinFolder (const juce::File& file) const;

    //==============================================================================
    /** Hears of every preset that could not be read or written. Set by the editor while it is open. */
    std::function<void (const juce::String&)> onProblem;

    /** Called when the current path changed by a load or save (program names follow it). */
    std::function<void()> onCurrentPresetChanged;

    static constexpr const char* overwriteQuestionText = "Are you sure you want to overwrite this preset?";

private:
    SaveRequest checkSave (const juce::File& chosen, const juce::String& typedName) const;
    void report (const juce::String& problem) const;
    void passActiveChannelToHost();

    ProgramBank& bank;
    ParameterHost& parameters;
    const std::function<juce::File()> folderLookup;

    JUCE_DECLARE_NON_COPYABLE (PresetManager)
};
