#include "RenderJob.h"

#include "DemoSignal.h"
#include "core/OfflineRenderer.h"
#include "core/ParameterTable.h"
#include "core/ParameterText.h"
#include "core/PatchDocument.h"
#include "core/VantiroQM5217AudioProcessor.h"
#include "dsp/TempoDivisions.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <iostream>
#include <unistd.h>

namespace params = vantiro::parameters;
namespace patch = vantiro::patch;

namespace
{
constexpr int exitFailure = 2;
constexpr int chunkFrames = 1 << 16;

int fail (const juce::String& message)
{
    std::cerr << "vantiro-render: " << message << std::endl;
    return exitFailure;
}

/** A state file holds either the toolkit's binary state block or the document's text. */
std::unique_ptr<juce::XmlElement> readStateFile (const juce::File& file, juce::String& whyNot)
{
    juce::MemoryBlock bytes;

    if (file.getSize() > patch::maximumDocumentBytes + 8)
    {
        whyNot = "it is too large";
        return {};
    }

    if (! file.existsAsFile() || ! file.loadFileAsData (bytes))
    {
        whyNot = "it cannot be read";
        return {};
    }

    if (auto fromBlock = patch::parseStateBlock (bytes.getData(), (int) bytes.getSize()))
        return fromBlock;

    return patch::readDocumentFile (file, whyNot);
}

/** Applies the settings in the order given; an empty result means all went well. */
juce::String applySettings (VantiroQM5217AudioProcessor& processor, const RenderOptions& options)
{
    using Kind = RenderOptions::Setting::Kind;

    for (const auto& setting : options.settings)
    {
        juce::String whyNot;

        switch (setting.kind)
        {
            case Kind::parameter:
                // As a host writes it: limited to 0...1.
                processor.getParameters()[setting.index]->setValue (setting.value);
                break;

            case Kind::preset:
            {
                const auto document = patch::readDocumentFile (setting.file, whyNot);
                if (document == nullptr)
                    return "cannot load the preset " + setting.file.getFullPathName() + ": " + whyNot;

                const auto result = processor.loadPatch (*document, true);
                if (result != patch::presetApplied && result != patch::newerVersionPreset)
                    return "the preset " + setting.file.getFullPathName() + " did not load (result " + juce::String (result) + ": " + patch::describe (result) + ")";

                if (result == patch::newerVersionPreset)
                    std::cerr << "vantiro-render: note: " << setting.file.getFileName() << " was written by a newer version" << std::endl;
                break;
            }

            case Kind::state:
            {
                const auto document = readStateFile (setting.file, whyNot);
                if (document == nullptr)
                    return "cannot load the state " + setting.file.getFullPathName() + ": " + whyNot;

                const auto result = processor.loadPatch (*document, false);
                if (result != patch::stateApplied)
                    return "the state " + setting.file.getFullPathName() + " did not load (result " + juce::String (result) + ": " + patch::describe (result) + ")";
                break;
            }

            case Kind::program: processor.setCurrentProgram (setting.index); break;
            case Kind::channel: processor.selectChannel (setting.index); break;
        }
    }

    return {};
}

bool writeDocuments (VantiroQM5217AudioProcessor& processor, const RenderOptions& options)
{
    const auto write = [&] (const juce::File& file, bool asPresetFile)
    {
        juce::XmlElement root (patch::rootTag);
        processor.writePatch (root, asPresetFile);
        return file.replaceWithText (patch::toPresetFileText (root), false, false, nullptr);
    };

    if (options.writePreset && ! write (*options.writePreset, true))
        return fail ("cannot write " + options.writePreset->getFullPathName()) == 0;

    if (options.writeState && ! write (*options.writeState, false))
        return fail ("cannot write " + options.writeState->getFullPathName()) == 0;

    return true;
}

/** Writes through a temporary file beside the output, renamed over it only when complete. */
class OutputFile
{
public:
    OutputFile (const juce::File& target, double sampleRate, int numChannels, bool asFloat)
        : temporary (target)
    {
        auto stream = temporary.getFile().createOutputStream();
        if (stream == nullptr)
            return;

        juce::WavAudioFormat wav;
        writer.reset (wav.createWriterFor (stream.get(), sampleRate, (unsigned int) numChannels, asFloat ? 32 : 24, {}, 0));
        if (writer != nullptr)
            stream.release(); // the writer owns it now
    }

    bool isOpen() const noexcept { return writer != nullptr; }
    bool write (const juce::AudioBuffer<float>& audio, int numFrames) { return writer->writeFromAudioSampleBuffer (audio, 0, numFrames); }

    bool commit()
    {
        writer.reset(); // flushes and closes the file
        return temporary.overwriteTargetFileWithTemporary();
    }

private:
    juce::TemporaryFile temporary;
    std::unique_ptr<juce::AudioFormatWriter> writer;
};

class Progress
{
public:
    Progress (bool enabled, juce::int64 total) : show (enabled && total > 0 && isatty (STDERR_FILENO)), totalFrames (total) {}
    ~Progress()
    {
        if (show)
            std::cerr << "\r" << juce::String::repeatedString (" ", 60) << "\r" << std::flush;
    }

    void update (juce::int64 done) const
    {
        if (! show)
            return;

        const auto fraction = (double) done / (double) totalFrames;
        const auto filled = (int) (fraction * 40.0);
        std::cerr << "\r[" << juce::String::repeatedString ("#", filled) << juce::String::repeatedString (" ", 40 - filled) << "] "
                  << (int) (fraction * 100.0) << "%" << std::flush;
    }

private:
    bool show;
    juce::int64 totalFrames;
};

/** Host automation: each event lands at the first block boundary at or after its time. */
OfflineRenderer::BlockCallback automationFor (VantiroQM5217AudioProcessor& processor, const RenderOptions& options, double sampleRate)
{
    if (options.automation.empty())
        return {};

    auto next = std::make_shared<size_t> (0);
    return [&processor, &options, sampleRate, next] (juce::int64 position)
    {
        while (*next < options.automation.size() && options.automation[*next].seconds * sampleRate <= (double) position)
        {
            const auto& event = options.automation[*next];
            processor.getParameters()[event.index]->setValue (event.value);
            ++*next;
        }
    };
}

void printSummary (const juce::File& output, double seconds, double elapsed)
{
    std::cout << "vantiro-render: " << juce::String (seconds, 2) << " s of audio in " << juce::String (elapsed, 2) << " s ("
              << juce::roundToInt (seconds / juce::jmax (elapsed, 1.0e-6)) << "x real time) -> " << output.getFullPathName() << std::endl;
}

int renderDemo (VantiroQM5217AudioProcessor& processor, const RenderOptions& options)
{
    constexpr double sampleRate = 48000.0;
    const auto started = juce::Time::getMillisecondCounterHiRes();
    auto audio = makeDemoSignal (sampleRate);

    OfflineRenderer::Settings settings;
    settings.sampleRate = sampleRate;
    settings.blockSize = options.blockSize;
    settings.tempo = options.tempo;
    OfflineRenderer renderer (processor, settings);

    if (! renderer.prepare (audio.getNumChannels()))
        return fail ("the plug-in refused a stereo layout");

    renderer.process (audio, automationFor (processor, options, sampleRate));

    OutputFile output (options.output, sampleRate, audio.getNumChannels(), options.floatOutput);
    if (! output.isOpen() || ! output.write (audio, audio.getNumSamples()) || ! output.commit())
        return fail ("cannot write " + options.output.getFullPathName());

    printSummary (options.output, audio.getNumSamples() / sampleRate, (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0);
    return 0;
}

int renderFile (VantiroQM5217AudioProcessor& processor, const RenderOptions& options)
{
    const auto started = juce::Time::getMillisecondCounterHiRes();

    if (! options.input.existsAsFile())
        return fail ("cannot read the input " + options.input.getFullPathName());

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (options.input));

    if (reader == nullptr)
        return fail ("unknown audio format: " + options.input.getFullPathName() + " (WAV, AIFF or FLAC expected)");

    const auto inputChannels = (int) reader->numChannels;
    if (inputChannels < 1 || inputChannels > 2)
        return fail ("the input has " + juce::String (inputChannels) + " channels; mono or stereo expected");

    const auto monoToStereo = options.monoToStereo && inputChannels == 1;
    const auto outputChannels = monoToStereo ? 2 : inputChannels;

    OfflineRenderer::Settings settings;
    settings.sampleRate = reader->sampleRate;
    settings.blockSize = options.blockSize;
    settings.tempo = options.tempo;
    settings.monoInStereoOut = monoToStereo;
    OfflineRenderer renderer (processor, settings);

    if (! renderer.prepare (outputChannels))
        return fail ("the plug-in refused the layout");

    OutputFile output (options.output, reader->sampleRate, outputChannels, options.floatOutput);
    if (! output.isOpen())
        return fail ("cannot write " + options.output.getFullPathName());

    const auto automation = automationFor (processor, options, reader->sampleRate);
    const Progress progress (! options.quiet && reader->lengthInSamples > (juce::int64) reader->sampleRate, reader->lengthInSamples);
    juce::AudioBuffer<float> chunk (outputChannels, chunkFrames);

    for (juce::int64 done = 0; done < reader->lengthInSamples; done += chunkFrames)
    {
        const auto frames = (int) juce::jmin ((juce::int64) chunkFrames, reader->lengthInSamples - done);
        chunk.clear();

        if (! reader->read (&chunk, 0, frames, done, true, inputChannels > 1))
            return fail ("cannot read the input " + options.input.getFullPathName());

        juce::AudioBuffer<float> view (chunk.getArrayOfWritePointers(), outputChannels, frames);
        renderer.process (view, automation);

        if (! output.write (view, frames))
            return fail ("cannot write " + options.output.getFullPathName());

        progress.update (done + frames);
    }

    if (! output.commit())
        return fail ("cannot write " + options.output.getFullPathName());

    printSummary (options.output, (double) reader->lengthInSamples / reader->sampleRate, (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0);
    return 0;
}

bool sameFile (const juce::File& a, const juce::File& b)
{
    return a == b || (a.exists() && b.exists() && a.getLinkedTarget() == b.getLinkedTarget());
}
} // namespace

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

int runRenderJob (const RenderOptions& options)
{
    if (! options.demo && ! options.noAudio && sameFile (options.input, options.output))
        return fail ("OUTPUT is the same file as INPUT");

    VantiroQM5217AudioProcessor processor;

    if (const auto error = applySettings (processor, options); error.isNotEmpty())
        return fail (error);

    if (! writeDocuments (processor, options))
        return exitFailure;

    if (options.noAudio)
        return 0;

    return options.demo ? renderDemo (processor, options) : renderFile (processor, options);
}
