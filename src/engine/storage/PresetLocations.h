#pragma once

#include <juce_core/juce_core.h>

namespace vantiro
{
/* Every folder and file here is juce::File() when there is no home to put it in (HOME set but
   empty or relative): callers take that as "nowhere", never as a path to touch. */

/** documents/Dravon/Presets/VantiroQM5217: where presets live. Looked up once: no disk is read
    on later calls. */
juce::File presetFolder();

/** The pedal's per-user settings: Dravon/VantiroQM5217 in $XDG_CONFIG_HOME or ~/.config. */
juce::File settingsFolder();

/** A file of that name in the settings folder. */
juce::File settingsFile (const juce::String& name);

/** The name hosts show for a program whose preset has this stored path: the file's name without
    its extension. Stored paths are relative to the preset folder and use '\' as their separator
    so that projects and presets move between systems; an absolute path stands for itself. Only
    names are handled: no disk is touched. */
juce::String presetNameFor (const juce::String& storedPath);

/** Words for the user when there is no home to keep presets and settings in; empty otherwise. */
juce::String missingHomeProblem();

/** documents/Dravon/User Manuals/VantiroQM5217 Manual.pdf: where a per-user install puts the manual. */
juce::File perUserManualFile();

/** The manual a system-wide install (the Debian package) puts in its shared data folder. */
juce::File installedManualFile();

/** The manual to open: manualToOpen of the per-user and the installed manual. */
juce::File userManualFile();

/** This user's own copy when it is there, else the installed one when that is there, else the
    per-user location, which is what a user is told is missing. */
juce::File manualToOpen (const juce::File& perUser, const juce::File& installed);

/** The factory presets a system-wide install ships, for each user to receive a copy of. */
juce::File factoryPresetFolder();

/** Left in the user's configuration folder ($XDG_CONFIG_HOME, or ~/.config) once the factory
    presets were copied, so that it happens once per user and deleted presets stay deleted. */
juce::File factoryPresetsCopiedMarker();
} // namespace vantiro
