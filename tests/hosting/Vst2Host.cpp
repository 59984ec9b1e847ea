/*
 * Loads a VST2 plug-in library and creates its effect through the entry point, passing a host
 * callback that answers only the version and time queries. It then wraps the dispatcher for the
 * calls the tests make. The constructor opens the effect; prepare and setSpeakers switch it off
 * around their settings; process runs processReplacing block by block; the destructor switches it
 * off and closes it. The static tempo reaches every instance through the time info the callback
 * hands out.
 */
#include "Vst2Host.h"

#include <pluginterfaces/fst/aeffectx.h>

double Vst2Host::tempo = 120.0;

namespace
{
// One record shared by all instances; the callback rewrites it on each time query and returns its
// address, so it lives beyond the call.
VstTimeInfo timeInfo {};

VstIntPtr VSTCALLBACK hostCallback (AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    switch (opcode)
    {
        case audioMasterVersion: return 2400;
        case audioMasterGetTime:
            // Cleared first so no field from an earlier query survives; only the sample rate, the
            // tempo and the tempo-valid and playing flags are set.
            timeInfo = {};
            timeInfo.sampleRate = 48000.0;
            timeInfo.tempo = Vst2Host::tempo;
            timeInfo.flags = kVstTempoValid | kVstTransportPlaying;
            return (VstIntPtr) &timeInfo;
        // Every other host request is answered with 0.
        default: return 0;
    }
}

using PluginMain = AEffect* (*) (audioMasterCallback);
} // namespace

Vst2Host::Vst2Host (const juce::String& libraryPath)
{
    // The full path, so that Windows loads this DLL and never one it finds by name elsewhere.
    if (! library.open (juce::File (libraryPath).getFullPathName()))
        return;

    // If the entry point is missing or returns null, effect stays null and isLoaded reports false;
    // the destructor then dispatches nothing.
    if (auto main = reinterpret_cast<PluginMain> (library.getFunction ("VSTPluginMain")))
        effect = main (hostCallback);

    if (effect != nullptr)
        dispatch (effOpen);
}

Vst2Host::~Vst2Host()
{
    if (effect != nullptr)
    {
        // Switched off (value 0) before effClose.
        dispatch (effMainsChanged, 0, 0);
        dispatch (effClose);
    }
}

std::intptr_t Vst2Host::dispatch (int opcode, int index, std::intptr_t value, void* pointer, float option)
{
    // Dereferences effect directly, so it expects a loaded plug-in.
    return (std::intptr_t) effect->dispatcher (effect, opcode, index, (VstIntPtr) value, pointer, option);
}

juce::String Vst2Host::dispatchForString (int opcode, int index)
{
    // The zeroed buffer means a plug-in that writes nothing yields an empty string.
    char text[256] {};
    dispatch (opcode, index, 0, text);
    return juce::String::fromUTF8 (text);
}

int Vst2Host::getNumParameters() const noexcept { return effect->numParams; }

void Vst2Host::setParameter (int index, float value) { effect->setParameter (effect, index, value); }

void Vst2Host::prepare (double sampleRate, int blockSize)
{
    // The effect is switched off (value 0) before the sample rate, which travels in the float
    // option, and the block size, which travels in the value, and back on (value 1) after.
    dispatch (effMainsChanged, 0, 0);
    dispatch (effSetSampleRate, 0, 0, nullptr, (float) sampleRate);
    dispatch (effSetBlockSize, 0, blockSize);
    dispatch (effMainsChanged, 0, 1);
}

void Vst2Host::setSpeakers (int numInputs, int numOutputs, bool* accepted)
{
    // The arrangement records are variable-length: allocate room for the speakers they hold.
    const auto makeArrangement = [] (int channels)
    {
        // Room for the record plus one speaker property entry per channel, all zeroed before the
        // fields are set.
        const auto bytes = sizeof (VstSpeakerArrangement) + (size_t) channels * sizeof (VstSpeakerProperties);
        auto block = std::make_unique<char[]> (bytes);
        std::memset (block.get(), 0, bytes);
        auto* arrangement = reinterpret_cast<VstSpeakerArrangement*> (block.get());
        // Only two layouts: a count of 1 is mono with one centre speaker, and any other count is
        // labelled stereo, with speaker 0 left and the rest right.
        arrangement->type = channels == 1 ? kSpeakerArrMono : kSpeakerArrStereo;
        arrangement->numChannels = channels;
        for (int i = 0; i < channels; ++i)
            arrangement->speakers[i].type = channels == 1 ? kSpeakerM : (i == 0 ? kSpeakerL : kSpeakerR);
        return block;
    };

    auto in = makeArrangement (numInputs);
    auto out = makeArrangement (numOutputs);
    // The effect is left switched off after the arrangement call; prepare switches it back on.
    dispatch (effMainsChanged, 0, 0);
    *accepted = dispatch (effSetSpeakerArrangement, 0, (std::intptr_t) in.get(), out.get()) != 0;
}

void Vst2Host::process (juce::AudioBuffer<float>& audio, int numOutputs, int blockSize)
{
    // A one-block scratch output; each block's result is copied back over the input in place.
    juce::AudioBuffer<float> output (numOutputs, blockSize);

    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        const auto length = juce::jmin (blockSize, audio.getNumSamples() - start);
        // Two pointer slots per direction, so the signal and numOutputs may hold at most two
        // channels each.
        std::array<float*, 2> inputs {}, outputs {};
        for (int c = 0; c < audio.getNumChannels(); ++c)
            inputs[(size_t) c] = audio.getWritePointer (c, start);
        for (int c = 0; c < numOutputs; ++c)
            outputs[(size_t) c] = output.getWritePointer (c);

        effect->processReplacing (effect, inputs.data(), outputs.data(), length);

        // Only the channels both sides have are copied back; for example, two outputs over a mono
        // signal write channel 0 alone. The last block can be short: 1000 samples in blocks of 512
        // run as 512 then 488.
        for (int c = 0; c < juce::jmin (numOutputs, audio.getNumChannels()); ++c)
            audio.copyFrom (c, start, output, c, 0, length);
    }
}

juce::MemoryBlock Vst2Host::getChunk (bool wholeBank)
{
    void* data = nullptr;
    // Index 0 asks for the whole bank, 1 for the current program. The plug-in sets data to its own
    // bytes and returns their size, and the bytes are copied into the block; a null pointer or
    // zero size gives an empty block.
    const auto size = dispatch (effGetChunk, wholeBank ? 0 : 1, 0, &data);
    return data != nullptr && size > 0 ? juce::MemoryBlock (data, (size_t) size) : juce::MemoryBlock();
}

void Vst2Host::setChunk (const juce::MemoryBlock& chunk, bool wholeBank)
{
    // The size goes in the value and the bytes in the pointer; the chunk must stay alive during
    // the call.
    dispatch (effSetChunk, wholeBank ? 0 : 1, (std::intptr_t) chunk.getSize(), const_cast<void*> (chunk.getData()));
}
