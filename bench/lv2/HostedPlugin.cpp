/*
 * Hosts one LV2 plug-in through lilv at a fixed block size. create checks the required features,
 * instantiates with the HostFeatures list, lets connectPorts allocate and attach storage for every
 * port, then formats the atom buffers and activates. Before each timed run the benchmark calls
 * prepareRun, which rewrites the atom headers, since a plug-in may change an output sequence
 * during run.
 */
#include "HostedPlugin.h"

#include <algorithm>
#include <cmath>

namespace
{
// Room for the events of a block in any atom port: far more than an idle plug-in writes.
constexpr std::uint32_t atomCapacityBytes = 64 * 1024;

bool isA (const LilvPlugin* plugin, const LilvPort* port, const LilvNode* portClass) { return lilv_port_is_a (plugin, port, portClass); }

std::string symbolOf (const LilvPlugin* plugin, const LilvPort* port) { return lilv_node_as_string (lilv_port_get_symbol (plugin, port)); }

// lilv returns up to three owned nodes; all are freed before returning, and a NaN or infinite
// value becomes zero.
float defaultValueOf (const LilvPlugin* plugin, const LilvPort* port)
{
    LilvNode* defaultNode = nullptr;
    LilvNode* minimumNode = nullptr;
    LilvNode* maximumNode = nullptr;
    lilv_port_get_range (plugin, port, &defaultNode, &minimumNode, &maximumNode);

    // The default if the plug-in names one, else its minimum, else zero.
    float value = 0.0f;

    if (defaultNode != nullptr)
        value = lilv_node_as_float (defaultNode);
    else if (minimumNode != nullptr)
        value = lilv_node_as_float (minimumNode);

    lilv_node_free (defaultNode);
    lilv_node_free (minimumNode);
    lilv_node_free (maximumNode);
    return std::isfinite (value) ? value : 0.0f;
}
} // namespace

HostedPlugin::HostedPlugin (UridMap& uridMap, int blockLength, double sampleRate)
    : features (std::make_unique<HostFeatures> (uridMap, blockLength, sampleRate)),
      blockSize (blockLength),
      sequenceType (uridMap.map (LV2_ATOM__Sequence)),
      chunkType (uridMap.map (LV2_ATOM__Chunk))
{
}

std::unique_ptr<HostedPlugin> HostedPlugin::create (const PluginWorld& world, const LilvPlugin* plugin, UridMap& uridMap, int blockSize, double sampleRate,
                                                    std::string& whyNot)
{
    LilvNodes* required = lilv_plugin_get_required_features (plugin);

    LILV_FOREACH (nodes, i, required)
    {
        const std::string feature = lilv_node_as_uri (lilv_nodes_get (required, i));

        // Each unsupported feature overwrites whyNot, so the message names the last one found; any
        // one is enough to refuse.
        if (! HostFeatures::supports (feature))
            whyNot = "requires the feature <" + feature + ">, which this host does not offer";
    }

    lilv_nodes_free (required);

    if (! whyNot.empty())
        return nullptr;

    // The constructor is private, hence new rather than make_unique.
    std::unique_ptr<HostedPlugin> hosted (new HostedPlugin (uridMap, blockSize, sampleRate));
    hosted->instance = lilv_plugin_instantiate (plugin, sampleRate, hosted->features->list());

    if (hosted->instance == nullptr)
    {
        whyNot = "instantiation failed";
        return nullptr;
    }

    // Every failing return from here destroys hosted, whose destructor frees the instance; it was
    // never activated, so no deactivate call is made.
    whyNot = hosted->connectPorts (world, plugin);

    if (! whyNot.empty())
        return nullptr;

    if (hosted->audioInputs.empty() || hosted->audioOutputs.empty())
    {
        whyNot = "has no audio input or no audio output";
        return nullptr;
    }

    // Atom buffers get their headers before activation so the first run sees valid sequences;
    // active tells the destructor that deactivate is due.
    hosted->prepareRun();
    lilv_instance_activate (hosted->instance);
    hosted->active = true;
    return hosted;
}

std::string HostedPlugin::connectPorts (const PluginWorld& world, const LilvPlugin* plugin)
{
    const auto& classes = world.classes();
    const auto numPorts = lilv_plugin_get_num_ports (plugin);
    const auto frames = static_cast<size_t> (blockSize);

    // Size every container first: ports keep pointers into them.
    controlValues.assign (numPorts, 0.0f);
    // The first pass only counts ports, so each vector is sized once and the data pointers handed
    // out below never move.
    size_t numAudioIn = 0, numAudioOut = 0, numCv = 0, numAtom = 0;

    for (std::uint32_t index = 0; index < numPorts; ++index)
    {
        const auto* port = lilv_plugin_get_port_by_index (plugin, index);

        // An audio port counts as input only when it is also of the input class; any other audio
        // port is treated as an output.
        if (isA (plugin, port, classes.audioPort))
            ++(isA (plugin, port, classes.inputPort) ? numAudioIn : numAudioOut);
        else if (isA (plugin, port, classes.cvPort))
            ++numCv;
        else if (isA (plugin, port, classes.atomPort))
            ++numAtom;
    }

    audioInputs.assign (numAudioIn, std::vector<float> (frames));
    audioOutputs.assign (numAudioOut, std::vector<float> (frames));
    cvBuffers.assign (numCv, std::vector<float> (frames));
    // One empty buffer per atom port; the second pass sizes and fills each.
    atomBuffers.resize (numAtom);

    size_t audioIn = 0, audioOut = 0, cv = 0, atom = 0;

    for (std::uint32_t index = 0; index < numPorts; ++index)
    {
        const auto* port = lilv_plugin_get_port_by_index (plugin, index);
        const bool isInput = isA (plugin, port, classes.inputPort);
        void* location = nullptr;

        if (isA (plugin, port, classes.audioPort))
        {
            location = isInput ? audioInputs[audioIn++].data() : audioOutputs[audioOut++].data();
        }
        else if (isA (plugin, port, classes.controlPort))
        {
            // Control outputs start at zero for the plug-in to write; slots are indexed by port
            // number, since controlValues has one for every port.
            controlValues[index] = isInput ? defaultValueOf (plugin, port) : 0.0f;
            location = &controlValues[index];
        }
        else if (isA (plugin, port, classes.cvPort))
        {
            location = cvBuffers[cv++].data();
        }
        else if (isA (plugin, port, classes.atomPort))
        {
            auto& buffer = atomBuffers[atom++];
            std::uint32_t capacity = atomCapacityBytes;

            if (LilvNode* minimum = lilv_port_get (plugin, port, classes.minimumSize))
            {
                // The port's minimum size can only raise the 64 KiB default; a negative value is
                // clamped to zero first.
                capacity = std::max (capacity, static_cast<std::uint32_t> (std::max (0, lilv_node_as_int (minimum))));
                lilv_node_free (minimum);
            }

            // Rounded up to whole 8-byte words: 65536 bytes give 8192 words, 65540 give 8193.
            buffer.words.assign ((capacity + 7) / 8, 0);
            buffer.isInput = isInput;
            location = buffer.words.data();
        }
        else if (! lilv_port_has_property (plugin, port, classes.connectionOptional))
        {
            // Reached only for a required port; an optional port of an unknown type skips this and
            // is connected to null below.
            return "port \"" + symbolOf (plugin, port) + "\" is of a type this host does not support";
        }

        lilv_instance_connect_port (instance, index, location);
    }

    return {};
}

HostedPlugin::~HostedPlugin()
{
    if (instance == nullptr)
        return;

    // A failed create leaves active false, so only free is called.
    if (active)
        lilv_instance_deactivate (instance);

    lilv_instance_free (instance);
}

void HostedPlugin::prepareRun() noexcept
{
    for (auto& buffer : atomBuffers)
    {
        auto* sequence = buffer.sequence();

        if (buffer.isInput)
        {
            // An empty sequence: just its body header, no events.
            sequence->atom.size = sizeof (LV2_Atom_Sequence_Body);
            sequence->atom.type = sequenceType;
            sequence->body.unit = 0;
            sequence->body.pad = 0;
        }
        else
        {
            // An output port gets the whole capacity as a chunk for the plug-in to write into.
            sequence->atom.size = static_cast<std::uint32_t> (buffer.words.size() * sizeof (std::uint64_t) - sizeof (LV2_Atom));
            sequence->atom.type = chunkType;
        }
    }
}

// frames must not exceed the block size the buffers were sized for.
void HostedPlugin::run (std::uint32_t frames) noexcept { lilv_instance_run (instance, frames); }
