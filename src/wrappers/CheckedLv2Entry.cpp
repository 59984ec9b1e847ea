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
#include <mutex>
#include <optional>
#include <unordered_map>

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

/** Each live instance's keys, by the toolkit's own handle (its editor reaches the instance
    through that handle, so the handle itself is never wrapped). */
class InstanceKeys
{
public:
    void add (LV2_Handle instance, const StateKeys& keys)
    {
        const std::scoped_lock lock (mutex);
        byInstance[instance] = keys;
    }

    std::optional<StateKeys> find (LV2_Handle instance) const
    {
        const std::scoped_lock lock (mutex);
        const auto it = byInstance.find (instance);
        return it != byInstance.end() ? std::optional<StateKeys> (it->second) : std::nullopt;
    }

    void remove (LV2_Handle instance)
    {
        const std::scoped_lock lock (mutex);
        byInstance.erase (instance);
    }

private:
    mutable std::mutex mutex;
    std::unordered_map<LV2_Handle, StateKeys> byInstance;
};

InstanceKeys& instanceKeys()
{
    static InstanceKeys keys;
    return keys;
}

/** Each instance's direct run (see DirectLv2Run), found from the audio thread without a lock. */
class DirectRuns
{
public:
    void add (LV2_Handle instance, std::unique_ptr<DirectLv2Run> run)
    {
        const std::scoped_lock lock (mutex);

        if (table.add (instance, run.get()))
            byInstance[instance] = std::move (run);
    }

    DirectLv2Run* find (LV2_Handle instance) const noexcept { return table.find (instance); }

    void remove (LV2_Handle instance)
    {
        const std::scoped_lock lock (mutex);
        table.remove (instance);
        byInstance.erase (instance);
    }

private:
    std::mutex mutex;
    InstanceTable<DirectLv2Run> table;
    std::unordered_map<LV2_Handle, std::unique_ptr<DirectLv2Run>> byInstance;
};

DirectRuns& directRuns()
{
    static DirectRuns runs;
    return runs;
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
        const auto keys = instanceKeys().find (instance);

        if (! keys.has_value() || retrieve == nullptr)
            return LV2_STATE_ERR_UNKNOWN;

        CheckedState checked { *keys, retrieveValue (retrieve, handle, keys->program), retrieveValue (retrieve, handle, keys->state) };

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
            instanceKeys().add (instance, keys);

            if (made.get() != nullptr)
                directRuns().add (instance, std::make_unique<DirectLv2Run> (*made.get(), keys.atomSequence));
        }
        catch (...)
        {
            directRuns().remove (instance);
            instanceKeys().remove (instance);
            juceDescriptor().cleanup (instance);
            return nullptr;
        }

        return instance;
    }
    catch (...)
    {
        return nullptr;
    }
}

void cleanupChecked (LV2_Handle instance)
{
    directRuns().remove (instance); // it listens to the processor, which the toolkit deletes
    instanceKeys().remove (instance);
    juceDescriptor().cleanup (instance);
}

void connectPortChecked (LV2_Handle instance, uint32_t port, void* data)
{
    if (auto* direct = directRuns().find (instance))
        direct->connect (port, data);

    juceDescriptor().connect_port (instance, port, data);
}

void runChecked (LV2_Handle instance, uint32_t numSamples)
{
    if (auto* direct = directRuns().find (instance))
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
