// The layers between a host's block and the tremolo module, each timed on its own so that their
// differences show what every layer adds per block: the module alone, ProcessingPath (settings
// read, parameters compared, bypass and type logic) and the processor's processBlock (denormal
// guard, host tempo, layout). Stereo at 48 kHz, default settings; each block is refreshed from a
// source buffer first, as in bench/dsp. Figures are ns per frame (the counter "frame").

#include "core/VantiroQM5217AudioProcessor.h"
#include "dsp/OndrelSineWave.h"
#include "engine/audio/ProcessingPath.h"
#include "engine/model/ProgramBank.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;

/** Half-scale noise, the same each run. */
std::vector<float> noise (int length, unsigned seed)
{
    std::vector<float> values ((size_t) length);

    for (auto& value : values)
    {
        seed = seed * 1664525u + 1013904223u;
        value = (float) (seed >> 8) / 16777216.0f - 0.5f;
    }

    return values;
}

void countFrames (benchmark::State& state, int blockSize)
{
    state.counters["frame"] = benchmark::Counter ((double) state.iterations() * blockSize, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void moduleAlone (benchmark::State& state)
{
    const auto blockSize = (int) state.range (0);
    const auto sourceLeft = noise (blockSize, 1u), sourceRight = noise (blockSize, 2u);
    std::vector<float> left ((size_t) blockSize), right ((size_t) blockSize);

    OndrelSineWave module;
    module.setSampleRate ((float) sampleRate);
    module.setMaxBlockSize (blockSize);
    module.prepare();

    for (auto _ : state)
    {
        std::copy (sourceLeft.begin(), sourceLeft.end(), left.begin());
        std::copy (sourceRight.begin(), sourceRight.end(), right.begin());
        module.processStereo (left.data(), right.data(), blockSize);
        benchmark::ClobberMemory();
    }

    countFrames (state, blockSize);
}

void processingPath (benchmark::State& state)
{
    const auto blockSize = (int) state.range (0);
    const auto sourceLeft = noise (blockSize, 1u), sourceRight = noise (blockSize, 2u);
    std::vector<float> left ((size_t) blockSize), right ((size_t) blockSize);

    ProgramBank bank;
    bank.initialise();
    ProcessingPath path (bank);
    path.prepare (sampleRate, blockSize, std::nullopt);

    for (auto _ : state)
    {
        std::copy (sourceLeft.begin(), sourceLeft.end(), left.begin());
        std::copy (sourceRight.begin(), sourceRight.end(), right.begin());
        path.process (left.data(), right.data(), blockSize, std::nullopt);
        benchmark::ClobberMemory();
    }

    countFrames (state, blockSize);
}

void processBlock (benchmark::State& state)
{
    const auto blockSize = (int) state.range (0);
    const auto sourceLeft = noise (blockSize, 1u), sourceRight = noise (blockSize, 2u);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    VantiroQM5217AudioProcessor processor;
    processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    for (auto _ : state)
    {
        std::copy (sourceLeft.begin(), sourceLeft.end(), buffer.getWritePointer (0));
        std::copy (sourceRight.begin(), sourceRight.end(), buffer.getWritePointer (1));
        processor.processBlock (buffer, midi);
        benchmark::ClobberMemory();
    }

    countFrames (state, blockSize);
}

BENCHMARK (moduleAlone)->Arg (64)->Arg (512);
BENCHMARK (processingPath)->Arg (64)->Arg (512);
BENCHMARK (processBlock)->Arg (64)->Arg (512);
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
