// How long opening the editor takes: the first time (the artwork is decoded into the image
// cache) and every time after that (from the cache).
#include "core/VantiroQM5217AudioProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <iostream>

namespace
{
double millisecondsToOpenAndClose (VantiroQM5217AudioProcessor& processor)
{
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    editor.reset();
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
}

void openEditor (benchmark::State& state)
{
    VantiroQM5217AudioProcessor processor;

    for (auto _ : state)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        benchmark::DoNotOptimize (editor.get());
    }
}
BENCHMARK (openEditor)->Unit (benchmark::kMillisecond);
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    {
        VantiroQM5217AudioProcessor processor;
        std::cout << "first opening (images decoded): " << millisecondsToOpenAndClose (processor) << " ms" << std::endl;
    }

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
