#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** One factory preset as hosts get it: where it sits in the bank, and the state a host hands the
    plug-in to load it (the preset file's document, naming the preset it was made from). */
struct FactoryPreset
{
    juce::String folder;     // the bank folder, "Classic Amp"; empty at the top
    juce::String name;       // the file name without ".dqmp"
    juce::String storedPath; // as the plug-in stores preset paths: "Classic Amp\\Surf Shimmer.dqmp"
    juce::MemoryBlock state; // the toolkit's binary XML block, as the plug-in's state calls carry it
};

/** Reads the factory bank (resources/presets) into host presets, in the order of their stored
    paths so every build writes the same files. Throws std::runtime_error naming the file when a
    preset cannot be read: a build must not ship a bank with a hole in it. */
std::vector<FactoryPreset> readFactoryPresets (const juce::File& folder);
