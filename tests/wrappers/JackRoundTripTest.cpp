// The Standalone under JACK, seen from another client of the server, as a musician patches it:
// run by JackRoundTrip.sh, which starts a private server and the Standalone with a fresh home
// before this program and stops both after it. The tests run in order in this one process: the
// first looks at the ports before anything is connected, the second connects them.
#include "JackTestClient.h"
#include "ToneEnvelope.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <chrono>
#include <cstdlib>
#include <numbers>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// JUCE names the client after the product (its plug-in name) and numbers the ports.
const std::string product = "Vantiro QM5217";
const std::array<std::string, 2> standaloneInputs { product + ":in_1", product + ":in_2" };
const std::array<std::string, 2> standaloneOutputs { product + ":out_1", product + ":out_2" };
const std::array<std::string, 2> playbackPorts { "system:playback_1", "system:playback_2" };

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;                // the server's period (-p 256), which the render tool is given too
constexpr std::size_t recordedFrames = 24000; // three periods of the default LFO

// The Standalone restarts its device when inputs are connected and ramps the effect in; the
// render's first half second holds its own start. Neither part is compared.
constexpr auto settleTime = 1500ms;
constexpr std::size_t referenceStart = 24000;
constexpr double renderedSeconds = 4.0;
constexpr std::size_t longestPeriod = 96000; // 0.5 Hz; the default rate's is 8000 (6 Hz)

// How far the Standalone's level may lie from the render's at the matched LFO phase. Both run
// the same processor on the same samples, in float, with the same block size and parameters,
// and both LFOs start at phase 0; but the LFO's period is not a whole number of samples (8000.3
// at the default 6 Hz), so the best whole-sample shift can leave the two LFOs up to half a
// sample apart: the level then differs by up to half its largest change from one sample to the
// next (about 1e-4 of the tone's amplitude at the default depth). The tolerance is that whole
// change, measured on the reference, which leaves the other half for the level estimate's error
// (g'^2 and g g'', below 1e-6 of the level) and float rounding (a few 1e-7), plus 1e-5 of the
// amplitude. About 2e-4 (-74 dB): a depth, level or shape off by a tenth of a percent, a
// dropout or a muted input is far outside it.
constexpr double roundingAllowance = 1e-5;

double largestStep (const std::vector<double>& level, std::size_t from)
{
    double largest = 0.0;
    for (auto n = from + 1; n < level.size(); ++n)
        largest = std::max (largest, std::abs (level[n] - level[n - 1]));
    return largest;
}

std::string workFolder()
{
    const char* folder = std::getenv ("VANTIRO_ROUND_TRIP_DIR");
    return folder != nullptr ? folder : "";
}

bool waitFor (const std::function<bool()>& condition, Clock::duration timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (! condition())
    {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for (20ms);
    }
    return true;
}

/** The tone the client plays, as a stereo float WAV for the render tool. */
bool writeTone (const juce::File& file)
{
    const auto frames = (int) (renderedSeconds * sampleRate);
    juce::AudioBuffer<float> tone (2, frames);
    const auto& table = JackTestClient::toneTable();
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < frames; ++i)
            tone.setSample (channel, i, table[(std::size_t) i % table.size()]);

    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer { wav.createWriterFor (new juce::FileOutputStream (file), sampleRate, 2, 32, {}, 0) };
    return writer != nullptr && writer->writeFromAudioSampleBuffer (tone, 0, frames);
}

juce::AudioBuffer<float> readWav (const juce::File& file)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader { wav.createReaderFor (file.createInputStream().release(), true) };
    juce::AudioBuffer<float> audio;
    if (reader == nullptr)
        return audio;
    audio.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    return audio;
}

/** The render tool's output for the tone with the default settings, as the Standalone has them. */
juce::AudioBuffer<float> renderTone (const juce::File& folder, std::string& problem)
{
    const auto input = folder.getChildFile ("tone.wav");
    const auto output = folder.getChildFile ("rendered.wav");
    if (! writeTone (input))
    {
        problem = "cannot write " + input.getFullPathName().toStdString();
        return {};
    }

    juce::ChildProcess render;
    const juce::StringArray command { VANTIRO_RENDER_TOOL,     "--quiet", "--float", "--block", juce::String (blockSize), input.getFullPathName(),
                                      output.getFullPathName() };
    if (! render.start (command) || ! render.waitForProcessToFinish (120000) || render.getExitCode() != 0)
    {
        render.kill();
        problem = "vantiro-render failed: " + render.readAllProcessOutput().toStdString();
        return {};
    }
    return readWav (output);
}

class StandaloneUnderJack : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { client = std::make_unique<JackTestClient> ("vantiro-round-trip", recordedFrames, Clock::now() + 30s); }

    static void TearDownTestSuite() { client.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE (client->isOpen()) << "no JACK server answered (JACK_DEFAULT_SERVER)";
        ASSERT_EQ (client->sampleRate(), sampleRate);
        // The Standalone's first start copies the factory presets and opens its window first.
        ASSERT_TRUE (waitFor ([] { return client->portExists (standaloneOutputs[1]); }, 90s)) << "the Standalone's ports never appeared";
        // The toolkit registers the ports, then connects them in one go when the device opens.
        ASSERT_TRUE (waitFor ([] { return ! client->connectionsOf (standaloneOutputs[1]).empty(); }, 20s)) << "the Standalone's outputs were never connected";
    }

    static inline std::unique_ptr<JackTestClient> client;
};

TEST_F (StandaloneUnderJack, OpensWithItsInputsFreeAndItsOutputsOnThePlayback)
{
    for (std::size_t channel = 0; channel < 2; ++channel)
    {
        SCOPED_TRACE (standaloneInputs[channel]);
        ASSERT_TRUE (client->portExists (standaloneInputs[channel]));
        EXPECT_TRUE (client->connectionsOf (standaloneInputs[channel]).empty());
        EXPECT_EQ (client->connectionsOf (standaloneOutputs[channel]), std::vector<std::string> { playbackPorts[channel] });
    }
}

/** How one recorded channel compares with the render's. */
struct ChannelComparison
{
    ToneEnvelope::Match match;
    double lowest = 0.0, highest = 0.0, tolerance = 0.0;

    [[nodiscard]] bool matches() const noexcept { return match.largestError <= tolerance; }
};

ChannelComparison compare (const std::vector<float>& samples, const std::vector<double>& reference, std::size_t period)
{
    constexpr auto toneRadians = 2.0 * std::numbers::pi / JackTestClient::tonePeriod;
    const auto recorded = ToneEnvelope::levelOf (samples.data(), samples.size(), toneRadians);
    const auto [lowest, highest] = std::minmax_element (recorded.begin(), recorded.end());

    ChannelComparison comparison;
    comparison.lowest = *lowest;
    comparison.highest = *highest;
    comparison.tolerance = largestStep (reference, referenceStart) + roundingAllowance * JackTestClient::toneAmplitude;
    comparison.match = ToneEnvelope::bestMatch (recorded, reference, referenceStart, period);
    return comparison;
}

void print (int channel, const ChannelComparison& c, std::size_t period, int xruns)
{
    const auto amplitude = (double) JackTestClient::toneAmplitude;
    std::cout << "channel " << channel << ": LFO period " << period << " samples, matched at " << c.match.shift - referenceStart
              << "; in fractions of the tone's amplitude: level " << c.lowest / amplitude << " to " << c.highest / amplitude << ", largest difference "
              << c.match.largestError / amplitude << " (rms " << c.match.rmsError / amplitude << "), tolerance " << c.tolerance / amplitude << "; " << xruns
              << " xruns while recording\n";
}

TEST_F (StandaloneUnderJack, PlaysTheTremoloOfWhatComesIn)
{
    const juce::File folder { workFolder() };
    ASSERT_TRUE (folder.isDirectory()) << "VANTIRO_ROUND_TRIP_DIR is not a folder";
    std::string problem;
    const auto rendered = renderTone (folder, problem);
    ASSERT_TRUE (problem.empty()) << problem;
    ASSERT_EQ (rendered.getNumChannels(), 2);
    ASSERT_GE ((std::size_t) rendered.getNumSamples(), referenceStart + longestPeriod / 2 + recordedFrames);

    constexpr auto toneRadians = 2.0 * std::numbers::pi / JackTestClient::tonePeriod;
    std::array<std::vector<double>, 2> references;
    for (std::size_t channel = 0; channel < 2; ++channel)
        references[channel] = ToneEnvelope::levelOf (rendered.getReadPointer ((int) channel), (std::size_t) rendered.getNumSamples(), toneRadians);
    const auto period =
        ToneEnvelope::periodOf (std::vector<double> (references[0].begin() + (std::ptrdiff_t) referenceStart, references[0].end()), 480, longestPeriod / 2);
    ASSERT_GT (period, 0u) << "the rendered level does not repeat: no LFO to match";

    for (std::size_t channel = 0; channel < 2; ++channel)
    {
        ASSERT_TRUE (client->connect (client->toneOutput(), standaloneInputs[channel]));
        ASSERT_TRUE (client->connect (standaloneOutputs[channel], client->recordInput ((int) channel)));
    }
    std::this_thread::sleep_for (settleTime);

    // The dummy driver runs without real-time scheduling on a shared machine, where the server
    // misses deadlines now and then. A recording without an xrun decides; one with xruns that
    // still matches is as good (its samples came through whole); one with xruns that does not
    // is taken again.
    constexpr int attempts = 10;
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        const auto xrunsBefore = client->xruns();
        ASSERT_TRUE (client->record (Clock::now() + 20s)) << "the recording never filled";
        const auto xruns = client->xruns() - xrunsBefore;

        std::array<ChannelComparison, 2> comparisons;
        for (std::size_t channel = 0; channel < 2; ++channel)
        {
            comparisons[channel] = compare (client->recorded ((int) channel), references[channel], period);
            print ((int) channel, comparisons[channel], period, xruns);
        }

        const auto bothMatch = comparisons[0].matches() && comparisons[1].matches();
        if (! bothMatch && xruns > 0)
            continue;

        for (std::size_t channel = 0; channel < 2; ++channel)
        {
            SCOPED_TRACE ("channel " + std::to_string (channel));
            const auto& c = comparisons[channel];
            EXPECT_GT (c.highest, 0.01) << "the Standalone played silence: is its input muted?";
            // The default settings modulate by far more than the tolerance, or nothing is tested.
            EXPECT_GT (c.highest - c.lowest, 100 * c.tolerance);
            EXPECT_LE (c.match.largestError, c.tolerance);
        }
        return;
    }

    FAIL() << "every one of " << attempts << " recordings had xruns and differed from the render";
}
} // namespace
