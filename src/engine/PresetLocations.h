#pragma once

#include <juce_core/juce_core.h>

namespace vantiro
{
/** documents/Dravon/Presets/VantiroQM5217: where presets live. */
juce::File presetFolder();

/** The pedal's per-user settings: Dravon/VantiroQM5217 in $XDG_CONFIG_HOME or ~/.config. */
juce::File settingsFolder();

/** The file a stored preset path names. Stored paths are relative to the preset folder and use
    '\' as their separator so that projects and presets move between systems; an absolute path
    stands for itself. */
juce::File presetFileFor (const juce::String& storedPath);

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
