// The command-line renderer, end to end through the built program.
#include "core/ParameterTable.h"
#include "core/PatchDocument.h"
#include "core/VantiroQM5217AudioProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <gtest/gtest.h>

#include <cmath>

namespace patch = vantiro::patch;

namespace
{
struct ToolResult
{
    int exitCode = -1;
    juce::String output;
};

class RenderTool : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File::createTempFile ("vantiro-render-test");
        ASSERT_TRUE (folder.createDirectory());
        input = file ("input.wav");
        writeNoise (input, 2, 48000, 3.0);
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

    ToolResult run (const juce::StringArray& arguments) const
    {
        juce::StringArray command { VANTIRO_RENDER_TOOL, "--quiet" };
        command.addArray (arguments);

        juce::ChildProcess process;
        ToolResult result;
        if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
            return result;

        result.output = process.readAllProcessOutput();
        process.waitForProcessToFinish (60000);
        result.exitCode = (int) process.getExitCode();
        return result;
    }

    static void writeNoise (const juce::File& target, int channels, double sampleRate, double seconds)
    {
        juce::Random random (1234);
        juce::AudioBuffer<float> audio (channels, (int) (sampleRate * seconds));
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                audio.setSample (c, i, (float) (0.3 * std::sin (i * 0.02 + c) + 0.1 * (random.nextFloat() - 0.5f)));

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::OutputStream> stream (target.createOutputStream());
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate, (unsigned int) channels, 24, {}, 0));
        stream.release();
        writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    }

    static juce::AudioBuffer<float> read (const juce::File& source, double* sampleRate = nullptr, int* bits = nullptr)
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (source));
        if (reader == nullptr)
            return {};

        juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
        if (sampleRate != nullptr)
            *sampleRate = reader->sampleRate;
        if (bits != nullptr)
            *bits = (int) reader->bitsPerSample;
        return audio;
    }

    static float maxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int from = 0, int to = -1)
    {
        float result = 0.0f;
        to = to < 0 ? a.getNumSamples() : to;
        for (int c = 0; c < a.getNumChannels(); ++c)
            for (int i = from; i < to; ++i)
                result = std::max (result, std::abs (a.getSample (c, i) - b.getSample (c, i)));
        return result;
    }

    juce::File folder, input;
};
} // namespace

TEST_F (RenderTool, DemoRendersEightSecondsOfStereo)
{
    const auto out = file ("demo.wav");
    const auto result = run ({ "--demo", out.getFullPathName() });
    ASSERT_EQ (result.exitCode, 0) << result.output;
    EXPECT_TRUE (result.output.contains ("real time"));

    double rate = 0.0;
    int bits = 0;
    const auto audio = read (out, &rate, &bits);
    EXPECT_EQ (audio.getNumChannels(), 2);
    EXPECT_EQ (audio.getNumSamples(), 8 * 48000);
    EXPECT_EQ (rate, 48000.0);
    EXPECT_EQ (bits, 24);
    EXPECT_GT (audio.getMagnitude (0, audio.getNumSamples()), 0.1f);
}

TEST_F (RenderTool, SameInputAndOptionsGiveTheSameBytes)
{
    const juce::StringArray options { "--set", "depth=0.9", "--set", "tremoloType=1" };
    auto first = options, second = options;
    first.addArray ({ input.getFullPathName(), file ("a.wav").getFullPathName() });
    second.addArray ({ input.getFullPathName(), file ("b.wav").getFullPathName() });
    ASSERT_EQ (run (first).exitCode, 0);
    ASSERT_EQ (run (second).exitCode, 0);

    juce::MemoryBlock a, b;
    file ("a.wav").loadFileAsData (a);
    file ("b.wav").loadFileAsData (b);
    EXPECT_TRUE (a == b);
}

TEST_F (RenderTool, DepthZeroLeavesOnlyTheHighPasses)
{
    // Without depth the LFO has no say: any rate and type give the same output.
    ASSERT_EQ (run ({ "--set", "depth=0", input.getFullPathName(), file ("slow.wav").getFullPathName() }).exitCode, 0);
    ASSERT_EQ (run ({ "--set", "depth=0", "--set", "rate=1", "--set", "tremoloType=0.5", input.getFullPathName(), file ("fast.wav").getFullPathName() }).exitCode, 0);
    ASSERT_EQ (run ({ input.getFullPathName(), file ("default.wav").getFullPathName() }).exitCode, 0);

    const auto slow = read (file ("slow.wav"));
    EXPECT_EQ (maxDifference (slow, read (file ("fast.wav"))), 0.0f);
    EXPECT_GT (maxDifference (slow, read (file ("default.wav"))), 0.01f);
}

TEST_F (RenderTool, PresetStateAndSetGiveTheSameSound)
{
    // The same settings three ways: --set values, a preset written by the tool, and a state.
    const juce::StringArray values { "--set", "depth=0.8", "--set", "tremoloType=0.5", "--set", "shape=0.3", "--set", "stereo=1" };
    auto writeDocuments = values;
    writeDocuments.addArray ({ "--no-audio", "--write-preset", file ("p.dqmp").getFullPathName() });
    ASSERT_EQ (run (writeDocuments).exitCode, 0);

    // A state whose program 4, channel B holds the values.
    {
        VantiroQM5217AudioProcessor processor;
        processor.setCurrentProgram (4);
        processor.selectChannel (1);
        juce::String whyNot;
        const auto preset = patch::readDocumentFile (file ("p.dqmp"), whyNot);
        ASSERT_NE (preset, nullptr) << whyNot;
        ASSERT_EQ (processor.loadPatch (*preset, true), patch::presetApplied);
        processor.setCurrentProgram (0);
        juce::XmlElement state (patch::rootTag);
        processor.writePatch (state, false);
        ASSERT_TRUE (file ("s.xml").replaceWithText (patch::toPresetFileText (state)));
    }

    auto bySet = values;
    bySet.addArray ({ input.getFullPathName(), file ("set.wav").getFullPathName() });
    ASSERT_EQ (run (bySet).exitCode, 0);
    ASSERT_EQ (run ({ "--preset", file ("p.dqmp").getFullPathName(), input.getFullPathName(), file ("preset.wav").getFullPathName() }).exitCode, 0);
    ASSERT_EQ (run ({ "--state", file ("s.xml").getFullPathName(), "--program", "4", "--channel", "B", input.getFullPathName(), file ("state.wav").getFullPathName() }).exitCode, 0);

    const auto expected = read (file ("set.wav"));
    EXPECT_EQ (maxDifference (expected, read (file ("preset.wav"))), 0.0f);
    EXPECT_EQ (maxDifference (expected, read (file ("state.wav"))), 0.0f);
}

TEST_F (RenderTool, WrittenDocumentsAreThePluginsOwn)
{
    ASSERT_EQ (run ({ "--set", "level=0.25", "--set", "sync=1", "--no-audio", "--write-preset", file ("p.dqmp").getFullPathName(), "--write-state",
                      file ("s.xml").getFullPathName() })
                   .exitCode,
               0);

    VantiroQM5217AudioProcessor processor;
    processor.setParameter (vantiro::parameters::level, 0.25f);
    processor.setParameter (vantiro::parameters::sync, 1.0f);
    juce::XmlElement preset (patch::rootTag), state (patch::rootTag);
    processor.writePatch (preset, true);
    processor.writePatch (state, false);

    EXPECT_EQ (file ("p.dqmp").loadFileAsString(), patch::toPresetFileText (preset));
    EXPECT_EQ (file ("s.xml").loadFileAsString(), patch::toPresetFileText (state));
}

TEST_F (RenderTool, AutomationLandsAtTheNextBlockBoundary)
{
    ASSERT_TRUE (file ("auto.csv").replaceWithText ("# seconds,ID,value\n1.0,depth,0\n1.0,level,1\n"));
    ASSERT_EQ (run ({ "--automation", file ("auto.csv").getFullPathName(), input.getFullPathName(), file ("auto.wav").getFullPathName() }).exitCode, 0);
    ASSERT_EQ (run ({ input.getFullPathName(), file ("plain.wav").getFullPathName() }).exitCode, 0);

    const auto automated = read (file ("auto.wav"));
    const auto plain = read (file ("plain.wav"));
    EXPECT_EQ (maxDifference (automated, plain, 0, 48128), 0.0f) << "48000 is not a multiple of 512: the change lands at 48128";
    EXPECT_GT (maxDifference (automated, plain, 48128, 48200), 0.0f);
}

TEST_F (RenderTool, MonoInputStaysMonoUnlessAskedForStereo)
{
    const auto mono = file ("mono.wav");
    writeNoise (mono, 1, 44100, 1.0);

    ASSERT_EQ (run ({ mono.getFullPathName(), file ("m.wav").getFullPathName() }).exitCode, 0);
    ASSERT_EQ (run ({ "--stereo", "--set", "stereo=1", "--float", mono.getFullPathName(), file ("s.wav").getFullPathName() }).exitCode, 0);

    int bits = 0;
    EXPECT_EQ (read (file ("m.wav")).getNumChannels(), 1);
    const auto wide = read (file ("s.wav"), nullptr, &bits);
    EXPECT_EQ (wide.getNumChannels(), 2);
    EXPECT_EQ (bits, 32);
}

TEST_F (RenderTool, MistakesExitWithTwoAndWriteNothing)
{
    const auto out = file ("out.wav");
    const auto existing = file ("existing.wav");
    ASSERT_TRUE (existing.replaceWithText ("keep me"));
    ASSERT_TRUE (file ("notes.txt").replaceWithText ("not audio"));

    juce::XmlElement other ("dravonPatch");
    other.createNewChildElement ("Properties")->setAttribute ("deviceProductID", "com.dravon.Other");
    ASSERT_TRUE (file ("other.dqmp").replaceWithText (other.toString()));

    struct Case
    {
        const char* name;
        juce::StringArray arguments;
        const char* message;
        juce::File target;
    };

    const Case cases[] = {
        { "missing input", { file ("none.wav").getFullPathName(), out.getFullPathName() }, "cannot read", out },
        { "unknown format", { file ("notes.txt").getFullPathName(), out.getFullPathName() }, "unknown audio format", out },
        { "unknown parameter", { "--set", "speed=1", input.getFullPathName(), out.getFullPathName() }, "onBypass, tremoloType, rate", out },
        { "not a number", { "--set", "depth=deep", input.getFullPathName(), out.getFullPathName() }, "not a number", out },
        { "other product's preset", { "--preset", file ("other.dqmp").getFullPathName(), input.getFullPathName(), out.getFullPathName() }, "result 2", out },
        { "preset is a folder", { "--preset", folder.getFullPathName(), input.getFullPathName(), out.getFullPathName() }, "it is a folder", out },
        { "output is input", { input.getFullPathName(), input.getFullPathName() }, "same file", out },
        { "existing output kept", { file ("notes.txt").getFullPathName(), existing.getFullPathName() }, "unknown audio format", existing },
        { "bad channel", { "--channel", "C", input.getFullPathName(), out.getFullPathName() }, "A or B", out },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto before = c.target.existsAsFile() ? c.target.loadFileAsString() : juce::String();
        const auto result = run (c.arguments);
        EXPECT_EQ (result.exitCode, 2);
        EXPECT_TRUE (result.output.contains (c.message)) << result.output;
        EXPECT_EQ (result.output.trim().indexOfChar ('\n'), -1) << "one line";
        EXPECT_EQ (c.target.existsAsFile() ? c.target.loadFileAsString() : juce::String(), before);
    }

    // input.wav, existing.wav, notes.txt, other.dqmp: no output and no temporary file was left.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, "*"), 4);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, "*"), 4);
}
