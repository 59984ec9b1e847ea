/*
 * Takes arbitrary bytes and feeds them through one of several state paths of the built plug-in: a
 * VST2 bank or program chunk, an LV2 state string, or a VST3 component state whose stream may
 * report an honest, false or absent size. The constructor opens the VST2 and LV2 libraries once
 * and finds the VST3 description. feed picks the path from the first byte. Each path loads the
 * bytes into a fresh instance, plays one block, and requires finite output. It then saves,
 * restores the saved state into a second instance, and requires that instance to save the same
 * state again. An empty string means success; anything else is the failure text. validInputs
 * builds well-formed inputs from real instances.
 */
#include "HostStateDoors.h"

#include "HostStream.h"
#include "MinimalLv2Host.h"
#include "Vst2Host.h"

#include <pluginterfaces/vst/ivstcomponent.h>

#include <lv2/atom/atom.h>
#include <lv2/state/state.h>

#include <dlfcn.h>

#include <array>
#include <cmath>
#include <optional>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
constexpr auto stateStringUri = "urn:dravon:VantiroQM5217:StateString";

juce::AudioBuffer<float> someAudio (int numSamples)
{
    // The fixed seed gives the same noise on every call, with samples in [-0.25, 0.25).
    juce::Random random (7);
    juce::AudioBuffer<float> audio (2, numSamples);
    for (int c = 0; c < audio.getNumChannels(); ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample (c, i, 0.5f * (random.nextFloat() - 0.5f));
    return audio;
}

// Returns false at the first NaN or infinity.
bool isFinite (const float* samples, int numSamples)
{
    for (int i = 0; i < numSamples; ++i)
        if (! std::isfinite (samples[i]))
            return false;
    return true;
}

bool isFinite (const juce::AudioBuffer<float>& audio)
{
    for (int c = 0; c < audio.getNumChannels(); ++c)
        if (! isFinite (audio.getReadPointer (c), audio.getNumSamples()))
            return false;
    return true;
}

/** The component's own state, as the toolkit's host keeps it in its saved state. */
juce::MemoryBlock componentStateOf (juce::AudioPluginInstance& instance)
{
    // The hosting instance's state is binary XML. Its IComponent element holds the component state
    // as base64, and an unreadable state yields an empty block.
    juce::MemoryBlock state;
    instance.getStateInformation (state);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    juce::MemoryBlock component;
    if (xml != nullptr)
        component.fromBase64Encoding (xml->getChildElementAllSubText ("IComponent", {}));
    return component;
}

bool playsFinite (juce::AudioPluginInstance& instance)
{
    instance.prepareToPlay (sampleRate, blockSize);
    auto block = someAudio (blockSize);
    // Widens the buffer to at least two channels and to the instance's channel counts. Existing
    // samples are kept and the added channels are zeroed.
    block.setSize (juce::jmax (2, instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels()), blockSize, true, true);
    juce::MidiBuffer midi;
    instance.processBlock (block, midi);
    instance.releaseResources();
    return isFinite (block);
}

/** What a host may report as the size of a stream of size bytes, when it gets it wrong. */
Steinberg::int64 lieAbout (Steinberg::int64 size, std::uint8_t choice)
{
    // For a 100-byte stream, choice 7 picks index 2 (7 % 5), so 50 is reported.
    const std::array<Steinberg::int64, 5> lies { -1, 0, size / 2, 2 * size + 16, Steinberg::int64 { 1 } << 40 };
    return lies[choice % lies.size()];
}

//==============================================================================
/** One instance of the LV2 build through its C interface, with every port connected. */
class Lv2Instance
{
public:
    Lv2Instance (const LV2_Descriptor& descriptorToUse, const juce::String& bundle, MinimalLv2Host& hostToUse)
        : descriptor (descriptorToUse),
          host (hostToUse)
    {
        // The bundle path is given with a trailing slash, which LV2 expects.
        handle = descriptor.instantiate (&descriptor, sampleRate, (bundle + "/").toRawUTF8(), host.features());
        // state is null when the plug-in has no state interface, and isValid then reports false.
        state = static_cast<const LV2_State_Interface*> (descriptor.extension_data (LV2_STATE__interface));
    }

    ~Lv2Instance()
    {
        if (handle != nullptr)
            descriptor.cleanup (handle);
    }

    Lv2Instance (const Lv2Instance&) = delete;
    Lv2Instance& operator= (const Lv2Instance&) = delete;

    bool isValid() const noexcept { return handle != nullptr && state != nullptr; }

    // The plug-in reads its properties back from host.stored through the retrieve callback.
    LV2_State_Status restore() { return state->restore (handle, MinimalLv2Host::retrieve, &host, 0, nullptr); }

    LV2_State_Status save()
    {
        // Cleared first so that only the entries from this save remain.
        host.stored.clear();
        return state->save (handle, MinimalLv2Host::store, &host, 0, nullptr);
    }

    // Ports 0–1 are audio inputs and 2–3 audio outputs. Port 4 takes events in, port 5 receives
    // events out, and ports 6–8 are the latency, free-wheeling and enabled controls. activate and
    // deactivate are optional in an LV2 descriptor.
    bool playsFinite()
    {
        auto audio = someAudio (blockSize);
        juce::AudioBuffer<float> output (2, blockSize);
        output.clear();
        // Reset before every run, since the plug-in may have written events into the output
        // sequence.
        resetSequences();

        for (uint32_t c = 0; c < 2; ++c)
        {
            descriptor.connect_port (handle, c, audio.getWritePointer ((int) c));
            descriptor.connect_port (handle, 2 + c, output.getWritePointer ((int) c));
        }
        descriptor.connect_port (handle, 4, &input);
        descriptor.connect_port (handle, 5, &outputEvents);
        descriptor.connect_port (handle, 6, &latency);
        descriptor.connect_port (handle, 7, &freeWheeling);
        descriptor.connect_port (handle, 8, &enabled);

        if (descriptor.activate != nullptr)
            descriptor.activate (handle);
        descriptor.run (handle, (uint32_t) blockSize);
        if (descriptor.deactivate != nullptr)
            descriptor.deactivate (handle);

        return isFinite (output);
    }

private:
    void resetSequences()
    {
        // The size covers only the sequence body header, so the plug-in receives no events.
        input.sequence.atom = { (uint32_t) sizeof (LV2_Atom_Sequence_Body), host.urid (LV2_ATOM__Sequence) };
        input.sequence.body = { 0, 0 };
        // An output Chunk tells the plug-in how many bytes it may fill: the whole buffer minus the
        // atom header.
        outputEvents.sequence.atom = { (uint32_t) (sizeof (EventBuffer) - sizeof (LV2_Atom)), host.urid (LV2_ATOM__Chunk) };
    }

    /** An atom sequence with room for the plug-in's own events behind it. */
    struct EventBuffer
    {
        LV2_Atom_Sequence sequence {};
        // 8 KiB that follows the sequence header in memory and holds the events.
        std::array<std::uint64_t, 1024> room {};
    };

    const LV2_Descriptor& descriptor;
    MinimalLv2Host& host;
    LV2_Handle handle = nullptr;
    const LV2_State_Interface* state = nullptr;
    EventBuffer input, outputEvents;
    // The control inputs start with the plug-in enabled and not free-wheeling.
    float latency = 0.0f, freeWheeling = 0.0f, enabled = 1.0f;
};
} // namespace

// Returns the IComponent of a VST3 instance, or null for any other format, since only VST3 clients
// are visited.
Steinberg::Vst::IComponent* componentOf (juce::AudioPluginInstance& instance)
{
    struct Visitor final : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = static_cast<Steinberg::Vst::IComponent*> (client.getIComponentPtr()); }
        Steinberg::Vst::IComponent* component = nullptr;
    };

    Visitor visitor;
    instance.getExtensions (visitor);
    return visitor.component;
}

//==============================================================================
HostStateDoors::HostStateDoors (const Binaries& binariesToLoad)
    : binaries (binariesToLoad)
{
    // Held open for the lifetime of the doors, so that every instance finds the library loaded.
    vst2Library = ::dlopen (binaries.vst2Library.toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    // Errors from all three formats collect in loadError rather than stopping the constructor.
    if (vst2Library == nullptr)
        loadError << "VST2: " << ::dlerror() << "\n";

    // The LV2 library is opened only when the bundle holds exactly one .so. Otherwise the
    // descriptor stays null and the error below is recorded.
    const auto lv2Libraries = juce::File (binaries.lv2Bundle).findChildFiles (juce::File::findFiles, false, "*.so");
    if (lv2Libraries.size() == 1)
        lv2Library = ::dlopen (lv2Libraries[0].getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    if (lv2Library != nullptr)
        if (const auto entry = reinterpret_cast<LV2_Descriptor_Function> (::dlsym (lv2Library, "lv2_descriptor")))
            lv2Descriptor = entry (0);
    if (lv2Descriptor == nullptr)
        loadError << "LV2: no descriptor in " << binaries.lv2Bundle << "\n";

    juce::OwnedArray<juce::PluginDescription> found;
    vst3Format.findAllTypesForFile (found, binaries.vst3Bundle);
    if (found.size() == 1)
        vst3Description = *found[0];
    else
        loadError << "VST3: " << found.size() << " plug-ins in " << binaries.vst3Bundle << "\n";
}

// Closes the libraries after the instances, which live only inside each feed call.
HostStateDoors::~HostStateDoors()
{
    if (lv2Library != nullptr)
        ::dlclose (lv2Library);
    if (vst2Library != nullptr)
        ::dlclose (vst2Library);
}

juce::String HostStateDoors::feed (const std::uint8_t* data, std::size_t size)
{
    // Empty input is accepted as a success without touching any plug-in.
    if (size == 0)
        return {};

    // For example, a first byte of vst3Component + numDoors selects the same VST3 path.
    const auto door = data[0] % numDoors;
    if (door == vst3Component)
    {
        // The VST3 path needs a second header byte, which chooses how the stream reports its size.
        if (size < 2)
            return {};
        return feedVst3 (juce::MemoryBlock (data + 2, size - 2), data[1]);
    }

    const juce::MemoryBlock bytes (data + 1, size - 1);
    // Every remaining path uses a one-byte header. Any path other than LV2 goes to VST2, as a
    // whole bank only for vst2Bank.
    return door == lv2StateString ? feedLv2 (bytes) : feedVst2 (bytes, door == vst2Bank);
}

//==============================================================================
juce::String HostStateDoors::feedVst2 (const juce::MemoryBlock& bytes, bool wholeBank)
{
    // A new instance for each input, so no earlier input affects this one.
    Vst2Host instance (binaries.vst2Library);
    if (! instance.isLoaded())
        return "VST2: no instance";

    // The result of loading the chunk is not checked. The bytes only need to leave the instance
    // able to play and save.
    instance.setChunk (bytes, wholeBank);

    instance.prepare (sampleRate, blockSize);
    auto audio = someAudio (blockSize);
    instance.process (audio, 2, blockSize);
    if (! isFinite (audio))
        return "VST2: output not finite after the chunk";

    const auto saved = instance.getChunk (true);
    if (saved.isEmpty())
        return "VST2: no bank chunk after the chunk";

    // The bank the first instance saved must come back byte for byte from a second instance.
    Vst2Host other (binaries.vst2Library);
    other.setChunk (saved, true);
    if (other.getChunk (true) != saved)
        return "VST2: the instance's own bank chunk does not restore another instance";

    return {};
}

// The error text is discarded; a failed creation shows up as null.
std::unique_ptr<juce::AudioPluginInstance> HostStateDoors::createVst3Instance()
{
    juce::String error;
    return vst3Format.createInstanceFromDescription (vst3Description, sampleRate, blockSize, error);
}

juce::String HostStateDoors::feedVst3 (const juce::MemoryBlock& bytes, std::uint8_t sizeChoice)
{
    auto instance = createVst3Instance();
    auto* component = instance != nullptr ? componentOf (*instance) : nullptr;
    if (component == nullptr)
        return "VST3: no instance";

    const auto size = (Steinberg::int64) bytes.getSize();
    std::optional<Steinberg::int64> reported;
    // The remainder chooses the mode: an honest size, a false one, or no size at all. For a false
    // size, the quotient selects which false size lieAbout returns.
    switch (sizeChoice % numStreamSizes)
    {
        case honest: reported = size; break;
        case lying: reported = lieAbout (size, (std::uint8_t) (sizeChoice / numStreamSizes)); break;
        default: break;
    }

    HostStream stream (bytes, reported);
    // Whether setState succeeds does not matter here. What follows checks only that the instance
    // still plays and saves.
    component->setState (&stream);

    if (! playsFinite (*instance))
        return "VST3: output not finite after the state";

    const auto saved = componentStateOf (*instance);
    if (saved.isEmpty())
        return "VST3: no component state after the state";

    auto other = createVst3Instance();
    auto* otherComponent = other != nullptr ? componentOf (*other) : nullptr;
    if (otherComponent == nullptr)
        return "VST3: no second instance";

    // The saved state is replayed with its true size, and the second instance must both accept it
    // and report it back unchanged.
    HostStream savedStream (saved, (Steinberg::int64) saved.getSize());
    if (otherComponent->setState (&savedStream) != Steinberg::kResultOk)
        return "VST3: the instance's own state is refused by another instance";
    if (componentStateOf (*other) != saved)
        return "VST3: the instance's own state does not restore another instance";

    return {};
}

juce::String HostStateDoors::feedLv2 (const juce::MemoryBlock& bytes)
{
    MinimalLv2Host host;
    // The keys are mapped before the instance exists, so the plug-in sees the same URIDs that the
    // stored entry uses.
    const auto key = host.urid (stateStringUri);
    const auto stringType = host.urid (LV2_ATOM__String);

    Lv2Instance instance (*lv2Descriptor, binaries.lv2Bundle, host);
    if (! instance.isValid())
        return "LV2: no instance";

    // The store is replaced with one entry: the raw bytes as a String atom under the state-string
    // key. The bytes need not be base64 or end in a terminator.
    host.stored = { { key, { std::string (static_cast<const char*> (bytes.getData()), bytes.getSize()), stringType } } };
    instance.restore();

    if (! instance.playsFinite())
        return "LV2: output not finite after the state string";

    if (instance.save() != LV2_STATE_SUCCESS)
        return "LV2: the instance does not save after the state string";
    // A copy of the first instance's saved entries to restore from and compare against.
    const auto saved = host.stored;

    // Shares the same host, so both instances see the same URID numbers for the same keys.
    Lv2Instance other (*lv2Descriptor, binaries.lv2Bundle, host);
    if (! other.isValid())
        return "LV2: no second instance";
    // Restores the first instance's saved entries into host.stored before the second instance
    // reads from it.
    host.stored = saved;
    if (other.restore() != LV2_STATE_SUCCESS)
        return "LV2: the instance's own state is refused by another instance";
    // The second save clears the store and refills it, so equality means the state round-tripped
    // unchanged.
    if (other.save() != LV2_STATE_SUCCESS || host.stored != saved)
        return "LV2: the instance's own state does not restore another instance";

    return {};
}

//==============================================================================
std::vector<juce::MemoryBlock> HostStateDoors::validInputs()
{
    // Puts the header bytes that feed reads in front of the payload.
    const auto withDoor = [] (std::initializer_list<std::uint8_t> head, const juce::MemoryBlock& bytes)
    {
        juce::MemoryBlock input;
        for (auto byte : head)
            input.append (&byte, 1);
        input.append (bytes.getData(), bytes.getSize());
        return input;
    };

    std::vector<juce::MemoryBlock> inputs;

    // Two rounds: the default state, then a state with changed parameters.
    for (const auto changed : { false, true })
    {
        Vst2Host vst2 (binaries.vst2Library);
        if (changed)
            for (int i = 0; i < vst2.getNumParameters(); ++i)
                vst2.setParameter (i, (float) ((i * 7) % 10) / 9.0f);

        const auto bank = vst2.getChunk (true);
        inputs.push_back (withDoor ({ vst2Bank }, bank));
        inputs.push_back (withDoor ({ vst2Program }, vst2.getChunk (false)));
        // The LV2 build writes the same state as base 64 behind its byte count.
        inputs.push_back (withDoor ({ lv2StateString }, juce::MemoryBlock (bank.toBase64Encoding().toRawUTF8(), bank.toBase64Encoding().getNumBytesAsUTF8())));

        // If the VST3 instance cannot be created, that round adds no VST3 inputs.
        if (auto vst3 = createVst3Instance())
        {
            if (changed)
                for (auto* parameter : vst3->getParameters())
                    parameter->setValue (0.25f);
            playsFinite (*vst3); // the component learns parameter values from the process calls

            const auto component = componentStateOf (*vst3);
            // Each size byte below numStreamSizes selects one mode with a quotient of 0. In the
            // lying mode that makes lieAbout report -1.
            for (std::uint8_t size = 0; size < numStreamSizes; ++size)
                inputs.push_back (withDoor ({ vst3Component, size }, component));
        }
    }

    return inputs;
}
