#pragma once

#include "ParameterTable.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

/** One of the twelve programs: two complete channels (A = 0, B = 1) of the nine values,
    which of them is active, and the preset file each channel was last loaded from or saved to.

    Values and the active channel are read by the audio thread and written by the host and the
    editor, so they are atomics; the preset paths are guarded by the bank's lock.
*/
struct ProgramSlot
{
    static constexpr int numChannels = 2;

    std::atomic<int> activeChannel { 0 };
    std::array<juce::String, numChannels> presetPath;
    std::array<std::array<std::atomic<float>, vantiro::parameters::numParameters>, numChannels> values {};
};
