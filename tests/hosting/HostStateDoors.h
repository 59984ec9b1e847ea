#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <lv2/core/lv2.h>

namespace Steinberg::Vst
{
class IComponent;
}

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

/** The ways a host hands a plug-in the state it saved, in every format we build, driven with
    bytes from anywhere. The first byte of an input picks the door:

    - 0: a VST2 bank chunk (effSetChunk, index 0);
    - 1: a VST2 program chunk (effSetChunk, index 1);
    - 2: a VST3 component state (IComponent::setState); the second byte picks a stream that
         reports its size honestly, one without a size, or one that lies about it;
    - 3: an LV2 state string, handed to the state interface's restore as an atom String.

    Each binary is loaded once, when the doors are built; every input gets fresh instances. */
class HostStateDoors
{
public:
    struct Binaries
    {
        juce::String vst3Bundle;  // the .vst3 folder
        juce::String lv2Bundle;   // the .lv2 folder
        juce::String vst2Library; // the .so
    };

    explicit HostStateDoors (const Binaries& binaries);
    ~HostStateDoors();

    HostStateDoors (const HostStateDoors&) = delete;
    HostStateDoors& operator= (const HostStateDoors&) = delete;

    /** What could not be loaded; empty when every door is open. */
    juce::String getLoadError() const { return loadError; }

    /** Hands the input over and checks what it left behind: the instance still plays a block
        with finite output, and the state it saves restores a second instance to the same state.
        Returns what went wrong, empty when nothing did. */
    juce::String feed (const std::uint8_t* data, std::size_t size);

    /** Valid inputs of every door, taken from the plug-ins themselves, first bytes included. */
    std::vector<juce::MemoryBlock> validInputs();

    enum Door : std::uint8_t
    {
        vst2Bank,
        vst2Program,
        vst3Component,
        lv2StateString,
        numDoors
    };

    enum StreamSize : std::uint8_t
    {
        honest,
        absent,
        lying,
        numStreamSizes
    };

private:
    juce::String feedVst2 (const juce::MemoryBlock& bytes, bool wholeBank);
    juce::String feedVst3 (const juce::MemoryBlock& bytes, std::uint8_t sizeChoice);
    juce::String feedLv2 (const juce::MemoryBlock& bytes);

    std::unique_ptr<juce::AudioPluginInstance> createVst3Instance();

    Binaries binaries;
    juce::String loadError;
    void* vst2Library = nullptr;
    void* lv2Library = nullptr;
    const LV2_Descriptor* lv2Descriptor = nullptr;
    juce::VST3PluginFormat vst3Format;
    juce::PluginDescription vst3Description;
};

/** The VST3 component behind an instance the toolkit hosts; null for any other format. */
Steinberg::Vst::IComponent* componentOf (juce::AudioPluginInstance& instance);
