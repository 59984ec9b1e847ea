// The LV2 build's two run calls on the same stream: the toolkit's own, whose descriptor the
// plug-in still exports as juceLv2Descriptor, and the plug-in's lv2_descriptor, which processes a
// block that brings nothing but audio itself (src/wrappers/DirectLv2Run). Whatever a host does
// between blocks, both must write the same bytes: the audio, the event output and the latency.
#include "MinimalLv2Host.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace
{
// The rate every instance is created at and the stream is computed at.
constexpr double sampleRate = 48000.0;
// The size of every port buffer and the host's limit: the longest block any stream uses.
constexpr int32_t longestBlock = 4096;
constexpr const char* pluginUri = "urn:dravon:VantiroQM5217";

juce::File lv2Bundle() { return juce::File (VANTIRO_LV2_FOLDER).getChildFile ("VantiroQM5217.lv2"); }

juce::String lv2Library()
{
    // The library is the bundle's only .so; with none or several an empty name comes back.
    const auto libraries = lv2Bundle().findChildFiles (juce::File::findFiles, false, "*.so");
    return libraries.size() == 1 ? libraries[0].getFullPathName() : juce::String();
}

/** The port numbers, as a host reads them from the bundle's description. */
struct Ports
{
    // Port indices, not buffers; each audio pair is left then right.
    std::array<uint32_t, 2> audioInputs, audioOutputs;
    uint32_t eventInput, eventOutput, latency, freeWheeling, enabled;
};

std::optional<Ports> portsOfTheBundle()
{
    auto* world = lilv_world_new();
    // A bundle URI names a directory, so it needs the trailing slash.
    auto* bundle = lilv_new_file_uri (world, nullptr, (lv2Bundle().getFullPathName() + "/").toRawUTF8());
    auto* uri = lilv_new_uri (world, pluginUri);
    lilv_world_load_bundle (world, bundle);

    std::optional<Ports> ports;

    if (const auto* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri))
    {
        // Cleared by any symbol missing from the description, so a partial set of ports is never
        // returned; index gives 0 then only as a placeholder.
        bool found = true;
        const auto index = [&] (const char* symbol)
        {
            auto* name = lilv_new_string (world, symbol);
            const auto* port = lilv_plugin_get_port_by_symbol (plugin, name);
            lilv_node_free (name);
            found = found && port != nullptr;
            return port != nullptr ? lilv_port_get_index (plugin, port) : 0u;
        };

        const Ports read { { index ("audio_in_1"), index ("audio_in_2") },
                           { index ("audio_out_1"), index ("audio_out_2") },
                           index ("in"),
                           index ("out"),
                           index ("latency"),
                           index ("freeWheeling"),
                           index ("enabled") };
        if (found)
            ports = read;
    }

    lilv_node_free (uri);
    lilv_node_free (bundle);
    lilv_world_free (world);
    return ports;
}

/** The built LV2 library, opened once for every instance of a test. */
class Lv2Library
{
public:
    Lv2Library()
        : handle (dlopen (lv2Library().toRawUTF8(), RTLD_NOW | RTLD_LOCAL))
    {
    }

    ~Lv2Library()
    {
        if (handle != nullptr)
            dlclose (handle);
    }

    Lv2Library (const Lv2Library&) = delete;
    Lv2Library& operator= (const Lv2Library&) = delete;

    const LV2_Descriptor* descriptor (const char* entryName) const
    {
        // The toolkit's entry and the plug-in's are looked up by name; index 0 asks for the first
        // plug-in the library describes, and null comes back if the library or the entry is
        // missing.
        const auto entry = handle != nullptr ? reinterpret_cast<LV2_Descriptor_Function> (dlsym (handle, entryName)) : nullptr;
        return entry != nullptr ? entry (0) : nullptr;
    }

private:
    void* handle;
};

/** One instance through one of the two descriptors, every port connected to buffers of its own,
    as a host connects them. */
class Lv2Player
{
public:
    Lv2Player (const LV2_Descriptor& descriptorToUse, MinimalLv2Host& hostToUse, const Ports& portNumbers)
        : descriptor (descriptorToUse),
          host (hostToUse),
          ports (portNumbers),
          instance (descriptor.instantiate (&descriptor, sampleRate, lv2Bundle().getFullPathName().toRawUTF8(), host.features()))
    {
        // Every buffer is zeroed to longestBlock frames, so any block length fits and both players
        // start from equal buffers.
        for (auto* buffers : { &inputs, &outputs, &otherOutputs })
            for (auto& channel : *buffers)
                channel.assign ((size_t) longestBlock, 0.0f);

        if (instance == nullptr)
            return;

        // Every port in the description gets a buffer of its own before the first run.
        for (uint32_t channel = 0; channel < 2; ++channel)
            connect (ports.audioInputs[channel], inputs[channel].data());

        // Outputs go through connectOutputs so outputPorts knows where to clear and read.
        connectOutputs (outputs[0].data(), outputs[1].data());
        connect (ports.eventInput, &inputEvents);
        connect (ports.eventOutput, &outputEvents);
        connect (ports.latency, &latency);
        connect (ports.freeWheeling, &freeWheeling);
        connect (ports.enabled, &enabled);
        descriptor.activate (instance);
    }

    ~Lv2Player()
    {
        if (instance != nullptr)
        {
            descriptor.deactivate (instance);
            descriptor.cleanup (instance);
        }
    }

    Lv2Player (const Lv2Player&) = delete;
    Lv2Player& operator= (const Lv2Player&) = delete;

    bool isReady() const noexcept { return instance != nullptr; }

    // A condition can move the outputs, e.g. onto the input buffers; run and written then follow
    // the new pointers.
    void connectOutputs (float* left, float* right)
    {
        outputPorts = { left, right };
        connect (ports.audioOutputs[0], left);
        connect (ports.audioOutputs[1], right);
    }

    /** One block of the stream: the input copied into the host's input buffers, the event
        ports made ready as hosts do before every run (an empty input sequence, an output
        with room). What the run must write is cleared first, so that a run that leaves
        something unwritten shows. */
    void run (const std::array<const float*, 2>& input, uint32_t numSamples)
    {
        // The outputs get the marker before the input is copied, so with in-place buffers the
        // input overwrites the marker and the plug-in sees real input there.
        for (auto* output : outputPorts)
            std::fill (output, output + numSamples, unwritten);

        for (size_t channel = 0; channel < 2; ++channel)
            std::copy (input[channel], input[channel] + numSamples, inputs[channel].data());

        // A run that never writes the latency leaves -12345 here, which the comparison shows if
        // only one player does so.
        latency = unwritten;

        // An empty input sequence: the atom's size is the body header alone, with no events.
        inputEvents.atom = { (uint32_t) sizeof (LV2_Atom_Sequence_Body), host.urid (LV2_ATOM__Sequence) };
        inputEvents.body = {};
        // The whole room gets a fixed byte pattern; outputEvents lies over its first bytes through
        // the union.
        outputRoom.fill (0xa5);
        // The output sequence is offered as a Chunk whose size is the room left after the 8-byte
        // atom header, 8184 bytes.
        outputEvents.atom = { (uint32_t) (sizeof (outputRoom) - sizeof (LV2_Atom)), host.urid (LV2_ATOM__Chunk) };
        descriptor.run (instance, numSamples);
    }

    /** The host's state extension of this descriptor: restores what the host holds. */
    LV2_State_Status restore() const
    {
        // Looked up through the descriptor's extension_data on each call; without a state
        // interface an unknown error is reported. The host is the handle the store and retrieve
        // callbacks receive; flags are 0 and no features are passed.
        const auto* state = static_cast<const LV2_State_Interface*> (descriptor.extension_data (LV2_STATE__interface));
        return state != nullptr ? state->restore (instance, MinimalLv2Host::retrieve, &host, 0, nullptr) : LV2_STATE_ERR_UNKNOWN;
    }

    LV2_State_Status save() const
    {
        const auto* state = static_cast<const LV2_State_Interface*> (descriptor.extension_data (LV2_STATE__interface));
        return state != nullptr ? state->save (instance, MinimalLv2Host::store, &host, 0, nullptr) : LV2_STATE_ERR_UNKNOWN;
    }

    // No block in between; the ports stay connected.
    void deactivateAndActivate()
    {
        descriptor.deactivate (instance);
        descriptor.activate (instance);
    }

    /** What the last block wrote, as bytes: both audio outputs, the event output's atom with
        its body, the latency. */
    std::vector<uint8_t> written (uint32_t numSamples) const
    {
        std::vector<uint8_t> bytes;
        const auto append = [&bytes] (const void* data, size_t size)
        {
            const auto* first = static_cast<const uint8_t*> (data);
            bytes.insert (bytes.end(), first, first + size);
        };

        for (const auto* output : outputPorts)
            append (output, numSamples * sizeof (float));

        // The atom header and as much body as the room holds; the min keeps a size larger than the
        // room from reading past the union. An empty sequence gives 8 + 8 bytes, so 64 frames give
        // 512 + 16 + 4 bytes in all.
        append (&outputEvents, sizeof (LV2_Atom) + std::min<size_t> (outputEvents.atom.size, sizeof (outputRoom) - sizeof (LV2_Atom)));
        append (&latency, sizeof (latency));
        return bytes;
    }

    // Public so conditions can reach them: inputs for in-place connections, otherOutputs for moved
    // outputs.
    std::array<std::vector<float>, 2> inputs, outputs, otherOutputs;
    // Control port values the conditions change between blocks; the bypass condition sets enabled
    // to 0 and back to 1.
    float freeWheeling = 0.0f, enabled = 1.0f;

private:
    void connect (uint32_t port, void* data) { descriptor.connect_port (instance, port, data); }

    const LV2_Descriptor& descriptor;
    MinimalLv2Host& host;
    const Ports ports;
    LV2_Handle instance;

    std::array<float*, 2> outputPorts {};
    LV2_Atom_Sequence inputEvents {};
    // The union puts the sequence header at the start of 8192 bytes, giving the output sequence
    // its room.
    union
    {
        LV2_Atom_Sequence outputEvents;
        std::array<uint8_t, 8192> outputRoom {};
    };
    // A value the stream never reaches (it stays within ±0.55), so it marks what a run left
    // unwritten.
    static constexpr float unwritten = -12345.0f;
    float latency = unwritten;
};

/** A stereo signal that goes on from block to block: two tones and noise, other on each side. */
class Stream
{
public:
    // Each call gives the next numSamples frames from where the last ended; the buffers are
    // reused, so the pointers hold only until the next call.
    std::array<const float*, 2> next (uint32_t numSamples)
    {
        for (size_t channel = 0; channel < 2; ++channel)
        {
            auto& samples = buffers[channel];
            samples.resize (numSamples);

            for (uint32_t i = 0; i < numSamples; ++i)
            {
                // position keeps each tone's phase running across blocks: 220 Hz left and 331 Hz
                // right at 0.5, plus noise within ±0.05.
                const auto t = (double) (position + i) / sampleRate;
                const auto tone = std::sin (2.0 * juce::MathConstants<double>::pi * (channel == 0 ? 220.0 : 331.0) * t);
                samples[i] = (float) (0.5 * tone) + 0.1f * (random.nextFloat() - 0.5f);
            }
        }

        position += numSamples;
        return { buffers[0].data(), buffers[1].data() };
    }

private:
    // Fixed seed, so every test's Stream gives the same sequence.
    juce::Random random { 5217 };
    int64_t position = 0;
    std::array<std::vector<float>, 2> buffers;
};

/** What a host does to an instance before a block: the same to both. */
struct Condition
{
    const char* what;
    // Called for each player before each block with that block's index; both get the same call.
    std::function<void (Lv2Player&, MinimalLv2Host&, int block)> beforeBlock;
};

void restoreProgram (Lv2Player& player, MinimalLv2Host& host, int32_t program)
{
    // The host's store gets a single property: the key's URID, the program as its four raw bytes,
    // typed as an atom Int; restore then reads it through the retrieve callback.
    host.stored = { { host.urid ("urn:dravon:VantiroQM5217:Program"), { std::string ((const char*) &program, sizeof (program)), host.urid (LV2_ATOM__Int) } } };
    EXPECT_EQ (player.restore(), LV2_STATE_SUCCESS);
}

const std::vector<Condition>& conditions()
{
    static const std::vector<Condition> table {
        { "nothing between blocks", [] (Lv2Player&, MinimalLv2Host&, int) {} },
        { "free-wheeling switched on, then off",
          [] (Lv2Player& p, MinimalLv2Host&, int block)
          {
              // On at block 3, off at block 6.
              if (block == 3 || block == 6)
                  p.freeWheeling = block == 3 ? 1.0f : 0.0f;
          } },
        { "the host's bypass on, then off",
          [] (Lv2Player& p, MinimalLv2Host&, int block)
          {
              // enabled 0 is the bypass, from block 3 until block 5.
              if (block == 3 || block == 5)
                  p.enabled = block == 3 ? 0.0f : 1.0f;
          } },
        { "deactivated and activated again",
          [] (Lv2Player& p, MinimalLv2Host&, int block)
          {
              if (block == 4)
                  p.deactivateAndActivate();
          } },
        { "a program restored: the plug-in's notifications pending",
          [] (Lv2Player& p, MinimalLv2Host& host, int block)
          {
              // Whatever the restore leaves for the plug-in to send goes out with later runs, and
              // is compared in the event output.
              if (block == 4)
                  restoreProgram (p, host, 5);
          } },
        { "the saved state restored: the plug-in's notifications pending",
          [] (Lv2Player& p, MinimalLv2Host& host, int block)
          {
              if (block == 2)
              {
                  // One store for both: the reference saves first, then the player clears it and
                  // saves, so at block 5 both restore the player's state.
                  host.stored.clear();
                  EXPECT_EQ (p.save(), LV2_STATE_SUCCESS);
              }

              if (block == 5)
              {
                  EXPECT_EQ (p.restore(), LV2_STATE_SUCCESS);
              }
          } },
        { "in-place buffers",
          [] (Lv2Player& p, MinimalLv2Host&, int block)
          {
              // From block 0 the outputs share the input buffers, so each run writes over its own
              // input.
              if (block == 0)
                  p.connectOutputs (p.inputs[0].data(), p.inputs[1].data());
          } },
        { "in-place buffers, the channels crossed",
          [] (Lv2Player& p, MinimalLv2Host&, int block)
          {
              // The left output goes to the right input buffer, and the reverse.
              if (block == 0)
                  p.connectOutputs (p.inputs[1].data(), p.inputs[0].data());
          } },
        { "the outputs moved between blocks",
          [] (Lv2Player& p, MinimalLv2Host&, int block)
          {
              // From block 4 the outputs point at buffers not used before.
              if (block == 4)
                  p.connectOutputs (p.otherOutputs[0].data(), p.otherOutputs[1].data());
          } },
    };

    return table;
}

std::vector<uint32_t> blockLengths (uint32_t length)
{
    // Enough blocks for every condition's steps and a few more, and at least a quarter of a
    // second of audio.
    const auto count = std::max<size_t> (12, (size_t) (sampleRate / 4) / length);
    return std::vector<uint32_t> (count, length);
}
} // namespace

TEST (Lv2RunEquivalence, TheDirectRunWritesWhatTheToolkitsRunWrites)
{
    const auto ports = portsOfTheBundle();
    ASSERT_TRUE (ports.has_value()) << "the bundle's description in " << lv2Bundle().getFullPathName();

    Lv2Library library;
    // The toolkit's descriptor is the reference; the plug-in's own is the one compared with it.
    const auto* toolkits = library.descriptor ("juceLv2Descriptor");
    const auto* ours = library.descriptor ("lv2_descriptor");
    ASSERT_NE (toolkits, nullptr);
    ASSERT_NE (ours, nullptr);
    // Equal run pointers would compare a run call with itself.
    ASSERT_NE (toolkits->run, ours->run) << "two different run calls";

    std::vector<std::pair<std::string, std::vector<uint32_t>>> streams;
    for (const auto length : { 1u, 64u, 4096u })
        streams.emplace_back ("blocks of " + std::to_string (length), blockLengths (length));
    // Twelve blocks mixing 1, 3 and 17 frames with 4096, so each condition's steps fall between
    // blocks of changing length.
    streams.emplace_back ("blocks of changing length", std::vector<uint32_t> { 64, 1, 4096, 17, 4096, 512, 3, 64, 1, 4096, 100, 64 });

    // Nine conditions by four streams, each with a fresh host and a fresh pair of instances.
    for (const auto& condition : conditions())
    {
        for (const auto& [streamName, lengths] : streams)
        {
            SCOPED_TRACE (std::string (condition.what) + ", " + streamName);

            // One host for both, so both see the same URIDs.
            MinimalLv2Host host (longestBlock);
            Lv2Player reference (*toolkits, host, *ports);
            Lv2Player player (*ours, host, *ports);
            ASSERT_TRUE (reference.isReady() && player.isReady());

            Stream stream;
            bool processed = false;

            for (int block = 0; block < (int) lengths.size(); ++block)
            {
                const auto length = lengths[(size_t) block];
                // The reference comes first, then the player, which the saved-state condition
                // relies on.
                condition.beforeBlock (reference, host, block);
                condition.beforeBlock (player, host, block);

                // One input for both: the same pointers are copied into each player's own buffers.
                const auto input = stream.next (length);
                reference.run (input, length);
                player.run (input, length);

                const auto expected = reference.written (length);
                const auto same = player.written (length) == expected;
                EXPECT_TRUE (same) << "block " << block << " of " << length << " frames";
                // Compares the reference's left output with the left input; processed turns true
                // once any block's output differs, so a stream passed through unchanged on every
                // block fails the check below.
                processed = processed || std::memcmp (expected.data(), input[0], length * sizeof (float)) != 0;

                if (! same)
                    break; // the rest of the stream would only repeat it
            }

            EXPECT_TRUE (processed) << "the stream came out as it went in: nothing was compared";
        }
    }
}
