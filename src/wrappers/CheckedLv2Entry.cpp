// The LV2 build's entry point: the toolkit's LV2 wrapper, with the host's saved state checked
// before the wrapper decodes it. The wrapper allocates whatever byte count stands in front of the
// state text ("-1.AAAA" asks for 2^64 - 1 bytes) and its std::bad_alloc would cross into the
// host. Here the text is fetched and checked first, a bad one is refused with an LV2 status, and
// no exception leaves the plug-in through the state interface or instantiation.
// This file replaces juce_audio_plugin_client_LV2.cpp in the LV2 target (docs/host-state.md).

// The toolkit's entry point keeps its code but not its exported name: ours wraps it.
#define lv2_descriptor juceLv2Descriptor
#include <juce_audio_plugin_client/juce_audio_plugin_client_LV2.cpp>
#undef lv2_descriptor

#include "DirectLv2Run.h"
#include "InstanceTable.h"
#include "MadeOnThisThread.h"
#include "core/Lv2StateString.h"
#include "core/VantiroQM5217AudioProcessor.h"

#include <cstring>
#include <memory>

namespace
{
/** The URIDs the state check asks for, mapped when an instance is made: a host need not offer
    its map again when it restores. */
struct StateKeys
{
    LV2_URID state = 0;
    LV2_URID program = 0;
    LV2_URID atomString = 0;
    LV2_URID atomInt = 0;
    LV2_URID atomSequence = 0;
};

/** What the entry point keeps of one live instance. */
struct InstanceRecord
{
    InstanceRecord (const StateKeys& stateKeys, VantiroQM5217AudioProcessor& processor, const DirectLv2Run::PortNumbers& ports)
        : keys (stateKeys),
          direct (processor, ports, stateKeys.atomSequence)
    {
    }

    const StateKeys keys;
    DirectLv2Run direct;
};

/** Every live instance's record, by the toolkit's own handle (its editor reaches the instance
    through that handle, so the handle itself is never wrapped); found on the audio thread
    without a lock. A process holding this many instances of the plug-in is refused more. */
using InstanceRecords = InstanceTable<InstanceRecord, 1024>;

InstanceRecords& instanceRecords()
{
    static InstanceRecords records;
    return records;
}

const LV2_Descriptor& juceDescriptor() { return *juceLv2Descriptor (0); }

const LV2_State_Interface& juceStateInterface() { return *static_cast<const LV2_State_Interface*> (juceDescriptor().extension_data (LV2_STATE__interface)); }

const LV2_URID_Map* findUridMap (const LV2_Feature* const* features)
{
    if (features == nullptr)
        return nullptr;

    for (auto feature = features; *feature != nullptr; ++feature)
        if ((*feature)->URI != nullptr && std::strcmp ((*feature)->URI, LV2_URID__map) == 0)
            return static_cast<const LV2_URID_Map*> ((*feature)->data);

    return nullptr;
}

/** The ports as the toolkit's LV2 instance numbers them for this processor (its Ports class
    connects by the same PortIndices), so the direct run and the toolkit's never disagree. */
DirectLv2Run::PortNumbers portNumbersOf (const juce::AudioProcessor& processor)
{
    using juce::lv2_client::PortKind;
    const juce::lv2_client::PortIndices indices (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
    const auto number = [] (int index) { return static_cast<std::uint32_t> (index); };

    DirectLv2Run::PortNumbers numbers {};

    for (std::uint32_t channel = 0; channel < DirectLv2Run::numChannels; ++channel)
    {
        numbers.audioInputs[channel] = number (indices.getPortIndexForAudioInput ((int) channel));
        numbers.audioOutputs[channel] = number (indices.getPortIndexForAudioOutput ((int) channel));
    }

    numbers.eventInput = number (indices.getPortIndexFor (PortKind::seqInput));
    numbers.eventOutput = number (indices.getPortIndexFor (PortKind::seqOutput));
    numbers.latency = number (indices.getPortIndexFor (PortKind::latencyOutput));
    numbers.freeWheeling = number (indices.getPortIndexFor (PortKind::freeWheelingInput));
    numbers.enabled = number (indices.getPortIndexFor (PortKind::enabledInput));
    return numbers;
}

/** The bundle's description declares two audio inputs and two outputs, which the processor the
    toolkit makes always has. */
bool isStereo (const juce::AudioProcessor& processor)
{
    const auto channels = (int) DirectLv2Run::numChannels;
    return processor.getTotalNumInputChannels() == channels && processor.getTotalNumOutputChannels() == channels;
}

StateKeys mapKeys (const LV2_URID_Map& map)
{
    const auto urid = [&map] (const char* uri) { return map.map (map.handle, uri); };

    return { urid (juce::lv2_client::JucePluginLV2UriState.toRawUTF8()), urid (juce::lv2_client::JucePluginLV2UriProgram.toRawUTF8()), urid (LV2_ATOM__String),
             urid (LV2_ATOM__Int), urid (LV2_ATOM__Sequence) };
}

//==============================================================================
/** One value as the host's retrieve function gave it. */
struct RetrievedValue
{
    const void* data = nullptr;
    size_t size = 0;
    uint32_t type = 0;
    uint32_t flags = 0;
};

RetrievedValue retrieveValue (LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle, LV2_URID key)
{
    RetrievedValue value;
    value.data = retrieve (handle, key, &value.size, &value.type, &value.flags);
    return value;
}

/** The values the toolkit will ask for, fetched and checked once: the toolkit then decodes
    exactly what was checked, whatever the host would answer a second time. */
struct CheckedState
{
    StateKeys keys;
    RetrievedValue program;
    RetrievedValue state;
};

const void* retrieveChecked (LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags)
{
    const auto& checked = *static_cast<const CheckedState*> (handle);
    const auto* value = key == checked.keys.program ? &checked.program : key == checked.keys.state ? &checked.state : nullptr;

    if (value == nullptr || value->data == nullptr)
        return nullptr;

    *size = value->size;
    *type = value->type;
    *flags = value->flags;
    return value->data;
}

LV2_State_Status checkState (CheckedState& checked)
{
    // A program preset carries only a program number, which the processor bounds itself.
    const auto& program = checked.program;

    if (program.data != nullptr && program.type == checked.keys.atomInt && program.size == sizeof (int32_t))
        return LV2_STATE_SUCCESS;

    checked.program = {};

    if (checked.state.data == nullptr)
        return LV2_STATE_ERR_NO_PROPERTY;

    if (checked.state.type != checked.keys.atomString)
        return LV2_STATE_ERR_BAD_TYPE;

    if (! vantiro::lv2::isWellFormedStateString (static_cast<const char*> (checked.state.data), checked.state.size))
        return LV2_STATE_ERR_UNKNOWN;

    return LV2_STATE_SUCCESS;
}

//==============================================================================
LV2_State_Status restoreChecked (LV2_Handle instance, LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle, uint32_t flags,
                                 const LV2_Feature* const* features)
{
    try
    {
        const auto* record = instanceRecords().find (instance);

        if (record == nullptr || retrieve == nullptr)
            return LV2_STATE_ERR_UNKNOWN;

        const auto& keys = record->keys;
        CheckedState checked { keys, retrieveValue (retrieve, handle, keys.program), retrieveValue (retrieve, handle, keys.state) };

        if (const auto status = checkState (checked); status != LV2_STATE_SUCCESS)
            return status;

        return juceStateInterface().restore (instance, retrieveChecked, &checked, flags, features);
    }
    catch (...)
    {
        return LV2_STATE_ERR_UNKNOWN;
    }
}

LV2_State_Status saveChecked (LV2_Handle instance, LV2_State_Store_Function store, LV2_State_Handle handle, uint32_t flags, const LV2_Feature* const* features)
{
    try
    {
        return juceStateInterface().save (instance, store, handle, flags, features);
    }
    catch (...)
    {
        return LV2_STATE_ERR_UNKNOWN;
    }
}

LV2_Handle instantiateChecked (const LV2_Descriptor* descriptor, double sampleRate, const char* bundlePath, const LV2_Feature* const* features)
{
    try
    {
        const auto* map = findUridMap (features);

        if (map == nullptr) // the toolkit refuses such a host too
            return nullptr;

        const auto keys = mapKeys (*map);
        const MadeOnThisThread made;
        auto* instance = juceDescriptor().instantiate (descriptor, sampleRate, bundlePath, features);

        if (instance == nullptr)
            return nullptr;

        try
        {
            if (auto* processor = made.get(); processor != nullptr && isStereo (*processor))
                if (instanceRecords().add (instance, std::make_unique<InstanceRecord> (keys, *processor, portNumbersOf (*processor))))
                    return instance;
        }
        catch (...)
        {
        }

        // Without its record nothing of an instance would be checked: it is not handed out.
        juceDescriptor().cleanup (instance);
        return nullptr;
    }
    catch (...)
    {
        return nullptr;
    }
}

void cleanupChecked (LV2_Handle instance)
{
    instanceRecords().remove (instance); // its direct run listens to the processor, which the toolkit deletes
    juceDescriptor().cleanup (instance);
}

DirectLv2Run* directRunOf (LV2_Handle instance) noexcept
{
    auto* record = instanceRecords().find (instance);
    return record != nullptr ? &record->direct : nullptr;
}

void connectPortChecked (LV2_Handle instance, uint32_t port, void* data)
{
    if (auto* direct = directRunOf (instance))
        direct->connect (port, data);

    juceDescriptor().connect_port (instance, port, data);
}

void runChecked (LV2_Handle instance, uint32_t numSamples)
{
    if (auto* direct = directRunOf (instance))
        if (direct->refuseWithoutRequiredPorts (numSamples) || direct->tryRun (numSamples))
            return;

    juceDescriptor().run (instance, numSamples);
}

const void* extensionDataChecked (const char* uri)
{
    static const LV2_State_Interface checkedStateInterface { saveChecked, restoreChecked };

    if (uri == nullptr)
        return nullptr;

    if (std::strcmp (uri, LV2_STATE__interface) == 0)
        return &checkedStateInterface;

    return juceDescriptor().extension_data (uri);
}
} // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index)
{
    if (index != 0)
        return nullptr;

    static const LV2_Descriptor descriptor = []
    {
        auto checked = juceDescriptor();
        checked.instantiate = instantiateChecked;
        checked.cleanup = cleanupChecked;
        checked.connect_port = connectPortChecked;
        checked.run = runChecked;
        checked.extension_data = extensionDataChecked;
        return checked;
    }();

    return &descriptor;
}
