#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <cstdint>

#include <memory>

struct AEffect;

/** A small VST2 host of our own on Debian's fst headers: it loads the library (the Linux module or
    the Windows DLL), calls VSTPluginMain, and drives the plug-in through its dispatcher the way a
    host does. */
class Vst2Host
{
public:
    /** Loads the library and creates one instance; isLoaded() tells whether it worked. */
    explicit Vst2Host (const juce::String& libraryPath);
    ~Vst2Host();

    bool isLoaded() const noexcept { return effect != nullptr; }
    AEffect& getEffect() const noexcept { return *effect; }

    std::intptr_t dispatch (int opcode, int index = 0, std::intptr_t value = 0, void* pointer = nullptr, float option = 0.0f);
    juce::String dispatchForString (int opcode, int index = 0);

    int getNumParameters() const noexcept;
    void setParameter (int index, float value);

    void prepare (double sampleRate, int blockSize);
    void setSpeakers (int numInputs, int numOutputs, bool* accepted);

    /** processReplacing over a whole signal, in blocks. */
    void process (juce::AudioBuffer<float>& audio, int numOutputs, int blockSize);

    juce::MemoryBlock getChunk (bool wholeBank);
    void setChunk (const juce::MemoryBlock& chunk, bool wholeBank);

    static double tempo;

private:
    juce::DynamicLibrary library;
    AEffect* effect = nullptr;
};
