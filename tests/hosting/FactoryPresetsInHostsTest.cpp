// The factory presets as hosts list them in their own preset browsers: every one is there, and
// applying it through the host's own machinery (lilv's state restore for LV2, the VST3 SDK's
// preset-file code through JUCE's VST3 hosting) gives the nine values that loading the .dqmp
// through our preset code gives (vantiro-render --preset, in a process of its own).
#include "MinimalLv2Host.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <lilv/lilv.h>
#include <lv2/presets/presets.h>
#include <public.sdk/source/common/memorystream.h>
#include <public.sdk/source/vst/vstpresetfile.h>

#include <array>
#include <cstdlib>

namespace
{
// Serves both as the plug-in's LV2 URI and, with ":StateString" appended, as the key under which
// an instance saves its state string.
const juce::String pluginUri = "urn:dravon:VantiroQM5217";
// The position of each ID is its index in Values. decodeValues depends on it: indexes 0, 7 and 8
// are read as booleans, 1 is halved and 3 is divided by 18. parameterValues matches host
// parameters to these IDs by name.
const juce::StringArray parameterIds { "onBypass", "tremoloType", "rate", "rateSync", "shape", "depth", "level", "stereo", "sync" };
using Values = std::array<float, 9>;

// For the bank file "a/b.dqmp", folder is "a", name is "b" and storedPath is "a\b.dqmp". The
// backslash form is what the channel's presetPath attribute is compared against.
struct FactoryPreset
{
    juce::File file;
    juce::String folder, name, storedPath;
};

// Searches the whole bank recursively and returns one entry for each .dqmp file found.
std::vector<FactoryPreset> factoryPresets()
{
    const juce::File bank (VANTIRO_FACTORY_PRESETS);
    std::vector<FactoryPreset> presets;

    for (const auto& entry : juce::RangedDirectoryIterator (bank, true, "*.dqmp", juce::File::findFiles))
    {
        // This path uses '/' separators, so the folder is the part before the last '/' and
        // storedPath swaps each '/' for a backslash.
        const auto relative = entry.getFile().getRelativePathFrom (bank);
        presets.push_back ({ entry.getFile(), relative.upToLastOccurrenceOf ("/", false, false), entry.getFile().getFileNameWithoutExtension(),
                             relative.replaceCharacter ('/', '\\') });
    }

    return presets;
}

/** The nine values of a channel's Value elements, decoded as the patch document says. */
Values decodeValues (const juce::XmlElement& parent)
{
    // The array is zero-initialised, so a parameter with no Value element stays 0.
    Values values {};

    for (auto* element : parent.getChildIterator())
    {
        // indexOf returns -1 for an unknown property, and the check below skips that element.
        const auto index = parameterIds.indexOf (element->getStringAttribute ("property"));
        const auto text = element->getAllSubText().trim();

        if (index < 0)
            continue;

        // Booleans become 1 only for the exact text "true". Type 2 becomes 1.0 and rateSync 9
        // becomes 0.5. All other values are read as plain decimals.
        if (index == 0 || index >= 7)
            values[(size_t) index] = text == "true" ? 1.0f : 0.0f;
        else if (index == 1)
            values[(size_t) index] = (float) text.getIntValue() * 0.5f;
        else if (index == 3)
            values[(size_t) index] = (float) text.getIntValue() / 18.0f;
        else
            values[(size_t) index] = (float) text.getDoubleValue();
    }

    return values;
}

/** The active channel of the current program in a full-state document: its values and path. */
std::pair<Values, juce::String> activeChannelOf (const juce::XmlElement& fullState)
{
    // activePreset is a child-element index into Properties, and activeChannel is one into the
    // program. A missing attribute reads as 0, which is the first child.
    const auto* properties = fullState.getChildByName ("Properties");
    const auto* program = properties == nullptr ? nullptr : properties->getChildElement (properties->getIntAttribute ("activePreset"));
    const auto* channel = program == nullptr ? nullptr : program->getChildElement (program->getIntAttribute ("activeChannel"));

    // A missing element at any of the three levels ends up here.
    if (channel == nullptr)
    {
        ADD_FAILURE() << "not a full state: " << fullState.toString();
        // Returns zero values and an empty path, so the comparisons that follow also fail and name
        // each value.
        return {};
    }

    return { decodeValues (*channel), channel->getStringAttribute ("presetPath") };
}

/** The values our own preset code gives the .dqmp. */
Values valuesThroughOurPresetCode (const juce::File& preset)
{
    // The render tool writes its state to this path. The file is parsed and then deleted below.
    const auto state = juce::File::createTempFile (".xml");
    juce::ChildProcess render;
    const juce::StringArray command { VANTIRO_RENDER_TOOL, "--preset", preset.getFullPathName(), "--no-audio", "--write-state", state.getFullPathName() };

    // EXPECT rather than ASSERT lets a failed start or a non-zero exit fall through. The missing
    // document is then reported below.
    EXPECT_TRUE (render.start (command));
    render.waitForProcessToFinish (60000);
    EXPECT_EQ (render.getExitCode(), 0u) << render.readAllProcessOutput();

    // The document is parsed before the deletion, which happens whether or not parsing succeeded.
    const auto document = juce::XmlDocument::parse (state);
    state.deleteFile();

    if (document == nullptr)
    {
        ADD_FAILURE() << "vantiro-render wrote no state for " << preset.getFullPathName();
        return {};
    }

    // Only the values are returned; the channel's presetPath from the tool is dropped.
    return activeChannelOf (*document).first;
}

void expectSameValues (const Values& actual, const Values& expected, const juce::String& what)
{
    // Each value may differ by up to 1e-6. A failure names the parameter by its index in
    // parameterIds.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR (actual[i], expected[i], 1.0e-6f) << what << ": " << parameterIds[(int) i];
}

//==============================================================================
const juce::File lv2PresetsBundle() { return juce::File (VANTIRO_HOST_PRESETS).getChildFile ("lv2/VantiroQM5217-presets.lv2"); }

/** The LV2 search path of a host that has the plug-in's bundle and the presets bundle beside it. */
juce::String lv2Path() { return juce::String (VANTIRO_LV2_FOLDER) + ":" + lv2PresetsBundle().getParentDirectory().getFullPathName(); }

// LV2_PATH is set in this process's environment, so the lv2info child inherits the search path.
// The output is read to the end first, then the child is given up to 60 s to exit.
juce::String lv2Info()
{
    ::setenv ("LV2_PATH", lv2Path().toRawUTF8(), 1);
    juce::ChildProcess info;
    EXPECT_TRUE (info.start (juce::StringArray { "lv2info", pluginUri }));
    const auto output = info.readAllProcessOutput();
    info.waitForProcessToFinish (60000);
    return output;
}

/** lilv's world with the two bundles, as a host that searched the LV2 path has it. */
struct Lv2Browser
{
    // The search path must be set before lilv_world_load_all, which reads LV2_PATH. world already
    // exists because its member initializer runs first. plugin is null when the URI is not found,
    // which the test asserts against.
    Lv2Browser()
    {
        ::setenv ("LV2_PATH", lv2Path().toRawUTF8(), 1);
        lilv_world_load_all (world);
        uri = lilv_new_uri (world, pluginUri.toRawUTF8());
        presetClass = lilv_new_uri (world, LV2_PRESETS__Preset);
        plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri);
    }

    // Only the nodes this object created are freed, then the world. plugin came from the world's
    // plugin list and is not freed separately.
    ~Lv2Browser()
    {
        lilv_node_free (presetClass);
        lilv_node_free (uri);
        lilv_world_free (world);
    }

    // Copying is deleted because two copies would free the same world and nodes.
    Lv2Browser (const Lv2Browser&) = delete;
    Lv2Browser& operator= (const Lv2Browser&) = delete;

    /** The URIs of the presets that apply to the plug-in, with their labels. */
    std::map<juce::String, juce::String> presets() const
    {
        std::map<juce::String, juce::String> found;
        // Collects the resources that lilv relates to the plug-in and that have the preset class.
        LilvNodes* related = lilv_plugin_get_related (plugin, presetClass);
        auto* label = lilv_new_uri (world, LILV_NS_RDFS "label");

        LILV_FOREACH (nodes, i, related)
        {
            const auto* preset = lilv_nodes_get (related, i);
            // Loads the preset's own data so that its rdfs:label can be queried.
            lilv_world_load_resource (world, preset);
            LilvNode* title = lilv_world_get (world, preset, label, nullptr);
            // The result is keyed by preset URI. A preset with no label maps to an empty string.
            found[lilv_node_as_uri (preset)] = title != nullptr ? lilv_node_as_string (title) : "";
            lilv_node_free (title);
        }

        lilv_node_free (label);
        lilv_nodes_free (related);
        return found;
    }

    LilvWorld* world = lilv_world_new();
    LilvNode* uri = nullptr;
    LilvNode* presetClass = nullptr;
    const LilvPlugin* plugin = nullptr;
};

/** Applies an LV2 preset with lilv's state restore to a fresh instance and returns the state the
    instance then saves (the toolkit's state string, decoded). */
std::unique_ptr<juce::XmlElement> stateAfterApplying (const Lv2Browser& lilv, const juce::String& presetUri)
{
    // The first host feature is cast to the URID map, and lilv uses it to map the preset's
    // property keys.
    MinimalLv2Host host;
    auto* map = static_cast<LV2_URID_Map*> (host.features()[0]->data);
    auto* presetNode = lilv_new_uri (lilv.world, presetUri.toRawUTF8());
    LilvState* state = lilv_state_new_from_world (lilv.world, map, presetNode);
    lilv_node_free (presetNode);

    if (state == nullptr)
    {
        ADD_FAILURE() << "lilv reads no state from " << presetUri;
        return {};
    }

    // A fresh instance at 48 kHz, so only the restored preset shapes the state it saves.
    LilvInstance* instance = lilv_plugin_instantiate (lilv.plugin, 48000.0, host.features());
    EXPECT_NE (instance, nullptr);
    std::unique_ptr<juce::XmlElement> saved;

    if (instance != nullptr)
    {
        lilv_state_restore (state, instance, nullptr, nullptr, 0, host.features());

        const auto* stateInterface = static_cast<const LV2_State_Interface*> (lilv_instance_get_extension_data (instance, LV2_STATE__interface));
        // Stored entries are cleared so that only what this save writes remains.
        host.stored.clear();
        EXPECT_EQ (stateInterface->save (lilv_instance_get_handle (instance), MinimalLv2Host::store, &host, 0, nullptr), LV2_STATE_SUCCESS);

        // If the key was never stored, operator[] yields an empty string. The block then stays
        // empty, saved stays null, and the caller's assertion reports it.
        const auto text = host.stored[host.urid ((pluginUri + ":StateString").toRawUTF8())].first;
        juce::MemoryBlock block;
        block.fromBase64Encoding (juce::String::fromUTF8 (text.c_str()));
        saved = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        // The instance is freed only after its saved state has been decoded.
        lilv_instance_free (instance);
    }

    // The LilvState is freed on both paths.
    lilv_state_free (state);
    return saved;
}

//==============================================================================
juce::File vst3PresetFile (const FactoryPreset& preset)
{
    auto folder = juce::File (VANTIRO_HOST_PRESETS).getChildFile ("vst3/Dravon/Vantiro QM5217");
    // Mirrors the bank's subfolders, so "a/b.dqmp" maps to "a/b.vstpreset" under the VST3 preset
    // folder.
    return (preset.folder.isEmpty() ? folder : folder.getChildFile (preset.folder)).getChildFile (preset.name + ".vstpreset");
}

/** The component state a .vstpreset carries, read with the SDK's preset-file code; empty when
    the file is not one. */
juce::MemoryBlock componentStateOf (juce::MemoryBlock file, Steinberg::FUID& classId)
{
    Steinberg::MemoryStream stream (file.getData(), (Steinberg::TSize) file.getSize());
    Steinberg::Vst::PresetFile preset (&stream);

    // Fails if the chunk list cannot be parsed or there is no component-state chunk. The caller's
    // size check then reports the empty block.
    if (! preset.readChunkList() || ! preset.seekToComponentState())
        return {};

    // classId is written only when the file parses, after the seek has placed the stream at the
    // component state.
    classId = preset.getClassID();
    const auto* entry = preset.getEntry (Steinberg::Vst::kComponentState);
    juce::MemoryBlock state ((size_t) entry->size);
    Steinberg::int32 read = 0;
    stream.read (state.getData(), (Steinberg::int32) state.getSize(), &read);
    // Trims the block to the bytes actually read, in case the stream yields fewer than the entry
    // declares.
    state.setSize ((size_t) read);
    return state;
}

// Expects exactly one plug-in in the bundle and creates it at 48 kHz with 512-sample blocks.
// Otherwise it returns null and the test asserts on that.
std::unique_ptr<juce::AudioPluginInstance> builtVst3()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, VANTIRO_VST3_BUNDLE);

    if (found.size() != 1)
    {
        ADD_FAILURE() << "the VST3 plug-in is not found";
        return {};
    }

    juce::String error;
    auto instance = format.createInstanceFromDescription (*found[0], 48000.0, 512, error);
    EXPECT_NE (instance, nullptr) << error;
    return instance;
}

/** Hands a .vstpreset to the hosted plug-in as a VST3 host does: the SDK's preset-file code reads
    it, checks its class ID, and passes its component state to the plug-in. */
bool loadVst3Preset (juce::AudioPluginInstance& instance, const juce::MemoryBlock& file)
{
    // getExtensions calls visitVST3Client only for a VST3 instance, so loaded stays false for any
    // other format.
    struct Loader final : juce::ExtensionsVisitor
    {
        explicit Loader (const juce::MemoryBlock& fileToLoad)
            : bytes (fileToLoad)
        {
        }
        void visitVST3Client (const VST3Client& client) override { loaded = client.setPreset (bytes); }

        const juce::MemoryBlock& bytes;
        bool loaded = false;
    };

    Loader loader (file);
    instance.getExtensions (loader);
    return loader.loaded;
}

// Matches each host parameter to parameterIds by name (at most 100 characters). getValue gives the
// normalised value, and unmatched parameters stay 0.
Values parameterValues (juce::AudioPluginInstance& instance)
{
    Values values {};

    for (auto* parameter : instance.getParameters())
        if (const auto index = parameterIds.indexOf (parameter->getName (100)); index >= 0)
            values[(size_t) index] = parameter->getValue();

    return values;
}
} // namespace

// The failure message names the bank folder the presets were searched in.
TEST (FactoryPresetsInHosts, TheBankIsThere) { EXPECT_GE (factoryPresets().size(), 12u) << VANTIRO_FACTORY_PRESETS; }

// After trimming, each preset name must equal an entire line of lv2info's output, not just a part
// of one.
TEST (FactoryPresetsInHosts, Lv2InfoListsEveryFactoryPreset)
{
    const auto info = lv2Info();
    juce::StringArray lines;
    lines.addLines (info);
    lines.trim();

    for (const auto& preset : factoryPresets())
        EXPECT_TRUE (lines.contains (preset.name)) << preset.storedPath << " is not among the presets lv2info lists:\n" << info;
}

// A preset counts as found when its URI contains ":factory:" and its label equals the file name.
// The first missing preset stops the test.
TEST (FactoryPresetsInHosts, Lv2PresetsAppliedThroughLilvGiveTheDqmpValues)
{
    const Lv2Browser lilv;
    ASSERT_NE (lilv.plugin, nullptr) << "lilv finds the plug-in on " << lv2Path();
    const auto listed = lilv.presets();

    for (const auto& preset : factoryPresets())
    {
        const auto entry =
            std::find_if (listed.begin(), listed.end(), [&] (const auto& p) { return p.first.contains (":factory:") && p.second == preset.name; });
        ASSERT_NE (entry, listed.end()) << preset.storedPath << " is not an LV2 preset of the plug-in";

        const auto state = stateAfterApplying (lilv, entry->first);
        ASSERT_NE (state, nullptr) << entry->first;

        // The channel that the restored state marks active supplies both the values and the preset
        // path.
        const auto [values, path] = activeChannelOf (*state);
        expectSameValues (values, valuesThroughOurPresetCode (preset.file), "LV2 " + preset.storedPath);
        // The path must be the backslash form of the preset's place in the bank.
        EXPECT_EQ (path, preset.storedPath) << "the channel names the factory preset";
    }
}

// The first file's class ID becomes the reference that every later file is checked against.
TEST (FactoryPresetsInHosts, Vst3PresetFilesReadBackWithTheSdk)
{
    std::optional<Steinberg::FUID> sharedClassId;

    for (const auto& preset : factoryPresets())
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (vst3PresetFile (preset).loadFileAsData (bytes)) << vst3PresetFile (preset).getFullPathName();

        Steinberg::FUID classId;
        const auto state = componentStateOf (bytes, classId);
        // An empty block means the SDK found no component state in the file.
        ASSERT_GT (state.getSize(), 0u) << preset.storedPath << ": no component state";

        // Every file names the same component: the built plug-in's (JUCE's loading below
        // refuses a file of another class).
        if (! sharedClassId)
            sharedClassId = classId;
        // Compares the class ID of each later file with the one stored from the first file.
        EXPECT_TRUE (classId == *sharedClassId) << preset.storedPath;

        // The state is the preset file's document, naming the preset it was made from.
        const auto document = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
        // A null document means the component state is not the toolkit's binary XML.
        ASSERT_NE (document, nullptr) << preset.storedPath;
        EXPECT_EQ (document->getStringAttribute ("presetPath"), preset.storedPath);

        const auto dqmp = juce::XmlDocument::parse (preset.file);
        ASSERT_NE (dqmp, nullptr);
        // Compares the values of each file's own Properties element, with no plug-in involved.
        expectSameValues (decodeValues (*document->getChildByName ("Properties")), decodeValues (*dqmp->getChildByName ("Properties")), preset.storedPath);
    }
}

// One instance loads every preset in turn, so each load must replace all nine values left by the
// one before.
TEST (FactoryPresetsInHosts, Vst3PresetFilesLoadedIntoTheBuiltPluginGiveTheDqmpValues)
{
    auto instance = builtVst3();
    ASSERT_NE (instance, nullptr);

    for (const auto& preset : factoryPresets())
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (vst3PresetFile (preset).loadFileAsData (bytes));
        ASSERT_TRUE (loadVst3Preset (*instance, bytes)) << preset.storedPath;

        expectSameValues (parameterValues (*instance), valuesThroughOurPresetCode (preset.file), "VST3 " + preset.storedPath);
    }
}
