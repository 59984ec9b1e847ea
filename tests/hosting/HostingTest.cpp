// The built plug-ins, loaded the way hosts load them.
#include "Vst2Host.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <pluginterfaces/fst/aeffectx.h>

#include <map>

namespace
{
// Ordered as the plug-in's parameter indices: the VST2 test reads each name at the same index, and
// index 5 ("depth") and 6 ("level") are used by number below.
const juce::StringArray parameterIds { "onBypass", "tremoloType", "rate", "rateSync", "shape", "depth", "level", "stereo", "sync" };
// Normalised defaults, element for element with parameterIds.
const float defaults[] = { 1.0f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 0.0f };
// The text each parameter gives at its default, element for element with parameterIds.
const char* const defaultTexts[] = { "On", "Type 1", "5.00", "5.00", "5.00", "5.00", "5.00", "Off", "Off" };

using Settings = std::map<juce::String, float>;

/** A file of the build as this system names it: on Windows, on the drive the tests run from. */
juce::String builtFile (const char* path) { return juce::File (path).getFullPathName(); }

/** The built VST3 as JUCE's hosting takes it: the bundle, or on Windows the module in the bundle
    that a Windows host loads (the toolkit's Windows hosting takes that file alone). */
juce::String vst3Plugin()
{
    // VANTIRO_VST3_BUNDLE is a path given by the build; on Windows the module inside is named
    // after the bundle, e.g. X.vst3/Contents/x86_64-win/X.vst3.
    const juce::File bundle (VANTIRO_VST3_BUNDLE);
#if JUCE_WINDOWS
    return bundle.getChildFile ("Contents/x86_64-win").getChildFile (bundle.getFileName()).getFullPathName();
#else
    return bundle.getFullPathName();
#endif
}

// The VST2 library is loaded by Vst2Host directly, not through JUCE's hosting.
juce::String vst2Library() { return builtFile (VANTIRO_VST2_LIBRARY); }

//==============================================================================
/** A fixed tempo, as a host's transport would give it. */
struct TransportPlayHead final : juce::AudioPlayHead
{
    // Every call reports 120 BPM and playing, so tempo-based settings have a tempo to follow; no
    // position is set.
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setIsPlaying (true);
        return info;
    }
};

// Seeded with 99, so calls with the same rate and length give the same samples, and the renderer
// and the hosted instance get identical input. A 330 Hz sine at 0.4, its phase offset by c radians
// per channel, plus noise within ±0.025; at 48 kHz the default 0.75 s gives 36000 frames.
juce::AudioBuffer<float> testSignal (double sampleRate, double seconds = 0.75)
{
    juce::Random random (99);
    juce::AudioBuffer<float> audio (2, (int) (sampleRate * seconds));
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample (
                c, i, (float) (0.4 * std::sin (i * 2.0 * juce::MathConstants<double>::pi * 330.0 / sampleRate + c)) + 0.05f * (random.nextFloat() - 0.5f));
    return audio;
}

// Once the writer exists it owns the stream, hence the release; the writer, and with it the file,
// is finished when it goes out of scope at the end.
void writeFloatWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate, (unsigned int) audio.getNumChannels(), 32, {}, 0));
    stream.release();
    writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

// The reader takes the stream and deletes it itself; the whole file is read into one buffer with
// the file's channel count and length.
juce::AudioBuffer<float> readWav (const juce::File& file)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    return audio;
}

/** What the processor itself makes of the signal: the renderer runs it in its own process.
    The settings arrive as a host sends them, at the first block after prepareToPlay. */
juce::AudioBuffer<float> referenceRender (const juce::AudioBuffer<float>& input, double sampleRate, int blockSize, const Settings& settings,
                                          juce::String automation = {})
{
    // Each setting becomes a line at time 0 ahead of the given automation, e.g. depth 0.9 becomes
    // "0,depth,0.900000"; since lines are prepended, the settings end up in reverse key order,
    // then the caller's lines.
    for (const auto& [id, value] : settings)
        automation = "0," + id + "," + juce::String (value, 6) + "\n" + automation;

    // A scratch folder per call holds the input, output and automation files; it is removed once
    // the output is read back.
    const auto folder = juce::File::createTempFile ("vantiro-hosting");
    folder.createDirectory();
    writeFloatWav (folder.getChildFile ("in.wav"), input, sampleRate);

    // The block size is passed on so the renderer splits the audio as the hosted instance sees it.
    juce::StringArray command { builtFile (VANTIRO_RENDER_TOOL), "--quiet", "--float", "--block", juce::String (blockSize) };
    if (automation.isNotEmpty())
    {
        folder.getChildFile ("automation.csv").replaceWithText (automation);
        command.addArray ({ "--automation", folder.getChildFile ("automation.csv").getFullPathName() });
    }
    command.addArray ({ folder.getChildFile ("in.wav").getFullPathName(), folder.getChildFile ("out.wav").getFullPathName() });

    juce::ChildProcess process;
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a buffer; the exit-code check carries the tool's output into the failure message.
    EXPECT_TRUE (process.start (command));
    const auto output = process.readAllProcessOutput();
    EXPECT_EQ (process.getExitCode(), 0u) << output;
    auto result = readWav (folder.getChildFile ("out.wav"));
    folder.deleteRecursively();
    return result;
}

float maxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    // A length mismatch starts the result at 1e9 so any tolerance check fails; otherwise the
    // result is the largest absolute sample difference over the channels and frames both have.
    float result = a.getNumSamples() == b.getNumSamples() ? 0.0f : 1.0e9f;
    for (int c = 0; c < juce::jmin (a.getNumChannels(), b.getNumChannels()); ++c)
        for (int i = 0; i < juce::jmin (a.getNumSamples(), b.getNumSamples()); ++i)
            result = juce::jmax (result, std::abs (a.getSample (c, i) - b.getSample (c, i)));
    return result;
}

//==============================================================================
/** A plug-in format hosted through JUCE. */
struct HostedFormat
{
    // Also the suffix of each test's name, through the instantiation below.
    const char* name;
    std::function<std::unique_ptr<juce::AudioPluginFormat>()> makeFormat;
    // What findAllTypesForFile takes: the VST3 path, or for LV2 the plug-in's URI.
    juce::String identifier;
};

std::vector<HostedFormat> juceHostedFormats()
{
    // VST3 is always tested; LV2 only when JUCE is built with LV2 hosting.
    std::vector<HostedFormat> formats { { "VST3", [] { return std::make_unique<juce::VST3PluginFormat>(); }, vst3Plugin() } };
#if JUCE_PLUGINHOST_LV2
    formats.push_back ({ "LV2", [] { return std::make_unique<juce::LV2PluginFormat>(); }, "urn:dravon:VantiroQM5217" });
#endif
    return formats;
}

class JuceHosted : public testing::TestWithParam<HostedFormat>
{
protected:
    void SetUp() override
    {
        format = GetParam().makeFormat();

#if JUCE_PLUGINHOST_LV2
        // LV2 plug-ins are looked up by URI among the bundles of the search path, so the built
        // folder is searched first; VST3 is found from its path alone.
        if (juce::String (GetParam().name) == "LV2")
            format->searchPathsForPlugins (juce::FileSearchPath (VANTIRO_LV2_FOLDER), false, false);
#endif

        juce::OwnedArray<juce::PluginDescription> found;
        format->findAllTypesForFile (found, GetParam().identifier);
        // A fatal assertion in SetUp stops the test, so no test body runs without exactly one
        // description.
        ASSERT_EQ (found.size(), 1) << "the plug-in is found";
        description = *found[0];
    }

    // Defaults match the tests' usual 48 kHz and 512 frames. Each instance gets the fixture's play
    // head, which therefore has to outlive it.
    std::unique_ptr<juce::AudioPluginInstance> create (double sampleRate = 48000.0, int blockSize = 512)
    {
        juce::String error;
        auto instance = format->createInstanceFromDescription (description, sampleRate, blockSize, error);
        EXPECT_NE (instance, nullptr) << error;
        if (instance != nullptr)
            instance->setPlayHead (&playHead);
        return instance;
    }

    static juce::AudioProcessorParameter* parameter (juce::AudioPluginInstance& instance, const juce::String& id)
    {
        // Matched by name (up to 100 characters), first match wins; nullptr when none, and apply
        // then skips that setting.
        for (auto* p : instance.getParameters())
            if (p->getName (100) == id)
                return p;
        return nullptr;
    }

    static void apply (juce::AudioPluginInstance& instance, const Settings& settings)
    {
        for (const auto& [id, value] : settings)
            if (auto* p = parameter (instance, id))
                p->setValue (value);
    }

    /** Like a host: prepare, then settings from the host (LV2 hosts deliver them with the next
        run call), then the blocks. */
    static void render (juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& audio, double sampleRate, int blockSize, const Settings& settings = {},
                        const std::function<void (int)>& beforeBlock = {})
    {
        // Settings follow prepareToPlay, matching the renderer, which sends them at its first
        // block.
        instance.prepareToPlay (sampleRate, blockSize);
        apply (instance, settings);
        // At least two channels, more if the instance has more outputs, so processBlock gets every
        // channel it expects; only the first two carry the signal.
        juce::AudioBuffer<float> block (juce::jmax (2, instance.getTotalNumOutputChannels()), blockSize);
        juce::MidiBuffer midi;

        for (int start = 0; start < audio.getNumSamples(); start += blockSize)
        {
            // The last block may be shorter: 36000 frames in blocks of 512 leave 160 for the last.
            const auto length = juce::jmin (blockSize, audio.getNumSamples() - start);
            // beforeBlock gets the first frame of the coming block, so a test can act between
            // blocks.
            if (beforeBlock)
                beforeBlock (start);

            // A view on the block's memory of just length frames, so a short final block is
            // processed at its true length without reallocating.
            juce::AudioBuffer<float> view (block.getArrayOfWritePointers(), block.getNumChannels(), length);
            for (int c = 0; c < 2; ++c)
                view.copyFrom (c, 0, audio, c, start, length);

            instance.processBlock (view, midi);

            for (int c = 0; c < 2; ++c)
                audio.copyFrom (c, start, view, c, 0, length);
        }

        // Released at the end so render can prepare the same instance again, as
        // PrepareAgainAndManyInstances does.
        instance.releaseResources();
    }

    std::unique_ptr<juce::AudioPluginFormat> format;
    juce::PluginDescription description;
    // Each instance from create holds a pointer to this.
    TransportPlayHead playHead;
};
} // namespace

TEST_P (JuceHosted, Identity)
{
    EXPECT_EQ (description.name, "Vantiro QM5217");
    EXPECT_EQ (description.manufacturerName, "Dravon");
    EXPECT_FALSE (description.isInstrument);

    auto instance = create();
    ASSERT_NE (instance, nullptr);
    EXPECT_EQ (instance->getLatencySamples(), 0);
    EXPECT_FALSE (instance->acceptsMidi());
    EXPECT_FALSE (instance->producesMidi());

    for (int i = 0; i < parameterIds.size(); ++i)
    {
        SCOPED_TRACE (parameterIds[i].toStdString());
        auto* p = parameter (*instance, parameterIds[i]);
        ASSERT_NE (p, nullptr);
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_NEAR (p->getDefaultValue(), defaults[i], 1.0e-6f);
        EXPECT_NEAR (p->getValue(), defaults[i], 1.0e-6f);
        if (juce::String (GetParam().name) != "LV2") // LV2 has no way to ask a plug-in for a value's text
        {
            EXPECT_EQ (p->getText (defaults[i], 100), defaultTexts[i]);
        }
    }

    // All twelve programs are expected to be named Init.
    EXPECT_EQ (instance->getNumPrograms(), 12);
    for (int i = 0; i < instance->getNumPrograms(); ++i)
        EXPECT_EQ (instance->getProgramName (i), "Init") << i;

    // Version and category are checked through VST3 only.
    if (juce::String (GetParam().name) == "VST3")
    {
        EXPECT_EQ (description.version, "1.0.1");
        EXPECT_TRUE (description.category.contains ("Modulation")) << description.category;
    }
}

TEST_P (JuceHosted, SoundsLikeTheProcessorItself)
{
    // Values away from the defaults, so an instance that ignored them would differ from the
    // reference.
    const Settings settings { { "depth", 0.9f }, { "tremoloType", 0.5f }, { "shape", 0.3f }, { "stereo", 1.0f }, { "rate", 0.7f }, { "level", 0.6f } };

    // Three rates by two block sizes: six renders, each against a reference at the same rate and
    // block size.
    for (const auto sampleRate : { 44100.0, 48000.0, 96000.0 })
    {
        for (const auto blockSize : { 32, 512 })
        {
            SCOPED_TRACE (juce::String (sampleRate) + " Hz, block " + juce::String (blockSize));
            const auto input = testSignal (sampleRate);
            const auto expected = referenceRender (input, sampleRate, blockSize, settings);

            auto instance = create (sampleRate, blockSize);
            ASSERT_NE (instance, nullptr);
            auto audio = input;
            render (*instance, audio, sampleRate, blockSize, settings);
            // 1e-6 leaves room only for rounding-level differences.
            EXPECT_LT (maxDifference (audio, expected), 1.0e-6f);
        }
    }
}

TEST_P (JuceHosted, HostParameterChangesLandAtTheNextBlock)
{
    const auto input = testSignal (48000.0);
    // The reference gets the depth and type changes at 0.2 s, frame 9600.
    const auto expected = referenceRender (input, 48000.0, 512, {}, "0.2,depth,1\n0.2,tremoloType,1\n");

    auto instance = create();
    ASSERT_NE (instance, nullptr);
    auto audio = input;
    render (*instance, audio, 48000.0, 512, {},
            [&] (int start)
            {
                // With 512-frame blocks the starts nearby are 9216 and 9728; the one-block window
                // [9600, 10112) holds only 9728, the first start after 0.2 s, so the change is
                // made before exactly that block.
                if (start >= 9600 && start < 9600 + 512)
                {
                    parameter (*instance, "depth")->setValue (1.0f);
                    parameter (*instance, "tremoloType")->setValue (1.0f);
                }
            });
    EXPECT_LT (maxDifference (audio, expected), 1.0e-6f);
}

TEST_P (JuceHosted, StateTravelsToAFreshInstance)
{
    // LV2 hosts keep programs to themselves (as presets) and learn parameter values from the
    // plug-in's run calls, so those are checked where the format carries them.
    const auto isVst3 = juce::String (GetParam().name) == "VST3";
    // Silent blocks carry the settings, and for LV2 let the plug-in report its values, without
    // affecting any later comparison.
    auto silence = []
    {
        juce::AudioBuffer<float> buffer (2, 512);
        buffer.clear();
        return buffer;
    };

    auto first = create();
    ASSERT_NE (first, nullptr);
    if (isVst3)
    {
        // The program is set before render, so the settings apply on top of it.
        first->setCurrentProgram (3);
    }
    auto warmUp = silence();
    // Values away from the defaults, so only a working state transfer brings them to the second
    // instance.
    render (*first, warmUp, 48000.0, 512, { { "depth", 0.8f }, { "sync", 1.0f }, { "rateSync", 11.0f / 18.0f }, { "level", 0.25f } });

    juce::MemoryBlock state;
    first->getStateInformation (state);

    auto second = create();
    ASSERT_NE (second, nullptr);
    // The second instance starts from defaults; only the state brings the values over.
    second->setStateInformation (state.getData(), (int) state.getSize());
    auto settle = silence();
    // One silent render before reading values back, the same path the first instance took.
    render (*second, settle, 48000.0, 512);

    if (isVst3)
    {
        EXPECT_EQ (second->getCurrentProgram(), 3);
    }

    for (const auto& id : parameterIds)
        EXPECT_NEAR (parameter (*second, id)->getValue(), parameter (*first, id)->getValue(), 0.000006f) << id;
    EXPECT_NEAR (parameter (*second, "depth")->getValue(), 0.8f, 0.000006f);

    // Nothing is lost or added on the way: the fresh instance gives the state back byte for byte,
    // so a project saved again unchanged stays the same file.
    juce::MemoryBlock again;
    second->getStateInformation (again);
    EXPECT_TRUE (again == state) << again.getSize() << " bytes back for " << state.getSize();

    // Both fixed-seed signals are identical, so any difference comes from the instances.
    auto a = testSignal (48000.0), b = testSignal (48000.0);
    render (*first, a, 48000.0, 512);
    render (*second, b, 48000.0, 512);
    EXPECT_LT (maxDifference (a, b), 1.0e-6f);
}

TEST_P (JuceHosted, PrepareAgainAndManyInstances)
{
    std::vector<std::unique_ptr<juce::AudioPluginInstance>> instances;
    for (int i = 0; i < 20; ++i)
    {
        // Twenty instances alive at once, alternating 44100 and 96000 Hz, with block sizes 64,
        // 128, up to 1280.
        instances.push_back (create (i % 2 == 0 ? 44100.0 : 96000.0, 64 * (i + 1)));
        ASSERT_NE (instances.back(), nullptr);
    }

    for (auto& instance : instances)
    {
        // 0.1 s at 44100 Hz is 4410 frames; the same buffer goes through both renders, so the
        // second processes audio already processed.
        auto audio = testSignal (44100.0, 0.1);
        render (*instance, audio, 44100.0, 256);
        render (*instance, audio, 96000.0, 1024); // again after releaseResources, at another rate
        // Only the left channel is checked for NaN or infinity.
        for (int i = 0; i < audio.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (audio.getSample (0, i)));
    }

    // Destroys them all while the fixture's play head is still alive.
    instances.clear();
}

// Each instance is named after its format, so a test runs as e.g.
// Formats/JuceHosted.Identity/VST3.
INSTANTIATE_TEST_SUITE_P (Formats, JuceHosted, testing::ValuesIn (juceHostedFormats()), [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST (Vst3Hosted, BusLayoutsAndTheVst2CompatibleState)
{
    // Straight through JUCE's VST3 hosting, outside the fixture.
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, vst3Plugin());
    ASSERT_EQ (found.size(), 1);

    juce::String error;
    auto instance = format.createInstanceFromDescription (*found[0], 48000.0, 512, error);
    ASSERT_NE (instance, nullptr) << error;

    using Set = juce::AudioChannelSet;
    const auto layout = [] (const Set& in, const Set& out)
    {
        juce::AudioProcessor::BusesLayout result;
        result.inputBuses.add (in);
        result.outputBuses.add (out);
        return result;
    };

    // Stereo or mono in with stereo out, and mono to mono, are accepted; stereo into mono and 5.1
    // are refused.
    EXPECT_TRUE (instance->checkBusesLayoutSupported (layout (Set::stereo(), Set::stereo())));
    EXPECT_TRUE (instance->checkBusesLayoutSupported (layout (Set::mono(), Set::stereo())));
    EXPECT_TRUE (instance->checkBusesLayoutSupported (layout (Set::mono(), Set::mono())));
    EXPECT_FALSE (instance->checkBusesLayoutSupported (layout (Set::stereo(), Set::mono())));
    EXPECT_FALSE (instance->checkBusesLayoutSupported (layout (Set::create5point1(), Set::create5point1())));

    // The component state starts with the VST2 bank header carrying our ID and version.
    juce::MemoryBlock state;
    instance->getStateInformation (state);
    // JUCE's VST3 host keeps the state as XML in binary form; its IComponent element holds the
    // component state in base64.
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (xml, nullptr);
    juce::MemoryBlock component;
    ASSERT_TRUE (component.fromBase64Encoding (xml->getChildElementAllSubText ("IComponent", {})));
    // More than 180 bytes, so the read of four bytes at 176 stays inside.
    ASSERT_GT (component.getSize(), 180u);

    // Offsets as the next test lays them out: magic at 0, three ints to 16, the bank magic at 16
    // and its size at 20, "FBCh" at 24, an int at 28, the ID at 32, the version at 36, an int at
    // 40, 128 zero bytes from 44, the chunk size at 172 and the chunk from 176, 160 bytes after
    // offset 16.
    const auto* bytes = static_cast<const char*> (component.getData());
    EXPECT_EQ (juce::String (bytes, 4), "VstW");
    EXPECT_EQ (juce::String (bytes + 16, 4), "CcnK");
    EXPECT_EQ (juce::String (bytes + 24, 4), "FBCh");
    EXPECT_EQ (juce::String (bytes + 32, 4), "Dqm5");
    EXPECT_EQ (juce::ByteOrder::bigEndianInt (bytes + 36), 0x10001u);
    // The chunk's first four bytes, read little-endian.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 176), 0x21324356u) << "our own state follows the 160-byte header";
}

TEST (Vst3Hosted, LoadsAStateSavedByTheVst2Build)
{
    // Program 5 and parameter 5 are changed so that the chunk differs from a default one.
    Vst2Host vst2 (vst2Library());
    ASSERT_TRUE (vst2.isLoaded());
    vst2.dispatch (effSetProgram, 0, 5);
    vst2.getEffect().setParameter (&vst2.getEffect(), 5, 0.85f);
    const auto chunk = vst2.getChunk (true);
    ASSERT_GT (chunk.getSize(), 0u);

    // What a host that replaces the VST2 plug-in hands the VST3 one: the bank header, then the chunk.
    juce::MemoryOutputStream component;
    component.write ("VstW", 4);
    component.writeIntBigEndian (8);
    component.writeIntBigEndian (1);
    component.writeIntBigEndian (0);
    component.write ("CcnK", 4);
    // Counts everything after this field: 4 + 4 + 4 + 4 + 4 + 128 + 4 = 152 header bytes (160 less
    // the magic and this size) plus the chunk.
    component.writeIntBigEndian (160 - 8 + (int) chunk.getSize());
    component.write ("FBCh", 4);
    component.writeIntBigEndian (2);
    component.write ("Dqm5", 4);
    component.writeIntBigEndian (0x10001);
    component.writeIntBigEndian (0);
    component.writeRepeatedByte (0, 128);
    component.writeIntBigEndian ((int) chunk.getSize());
    component.write (chunk.getData(), chunk.getSize());

    // Wrapped as JUCE's VST3 host wraps a component state, the form the previous test unwraps.
    juce::XmlElement wrapper ("VST3PluginState");
    wrapper.createNewChildElement ("IComponent")->addTextElement (component.getMemoryBlock().toBase64Encoding());
    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary (wrapper, state);

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, vst3Plugin());
    ASSERT_EQ (found.size(), 1);
    juce::String error;
    auto instance = format.createInstanceFromDescription (*found[0], 48000.0, 512, error);
    ASSERT_NE (instance, nullptr) << error;

    instance->setStateInformation (state.getData(), (int) state.getSize());
    // The program and the sixth parameter, both as set in the VST2 instance.
    EXPECT_EQ (instance->getCurrentProgram(), 5);
    EXPECT_NEAR (instance->getParameters()[5]->getValue(), 0.85f, 0.000006f);
}

//==============================================================================
TEST (Vst2Hosted, IdentityLayoutsAudioAndChunks)
{
    Vst2Host host (vst2Library());
    ASSERT_TRUE (host.isLoaded());
    auto& effect = host.getEffect();

    // The ID is the four characters read big-endian as one int.
    EXPECT_EQ (effect.uniqueID, (int) juce::ByteOrder::bigEndianInt ("Dqm5"));
    // VST2 version 101 beside the VST3 "1.0.1" above.
    EXPECT_EQ (effect.version, 101);
    EXPECT_EQ (effect.numParams, 9);
    EXPECT_EQ (effect.numPrograms, 12);
    EXPECT_EQ (effect.numInputs, 2);
    EXPECT_EQ (effect.numOutputs, 2);
    EXPECT_EQ (effect.initialDelay, 0);
    EXPECT_NE (effect.flags & effFlagsHasEditor, 0);
    EXPECT_NE (effect.flags & effFlagsCanReplacing, 0);
    EXPECT_NE (effect.flags & effFlagsProgramChunks, 0);
    EXPECT_EQ (effect.flags & effFlagsIsSynth, 0);
    EXPECT_EQ (effect.flags & effFlagsCanDoubleReplacing, 0);

    EXPECT_EQ (host.dispatchForString (effGetEffectName), "Vantiro QM5217");
    EXPECT_EQ (host.dispatchForString (effGetVendorString), "Dravon");
    EXPECT_EQ (host.dispatch (effGetPlugCategory), (std::intptr_t) kPlugCategEffect);
    EXPECT_EQ (host.dispatchForString (effGetProgramNameIndexed, 7), "Init");

    for (int i = 0; i < 9; ++i)
    {
        // VST2 names may be cut short, so each only has to be a prefix of its id.
        EXPECT_TRUE (parameterIds[i].startsWith (host.dispatchForString (effGetParamName, i))) << i;
        EXPECT_NEAR (effect.getParameter (&effect, i), defaults[i], 1.0e-6f);
    }

    // canDo answers 1 for yes and -1 for no.
    const std::pair<const char*, std::intptr_t> canDo[] = {
        { "receiveVstTimeInfo", 1 }, { "bypass", 1 }, { "receiveVstMidiEvent", -1 }, { "sendVstEvents", -1 }
    };
    for (const auto& [query, answer] : canDo)
        EXPECT_EQ (host.dispatch (effCanDo, 0, 0, const_cast<char*> (query)), answer) << query;

    bool accepted = false;
    // setSpeakers (inputs, outputs) reports in accepted whether the layout was taken; the cases
    // match the VST3 layouts above.
    host.setSpeakers (1, 2, &accepted);
    EXPECT_TRUE (accepted) << "mono in, stereo out";
    host.setSpeakers (2, 1, &accepted);
    EXPECT_FALSE (accepted);
    host.setSpeakers (2, 2, &accepted);
    EXPECT_TRUE (accepted);

    // The audio is the processor's own.
    const Settings settings { { "depth", 0.7f }, { "tremoloType", 1.0f }, { "stereo", 1.0f } };
    const auto input = testSignal (48000.0);
    const auto expected = referenceRender (input, 48000.0, 512, settings);
    // Parameters are set after prepare, as the renderer does at its first block; indexOf maps each
    // id to its parameter index.
    host.prepare (48000.0, 512);
    for (const auto& [id, value] : settings)
        effect.setParameter (&effect, parameterIds.indexOf (id), value);
    auto audio = input;
    host.process (audio, 2, 512);
    EXPECT_LT (maxDifference (audio, expected), 1.0e-6f);

    // Its chunk restores another instance.
    host.dispatch (effSetProgram, 0, 2);
    // Index 6 is "level" in parameterIds' order.
    effect.setParameter (&effect, 6, 0.3f);
    const auto chunk = host.getChunk (true);

    Vst2Host other (vst2Library());
    ASSERT_TRUE (other.isLoaded());
    // other starts from defaults; the chunk alone brings program 2 and level 0.3.
    other.setChunk (chunk, true);
    EXPECT_EQ (other.dispatch (effGetProgram), 2);
    EXPECT_NEAR (other.getEffect().getParameter (&other.getEffect(), 6), 0.3f, 0.000006f);
    const auto chunkAgain = other.getChunk (true);
    // Byte equality: the restored instance saves exactly what it loaded.
    EXPECT_TRUE (chunkAgain == chunk) << chunkAgain.getSize() << " bytes back for " << chunk.getSize();
}
