#pragma once

#include "FactoryPresetSource.h"

/** The factory presets as an LV2 presets bundle of their own (manifest.ttl and presets.ttl),
    installed beside the plug-in's bundle. Each preset carries the plug-in's state property as the
    toolkit's LV2 wrapper saves and restores it, so applying one is a state restore. The plug-in's
    bundle is rewritten by the toolkit at every link; this one is ours. */
namespace lv2presets
{
/** The URI of a preset: stable, since hosts keep it in their projects. */
juce::String presetUri (const FactoryPreset& preset);

/** Writes the two files into the bundle folder (made when missing); false when one could not be
    written. */
bool writeBundle (const std::vector<FactoryPreset>& presets, const juce::File& bundle);
} // namespace lv2presets
