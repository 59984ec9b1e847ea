/*
 * Runs one render from parsed options in a fixed order: every input is read in full, every output
 * is staged and checked against the inputs and against each other, the settings are applied to a
 * fresh processor, the documents are staged, the audio is rendered, and only then are the outputs
 * finished and published. Each step that fails prints one line and returns 2 before any later step
 * runs, so a failure before publishing leaves no output in place.
 */
#include "RenderJob.h"

#include "AudioInput.h"
#include "DemoSignal.h"
#include "InputFile.h"
#include "InterruptCleanup.h"
#include "StagedOutput.h"
#include "core/OfflineRenderer.h"
#include "core/VantiroQM5217AudioProcessor.h"
#include "dsp/TempoDivisions.h"
#include "engine/model/ParameterTable.h"
#include "engine/model/ParameterText.h"
#include "engine/model/PatchDocument.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <array>
#include <iostream>
#include <limits>
#include <optional>
#include <unistd.h>

namespace params = vantiro::parameters;
namespace patch = vantiro::patch;

namespace
{
// The status of every failure: fail returns it directly, and callers of failRender return it after
// the message has been printed.
constexpr int exitFailure = 2;
// Frames read, rendered and written per pass of renderFile's loop: 65536.
constexpr int chunkFrames = 1 << 16;

using Automation = std::vector<RenderOptions::AutomationEvent>;

int fail (const juce::String& message)
{
    std::cerr << "vantiro-render: " << message << std::endl;
    return exitFailure;
}

// For functions that return std::optional: prints the message as fail does and yields an empty
// optional, so a caller can write return failRender (...).
std::nullopt_t failRender (const juce::String& message)
{
    fail (message);
    return std::nullopt;
}

/** An input already read, and the words that name it in a message. */
struct KnownInput
{
    FileIdentity identity;
    juce::String name;
};

/** Every file the job reads, read in full before anything is written. */
struct JobInputs
{
    std::unique_ptr<AudioInput> audio;
    std::vector<InputFile> settingFiles; // one per setting, empty for those without a file
    Automation automation;
    // The identity of everything read, with the words that name it, so stageOutput can refuse an
    // output that is one of them.
    std::vector<KnownInput> known;
};

/** The files the job writes, staged until the render has succeeded. */
struct JobOutputs
{
    std::unique_ptr<StagedOutput> audio, preset, state;
};

bool isDocumentSetting (const RenderOptions::Setting& setting) noexcept
{
    return setting.kind == RenderOptions::Setting::Kind::preset || setting.kind == RenderOptions::Setting::Kind::state;
}

juce::String settingName (const RenderOptions::Setting& setting)
{
    return juce::String (setting.kind == RenderOptions::Setting::Kind::preset ? "the preset " : "the state ") + setting.file.getFullPathName();
}

// Reads one automation file and appends its events to inputs.automation; an empty result means
// success. The file goes into known once its bytes are valid UTF-8, before its lines are parsed.
juce::String readAutomationFile (const juce::File& file, JobInputs& inputs)
{
    const auto read = InputFile::read (file, InputFile::documentCap);
    const auto name = "the automation file " + file.getFullPathName();

    if (! read.ok())
        return "cannot read " + name + ": " + read.problem;

    const auto* text = static_cast<const char*> (read.bytes.getData());

    // The check reads no further than the block's size, so it does not depend on a terminating
    // zero after the bytes.
    if (! juce::CharPointer_UTF8::isValidString (text, (int) read.bytes.getSize()))
        return "cannot read " + name + ": it is not UTF-8 text";

    inputs.known.push_back ({ read.identity, name });
    juce::String error;

    if (! parseAutomation (juce::String::fromUTF8 (text, (int) read.bytes.getSize()), file.getFileName(), inputs.automation, error))
        return error;

    return {};
}

// Reads the audio input (unless --demo or --no-audio is given), then each preset and state file,
// then each automation file. It stops at the first problem, and every identity read goes into
// known for the output checks.
juce::String readInputs (const RenderOptions& options, JobInputs& inputs)
{
    if (! options.demo && ! options.noAudio)
    {
        juce::String problem;
        inputs.audio = AudioInput::open (options.input, problem);

        if (inputs.audio == nullptr)
            return problem;

        inputs.known.push_back ({ inputs.audio->identity(), "INPUT" });
    }

    for (const auto& setting : options.settings)
    {
        // One entry per setting, even for kinds without a file, so applySettings finds a setting's
        // bytes at the same index i.
        inputs.settingFiles.emplace_back();

        if (! isDocumentSetting (setting))
            continue;

        auto& read = inputs.settingFiles.back();
        read = InputFile::read (setting.file, InputFile::documentCap);

        if (! read.ok())
            return "cannot load " + settingName (setting) + ": " + read.problem;

        inputs.known.push_back ({ read.identity, settingName (setting) });
    }

    for (const auto& file : options.automationFiles)
        if (const auto problem = readAutomationFile (file, inputs); problem.isNotEmpty())
            return problem;

    return {};
}

/** Stages one output, refusing it when it is one of the inputs or an output already staged. */
juce::String stageOutput (const juce::File& file, const juce::String& name, const JobInputs& inputs, const std::vector<const StagedOutput*>& staged,
                          std::unique_ptr<StagedOutput>& output)
{
    juce::String problem;
    output = StagedOutput::prepare (file, problem);

    if (output == nullptr)
        return problem;

    // existingFile is set only when something is already at the output's path; an identity
    // matching an input's means the output would overwrite what is being read.
    if (const auto& existing = output->existingFile())
        for (const auto& input : inputs.known)
            if (input.identity == *existing)
                return name + " is the same file as " + input.name;

    for (const auto* other : staged)
    {
        // Two regular outputs clash when they resolve to the same target. A shared existing file
        // is refused only when this output is regular, so a non-regular output such as a FIFO may
        // be named twice.
        const auto sameTarget = output->isRegular() && other->isRegular() && output->target() == other->target();
        const auto sameFile = output->existingFile() && other->existingFile() && *output->existingFile() == *other->existingFile();

        if (sameTarget || (sameFile && output->isRegular()))
            return name + " is the same file as " + other->requested().getFullPathName();
    }

    return {};
}

// Stages OUTPUT, then --write-preset, then --write-state, each checked against those staged before
// it, so a clash message names the later of the two. The first problem stops the rest.
juce::String prepareOutputs (const RenderOptions& options, const JobInputs& inputs, JobOutputs& outputs)
{
    std::vector<const StagedOutput*> staged;
    juce::String problem;

    if (! options.noAudio)
    {
        problem = stageOutput (options.output, "OUTPUT", inputs, staged, outputs.audio);
        staged.push_back (outputs.audio.get());
    }

    if (problem.isEmpty() && options.writePreset)
    {
        problem = stageOutput (*options.writePreset, "--write-preset " + options.writePreset->getFullPathName(), inputs, staged, outputs.preset);
        staged.push_back (outputs.preset.get());
    }

    if (problem.isEmpty() && options.writeState)
        problem = stageOutput (*options.writeState, "--write-state " + options.writeState->getFullPathName(), inputs, staged, outputs.state);

    return problem;
}

/** A state file holds either the toolkit's binary state block or the document's text. */
std::unique_ptr<juce::XmlElement> parseStateFile (const juce::MemoryBlock& bytes)
{
    // parseStateBlock takes an int size, so a block over INT_MAX bytes skips it. A block that is
    // not a binary state block also falls through to parsing the bytes as document text.
    if (bytes.getSize() <= (size_t) std::numeric_limits<int>::max())
        if (auto fromBlock = patch::parseStateBlock (bytes.getData(), (int) bytes.getSize()))
            return fromBlock;

    return patch::parseBytes (bytes.getData(), bytes.getSize());
}

/** Applies the settings in the order given; an empty result means all went well. */
juce::String applySettings (VantiroQM5217AudioProcessor& processor, const RenderOptions& options, const JobInputs& inputs)
{
    using Kind = RenderOptions::Setting::Kind;

    // All settings act in command-line order on one processor, so each works on what the earlier
    // ones left behind. The first failure stops the rest and is returned.
    for (size_t i = 0; i < options.settings.size(); ++i)
    {
        const auto& setting = options.settings[i];
        const auto& bytes = inputs.settingFiles[i].bytes;

        switch (setting.kind)
        {
            case Kind::parameter:
                // As a host writes it: limited to 0...1.
                processor.getParameters()[setting.index]->setValue (setting.value);
                break;

            case Kind::preset:
            {
                const auto document = patch::parseBytes (bytes.getData(), bytes.getSize());
                if (document == nullptr)
                    return "cannot load the preset " + setting.file.getFullPathName() + ": it is not an XML document";

                const auto result = processor.loadPatch (*document, true);
                // A preset written by a newer version still counts as loaded, with a note on
                // stderr below; any result other than these two is an error.
                if (result != patch::presetApplied && result != patch::newerVersionPreset)
                    return "the preset " + setting.file.getFullPathName() + " did not load (result " + juce::String (result) + ": " + patch::describe (result) +
                           ")";

                if (result == patch::newerVersionPreset)
                    std::cerr << "vantiro-render: note: " << setting.file.getFileName() << " was written by a newer version" << std::endl;
                break;
            }

            case Kind::state:
            {
                const auto document = parseStateFile (bytes);
                if (document == nullptr)
                    return "cannot load the state " + setting.file.getFullPathName() + ": it is not an XML document";

                const auto result = processor.loadPatch (*document, false);
                // A state is passed false where a preset is passed true, and it is accepted only
                // on stateApplied.
                if (result != patch::stateApplied)
                    return "the state " + setting.file.getFullPathName() + " did not load (result " + juce::String (result) + ": " + patch::describe (result) +
                           ")";
                break;
            }

            case Kind::program: processor.setCurrentProgram (setting.index); break;
            case Kind::channel: processor.selectChannel (setting.index); break;
            case Kind::beatLock: processor.setBeatLocked (true); break;
        }
    }

    return {};
}

juce::String documentText (VantiroQM5217AudioProcessor& processor, bool asPresetFile)
{
    // Builds the document from the processor as it is now, under the root tag; asPresetFile
    // chooses between the preset form and the full state.
    juce::XmlElement root (patch::rootTag);
    processor.writePatch (root, asPresetFile);
    return patch::toPresetFileText (root);
}

void stageText (StagedOutput* output, const juce::String& text)
{
    if (output != nullptr)
        output->createStream()->write (text.toRawUTF8(), text.getNumBytesAsUTF8()); // a failure is kept for finish()
}

std::unique_ptr<juce::AudioFormatWriter> createWavWriter (StagedOutput& output, double sampleRate, int numChannels, bool asFloat)
{
    juce::WavAudioFormat wav;
    auto stream = output.createStream();
    // 32-bit float output or 24-bit integer otherwise; no metadata and no quality index are
    // passed.
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate, (unsigned int) numChannels, asFloat ? 32 : 24, {}, 0));

    if (writer != nullptr)
        stream.release(); // the writer owns it now

    return writer;
}

/** Only once every output is complete and on the disk is any of them put in place. */
int publishAll (const JobOutputs& outputs)
{
    // Every output is finished before any is published, so a failed flush leaves all targets
    // unchanged. A publish failing partway is reported at once, and the outputs after it are not
    // published.
    const std::array<StagedOutput*, 3> all { outputs.audio.get(), outputs.preset.get(), outputs.state.get() };
    juce::String problem;

    for (auto* output : all)
        if (output != nullptr && ! output->finish (problem))
            return fail (problem);

    for (auto* output : all)
        if (output != nullptr && ! output->publish (problem))
            return fail (problem);

    return 0;
}

class Progress
{
public:
    // The bar is shown only when it is enabled, there are frames to count and stderr is a
    // terminal, so redirected output never gets control characters; total > 0 also keeps update
    // from dividing by zero.
    Progress (bool enabled, juce::int64 total)
        : show (enabled && total > 0 && isatty (STDERR_FILENO)),
          totalFrames (total)
    {
    }
    ~Progress()
    {
        // Sixty spaces blank the bar line, and the cursor returns to its start, so a later message
        // begins on a clean line.
        if (show)
            std::cerr << "\r" << juce::String::repeatedString (" ", 60) << "\r" << std::flush;
    }

    void update (juce::int64 done) const
    {
        if (! show)
            return;

        // With 48000 of 96000 frames done, fraction is 0.5: 20 of the 40 cells are '#' and the
        // label reads 50%.
        const auto fraction = (double) done / (double) totalFrames;
        const auto filled = (int) (fraction * 40.0);
        std::cerr << "\r[" << juce::String::repeatedString ("#", filled) << juce::String::repeatedString (" ", 40 - filled) << "] " << (int) (fraction * 100.0)
                  << "%" << std::flush;
    }

private:
    bool show;
    juce::int64 totalFrames;
};

/** Host automation: each event lands at the first block boundary at or after its time. */
OfflineRenderer::BlockCallback automationFor (VantiroQM5217AudioProcessor& processor, OfflineRenderer& renderer, const Automation& automation,
                                              double sampleRate)
{
    if (automation.empty())
        return {};

    // The cursor sits in a shared_ptr so that it keeps its place between blocks in every copy of
    // the callback. The events are sorted by time, so it only moves forward. processor, renderer
    // and the event list are captured by reference and must outlive the callback.
    auto next = std::make_shared<size_t> (0);
    return [&processor, &renderer, &automation, sampleRate, next] (juce::int64 position)
    {
        // Applies every event whose time in frames is at or before position. At 48000 Hz an event
        // at 0.01 s is frame 480, so with 512-frame blocks it is skipped at position 0 and applied
        // at 512.
        while (*next < automation.size() && automation[*next].seconds * sampleRate <= (double) position)
        {
            const auto& event = automation[*next];

            if (event.index == RenderOptions::tempoChange)
                renderer.setTempo (event.value);
            else
                processor.getParameters()[event.index]->setValue (event.value);

            ++*next;
        }
    };
}

void printSummary (const juce::File& output, double seconds, double elapsed)
{
    // The speed is divided by at least a microsecond, so a render timed at zero seconds does not
    // divide by zero.
    std::cout << "vantiro-render: " << juce::String (seconds, 2) << " s of audio in " << juce::String (elapsed, 2) << " s ("
              << juce::roundToInt (seconds / juce::jmax (elapsed, 1.0e-6)) << "x real time) -> " << output.getFullPathName() << std::endl;
}

/** Renders the demo into the staged output; returns the seconds rendered, or nothing after
    reporting a failure. */
std::optional<double> renderDemo (VantiroQM5217AudioProcessor& processor, const RenderOptions& options, const Automation& automation, StagedOutput& output)
{
    // The demo is always rendered at 48 kHz, processed in place in one buffer and written whole.
    constexpr double sampleRate = 48000.0;
    auto audio = makeDemoSignal (sampleRate);

    OfflineRenderer::Settings settings;
    settings.sampleRate = sampleRate;
    settings.blockSize = options.blockSize;
    settings.tempo = options.tempo;
    settings.startBeat = options.startBeat;
    OfflineRenderer renderer (processor, settings);

    if (! renderer.prepare (audio.getNumChannels()))
        return failRender ("the plug-in refused a stereo layout");

    renderer.process (audio, automationFor (processor, renderer, automation, sampleRate));

    auto writer = createWavWriter (output, sampleRate, audio.getNumChannels(), options.floatOutput);
    if (writer == nullptr || ! writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()))
        return failRender ("cannot write " + options.output.getFullPathName());

    return audio.getNumSamples() / sampleRate;
}

std::optional<double> renderFile (VantiroQM5217AudioProcessor& processor, const RenderOptions& options, const JobInputs& inputs, StagedOutput& output)
{
    auto& reader = inputs.audio->reader();
    const auto inputChannels = (int) reader.numChannels;
    // --stereo matters only for a mono input; a stereo input keeps its two channels either way.
    // The renderer, the writer and the chunk buffer all use outputChannels.
    const auto monoToStereo = options.monoToStereo && inputChannels == 1;
    const auto outputChannels = monoToStereo ? 2 : inputChannels;

    OfflineRenderer::Settings settings;
    settings.sampleRate = reader.sampleRate;
    settings.blockSize = options.blockSize;
    settings.tempo = options.tempo;
    settings.startBeat = options.startBeat;
    settings.monoInStereoOut = monoToStereo;
    OfflineRenderer renderer (processor, settings);

    if (! renderer.prepare (outputChannels))
        return failRender ("the plug-in refused the layout");

    auto writer = createWavWriter (output, reader.sampleRate, outputChannels, options.floatOutput);
    if (writer == nullptr)
        return failRender ("cannot write " + options.output.getFullPathName());

    const auto automation = automationFor (processor, renderer, inputs.automation, reader.sampleRate);
    // The bar is offered only for inputs longer than one second, and never with --quiet.
    const Progress progress (! options.quiet && reader.lengthInSamples > (juce::int64) reader.sampleRate, reader.lengthInSamples);
    juce::AudioBuffer<float> chunk (outputChannels, chunkFrames);

    for (juce::int64 done = 0; done < reader.lengthInSamples; done += chunkFrames)
    {
        // The last chunk is short: 100000 frames are read as 65536 and then 34464.
        const auto frames = (int) juce::jmin ((juce::int64) chunkFrames, reader.lengthInSamples - done);
        // Cleared each pass, so any channel the read leaves untouched holds silence rather than
        // the previous chunk.
        chunk.clear();

        // Reads from frame done; the reader's left channel is always used, and its right one only
        // when the input has more than one channel.
        if (! reader.read (&chunk, 0, frames, done, true, inputChannels > 1))
            return failRender ("cannot read the input " + options.input.getFullPathName());

        // Asked after every read, before the chunk is rendered, so no frame is written once the
        // input has come up short.
        if (inputs.audio->endedEarly())
            return failRender ("the input " + options.input.getFullPathName() + " ended before its header said");

        // Wraps the first frames of the chunk's channels without copying, so the renderer and the
        // writer see only this chunk's frames.
        juce::AudioBuffer<float> view (chunk.getArrayOfWritePointers(), outputChannels, frames);
        renderer.process (view, automation);

        if (! writer->writeFromAudioSampleBuffer (view, 0, frames))
            return failRender ("cannot write " + options.output.getFullPathName() + ": " + output.describeFailure());

        progress.update (done + frames);
    }

    return (double) reader.lengthInSamples / reader.sampleRate;
}
} // namespace

// One row per parameter (index, ID, default to two places and its display text), then one row per
// tempo division with its text and its length in eighths.
juce::String parameterListing()
{
    juce::String text;
    text << "index  ID           default  text\n";

    for (int i = 0; i < params::numParameters; ++i)
    {
        const auto id = params::idOf (i);
        text << juce::String (i).paddedRight (' ', 7) << juce::String (id.data(), id.size()).paddedRight (' ', 13)
             << juce::String (params::defaultOf (i), 2).paddedRight (' ', 9) << params::displayText (i, params::defaultOf (i)) << "\n";
    }

    text << "\nrateSync divisions (value in ((i - 1) / 18, i / 18]):\n";
    for (int i = 0; i < TempoDivisions::count; ++i)
        text << juce::String (i).paddedLeft (' ', 2) << "  " << juce::String (TempoDivisions::texts[(size_t) i]).paddedRight (' ', 6)
             << juce::String (TempoDivisions::lengthsInEighths[(size_t) i], 3) << " eighths\n";

    return text;
}

// Inputs are read and outputs staged before the processor is built, so a bad path fails without
// constructing the plug-in. Every failure here returns before publishAll.
int runRenderJob (const RenderOptions& options)
{
    const auto started = juce::Time::getMillisecondCounterHiRes();
    // Installed before anything is staged, as InterruptCleanup requires.
    InterruptCleanup::install();
    JobInputs inputs;

    if (const auto problem = readInputs (options, inputs); problem.isNotEmpty())
        return fail (problem);

    JobOutputs outputs;

    if (const auto problem = prepareOutputs (options, inputs, outputs); problem.isNotEmpty())
        return fail (problem);

    VantiroQM5217AudioProcessor processor;

    if (const auto error = applySettings (processor, options, inputs); error.isNotEmpty())
        return fail (error);

    // The documents keep the settings as given, before any automation moves them; they are
    // written only once the render has succeeded.
    stageText (outputs.preset.get(), documentText (processor, true));
    stageText (outputs.state.get(), documentText (processor, false));

    // Stays empty for --no-audio, which skips the render and the summary but still publishes the
    // documents.
    std::optional<double> rendered;

    if (! options.noAudio)
    {
        rendered = options.demo ? renderDemo (processor, options, inputs.automation, *outputs.audio) : renderFile (processor, options, inputs, *outputs.audio);

        // The render has already printed its message, so only the status is returned here.
        if (! rendered)
            return exitFailure;
    }

    if (const auto status = publishAll (outputs); status != 0)
        return status;

    if (rendered)
        printSummary (options.output, *rendered, (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0);

    return 0;
}
