// The command-line renderer, end to end through the built program.
#include "core/VantiroQM5217AudioProcessor.h"
#include "engine/model/ParameterTable.h"
#include "engine/model/PatchDocument.h"
#include "engine/storage/DocumentFile.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <csignal>
#include <functional>
#include <sys/stat.h>

namespace patch = vantiro::patch;

namespace
{
// What one run of a child process gave: its exit code, left at -1 when it could not be started,
// and its standard output and error together.
struct ToolResult
{
    int exitCode = -1;
    juce::String output;
};

/** One chunk of a RIFF or AIFF file: its id and body. */
struct Chunk
{
    juce::String id;
    juce::MemoryBlock body;
};

// Chunk sizes are 32 bits, little-endian in RIFF and big-endian in AIFF.
juce::uint32 readSize (const char* bytes, bool bigEndian)
{
    return bigEndian ? juce::ByteOrder::bigEndianInt (bytes) : juce::ByteOrder::littleEndianInt (bytes);
}

juce::MemoryBlock sizeBytes (juce::uint32 size, bool bigEndian)
{
    // The size in the file's byte order: big-endian needs a swap only on little-endian hosts, and
    // the other way round, so the four bytes are the same on any host.
    const auto stored = bigEndian ? juce::ByteOrder::swapIfLittleEndian (size) : juce::ByteOrder::swapIfBigEndian (size);
    return { &stored, 4 };
}

/** The chunks of a well-formed RIFF or AIFF file, in order. */
std::vector<Chunk> chunksOf (const juce::File& source, bool bigEndian)
{
    juce::MemoryBlock bytes;
    source.loadFileAsData (bytes);
    const auto* data = static_cast<const char*> (bytes.getData());
    std::vector<Chunk> chunks;

    // Chunks start after the 12-byte header (form id, size, form type); each step reads an 8-byte
    // chunk header, id then size, and takes the body after it.
    for (size_t i = 12; i + 8 <= bytes.getSize();)
    {
        const auto size = readSize (data + i + 4, bigEndian);
        chunks.push_back ({ juce::String (data + i, 4), juce::MemoryBlock (data + i + 8, size) });
        // A body of odd length is followed by one pad byte: a 27-byte chunk moves i on by 8 + 27 +
        // 1 = 36.
        i += 8 + size + (size & 1);
    }

    return chunks;
}

const juce::MemoryBlock& bodyOf (const std::vector<Chunk>& chunks, const juce::String& id)
{
    // One empty block shared by every lookup that finds no chunk of that id, so a reference can be
    // returned either way.
    static const juce::MemoryBlock none;
    for (const auto& chunk : chunks)
        if (chunk.id == id)
            return chunk.body;
    return none;
}

/** A container ("RIFF"/"RF64" + "WAVE", "FORM" + "AIFF") of the chunks given, each padded to an
    even length; a size of ~0u stands for "the real one". */
juce::MemoryBlock containerOf (const char* form, const char* type, const std::vector<Chunk>& chunks, bool bigEndian, juce::uint32 dataSizeField = ~0u)
{
    // The content begins with the four-character type, such as "WAVE", which the form's size field
    // counts.
    juce::MemoryBlock content (type, 4);

    for (const auto& chunk : chunks)
    {
        content.append (chunk.id.toRawUTF8(), 4);
        const auto isData = chunk.id == "data";
        // Only the data chunk's size can be overridden; every other chunk gets its real length.
        const auto size = sizeBytes (isData && dataSizeField != ~0u ? dataSizeField : (juce::uint32) chunk.body.getSize(), bigEndian);
        content.append (size.getData(), size.getSize());
        content.append (chunk.body.getData(), chunk.body.getSize());
        // The pad byte follows the body but is not counted in the chunk's size field.
        if (chunk.body.getSize() % 2 != 0)
            content.append ("", 1);
    }

    juce::MemoryBlock file (form, 4);
    // RF64 carries 0xffffffff here, and the caller writes the real sizes into its ds64 chunk;
    // other forms get the content's length, type included.
    const auto size = sizeBytes (juce::String (form) == "RF64" ? 0xffffffffu : (juce::uint32) content.getSize(), bigEndian);
    file.append (size.getData(), size.getSize());
    file.append (content.getData(), content.getSize());
    return file;
}

juce::MemoryBlock filledWith (char byte, size_t size)
{
    juce::MemoryBlock block (size);
    block.fillWith ((juce::uint8) byte);
    return block;
}

class RenderTool : public testing::Test
{
protected:
    void SetUp() override
    {
        // createTempFile only picks an unused name; createDirectory makes it a folder, which
        // TearDown removes with everything in it.
        folder = juce::File::createTempFile ("vantiro-render-test");
        ASSERT_TRUE (folder.createDirectory());
        input = file ("input.wav");
        writeNoise (input, 2, 48000, 3.0);
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

    ToolResult run (const juce::StringArray& arguments) const
    {
        // VANTIRO_RENDER_TOOL is the built program's path; --quiet is placed before the test's own
        // arguments.
        juce::StringArray command { VANTIRO_RENDER_TOOL, "--quiet" };
        command.addArray (arguments);
        return runCommand (command);
    }

    /** Runs a bash script with the tool as $1 and the arguments after it: for process
        substitution and resource limits, which only a shell sets up. */
    ToolResult runInBash (const juce::String& script, const juce::StringArray& arguments = {}) const
    {
        // With bash -c, the word after the script becomes $0, so the tool is $1 and the test's
        // arguments are $2 onwards.
        juce::StringArray command { "bash", "-c", script, "bash", VANTIRO_RENDER_TOOL };
        command.addArray (arguments);
        return runCommand (command);
    }

    static ToolResult runCommand (const juce::StringArray& command)
    {
        juce::ChildProcess process;
        ToolResult result;
        // Both standard output and error are captured, so the tool's error messages can be
        // matched.
        if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
            return result;

        // Reading until the output closes comes before waiting, so a child that writes a lot is
        // not left blocked on a full pipe.
        result.output = process.readAllProcessOutput();
        process.waitForProcessToFinish (60000);
        result.exitCode = (int) process.getExitCode();
        return result;
    }

    /** The names in the folder, hidden ones too: what a failed run must not change. */
    juce::StringArray namesInFolder() const
    {
        juce::StringArray names;
        // Not recursive: entries inside subfolders are not listed, only the subfolders' own names.
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
            names.add (entry.getFile().getFileName());
        // Sorted case-sensitively, so two listings compare equal whatever order the directory
        // returned.
        names.sort (false);
        return names;
    }

    static mode_t kindOf (const juce::File& path)
    {
        struct stat info
        {
        };
        // lstat looks at a link itself, not at what it names; only the file-type bits are
        // returned, or 0 when the path does not exist.
        return ::lstat (path.getFullPathName().toRawUTF8(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
    }

    /** A copy of the input with its header unchanged and the last bytes of its data cut off. */
    juce::File truncatedCopy (const juce::String& name, juce::int64 bytesToDrop) const
    {
        juce::MemoryBlock bytes;
        input.loadFileAsData (bytes);
        // Drops bytesToDrop from the end, so the header still claims the original data size.
        bytes.setSize (bytes.getSize() - (size_t) bytesToDrop);
        const auto copy = file (name);
        copy.replaceWithData (bytes.getData(), bytes.getSize());
        return copy;
    }

    /** A WAV of a hundred-odd bytes whose data chunk claims four gigabytes. */
    juce::File lyingWav (const juce::String& name) const
    {
        juce::MemoryBlock bytes;
        input.loadFileAsData (bytes);
        const auto* data = static_cast<const char*> (bytes.getData());

        // Walks the chunks as chunksOf does, with little-endian sizes since the input is a WAV.
        for (size_t i = 12; i + 8 <= bytes.getSize();)
        {
            const auto size = juce::ByteOrder::littleEndianInt (data + i + 4);

            if (juce::String (data + i, 4) == "data")
            {
                // Keeps everything up to and including the data chunk's size field, then
                // overwrites that size with 0xfffffff0 in little-endian order.
                juce::MemoryBlock liar (data, i + 8);
                const auto claimed = juce::ByteOrder::swapIfBigEndian ((juce::uint32) 0xfffffff0);
                liar.copyFrom (&claimed, i + 4, 4);
                // Only 60 bytes of audio follow, a tiny part of what the header claims.
                liar.append (data + i + 8, 60);
                const auto copy = file (name);
                copy.replaceWithData (liar.getData(), liar.getSize());
                return copy;
            }

            i += 8 + size + (size & 1);
        }

        // An input without a data chunk gives an empty File.
        return {};
    }

    static void writeNoise (const juce::File& target, int channels, double sampleRate, double seconds, bool asAiff = false)
    {
        // A fixed seed, so every run writes the same noise, which the byte-for-byte comparisons
        // rely on.
        juce::Random random (1234);
        juce::AudioBuffer<float> audio (channels, (int) (sampleRate * seconds));
        // A sine of 0.3 per channel, shifted in phase by the channel index, plus noise of up to
        // ±0.05: peaks stay below 0.35.
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                audio.setSample (c, i, (float) (0.3 * std::sin (i * 0.02 + c) + 0.1 * (random.nextFloat() - 0.5f)));

        juce::WavAudioFormat wav;
        juce::AiffAudioFormat aiff;
        auto& format = asAiff ? static_cast<juce::AudioFormat&> (aiff) : wav;
        std::unique_ptr<juce::OutputStream> stream (target.createOutputStream());
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), sampleRate, (unsigned int) channels, 24, {}, 0));
        // Once created, the writer owns the stream, so the unique_ptr lets go of it; the writer's
        // destruction at scope end closes the file.
        stream.release();
        writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    }

    static juce::AudioBuffer<float> read (const juce::File& source, double* sampleRate = nullptr, int* bits = nullptr)
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (source));
        // An unreadable or unknown file gives an empty buffer, with no channels and no samples.
        if (reader == nullptr)
            return {};

        juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
        // Reads every frame from the start into a buffer sized from the reader's own length.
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
        // A negative to means the end of a; b must be at least as long and have at least as many
        // channels.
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
    // Eight seconds at 48000 Hz: 384000 frames.
    EXPECT_EQ (audio.getNumSamples(), 8 * 48000);
    EXPECT_EQ (rate, 48000.0);
    EXPECT_EQ (bits, 24);
    // A peak above 0.1 shows that sound, not silence, was written.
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
    // Two runs to different names, compared byte for byte: nothing that differs between runs, not
    // even the output's name, may reach the file.
    EXPECT_TRUE (a == b);
}

TEST_F (RenderTool, DepthZeroLeavesOnlyTheHighPasses)
{
    // Without depth the LFO has no say: any rate and type give the same output.
    ASSERT_EQ (run ({ "--set", "depth=0", input.getFullPathName(), file ("slow.wav").getFullPathName() }).exitCode, 0);
    // Depth 0 again, this time with rate 1 and type 0.5; slow.wav kept the defaults for both.
    ASSERT_EQ (
        run ({ "--set", "depth=0", "--set", "rate=1", "--set", "tremoloType=0.5", input.getFullPathName(), file ("fast.wav").getFullPathName() }).exitCode, 0);
    ASSERT_EQ (run ({ input.getFullPathName(), file ("default.wav").getFullPathName() }).exitCode, 0);

    const auto slow = read (file ("slow.wav"));
    EXPECT_EQ (maxDifference (slow, read (file ("fast.wav"))), 0.0f);
    // With the default depth the sound differs, so the equality above is not simply two untouched
    // renders.
    EXPECT_GT (maxDifference (slow, read (file ("default.wav"))), 0.01f);
}

TEST_F (RenderTool, PresetStateAndSetGiveTheSameSound)
{
    // The same settings three ways: --set values, a preset written by the tool, and a state.
    const juce::StringArray values { "--set", "depth=0.8", "--set", "tremoloType=0.5", "--set", "shape=0.3", "--set", "stereo=1" };
    auto writeDocuments = values;
    // --no-audio writes only the preset; no input or output file is given.
    writeDocuments.addArray ({ "--no-audio", "--write-preset", file ("p.dqmp").getFullPathName() });
    ASSERT_EQ (run (writeDocuments).exitCode, 0);

    // A state whose program 4, channel B holds the values.
    {
        VantiroQM5217AudioProcessor processor;
        // Program 4 is selected and its channel B chosen before the preset is loaded, so the
        // values land there.
        processor.setCurrentProgram (4);
        processor.selectChannel (1);
        juce::String whyNot;
        const auto preset = patch::readDocumentFile (file ("p.dqmp"), whyNot);
        ASSERT_NE (preset, nullptr) << whyNot;
        ASSERT_EQ (processor.loadPatch (*preset, true), patch::presetApplied);
        // Back to program 0 before saving, so the render below must select program 4 itself
        // through --program.
        processor.setCurrentProgram (0);
        juce::XmlElement state (patch::rootTag);
        processor.writePatch (state, false);
        ASSERT_TRUE (file ("s.xml").replaceWithText (patch::toPresetFileText (state)));
    }

    auto bySet = values;
    bySet.addArray ({ input.getFullPathName(), file ("set.wav").getFullPathName() });
    ASSERT_EQ (run (bySet).exitCode, 0);
    ASSERT_EQ (run ({ "--preset", file ("p.dqmp").getFullPathName(), input.getFullPathName(), file ("preset.wav").getFullPathName() }).exitCode, 0);
    ASSERT_EQ (
        run ({ "--state", file ("s.xml").getFullPathName(), "--program", "4", "--channel", "B", input.getFullPathName(), file ("state.wav").getFullPathName() })
            .exitCode,
        0);

    const auto expected = read (file ("set.wav"));
    // Exact equality: all three routes must reach the same parameter values.
    EXPECT_EQ (maxDifference (expected, read (file ("preset.wav"))), 0.0f);
    EXPECT_EQ (maxDifference (expected, read (file ("state.wav"))), 0.0f);
}

TEST_F (RenderTool, ASavedSyncDivisionPlaysAsItDidAtEveryBoundary)
{
    // At a division boundary k / 18 and one float step above it: what the tool plays with --set
    // must be what it plays from the preset it wrote for those settings.
    writeNoise (input, 2, 48000, 1.0);

    for (int k = 1; k < 18; ++k)
    {
        // The edges between the 18 divisions of rateSync, such as 6 / 18, each tried with the
        // value one float step above it as well.
        const auto boundary = (float) k / 18.0f;

        for (const auto value : { boundary, std::nextafter (boundary, 1.0f) })
        {
            // %.9g gives nine significant digits, enough for the text to read back as the same
            // float.
            const auto text = juce::String::formatted ("%.9g", (double) value);
            SCOPED_TRACE (text);
            const juce::StringArray settings { "--set", "sync=1", "--set", "depth=1", "--set", "tremoloType=0.5", "--set", "rateSync=" + text };

            auto bySet = settings;
            bySet.addArray ({ "--write-preset", file ("p.dqmp").getFullPathName(), input.getFullPathName(), file ("set.wav").getFullPathName() });
            ASSERT_EQ (run (bySet).exitCode, 0);
            ASSERT_EQ (run ({ "--preset", file ("p.dqmp").getFullPathName(), input.getFullPathName(), file ("preset.wav").getFullPathName() }).exitCode, 0);

            // A value that crossed a boundary when saved and read back would change the division,
            // and with it the output.
            EXPECT_EQ (maxDifference (read (file ("set.wav")), read (file ("preset.wav"))), 0.0f);
        }
    }
}

TEST_F (RenderTool, WrittenDocumentsAreThePluginsOwn)
{
    // Writes both documents without rendering, from two values set on the command line.
    ASSERT_EQ (run ({ "--set", "level=0.25", "--set", "sync=1", "--no-audio", "--write-preset", file ("p.dqmp").getFullPathName(), "--write-state",
                      file ("s.xml").getFullPathName() })
                   .exitCode,
               0);

    VantiroQM5217AudioProcessor processor;
    // The same two values set directly on a processor, then written as a preset (true) and as a
    // state (false).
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
    // The first line is a comment; both changes fall at 1.0 s, sample 48000 of the 48 kHz input.
    ASSERT_TRUE (file ("auto.csv").replaceWithText ("# seconds,ID,value\n1.0,depth,0\n1.0,level,1\n"));
    ASSERT_EQ (run ({ "--automation", file ("auto.csv").getFullPathName(), input.getFullPathName(), file ("auto.wav").getFullPathName() }).exitCode, 0);
    ASSERT_EQ (run ({ input.getFullPathName(), file ("plain.wav").getFullPathName() }).exitCode, 0);

    const auto automated = read (file ("auto.wav"));
    const auto plain = read (file ("plain.wav"));
    // Blocks are 512 frames: 48000 / 512 = 93.75, so the change waits for block 94, which starts
    // at 94 × 512 = 48128.
    EXPECT_EQ (maxDifference (automated, plain, 0, 48128), 0.0f) << "48000 is not a multiple of 512: the change lands at 48128";
    // Within the 72 frames after 48128 the output must already differ.
    EXPECT_GT (maxDifference (automated, plain, 48128, 48200), 0.0f);
}

TEST_F (RenderTool, MonoInputStaysMonoUnlessAskedForStereo)
{
    const auto mono = file ("mono.wav");
    writeNoise (mono, 1, 44100, 1.0);

    ASSERT_EQ (run ({ mono.getFullPathName(), file ("m.wav").getFullPathName() }).exitCode, 0);
    // --stereo widens the mono input to two channels; --float makes the output 32-bit.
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

    // A document of the right shape whose product ID names another product.
    juce::XmlElement other ("dravonPatch");
    other.createNewChildElement ("Properties")->setAttribute ("deviceProductID", "com.dravon.Other");
    ASSERT_TRUE (file ("other.dqmp").replaceWithText (other.toString()));
    // Automation lines are seconds,ID,value; this one has a letter after the number.
    ASSERT_TRUE (file ("garbage.csv").replaceWithText ("1.0,depth,0.5x\n"));
    ASSERT_TRUE (file ("nan.csv").replaceWithText ("nan,depth,0.5\n"));
    // A tempo of 0, which must be refused.
    ASSERT_TRUE (file ("stopped.csv").replaceWithText ("1.0,tempo,0\n"));
    // Finite as a double, infinite as a float: the play head's position would turn NaN for good.
    const auto* fortyDigits = "9999999999999999999999999999999999999999";
    // The overflowing tempo stands on the second line, which the expected message names.
    ASSERT_TRUE (file ("overflow.csv").replaceWithText (juce::String ("0.5,tempo,120\n1.0,tempo,") + fortyDigits + "\n2.0,tempo,120\n"));
    ASSERT_TRUE (file ("negative.csv").replaceWithText ("0.5,depth,-0.1\n"));
    // folder-link points at the folder itself, so folder-link/input.wav is the input reached by
    // another path.
    ASSERT_TRUE (folder.createSymbolicLink (file ("folder-link"), true));
    const auto liar = lyingWav ("liar.wav");
    const auto cut = truncatedCopy ("cut.wav", 3); // one 24-bit sample short of its last frame
    const auto cutAiff = file ("cut.aiff");
    // A half-second stereo AIFF at 44.1 kHz, then cut by three bytes as cut.wav was.
    writeNoise (cutAiff, 2, 44100, 0.5, true);
    {
        juce::MemoryBlock bytes;
        cutAiff.loadFileAsData (bytes);
        bytes.setSize (bytes.getSize() - 3);
        cutAiff.replaceWithData (bytes.getData(), bytes.getSize());
    }
    const auto state = file ("written-state.xml");

    // The trace name, the arguments, a piece of the expected one-line message, and the file that
    // must be unchanged afterwards.
    struct Case
    {
        const char* name;
        juce::StringArray arguments;
        const char* message;
        juce::File target;
    };

    // Among the cases, a block size must be a plain positive whole number, so exponents, letters,
    // blanks, a leading space and zero are refused; 4294967296 is 2^32, which would wrap to 0 in
    // 32 bits, yet must still be reported as outside 0 to 11.
    const Case cases[] = {
        { "missing input", { file ("none.wav").getFullPathName(), out.getFullPathName() }, "cannot read", out },
        { "unknown format", { file ("notes.txt").getFullPathName(), out.getFullPathName() }, "unknown audio format", out },
        { "unknown parameter", { "--set", "speed=1", input.getFullPathName(), out.getFullPathName() }, "onBypass, tremoloType, rate", out },
        { "start beat not a number", { "--start-beat", "one", input.getFullPathName(), out.getFullPathName() }, "expected a number of quarter notes", out },
        { "automated tempo of zero",
          { "--automation", file ("stopped.csv").getFullPathName(), input.getFullPathName(), out.getFullPathName() },
          "a tempo is a positive number",
          out },
        { "not a number", { "--set", "depth=deep", input.getFullPathName(), out.getFullPathName() }, "not a number", out },
        { "other product's preset", { "--preset", file ("other.dqmp").getFullPathName(), input.getFullPathName(), out.getFullPathName() }, "result 2", out },
        { "preset is a folder", { "--preset", folder.getFullPathName(), input.getFullPathName(), out.getFullPathName() }, "it is a folder", out },
        { "output is input", { input.getFullPathName(), input.getFullPathName() }, "same file", out },
        { "existing output kept", { file ("notes.txt").getFullPathName(), existing.getFullPathName() }, "unknown audio format", existing },
        { "bad channel", { "--channel", "C", input.getFullPathName(), out.getFullPathName() }, "A or B", out },
        { "block with an exponent", { "--block", "1e3", input.getFullPathName(), out.getFullPathName() }, "whole number", out },
        { "block with trailing letters", { "--block", "12abc", input.getFullPathName(), out.getFullPathName() }, "whole number", out },
        { "empty block", { "--block", "", input.getFullPathName(), out.getFullPathName() }, "whole number", out },
        { "block with a leading space", { "--block", " 5", input.getFullPathName(), out.getFullPathName() }, "whole number", out },
        { "block of zero", { "--block", "0", input.getFullPathName(), out.getFullPathName() }, "whole number", out },
        { "program past 32 bits", { "--program", "4294967296", input.getFullPathName(), out.getFullPathName() }, "0 to 11", out },
        { "negative program", { "--program", "-1", input.getFullPathName(), out.getFullPathName() }, "0 to 11", out },
        { "tempo nan", { "--tempo", "nan", input.getFullPathName(), out.getFullPathName() }, "positive number", out },
        { "tempo inf", { "--tempo", "inf", input.getFullPathName(), out.getFullPathName() }, "positive number", out },
        { "tempo with a unit", { "--tempo", "120bpm", input.getFullPathName(), out.getFullPathName() }, "positive number", out },
        { "tempo below 1 BPM", { "--tempo", "0.5", input.getFullPathName(), out.getFullPathName() }, "from 1 to 999", out },
        { "tempo above 999 BPM", { "--tempo", "999.5", input.getFullPathName(), out.getFullPathName() }, "from 1 to 999", out },
        { "tempo finite as a double, infinite as a float", { "--tempo", fortyDigits, input.getFullPathName(), out.getFullPathName() }, "from 1 to 999", out },
        { "automated tempo of forty digits",
          { "--automation", file ("overflow.csv").getFullPathName(), input.getFullPathName(), out.getFullPathName() },
          "line 2: a tempo is a positive number of BPM, from 1 to 999",
          out },
        { "value above 1", { "--set", "depth=1.5", input.getFullPathName(), out.getFullPathName() }, "outside 0...1", out },
        { "value of forty digits", { "--set", juce::String ("depth=") + fortyDigits, input.getFullPathName(), out.getFullPathName() }, "outside 0...1", out },
        { "automated value below 0",
          { "--automation", file ("negative.csv").getFullPathName(), input.getFullPathName(), out.getFullPathName() },
          "line 1: a value lies in 0...1",
          out },
        { "value with trailing letters", { "--set", "depth=0.5x", input.getFullPathName(), out.getFullPathName() }, "not a number", out },
        { "value nan", { "--set", "depth=nan", input.getFullPathName(), out.getFullPathName() }, "not a number", out },
        { "empty value", { "--set", "depth=", input.getFullPathName(), out.getFullPathName() }, "not a number", out },
        { "automation value with garbage",
          { "--automation", file ("garbage.csv").getFullPathName(), input.getFullPathName(), out.getFullPathName() },
          "line 1",
          out },
        { "automation time nan", { "--automation", file ("nan.csv").getFullPathName(), input.getFullPathName(), out.getFullPathName() }, "line 1", out },
        { "state from /dev/zero", { "--state", "/dev/zero", input.getFullPathName(), out.getFullPathName() }, "larger than 1 MiB", out },
        { "automation from /dev/zero", { "--automation", "/dev/zero", input.getFullPathName(), out.getFullPathName() }, "larger than 1 MiB", out },
        { "audio from /dev/zero", { "/dev/zero", out.getFullPathName() }, "larger than 256 MiB", out },
        { "header promising gigabytes", { liar.getFullPathName(), out.getFullPathName() }, "more than the file holds", out },
        { "data a sample short", { cut.getFullPathName(), out.getFullPathName() }, "more than the file holds", out },
        { "AIFF data a sample short", { cutAiff.getFullPathName(), out.getFullPathName() }, "more than the file holds", out },
        { "output is input through a folder link",
          { input.getFullPathName(), file ("folder-link").getChildFile ("input.wav").getFullPathName() },
          "same file",
          input },
        { "state written over the input",
          { "--write-state", input.getFullPathName(), input.getFullPathName(), out.getFullPathName() },
          "same file as INPUT",
          input },
        { "preset written over the state read",
          { "--state", file ("other.dqmp").getFullPathName(), "--write-preset", file ("other.dqmp").getFullPathName(), "--no-audio" },
          "same file as the state",
          file ("other.dqmp") },
        { "documents of a failed render",
          { "--write-state", state.getFullPathName(), file ("notes.txt").getFullPathName(), out.getFullPathName() },
          "unknown audio format",
          state },
        { "output is a folder", { input.getFullPathName(), folder.getFullPathName() }, "is a folder", out },
    };

    // Taken after all setup files exist, so any name added later means a run left something
    // behind.
    const auto namesBefore = namesInFolder();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A target that is not a file, or is missing, counts as empty text, so "not created" and
        // "unchanged" are one check.
        const auto before = c.target.existsAsFile() ? c.target.loadFileAsString() : juce::String();
        const auto result = run (c.arguments);
        EXPECT_EQ (result.exitCode, 2);
        EXPECT_TRUE (result.output.contains (c.message)) << result.output;
        // Trimmed output with no newline left is a single line.
        EXPECT_EQ (result.output.trim().indexOfChar ('\n'), -1) << "one line";
        // Compared with the text read before the run, so a target that held "keep me" or the
        // input's bytes must still hold them.
        EXPECT_EQ (c.target.existsAsFile() ? c.target.loadFileAsString() : juce::String(), before);
    }

    // No output, no document and no temporary file was left.
    EXPECT_EQ (namesInFolder().joinIntoString (" "), namesBefore.joinIntoString (" "));
}

TEST_F (RenderTool, FifosAreNeverWaitedOn)
{
    const auto fifo = file ("fifo");
    // mkfifo makes a named pipe; opening one blocks until its other end is opened too, which here
    // never happens.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    // The pipe given as the state to read: no process has it open for writing.
    const auto asState = run ({ "--state", fifo.getFullPathName(), input.getFullPathName(), file ("out.wav").getFullPathName() });
    EXPECT_EQ (asState.exitCode, 2);
    EXPECT_TRUE (asState.output.contains ("nobody is writing")) << asState.output;

    // Now the pipe is the audio output, with no process reading from it.
    const auto asOutput = run ({ input.getFullPathName(), fifo.getFullPathName() });
    EXPECT_EQ (asOutput.exitCode, 2);
    EXPECT_TRUE (asOutput.output.contains ("nobody is reading")) << asOutput.output;
    // The pipe is still a pipe afterwards: the tool did not replace it with a regular file.
    EXPECT_EQ (kindOf (fifo), (mode_t) S_IFIFO);
    EXPECT_FALSE (file ("out.wav").exists());
}

TEST_F (RenderTool, AReaderThatGoesAwayIsAReportedWriteError)
{
    // Three seconds of output, far more than a pipe holds, to a reader that reads nothing.
    const auto result = runInBash (R"(exec "$1" --quiet "$2" >(exec true))", { input.getFullPathName() });

    // The output is a pipe to a process that exits at once, so the tool's writes fail; the run
    // must end with code 2 and a message.
    EXPECT_EQ (result.exitCode, 2) << result.output;
    EXPECT_NE (result.output.trim(), juce::String()) << "says why";
}

TEST_F (RenderTool, PipedInputsAreReadLikeFiles)
{
    // A state with depth 0.7, written without rendering, to be fed through a pipe below.
    ASSERT_EQ (run ({ "--set", "depth=0.7", "--no-audio", "--write-state", file ("s.xml").getFullPathName() }).exitCode, 0);
    // At 0.5 s the rate moves to 0.9, so the automation changes the sound.
    ASSERT_TRUE (file ("auto.csv").replaceWithText ("0.5,rate,0.9\n"));
    const juce::StringArray files { file ("s.xml").getFullPathName(), file ("auto.csv").getFullPathName(), input.getFullPathName() };

    auto direct = files;
    direct.add (file ("direct.wav").getFullPathName());
    // The direct run passes the same four files as plain paths.
    ASSERT_EQ (runInBash (R"(exec "$1" --quiet --state "$2" --automation "$3" "$4" "$5")", direct).exitCode, 0);

    auto piped = files;
    piped.add (file ("piped.wav").getFullPathName());
    // <(cat ...) hands the tool a /dev/fd path to a pipe for each input, which can be read once
    // and not seeked.
    const auto result = runInBash (R"(exec "$1" --quiet --state <(cat "$2") --automation <(cat "$3") <(cat "$4") "$5")", piped);
    ASSERT_EQ (result.exitCode, 0) << result.output;

    juce::MemoryBlock a, b;
    file ("direct.wav").loadFileAsData (a);
    file ("piped.wav").loadFileAsData (b);
    EXPECT_GT (a.getSize(), 0u);
    // The bytes must match the direct run's exactly: reading from pipes changed nothing in the
    // result.
    EXPECT_TRUE (a == b);
}

TEST_F (RenderTool, ALinkedOutputReplacesItsTargetAndStaysALink)
{
    const auto target = file ("target.wav");
    const auto link = file ("link.wav");
    ASSERT_TRUE (target.replaceWithText ("old"));
    // An unusual mode on the target, to see whether it survives the render.
    ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), 0640), 0);
    ASSERT_TRUE (target.createSymbolicLink (link, true));

    // A dangling link: the file it names is created.
    const auto dangling = file ("dangling.wav");
    ASSERT_TRUE (file ("sub").createDirectory());
    // dangling.wav names sub/new.wav, which does not exist yet.
    ASSERT_TRUE (file ("sub").getChildFile ("new.wav").createSymbolicLink (dangling, true));

    // Each run renders through a link: the tool must write to the file it names.
    ASSERT_EQ (run ({ input.getFullPathName(), link.getFullPathName() }).exitCode, 0);
    ASSERT_EQ (run ({ input.getFullPathName(), dangling.getFullPathName() }).exitCode, 0);

    // Both names are still links after the runs, and the audio reached the files they name.
    EXPECT_EQ (kindOf (link), (mode_t) S_IFLNK);
    EXPECT_EQ (kindOf (dangling), (mode_t) S_IFLNK);
    // Three seconds at 48000 Hz: 144000 frames in each target.
    EXPECT_EQ (read (target).getNumSamples(), 3 * 48000);
    EXPECT_EQ (read (file ("sub").getChildFile ("new.wav")).getNumSamples(), 3 * 48000);

    struct stat info
    {
    };
    ASSERT_EQ (::stat (target.getFullPathName().toRawUTF8(), &info), 0);
    // Masking st_mode with 0777 keeps only the permission bits.
    EXPECT_EQ (info.st_mode & 0777, 0640u) << "the replaced file keeps its permissions";
}

TEST_F (RenderTool, DevicesAreWrittenIntoAndNeverReplaced)
{
    // /dev/null takes any write; /dev/full opens for writing but fails every write for lack of
    // space.
    const juce::File null ("/dev/null"), full ("/dev/full");

    // Skipped where either path is not a character device.
    if (kindOf (null) != S_IFCHR || kindOf (full) != S_IFCHR)
        GTEST_SKIP() << "no /dev/null or /dev/full here";

    // One device serves as both the state target and the audio output; both must be written into
    // it.
    const auto toNull = run ({ "--write-state", null.getFullPathName(), input.getFullPathName(), null.getFullPathName() });
    EXPECT_EQ (toNull.exitCode, 0) << toNull.output;
    EXPECT_EQ (kindOf (null), (mode_t) S_IFCHR);

    // /dev/full is a disk that is always full: the failure must be reported.
    const auto toFull = run ({ input.getFullPathName(), full.getFullPathName() });
    EXPECT_EQ (toFull.exitCode, 2);
    EXPECT_TRUE (toFull.output.contains ("cannot write /dev/full")) << toFull.output;
    EXPECT_EQ (kindOf (full), (mode_t) S_IFCHR);

    // With only a state to write, /dev/full must still fail the run.
    const auto stateToFull = run ({ "--no-audio", "--write-state", full.getFullPathName() });
    EXPECT_EQ (stateToFull.exitCode, 2);
    EXPECT_EQ (kindOf (full), (mode_t) S_IFCHR);
}

TEST_F (RenderTool, AFailedWriteLeavesNothingBehind)
{
    // A file size limit stands in for a full disk: writes past it fail with EFBIG.
    const auto out = file ("out.wav");
    ASSERT_TRUE (out.replaceWithText ("keep me"));
    const auto namesBefore = namesInFolder();

    // bash's ulimit -f counts 1024-byte blocks, so files stop at 64 KiB, far below the 864000
    // bytes of 24-bit stereo audio; ignoring SIGXFSZ makes the failing write return an error
    // instead of ending the process.
    const auto result = runInBash (R"(ulimit -f 64 && trap '' XFSZ && exec "$1" --quiet --write-state "$2" --write-preset "$3" "$4" "$5")",
                                   { file ("s.xml").getFullPathName(), file ("p.dqmp").getFullPathName(), input.getFullPathName(), out.getFullPathName() });

    EXPECT_EQ (result.exitCode, 2);
    EXPECT_TRUE (result.output.contains ("cannot write")) << result.output;
    // The old output keeps its text after the failed render.
    EXPECT_EQ (out.loadFileAsString(), "keep me");
    EXPECT_EQ (namesInFolder().joinIntoString (" "), namesBefore.joinIntoString (" ")) << "no document and no temporary file";
}

TEST_F (RenderTool, BeatLockedRendersFollowTheSongPosition)
{
    // A "1/8T" square at full depth, locked at 120 BPM: one beat is 24000 samples.
    const auto rateSync = juce::String::formatted ("%.9g", 12.0 / 18.0);
    const juce::StringArray locked { "--set", "sync=1", "--set", "depth=1", "--set", "tremoloType=0.5", "--set", "rateSync=" + rateSync, "--beat-lock" };
    const auto render = [&] (const juce::StringArray& extra, const juce::File& source, const juce::String& name)
    {
        auto arguments = locked;
        arguments.addArray (extra);
        arguments.addArray ({ source.getFullPathName(), file (name).getFullPathName() });
        EXPECT_EQ (run (arguments).exitCode, 0) << name;
        return read (file (name));
    };

    // The whole input, locked, from beat 0.
    const auto whole = render ({}, input, "whole.wav");

    // The same input from its second beat on, told where the song stands.
    constexpr int beat = 24000;
    auto rest = read (input);
    // Shifts each channel left by one beat, then drops the last beat, so rest starts at the
    // input's second beat.
    for (int channel = 0; channel < rest.getNumChannels(); ++channel)
        rest.copyFrom (channel, 0, rest, channel, beat, rest.getNumSamples() - beat);
    // keepExistingContent true keeps the shifted samples while the buffer shrinks.
    rest.setSize (rest.getNumChannels(), rest.getNumSamples() - beat, true);
    const auto restFile = file ("rest.wav");
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::OutputStream> stream (restFile.createOutputStream());
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), 48000.0, 2, 24, {}, 0));
        stream.release();
        writer->writeFromAudioSampleBuffer (rest, 0, rest.getNumSamples());
    }

    // --start-beat 1 tells the tool the file begins one beat into the song.
    const auto later = render ({ "--start-beat", "1" }, restFile, "later.wav");
    // The later render covers exactly the input less its first beat.
    ASSERT_EQ (later.getNumSamples(), whole.getNumSamples() - beat);

    // Once the high-passes have let go of their different starts (a quarter of a second).
    float worst = 0.0f;
    // Frame i of later pairs with frame i + beat of whole, from frame 12000 on.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 12000; i < later.getNumSamples(); ++i)
            worst = std::max (worst, std::abs (later.getSample (channel, i) - whole.getSample (channel, i + beat)));
    EXPECT_LT (worst, 1.0e-5f);

    // Unlocked, the LFO would have started its cycle at the file's start instead.
    auto unlockedArguments = locked;
    // The same settings without --beat-lock, still told to start at beat 1.
    unlockedArguments.removeString ("--beat-lock");
    unlockedArguments.addArray ({ "--start-beat", "1", restFile.getFullPathName(), file ("free.wav").getFullPathName() });
    ASSERT_EQ (run (unlockedArguments).exitCode, 0);
    // Compared from frame 12000 with the locked render: a difference above 0.1 shows the start
    // beat moves the LFO only when locked.
    EXPECT_GT (maxDifference (read (file ("free.wav")), later, 12000), 0.1f);

    // The host's block size changes nothing.
    for (const auto* blockSize : { "1", "64", "4096" })
        EXPECT_EQ (maxDifference (render ({ "--block", blockSize }, input, juce::String ("block") + blockSize + ".wav"), whole), 0.0f) << blockSize;
}

TEST_F (RenderTool, TheSongPositionFollowsTempoAutomation)
{
    // 120 BPM for half a second (one beat), then 60: the same song from then on as one played
    // at 60 BPM from beat 0.5, once the filters have settled.
    ASSERT_TRUE (file ("tempo.csv").replaceWithText ("0.5,tempo,60\n"));
    // Blocks of 64 frames: the tempo change at 0.5 s is sample 24000 = 375 × 64, a block boundary,
    // so it lands exactly there.
    const juce::StringArray locked { "--set", "sync=1", "--set", "depth=1", "--set", "tremoloType=0.5", "--beat-lock", "--block", "64" };

    auto automated = locked;
    automated.addArray ({ "--automation", file ("tempo.csv").getFullPathName(), input.getFullPathName(), file ("automated.wav").getFullPathName() });
    ASSERT_EQ (run (automated).exitCode, 0);

    auto fixed = locked;
    fixed.addArray ({ "--tempo", "60", "--start-beat", "0.5", input.getFullPathName(), file ("fixed.wav").getFullPathName() });
    ASSERT_EQ (run (fixed).exitCode, 0);

    // At 0.5 s the automated run has played one beat at 120 BPM, and the fixed run, starting at
    // beat 0.5, half a beat at 60; both stand at beat 1 and go on at 60 BPM alike, compared from 1
    // s on.
    EXPECT_LT (maxDifference (read (file ("automated.wav")), read (file ("fixed.wav")), 48000), 1.0e-5f);
}

TEST_F (RenderTool, ChunksClaimingMoreThanTheFileHoldsAreRefusedUnread)
{
    // 92 bytes: a format, a metadata chunk claiming gigabytes with 24 bytes of it there, then
    // 16 bytes of audio. The toolkit's reader would allocate what the metadata chunk claims.
    const auto format = bodyOf (chunksOf (input, false), "fmt ");
    juce::MemoryBlock monoFormat (format.getData(), 16);
    const juce::uint16 mono = 1, blockAlign = 2, bits = 16;
    // Offsets 2, 12 and 14 of a WAV format body hold the channel count, block align and bits per
    // sample: one channel of 16-bit samples, 2 bytes a frame.
    monoFormat.copyFrom (&mono, 2, 2);
    monoFormat.copyFrom (&blockAlign, 12, 2);
    monoFormat.copyFrom (&bits, 14, 2);

    struct Case
    {
        const char* id;
        juce::uint32 claimed;
    };

    // Claimed lengths that fit a signed 32-bit int and lengths that do not, for several metadata
    // chunk ids.
    const Case cases[] = { { "cue ", 0x7ffffff0 }, { "smpl", 0x7ffffff0 }, { "bext", 0xfffffff0 },
                           { "cue ", 0xfffffff0 }, { "inst", 0xfffffff0 }, { "smpl", 0xfffffff0 } };
    // The output each case must leave uncreated.
    const auto out = file ("out.wav");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String::toHexString ((juce::int64) c.claimed));
        auto bytes = containerOf ("RIFF", "WAVE", { { "fmt ", monoFormat }, { c.id, filledWith (1, 24) }, { "data", filledWith (0, 16) } }, false);
        // The metadata chunk's size field sits at 40: 12 bytes of RIFF header, 8 + 16 of format
        // chunk, then the 4 bytes of its id.
        bytes.copyFrom (&c.claimed, 36 + 4, 4);
        // 12 + 24 + (8 + 24) + (8 + 16) = 92 bytes.
        ASSERT_EQ (bytes.getSize(), 92u);
        const auto hostile = file ("hostile.wav");
        ASSERT_TRUE (hostile.replaceWithData (bytes.getData(), bytes.getSize()));

        // Half a gigabyte of address space: far less than any claimed length.
        const auto result = runInBash (R"(ulimit -v 524288 && exec "$1" --quiet "$2" "$3")", { hostile.getFullPathName(), out.getFullPathName() });

        // ulimit -v counts KiB, so 524288 is 512 MiB. The metadata body starts at byte 44, so 92 −
        // 44 = 48 bytes remain: the figure the message must give along with the chunk's id and
        // claimed length.
        EXPECT_EQ (result.exitCode, 2);
        EXPECT_TRUE (result.output.contains ("has a '" + juce::String (c.id) + "' chunk of " + juce::String ((juce::int64) c.claimed) +
                                             " bytes, more than the file holds (48 bytes remain)"))
            << result.output;
        EXPECT_EQ (result.output.trim().indexOfChar ('\n'), -1) << "one line";
        EXPECT_FALSE (out.exists());
    }
}

TEST_F (RenderTool, ChunksTheToolDoesNotNeedChangeNothingItRenders)
{
    const auto wavChunks = chunksOf (input, false);
    // The input's own format and data chunks, to be placed among chunks the tool has no use for.
    const Chunk format { "fmt ", bodyOf (wavChunks, "fmt ") }, data { "data", bodyOf (wavChunks, "data") };
    const Chunk junk { "JUNK", filledWith (0, 27) }, bext { "bext", filledWith ('b', 602) };
    const Chunk list { "LIST", juce::MemoryBlock ("INFOINAM\x05\0\0\0noise", 17) }, cue { "cue ", filledWith (0, 28) };

    // The same noise as an AIFF, read for its COMM and SSND chunks.
    const auto aiff = file ("input.aiff");
    writeNoise (aiff, 2, 48000, 3.0, true);
    const auto aiffChunks = chunksOf (aiff, true);
    const Chunk common { "COMM", bodyOf (aiffChunks, "COMM") }, sound { "SSND", bodyOf (aiffChunks, "SSND") };
    const Chunk comment { "COMT", filledWith ('c', 13) }, application { "APPL", filledWith ('a', 40) };

    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
        juce::File plain; // the same audio without the extra chunks
    };

    // Each container holds the same audio as its plain file: extra chunks before, between and
    // after it, data before format, an RF64 form, and an AIFF with comment and application chunks.
    const Case cases[] = {
        { "WAV with JUNK, bext and LIST around its audio", containerOf ("RIFF", "WAVE", { junk, format, bext, list, data, cue, list }, false), input },
        { "WAV with its data before its format", containerOf ("RIFF", "WAVE", { data, list, format }, false), input },
        { "RF64 with JUNK and LIST", containerOf ("RF64", "WAVE", { { "ds64", filledWith (0, 28) }, format, junk, data, list }, false, 0xffffffffu), input },
        { "AIFF with a comment and an application chunk", containerOf ("FORM", "AIFF", { comment, common, application, sound, comment }, true), aiff },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto bytes = c.bytes;

        if (juce::String (static_cast<const char*> (bytes.getData()), 4) == "RF64")
        {
            // ds64: the sizes of the whole file and of the audio, in 64 bits.
            const auto riffSize = (juce::uint64) bytes.getSize() - 8, dataSize = (juce::uint64) data.body.getSize();
            bytes.copyFrom (&riffSize, 20, 8);
            bytes.copyFrom (&dataSize, 28, 8);
        }

        const auto rich = file ("rich");
        ASSERT_TRUE (rich.replaceWithData (bytes.getData(), bytes.getSize()));
        ASSERT_EQ (run ({ rich.getFullPathName(), file ("rich.wav").getFullPathName() }).exitCode, 0);
        ASSERT_EQ (run ({ c.plain.getFullPathName(), file ("plain.wav").getFullPathName() }).exitCode, 0);

        juce::MemoryBlock fromRich, fromPlain;
        file ("rich.wav").loadFileAsData (fromRich);
        file ("plain.wav").loadFileAsData (fromPlain);
        // More than 100000 bytes shows real audio was rendered, not two empty files.
        EXPECT_GT (fromPlain.getSize(), 100000u);
        // Both runs must write the same bytes: the extra chunks and the order of the chunks change
        // nothing.
        EXPECT_TRUE (fromRich == fromPlain);
    }
}

namespace
{
/** A FLAC file whose STREAMINFO promises frames (36 bits, as the format stores them). */
void promiseFrames (juce::MemoryBlock& flac, juce::uint64 frames)
{
    auto* bytes = static_cast<juce::uint8*> (flac.getData());
    // The low nibble of byte 21 holds the top 4 of the 36 bits, and bytes 22 to 25 the other 32,
    // most significant first: 0x123456789 frames give nibble 1, then 23 45 67 89.
    bytes[21] = (juce::uint8) ((bytes[21] & 0xf0) | ((frames >> 32) & 0x0f));
    for (int i = 0; i < 4; ++i)
        bytes[22 + i] = (juce::uint8) (frames >> (24 - 8 * i));
}
} // namespace

TEST_F (RenderTool, FlacFilesMustDecodeToWhatTheyPromise)
{
    const auto sound = file ("sound.flac");
    {
        juce::Random random (99);
        // 8820 frames of mono, a fifth of a second at 44100 Hz.
        juce::AudioBuffer<float> audio (1, 8820);
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample (0, i, 0.5f * (random.nextFloat() - 0.5f));

        juce::FlacAudioFormat flac;
        std::unique_ptr<juce::OutputStream> stream (sound.createOutputStream());
        std::unique_ptr<juce::AudioFormatWriter> writer (flac.createWriterFor (stream.get(), 44100.0, 1, 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        stream.release();
        ASSERT_TRUE (writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()));
    }

    juce::MemoryBlock good;
    ASSERT_TRUE (sound.loadFileAsData (good));
    ASSERT_EQ (juce::String (static_cast<const char*> (good.getData()), 4), "fLaC");
    const auto out = file ("out.wav");
    ASSERT_EQ (run ({ sound.getFullPathName(), out.getFullPathName() }).exitCode, 0) << "the sound file renders";
    EXPECT_EQ (read (out).getNumSamples(), 8820);
    // Removed, so each case below can check that no output was created.
    ASSERT_TRUE (out.deleteFile());

    struct Case
    {
        const char* name;
        std::function<void (juce::MemoryBlock&)> damage;
        const char* message;
    };

    // A count of 0 means the length is not stated; 0xfffffffff is the largest count 36 bits hold;
    // 8820 + 44100 promises a second more than the file has.
    const Case cases[] = {
        { "no length", [] (auto& bytes) { promiseFrames (bytes, 0); }, "does not say how many frames it holds" },
        { "a length no file of its size can hold", [] (auto& bytes) { promiseFrames (bytes, 0xfffffffffull); }, "bytes of FLAC can hold" },
        { "a second more than it holds", [] (auto& bytes) { promiseFrames (bytes, 8820 + 44100); }, "ends after 8820 of the 52920 frames" },
        { "the last frames cut off", [] (auto& bytes) { bytes.setSize (bytes.getSize() - 300); }, "cannot be decoded after 8192 of the 8820 frames" },
        { "a frame damaged", [] (auto& bytes) { static_cast<char*> (bytes.getData())[bytes.getSize() / 2] ^= 0x5a; }, "frames it promises (a frame" },
        { "more frames than 32 bits count",
          [] (auto& bytes)
          {
              // A PADDING block of a mebibyte makes the file large enough to hold such a length.
              auto* header = static_cast<juce::uint8*> (bytes.getData()) + 4;
              header[0] &= 0x7f; // STREAMINFO is no longer the last block
              const juce::uint8 padding[] = { 0x81, 0x10, 0x00, 0x00 };
              // The first 42 bytes are "fLaC", STREAMINFO's 4-byte header and its 34-byte body;
              // the padding block goes right after them.
              juce::MemoryBlock padded (bytes.getData(), 42);
              padded.append (padding, 4);
              padded.append (filledWith (0, 0x100000).getData(), 0x100000);
              padded.append (static_cast<const char*> (bytes.getData()) + 42, bytes.getSize() - 42);
              bytes = padded;
              // 4294967296 + 8820 frames, a count that no 32-bit number reaches.
              promiseFrames (bytes, 0x100000000ull + 8820);
          },
          "at most 4294967295 can be read" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto bytes = good;
        // Each case damages a fresh copy of the good file.
        c.damage (bytes);
        const auto liar = file ("liar.flac");
        ASSERT_TRUE (liar.replaceWithData (bytes.getData(), bytes.getSize()));

        // Each damaged file must end the run with code 2 and a one-line message naming its
        // problem, and create no output.
        const auto result = run ({ liar.getFullPathName(), out.getFullPathName() });
        EXPECT_EQ (result.exitCode, 2);
        EXPECT_TRUE (result.output.contains (c.message)) << result.output;
        EXPECT_EQ (result.output.trim().indexOfChar ('\n'), -1) << "one line";
        EXPECT_FALSE (out.exists());
    }
}

TEST_F (RenderTool, TempiAtTheEdgesOfTheRangeRender)
{
    // Both ends of the 1 to 999 range are accepted, 999 also written as 999.0.
    for (const auto* tempo : { "1", "999", "999.0" })
    {
        SCOPED_TRACE (tempo);
        EXPECT_EQ (run ({ "--tempo", tempo, "--set", "depth=1", input.getFullPathName(), file ("out.wav").getFullPathName() }).exitCode, 0);
    }
}

TEST_F (RenderTool, AFileSizeLimitIsAReportedWriteError)
{
    // No trap here: the tool itself keeps SIGXFSZ from killing it.
    const auto out = file ("out.wav");
    ASSERT_TRUE (out.replaceWithText ("keep me"));
    const auto namesBefore = namesInFolder();

    // Files stop at 64 KiB again, this time with SIGXFSZ left at its default.
    const auto result = runInBash (R"(ulimit -f 64 && exec "$1" --quiet --write-state "$2" "$3" "$4")",
                                   { file ("s.xml").getFullPathName(), input.getFullPathName(), out.getFullPathName() });

    EXPECT_EQ (result.exitCode, 2);
    EXPECT_TRUE (result.output.contains ("cannot write")) << result.output;
    // The message must also give the reason: the file grew too large.
    EXPECT_TRUE (result.output.contains ("too large")) << result.output;
    EXPECT_EQ (out.loadFileAsString(), "keep me");
    EXPECT_EQ (namesInFolder().joinIntoString (" "), namesBefore.joinIntoString (" ")) << "no document and no temporary file";
}

TEST_F (RenderTool, AnInterruptedRenderLeavesNothingAndDiesOfTheSignal)
{
    const auto longInput = file ("long.wav");
    // Two minutes of audio, rendered one frame per block, so the run lasts long enough to be
    // interrupted.
    writeNoise (longInput, 2, 48000, 120.0);
    const auto out = file ("out.wav");
    ASSERT_TRUE (out.replaceWithText ("keep me"));
    const auto namesBefore = namesInFolder();

    // Job control on, so the background tool does not start with SIGINT ignored; the signal is
    // sent once the tool holds its unnamed output, while it renders in blocks of one frame.
    const auto script = R"sh(set -m
"$1" --quiet --block 1 --write-state "$3" "$4" "$5" & pid=$!
for i in $(seq 400); do ls -l /proc/$pid/fd 2>/dev/null | grep -q "$(dirname "$5")/#.*(deleted)" && break; sleep 0.05; done
kill -"$2" $pid
wait $pid
echo "status $?")sh";

    // The script polls up to 400 times, 0.05 s apart, for an open file in the output's folder
    // whose name starts with # and is marked deleted, then sends the signal and prints wait's
    // status.
    for (const auto* signalName : { "INT", "TERM" })
    {
        SCOPED_TRACE (signalName);
        const auto result = runInBash (script, { signalName, file ("s.xml").getFullPathName(), longInput.getFullPathName(), out.getFullPathName() });
        // A shell reports a process killed by signal N as status 128 + N: 130 for SIGINT and 143
        // for SIGTERM on Linux.
        const auto expected = 128 + (juce::String (signalName) == "INT" ? SIGINT : SIGTERM);

        EXPECT_TRUE (result.output.contains ("status " + juce::String (expected))) << result.output;
        // The old output keeps its text, and no new name appears in the folder.
        EXPECT_EQ (out.loadFileAsString(), "keep me");
        EXPECT_EQ (namesInFolder().joinIntoString (" "), namesBefore.joinIntoString (" "));
    }
}
