// Host states whose lengths, offsets and size prefixes do not match their bytes, handed to the
// built VST3 and LV2 plug-ins the way hosts hand them over. None may crash or change the
// instance; the instance keeps playing and its own state still restores another instance.
#include "HostStateDoors.h"
#include "HostStream.h"
#include "MinimalLv2Host.h"
#include "Vst2Host.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <pluginterfaces/vst/ivstcomponent.h>

#include <lv2/atom/atom.h>
#include <pluginterfaces/fst/aeffectx.h>

#include <dlfcn.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <thread>

#include <optional>
#include <stdexcept>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
// The oversized cases go past this by 4096 bytes for VST3 and by 100 bytes for LV2.
constexpr size_t oneMiB = 1024 * 1024;

// Seeded with 7 so that every call gives the same two channels of 1024 samples, four blocks, each
// sample between -0.25 and 0.25.
juce::AudioBuffer<float> someAudio()
{
    juce::Random random (7);
    juce::AudioBuffer<float> audio (2, 4 * blockSize);
    for (int c = 0; c < audio.getNumChannels(); ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample (c, i, 0.5f * (random.nextFloat() - 0.5f));
    return audio;
}

// Runs the fixed audio through the instance block by block and returns what came out, so two
// instances can be compared sample by sample.
juce::AudioBuffer<float> play (juce::AudioPluginInstance& instance)
{
    auto audio = someAudio();
    instance.prepareToPlay (sampleRate, blockSize);
    // At least two channels even when the instance reports fewer outputs, since channels 0 and 1
    // are always copied in and out.
    juce::AudioBuffer<float> block (juce::jmax (2, instance.getTotalNumOutputChannels()), blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        for (int c = 0; c < 2; ++c)
            block.copyFrom (c, 0, audio, c, start, blockSize);
        instance.processBlock (block, midi);
        for (int c = 0; c < 2; ++c)
            audio.copyFrom (c, start, block, c, 0, blockSize);
    }

    // Prepared and released within each call, so play can run any number of times on the same
    // instance.
    instance.releaseResources();
    return audio;
}

juce::MemoryBlock stateOf (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock state;
    instance.getStateInformation (state);
    return state;
}

// Matches on the name cut to 100 characters; when none matches, the exception fails the test that
// asked.
juce::AudioProcessorParameter& parameter (juce::AudioPluginInstance& instance, const juce::String& id)
{
    for (auto* p : instance.getParameters())
        if (p->getName (100) == id)
            return *p;
    throw std::runtime_error ("no parameter " + id.toStdString());
}

/** The plug-in loaded through the toolkit's hosting, with a few settings away from the defaults. */
class HostedPlugin
{
public:
    // The description is kept only when exactly one type is found at the identifier.
    HostedPlugin (std::unique_ptr<juce::AudioPluginFormat> formatToUse, const juce::String& identifier, const juce::String& searchPath = {})
        : format (std::move (formatToUse))
    {
        // Only the LV2 fixture passes a folder to search.
        if (searchPath.isNotEmpty())
            format->searchPathsForPlugins (juce::FileSearchPath (searchPath), false, false);

        juce::OwnedArray<juce::PluginDescription> found;
        format->findAllTypesForFile (found, identifier);
        if (found.size() == 1)
            description = *found[0];
    }

    // Each instance gets the depth asked for and level 0.3, then plays once so that both values
    // reach the plug-in before any state is taken.
    std::unique_ptr<juce::AudioPluginInstance> create (float depth) const
    {
        juce::String error;
        auto instance = format->createInstanceFromDescription (description, sampleRate, blockSize, error);
        if (instance != nullptr)
        {
            parameter (*instance, "depth").setValue (depth);
            parameter (*instance, "level").setValue (0.3f);
            play (*instance); // LV2 hosts deliver parameter values with the next run call
        }
        return instance;
    }

private:
    std::unique_ptr<juce::AudioPluginFormat> format;
    juce::PluginDescription description;
};

/** What every hostile state must leave behind: an instance that still plays, and a state of its
    own that another instance takes on (with the depth expected) and sounds the same with. */
void expectWorkingWithDepth (const HostedPlugin& plugin, juce::AudioPluginInstance& instance, float expectedDepth)
{
    // Taken before the other instance exists, so creating it cannot touch the state under test.
    const auto state = stateOf (instance);
    // Starts at 0.9, away from both 0.2 and 0.8, so the depth read back shows that the state was
    // taken on.
    auto other = plugin.create (0.9f);
    ASSERT_NE (other, nullptr);
    other->setStateInformation (state.getData(), (int) state.getSize());
    play (*other); // LV2 hosts learn parameter values from the run calls
    // A small tolerance, since the value goes through the saved state and back.
    EXPECT_NEAR (parameter (*other, "depth").getValue(), expectedDepth, 0.000006f);

    // Both play the same audio after the restore, so anything the hostile input left behind shows
    // up as a sample that differs.
    const auto played = play (instance);
    const auto reference = play (*other);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < played.getNumSamples(); ++i)
            ASSERT_FLOAT_EQ (played.getSample (c, i), reference.getSample (c, i)) << "channel " << c << ", sample " << i;
}

//==============================================================================
/** Big- and little-endian fields written into a copy of a component state. */
struct Bytes
{
    juce::MemoryBlock block;

    // Big-endian, as the VstW and bank header fields are: 0x7fffffff at offset 4 becomes the bytes
    // 7f ff ff ff.
    Bytes& put32 (size_t offset, juce::uint32 value)
    {
        const auto be = juce::ByteOrder::swapIfLittleEndian (value);
        block.copyFrom (&be, (int) offset, 4);
        return *this;
    }

    // Little-endian, for the preset-file fields and the private section's size field.
    Bytes& putLittle32 (size_t offset, juce::uint32 value)
    {
        const auto le = juce::ByteOrder::swapIfBigEndian (value);
        block.copyFrom (&le, (int) offset, 4);
        return *this;
    }

    Bytes& putLittle64 (size_t offset, juce::uint64 value)
    {
        const auto le = juce::ByteOrder::swapIfBigEndian (value);
        block.copyFrom (&le, (int) offset, 8);
        return *this;
    }

    // Only ever used to shorten the block.
    Bytes& cut (size_t size)
    {
        block.setSize (size);
        return *this;
    }

    Bytes& append (const void* data, size_t size)
    {
        block.append (data, size);
        return *this;
    }
};

// The VST2-compatible layout the VST3 build reads and writes: "VstW", header length, version,
// bypass (16 bytes), then the bank: "CcnK", byte size, "FBCh", version, ID, version code,
// program count, 128 reserved bytes, the chunk size at 156 and the chunk at 160.
constexpr size_t vstwHeaderLength = 4;
// The bank begins after the 16-byte VstW header, so each bank offset below adds 16.
constexpr size_t bank = 16;
// Skips the bank magic and its byte size, landing at 24, where the bank's second magic sits.
constexpr size_t bankFxMagic = bank + 8;
// At 172 in the whole state.
constexpr size_t bankChunkSize = bank + 156;
// At 176 in the whole state; the test requires the valid state to be longer than this.
constexpr size_t chunk = bank + 160;

/** A preset file as some hosts hand it over: header, the component state, then the chunk list. */
juce::MemoryBlock presetFileAround (const juce::MemoryBlock& component)
{
    // The header is 48 bytes: four of magic, a little-endian version, 32 filler characters and the
    // 8-byte list offset at byte 40. The component starts at 48, and the list of 28 bytes follows
    // it: its entry count sits at size - 24, the entry's offset at size - 16 and its length at
    // size - 8.
    juce::MemoryOutputStream out;
    out.write ("VST3", 4);
    out.writeInt (1);
    out.writeRepeatedByte ('0', 32);
    out.writeInt64 (48 + (juce::int64) component.getSize());
    out.write (component.getData(), component.getSize());
    out.write ("List", 4);
    out.writeInt (1);
    out.write ("Comp", 4);
    out.writeInt64 (48);
    out.writeInt64 ((juce::int64) component.getSize());
    return out.getMemoryBlock();
}

juce::MemoryBlock componentStateOf (juce::AudioPluginInstance& instance)
{
    const auto state = stateOf (instance);
    // The toolkit's state for a VST3 instance is XML in binary form, with the component state as
    // base64 text under IComponent; XML that cannot be read gives an empty block.
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    juce::MemoryBlock component;
    if (xml != nullptr)
        component.fromBase64Encoding (xml->getChildElementAllSubText ("IComponent", {}));
    return component;
}

enum class Outcome
{
    refused, // the wrapper refuses it and says so; nothing changes
    ignored, // the wrapper hands it on, our own reader finds no state in it; nothing changes
    loaded   // the chunk inside is taken, its length read from the bytes that are there
};

struct Vst3Case
{
    const char* name;
    std::function<juce::MemoryBlock (const juce::MemoryBlock& valid)> make;
    Outcome outcome;
    std::optional<Steinberg::int64> reportedSize = std::nullopt; // the stream's own size when unset
    // False makes the stream offer no ISizeableStream at all.
    bool sizeable = true;
};

// Edits a copy, so the valid state stays untouched for the next case.
juce::MemoryBlock edited (const juce::MemoryBlock& valid, const std::function<void (Bytes&)>& edit)
{
    Bytes bytes { valid };
    edit (bytes);
    return bytes.block;
}

std::vector<Vst3Case> vst3Cases()
{
    // Each helper returns a maker, so every case applies its edit to whatever valid state the test
    // hands in.
    const auto cutTo = [] (size_t size) { return [size] (const juce::MemoryBlock& v) { return edited (v, [size] (Bytes& b) { b.cut (size); }); }; };
    const auto headerLength = [] (juce::uint32 value)
    { return [value] (const juce::MemoryBlock& v) { return edited (v, [value] (Bytes& b) { b.put32 (vstwHeaderLength, value); }); }; };
    const auto chunkSize = [] (juce::uint32 value)
    { return [value] (const juce::MemoryBlock& v) { return edited (v, [value] (Bytes& b) { b.put32 (bankChunkSize, value); }); }; };
    const auto inPresetFile = [] (const std::function<void (Bytes&)>& edit)
    { return [edit] (const juce::MemoryBlock& v) { return edited (presetFileAround (v), edit); }; };
    // The private section ends with an 8-byte size and 15 bytes of its marker; for a 400-byte
    // state the size field sits at 377.
    const auto privateSizeField = [] (const juce::MemoryBlock& v) { return v.getSize() - 15 - 8; };

    // Valid forms first, then broken VstW and bank headers, then private-section, preset-file and
    // oversized cases.
    std::vector<Vst3Case> cases {
        { "the valid state itself", [] (const juce::MemoryBlock& v) { return v; }, Outcome::loaded },
        { "the valid state without the VstW header", [] (const juce::MemoryBlock& v) { return edited (v, [] (Bytes& b) { b.block.removeSection (0, bank); }); },
          Outcome::loaded },
        { "the valid state in a preset file", [] (const juce::MemoryBlock& v) { return presetFileAround (v); }, Outcome::loaded },
        { "the valid state through a plain stream", [] (const juce::MemoryBlock& v) { return v; }, Outcome::loaded, std::nullopt, false },
        { "a stream reporting 2^40 bytes for its few", [] (const juce::MemoryBlock& v) { return v; }, Outcome::loaded, Steinberg::int64 { 1 } << 40 },

        { "VstW alone", cutTo (4), Outcome::refused },
        { "VstW header cut", cutTo (12), Outcome::refused },
        { "VstW header without a bank", cutTo (16), Outcome::refused },
        { "bank magic only", cutTo (20), Outcome::refused },
        { "header length 0", headerLength (0), Outcome::refused },
        { "header length -1", headerLength (0xffffffffu), Outcome::refused },
        { "header length -8 (adds up to 0)", headerLength (0xfffffff8u), Outcome::refused },
        { "header length 0x7fffffff", headerLength (0x7fffffffu), Outcome::refused },
        { "header length past the end",
          [] (const juce::MemoryBlock& v) { return edited (v, [&v] (Bytes& b) { b.put32 (vstwHeaderLength, (juce::uint32) v.getSize()); }); },
          Outcome::refused },
        { "not a chunk bank (FxBk)", [] (const juce::MemoryBlock& v) { return edited (v, [] (Bytes& b) { b.block.copyFrom ("FxBk", (int) bankFxMagic, 4); }); },
          Outcome::refused },
        { "chunk size 0", chunkSize (0), Outcome::refused },
        { "chunk size -1", chunkSize (0xffffffffu), Outcome::loaded },
        { "chunk size 0x7fffffff", chunkSize (0x7fffffffu), Outcome::loaded },
        { "chunk size 0x80000000", chunkSize (0x80000000u), Outcome::loaded },
        { "chunk cut in the middle", [] (const juce::MemoryBlock& v) { return edited (v, [&v] (Bytes& b) { b.cut (chunk + (v.getSize() - chunk) / 2); }); },
          Outcome::ignored },

        { "private section larger than the state",
          [privateSizeField] (const juce::MemoryBlock& v) { return edited (v, [&] (Bytes& b) { b.putLittle64 (privateSizeField (v), v.getSize()); }); },
          Outcome::refused },
        { "private section of 2^64 - 1 bytes",
          [privateSizeField] (const juce::MemoryBlock& v) { return edited (v, [&] (Bytes& b) { b.putLittle64 (privateSizeField (v), ~juce::uint64 {}); }); },
          Outcome::refused },
        { "private section framing cut short", [] (const juce::MemoryBlock&) { return juce::MemoryBlock ("\0\0\0\0\0\0\0\0JUCEPrivateData", 23); },
          Outcome::refused },
        { "private section claiming 2^31 children",
          [privateSizeField] (const juce::MemoryBlock& v)
          {
              // Our chunk, then a section whose tree claims more children than there are bytes.
              const auto* bytes = static_cast<const char*> (v.getData());
              // The section's length, read from the field just before its trailing marker.
              const auto privateSize = (size_t) juce::ByteOrder::littleEndianInt64 (bytes + privateSizeField (v));
              juce::MemoryOutputStream out;
              out.write (bytes, privateSizeField (v) - privateSize - 8); // up to the section's leading zero field
              juce::MemoryOutputStream section;
              section.writeString ("JUCEPrivateData");
              // The tree written here claims 0x7fffffff children but carries no bytes for them.
              section.writeCompressedInt (0);
              section.writeCompressedInt (0x7fffffff);
              // The same framing as the valid tail: a zero field, the section, its length, then
              // the marker.
              out.writeInt64 (0);
              out.write (section.getData(), section.getDataSize());
              out.writeInt64 ((juce::int64) section.getDataSize());
              out.write ("JUCEPrivateData", 15);
              // The bank's chunk size is set to the new length after byte 176, so only the section
              // is hostile and the bank header agrees with the bytes.
              return edited (out.getMemoryBlock(), [] (Bytes& b) { b.put32 (bankChunkSize, (juce::uint32) (b.block.getSize() - chunk)); });
          },
          Outcome::loaded },

        { "preset file cut to its header", [] (const juce::MemoryBlock& v) { return edited (presetFileAround (v), [] (Bytes& b) { b.cut (48); }); },
          Outcome::refused },
        { "preset list offset past the end", inPresetFile ([] (Bytes& b) { b.putLittle32 (40, (juce::uint32) b.block.getSize()); }), Outcome::refused },
        { "preset list offset -1", inPresetFile ([] (Bytes& b) { b.putLittle32 (40, 0xffffffffu); }), Outcome::refused },
        { "preset list offset into the header", inPresetFile ([] (Bytes& b) { b.putLittle32 (40, 8); }), Outcome::refused },
        { "preset list of 0x7fffffff entries", inPresetFile ([] (Bytes& b) { b.putLittle32 (b.block.getSize() - 20 - 4, 0x7fffffffu); }), Outcome::refused },
        { "preset chunk offset past the end", inPresetFile ([] (Bytes& b) { b.putLittle64 (b.block.getSize() - 16, 1u << 30); }), Outcome::refused },
        { "preset chunk offset and size overflowing",
          inPresetFile (
              [] (Bytes& b)
              {
                  // Both fields near the int64 maximum, so adding offset and size overflows a
                  // signed 64-bit sum.
                  b.putLittle64 (b.block.getSize() - 16, 0x7fffffffffffffffull);
                  b.putLittle64 (b.block.getSize() - 8, 0x7fffffffffffffffull);
              }),
          Outcome::refused },
        { "preset chunk size past the end", inPresetFile ([] (Bytes& b) { b.putLittle64 (b.block.getSize() - 8, b.block.getSize()); }), Outcome::refused },

        { "our block claiming 2 GB", [] (const juce::MemoryBlock&) { return juce::MemoryBlock ("VC2!\xff\xff\xff\x7f<a/>", 12); }, Outcome::ignored },
        { "a stream over 1 MiB",
          [] (const juce::MemoryBlock& v)
          { return edited (v, [] (Bytes& b) { b.append (juce::MemoryBlock (oneMiB + 4096, true).getData(), oneMiB + 4096); }); },
          Outcome::refused },
        { "a plain stream over 1 MiB",
          [] (const juce::MemoryBlock& v)
          { return edited (v, [] (Bytes& b) { b.append (juce::MemoryBlock (oneMiB + 4096, true).getData(), oneMiB + 4096); }); },
          Outcome::refused, std::nullopt, false },
    };

    // Every length between the two headers' ends, where the toolkit used to read past the bytes.
    for (size_t size = 32; size <= 52; size += 4)
        cases.push_back ({ "cut to a short state", cutTo (size), Outcome::refused });
    // Sizes 32, 36, up to 52 give six cases in each loop; this one first removes the 16-byte VstW
    // header, so each cut lands inside the bank header.
    for (size_t size = 32; size <= 52; size += 4)
        cases.push_back ({ "cut to a short bank",
                           [size] (const juce::MemoryBlock& v)
                           {
                               return edited (v,
                                              [size] (Bytes& b)
                                              {
                                                  b.block.removeSection (0, bank);
                                                  b.cut (size);
                                              });
                           },
                           Outcome::refused });

    // Each case needs the valid state, which exists only once the test has created the source
    // instance.
    return cases;
}
} // namespace

//==============================================================================
class Vst3HostileState : public testing::Test
{
protected:
    // The VST3 bundle path is enough for the format to find the one type inside it.
    HostedPlugin plugin { std::make_unique<juce::VST3PluginFormat>(), VANTIRO_VST3_BUNDLE };
};

TEST_F (Vst3HostileState, NoneCrashesOrChangesTheInstance)
{
    // The state other instances will be offered: a different depth, so a load shows.
    auto source = plugin.create (0.2f);
    // The source is set to depth 0.2, so a case that loads shows that depth afterwards.
    ASSERT_NE (source, nullptr);
    const auto valid = componentStateOf (*source);
    // More bytes than the chunk offset, so the cases that cut the chunk have chunk bytes to cut.
    ASSERT_GT (valid.getSize(), chunk);

    for (const auto& c : vst3Cases())
    {
        SCOPED_TRACE (c.name);
        // A fresh instance at depth 0.8 for each case, so nothing one case leaves behind can reach
        // the next.
        auto instance = plugin.create (0.8f);
        ASSERT_NE (instance, nullptr);
        const auto before = stateOf (*instance);

        const auto bytes = c.make (valid);
        SCOPED_TRACE ("state of " + std::to_string (bytes.getSize()) + " bytes");
        // Sizeable streams report the case's size, or the true byte count when none is given; the
        // others offer no size at all.
        HostStream stream (bytes, c.sizeable ? std::optional (c.reportedSize.value_or ((Steinberg::int64) bytes.getSize())) : std::nullopt);
        // The component is reached directly, so the bytes go straight to setState rather than
        // through the toolkit's setStateInformation.
        auto* component = componentOf (*instance);
        ASSERT_NE (component, nullptr);
        const auto result = component->setState (&stream);

        // Refused cases must report a failure; ignored and loaded ones must return kResultOk.
        if (c.outcome == Outcome::refused)
        {
            EXPECT_NE (result, Steinberg::kResultOk) << "a refused state is reported";
        }
        else
        {
            EXPECT_EQ (result, Steinberg::kResultOk);
        }

        // Refused and ignored cases must leave the saved state byte for byte as it was.
        if (c.outcome != Outcome::loaded)
        {
            EXPECT_TRUE (stateOf (*instance) == before) << "the instance changed";
        }

        // A loaded case must carry the source's depth of 0.2; every other case keeps 0.8.
        expectWorkingWithDepth (plugin, *instance, c.outcome == Outcome::loaded ? 0.2f : 0.8f);
    }
}

//==============================================================================
namespace
{
// The key as it appears in the Turtle text, angle brackets included.
const juce::String stateStringKey = "<urn:dravon:VantiroQM5217:StateString>";

/** The host's saved state (Turtle) with another value for the plug-in's state string. */
juce::MemoryBlock withStateString (const juce::MemoryBlock& saved, const juce::String& value)
{
    // Replaces the text between the first two quotes after the key; for a line holding "3.AAAA"
    // with the value "-1.A", the result holds "-1.A".
    const auto text = saved.toString();
    const auto key = text.indexOf (stateStringKey);
    const auto open = text.indexOfChar (key, '"');
    const auto close = text.indexOfChar (open + 1, '"');
    // An empty block when the key or either quote is missing; the test asserts that the block is
    // not empty.
    if (key < 0 || open < 0 || close < 0)
        return {};

    const auto replaced = text.substring (0, open + 1) + value + text.substring (close);
    // Built from the UTF-8 bytes alone, without a terminating zero.
    return { replaced.toRawUTF8(), replaced.getNumBytesAsUTF8() };
}

juce::String lv2Library()
{
    // Exactly one shared library is expected in the bundle; otherwise the path is empty and the
    // tests that open it fail.
    const auto libraries = juce::File (VANTIRO_LV2_FOLDER).getChildFile ("VantiroQM5217.lv2").findChildFiles (juce::File::findFiles, false, "*.so");
    return libraries.size() == 1 ? libraries[0].getFullPathName() : juce::String();
}
} // namespace

class Lv2HostileState : public testing::Test
{
protected:
    HostedPlugin plugin { std::make_unique<juce::LV2PluginFormat>(), "urn:dravon:VantiroQM5217", VANTIRO_LV2_FOLDER };
};

TEST_F (Lv2HostileState, NoneCrashesOrChangesTheInstance)
{
    auto source = plugin.create (0.2f);
    ASSERT_NE (source, nullptr);
    const auto saved = stateOf (*source);
    ASSERT_TRUE (saved.toString().contains (stateStringKey)) << saved.toString();

    // The valid value between the quotes, of the form count, dot, characters.
    const auto validText = saved.toString()
                               .fromFirstOccurrenceOf (stateStringKey, false, false)
                               .fromFirstOccurrenceOf ("\"", false, false)
                               .upToFirstOccurrenceOf ("\"", false, false);
    const auto count = validText.upToFirstOccurrenceOf (".", false, false);
    const auto characters = validText.fromFirstOccurrenceOf (".", false, false);
    // Long enough for the cases below that cut off half or 100 of what it holds.
    ASSERT_GT (characters.length(), 100);

    // The 1 MiB case pairs a prefix of 1048676 with (1048676 × 8 + 5) / 6 = 1398235 characters,
    // enough at six bits each to cover that many bytes; the garbage case keeps the valid length.
    const struct
    {
        const char* name;
        juce::String value;
    } cases[] = {
        { "size prefix -1", "-1.AAAA" },
        { "size prefix of 2 GB", "2000000000.AAAA" },
        { "size prefix over 32 bits", "99999999999." + characters },
        { "size prefix larger than the bytes present", juce::String (count.getLargeIntValue() + 100) + "." + characters },
        { "size prefix smaller than the bytes present", juce::String (count.getLargeIntValue() - 100) + "." + characters },
        { "size prefix over 1 MiB", juce::String ((juce::int64) oneMiB + 100) + "." + juce::String::repeatedString ("A", (int) ((oneMiB + 100) * 8 + 5) / 6) },
        { "no size prefix", characters },
        { "garbage base64", count + "." + juce::String::repeatedString ("!#$%&", characters.length() / 5) + characters.substring (0, characters.length() % 5) },
        { "truncated text", count + "." + characters.dropLastCharacters (characters.length() / 2) },
        { "empty", {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto instance = plugin.create (0.8f);
        ASSERT_NE (instance, nullptr);
        const auto before = stateOf (*instance);

        // The instance's own saved state with another state string: its port values stay as they are.
        const auto hostile = withStateString (before, c.value);
        // Not empty, so the key and both quotes were found in the instance's own state.
        ASSERT_GT (hostile.getSize(), 0u);
        instance->setStateInformation (hostile.getData(), (int) hostile.getSize());

        // Whatever the string holds, the saved state must stay byte for byte as before, and the
        // instance must keep depth 0.8.
        EXPECT_TRUE (stateOf (*instance) == before) << "the instance changed";
        expectWorkingWithDepth (plugin, *instance, 0.8f);
    }
}

//==============================================================================
TEST (Lv2StateInterface, RefusesBadStateStringsWithAStatus)
{
    // Opened directly, without the toolkit's hosting, to call the state interface as a plain LV2
    // host would.
    auto* library = dlopen (lv2Library().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (library, nullptr) << dlerror();
    const auto entry = reinterpret_cast<LV2_Descriptor_Function> (dlsym (library, "lv2_descriptor"));
    ASSERT_NE (entry, nullptr);
    const auto* descriptor = entry (0);
    ASSERT_NE (descriptor, nullptr);
    EXPECT_STREQ (descriptor->URI, "urn:dravon:VantiroQM5217");
    // The library offers exactly one descriptor.
    EXPECT_EQ (entry (1), nullptr);

    MinimalLv2Host host;
    auto* instance = descriptor->instantiate (descriptor, sampleRate, lv2Library().toRawUTF8(), host.features());
    ASSERT_NE (instance, nullptr);
    // The state interface is asked for by its URI; a null URI must return no extension.
    const auto* state = static_cast<const LV2_State_Interface*> (descriptor->extension_data (LV2_STATE__interface));
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (descriptor->extension_data (nullptr), nullptr);

    ASSERT_EQ (state->save (instance, MinimalLv2Host::store, &host, 0, nullptr), LV2_STATE_SUCCESS);
    const auto key = host.urid ("urn:dravon:VantiroQM5217:StateString");
    // Kept whole, so that after every case the saved state can be compared with it.
    const auto savedState = host.stored;
    ASSERT_EQ (savedState.count (key), 1u);
    const auto [valid, stringType] = savedState.at (key);

    // The explicit lengths keep the terminating zero in the value (7 and 15 characters plus one);
    // prefixing 9 turns a count such as 123 into 9123.
    const struct
    {
        const char* name;
        std::string value;
        LV2_URID type;
        LV2_State_Status expected;
    } cases[] = {
        { "size prefix -1", std::string ("-1.AAAA", 8), stringType, LV2_STATE_ERR_UNKNOWN },
        { "size prefix of 2 GB", std::string ("2000000000.AAAA", 16), stringType, LV2_STATE_ERR_UNKNOWN },
        { "size prefix larger than the bytes", "9" + valid, stringType, LV2_STATE_ERR_UNKNOWN },
        { "garbage base64", "3.a=b/", stringType, LV2_STATE_ERR_UNKNOWN },
        { "not a string", valid, host.urid (LV2_ATOM__Chunk), LV2_STATE_ERR_BAD_TYPE },
        { "the saved state", valid, stringType, LV2_STATE_SUCCESS },
    };

    for (const auto& c : cases)
    {
        // Each case offers the one key alone, with the type the case chooses.
        host.stored = { { key, { c.value, c.type } } };
        EXPECT_EQ (state->restore (instance, MinimalLv2Host::retrieve, &host, 0, nullptr), c.expected) << c.name;

        host.stored.clear();
        // After any restore, refused or not, saving must give exactly the state saved first.
        ASSERT_EQ (state->save (instance, MinimalLv2Host::store, &host, 0, nullptr), LV2_STATE_SUCCESS) << c.name;
        EXPECT_EQ (host.stored, savedState) << c.name;
    }

    host.stored.clear();
    // With nothing stored, restore must report the property as absent.
    EXPECT_EQ (state->restore (instance, MinimalLv2Host::retrieve, &host, 0, nullptr), LV2_STATE_ERR_NO_PROPERTY);

    // Cleanup comes before dlclose, since the instance's code lives in the library.
    descriptor->cleanup (instance);
    dlclose (library);
}

//==============================================================================
namespace
{
/** The LV2 build loaded through its entry point, one instance, its ports connected as a test
    asks. */
class Lv2Entry
{
public:
    // The announced block length reaches the plug-in through the host's features.
    explicit Lv2Entry (int32_t announcedBlockLength = MinimalLv2Host::maxBlockLength)
        : host (announcedBlockLength)
    {
        library = dlopen (lv2Library().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);

        if (library != nullptr)
            if (const auto entry = reinterpret_cast<LV2_Descriptor_Function> (dlsym (library, "lv2_descriptor")))
                descriptor = entry (0);

        // Instantiated only when the library and its first descriptor were both found; isReady
        // reports the outcome.
        if (descriptor != nullptr)
            instance = descriptor->instantiate (descriptor, sampleRate, lv2Library().toRawUTF8(), host.features());
    }

    // The instance is cleaned up before its library is closed.
    ~Lv2Entry()
    {
        if (instance != nullptr)
            descriptor->cleanup (instance);

        if (library != nullptr)
            dlclose (library);
    }

    bool isReady() const noexcept { return instance != nullptr; }

    // Looks at output port 2 only.
    float loudestOutput() const noexcept
    {
        float loudest = 0.0f;
        for (const auto sample : audio[2])
            loudest = std::max (loudest, std::abs (sample));
        return loudest;
    }

    static constexpr uint32_t numPorts = 9; // audio in 0-1, audio out 2-3, events in 4 and out 5, latency, free-wheel, enabled
    static constexpr int blockSize = 64;

    /** Connects every port but the one named (none for -1), with the host's buffers. */
    void connectAllBut (int missingPort)
    {
        // The port named is connected to null, and every other port to its buffer from bufferOf.
        for (uint32_t port = 0; port < numPorts; ++port)
            descriptor->connect_port (instance, port, (int) port == missingPort ? nullptr : bufferOf (port));
    }

    // Output buffers are refilled too, so silence after a run can only have been written by the
    // plug-in.
    void run()
    {
        // A tone the input filters pass: every other sample +0.5, then -0.5.
        for (auto& channel : audio)
            for (size_t i = 0; i < channel.size(); ++i)
                channel[i] = (i % 2 == 0) ? 0.5f : -0.5f;

        // An input sequence with an empty body: no events.
        inputEvents.atom = { (uint32_t) sizeof (LV2_Atom_Sequence_Body), host.urid (LV2_ATOM__Sequence) };
        // The output atom announces its room the LV2 way, as a Chunk of 64 × 8 - 8 = 504 bytes.
        outputEvents.atom = { (uint32_t) (sizeof (outputRoom) - sizeof (LV2_Atom)), host.urid (LV2_ATOM__Chunk) };
        descriptor->run (instance, blockSize);
    }

    std::array<std::array<float, blockSize>, 4> audio {}; // two inputs, two outputs
    LV2_Atom_Sequence inputEvents {};
    // The union gives the output sequence 512 bytes of storage behind its header.
    union
    {
        LV2_Atom_Sequence outputEvents;
        std::array<uint64_t, 64> outputRoom {};
    };
    float latency = 0.0f, freeWheeling = 0.0f, enabled = 1.0f;

private:
    void* bufferOf (uint32_t port)
    {
        switch (port)
        {
            case 0:
            case 1:
            case 2:
            case 3: return audio[port].data();
            case 4: return &inputEvents;
            case 5: return &outputEvents;
            case 6: return &latency;
            case 7: return &freeWheeling;
            // Port 8, the enabled port, and any number past it.
            default: return &enabled;
        }
    }

    MinimalLv2Host host;
    void* library = nullptr;
    const LV2_Descriptor* descriptor = nullptr;
    LV2_Handle instance = nullptr;
};
} // namespace

TEST (Lv2Entry, ABlockWithARequiredPortUnconnectedIsRefusedWithSilence)
{
    // The host breaks the LV2 rules here; the plug-in must not crash for it. Each row leaves
    // one port out, runs, then connects it again: the instance plays on as before.
    for (const int missing : { 0, 1, 2, 3, 5 })
    {
        // A fresh instance for each row, so that one row's missing port cannot carry over to the
        // next.
        Lv2Entry entry;
        ASSERT_TRUE (entry.isReady());

        entry.connectAllBut (missing);
        entry.run();

        // An output that is itself unconnected has no buffer the plug-in could write, so it is
        // left unchecked.
        for (const int output : { 2, 3 })
        {
            if (output != missing)
            {
                for (const auto sample : entry.audio[(size_t) output])
                    ASSERT_EQ (sample, 0.0f) << "port " << missing << " missing, output " << output;
            }
        }

        // With port 5 missing, the output events are not connected and are left unchecked.
        if (missing != 5)
        {
            // A sequence holding only its body header, that is, no events.
            EXPECT_EQ (entry.outputEvents.atom.size, sizeof (LV2_Atom_Sequence_Body)) << "no events, port " << missing << " missing";
        }

        entry.connectAllBut (-1);

        // Four blocks, as in the other tests, before the output is looked at.
        for (int block = 0; block < 4; ++block)
            entry.run();

        // Once every port is connected again, the tone must come through above 0.01.
        EXPECT_GT (entry.loudestOutput(), 0.01f) << "plays again after port " << missing;
    }
}

TEST (Lv2Entry, OptionalPortsMayStayUnconnected)
{
    // Event input, latency, free-wheel and enabled: the ports the plug-in may do without.
    for (const int missing : { 4, 6, 7, 8 })
    {
        Lv2Entry entry;
        ASSERT_TRUE (entry.isReady());
        entry.connectAllBut (missing);

        for (int block = 0; block < 4; ++block)
            entry.run();

        EXPECT_GT (entry.loudestOutput(), 0.01f) << "port " << missing << " missing";
    }
}

TEST (Lv2Entry, AHugeAnnouncedBlockLengthStillMakesAWorkingInstance)
{
    // 2^27 frames announced: the plug-in's own buffers do not follow (the toolkit's wrapper
    // sizes one buffer of its own from it, which such a host may fill).
    Lv2Entry entry (1 << 27);
    ASSERT_TRUE (entry.isReady());
    entry.connectAllBut (-1);

    for (int block = 0; block < 4; ++block)
        entry.run();

    EXPECT_GT (entry.loudestOutput(), 0.01f);
}

//==============================================================================
TEST (HostileEnvironment, ProgramNamesNeverWaitForTheUsersFolderSettings)
{
    // The desktop's user-dirs.dirs says where the documents folder is. A FIFO there would hang a
    // host that asks for program names while it scans, /dev/zero would exhaust its memory.
    struct Case
    {
        const char* what;
        std::function<bool (const juce::File&)> make;
    };

    const std::vector<Case> table {
        { "a FIFO nobody writes to", [] (const juce::File& file) { return ::mkfifo (file.getFullPathName().toRawUTF8(), 0600) == 0; } },
        { "an endless device", [] (const juce::File& file) { return juce::File ("/dev/zero").createSymbolicLink (file, true); } },
    };

    // Kept, so that HOME is set back after each row.
    const auto previousHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});

    for (const auto& row : table)
    {
        // createTempFile gives an unused name; creating .config beneath it makes that name a
        // directory.
        const auto home = juce::File::createTempFile ("vantiro-hostile-home");
        const auto userDirs = home.getChildFile (".config/user-dirs.dirs");
        ASSERT_TRUE (userDirs.getParentDirectory().createDirectory());
        // The FIFO or the link to /dev/zero takes the place of user-dirs.dirs.
        ASSERT_TRUE (row.make (userDirs)) << row.what;
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

        // On a thread of its own, so that a hang fails the test instead of stopping the run. The
        // answer comes once the plug-in is unloaded again: nothing of it runs on past the test.
        auto names = std::make_shared<std::promise<juce::StringArray>>();
        auto answered = names->get_future();
        std::thread query (
            [names]
            {
                juce::StringArray result;
                {
                    // The host goes out of scope before set_value, so the library is unloaded
                    // before the answer arrives.
                    Vst2Host host (VANTIRO_VST2_LIBRARY);
                    // Asks for twelve names, and stops early when the library did not load, which
                    // then fails the count check below.
                    for (int i = 0; host.isLoaded() && i < 12; ++i)
                        result.add (host.dispatchForString (effGetProgramNameIndexed, i));
                }
                names->set_value (result);
            });

        // A minute before the query counts as hung.
        const auto ready = answered.wait_for (std::chrono::seconds (60)) == std::future_status::ready;
        EXPECT_TRUE (ready) << row.what;

        if (ready)
            query.join();
        else
            query.detach(); // hung for good: the test has failed, and the run goes on

        if (ready)
        {
            const auto result = answered.get();
            // Twelve names, each of them Init.
            EXPECT_EQ (result.size(), 12) << row.what;
            for (const auto& name : result)
                EXPECT_EQ (name, "Init") << row.what;
        }

        ::setenv ("HOME", previousHome.toRawUTF8(), 1);
        // Every row gets a new home directory, which is removed again once HOME has been set back.
        home.deleteRecursively();
    }
}
