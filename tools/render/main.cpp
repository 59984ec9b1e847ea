// vantiro-render: the plug-in's processor as a command-line tool.
#include "core/OfflineRenderer.h"
#include "core/VantiroQM5217AudioProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <iostream>

namespace
{
/** A chord with a clear attack, so the tremolo is obvious to the ear. */
juce::AudioBuffer<float> makeDemoSignal (double sampleRate, double seconds)
{
    const auto length = (int) (sampleRate * seconds);
    juce::AudioBuffer<float> audio (2, length);
    const double frequencies[] = { 110.0, 164.81, 220.0, 277.18, 329.63 };

    for (int i = 0; i < length; ++i)
    {
        const auto t = (double) i / sampleRate;
        const auto envelope = std::min (1.0, t * 200.0) * std::exp (-t * 0.35);
        double left = 0.0, right = 0.0;

        for (size_t k = 0; k < std::size (frequencies); ++k)
        {
            const auto f = frequencies[k];
            const auto voice = std::sin (juce::MathConstants<double>::twoPi * f * t) + 0.3 * std::sin (juce::MathConstants<double>::twoPi * 2.0 * f * t);
            left += voice * (k % 2 == 0 ? 0.6 : 0.4);
            right += voice * (k % 2 == 0 ? 0.4 : 0.6);
        }

        audio.setSample (0, i, (float) (0.12 * envelope * left));
        audio.setSample (1, i, (float) (0.12 * envelope * right));
    }

    return audio;
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    file.getParentDirectory().createDirectory();
    juce::TemporaryFile temporary (file);
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::OutputStream> stream (temporary.getFile().createOutputStream());

        if (stream == nullptr)
            return false;

        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate, (unsigned int) audio.getNumChannels(), 24, {}, 0));

        if (writer == nullptr)
            return false;

        stream.release();

        if (! writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()))
            return false;
    }
    return temporary.overwriteTargetFileWithTemporary();
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    if (argc != 3 || juce::String (argv[1]) != "--demo")
    {
        std::cerr << "usage: vantiro-render --demo OUTPUT.wav\n";
        return 2;
    }

    const juce::File output = juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]);
    constexpr double sampleRate = 48000.0;
    auto audio = makeDemoSignal (sampleRate, 8.0);

    VantiroQM5217AudioProcessor processor;
    OfflineRenderer renderer (processor, {});

    if (! renderer.prepare (audio.getNumChannels()))
        return 1;

    renderer.process (audio);

    if (! writeWav (output, audio, sampleRate))
    {
        std::cerr << "vantiro-render: cannot write " << output.getFullPathName() << "\n";
        return 2;
    }

    std::cout << "vantiro-render: wrote " << output.getFullPathName() << "\n";
    return 0;
}
