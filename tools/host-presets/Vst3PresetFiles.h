#pragma once

#include "FactoryPresetSource.h"

#include <array>
#include <optional>

/** The factory presets as .vstpreset files, in the folders hosts browse:
    <root>/Dravon/Vantiro QM5217/<bank folder>/<name>.vstpreset. Each file holds the plug-in's
    state as its component state, under the class ID of the built plug-in, written with the
    preset-file code of the VST3 SDK that the toolkit carries. */
namespace vst3presets
{
using ClassId = std::array<char, 16>;

/** The class ID of the audio component in a built VST3 module, asked of the module's own factory
    (the ID is derived by the toolkit's wrapper, so only the module knows it for certain). */
std::optional<ClassId> componentClassOf (const juce::File& moduleBinary, juce::String& whyNot);

/** Where a preset's file goes below the root. */
juce::File fileFor (const FactoryPreset& preset, const juce::File& root);

/** Writes every preset's file; false, with the reason, when one could not be written. */
bool writeFiles (const std::vector<FactoryPreset>& presets, const ClassId& component, const juce::File& root, juce::String& whyNot);
} // namespace vst3presets
