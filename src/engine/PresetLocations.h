#pragma once

#include <juce_core/juce_core.h>

namespace vantiro
{
/** documents/Dravon/Presets/VantiroQM5217: where presets live. */
juce::File presetFolder();

/** The file a stored preset path names. Stored paths are relative to the preset folder and use
    '\' as their separator so that projects and presets move between systems; an absolute path
    stands for itself. */
juce::File presetFileFor (const juce::String& storedPath);

/** documents/Dravon/User Manuals/VantiroQM5217 Manual.pdf */
juce::File userManualFile();
} // namespace vantiro
