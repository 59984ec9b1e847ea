/*
 * Times the three tremolo modules and a plain copy with Google Benchmark. registerAll fixes each
 * row's channel mode, block size and input kind in a lambda before main hands control to the
 * library. runModule sets up one module and, for silent rows, warms it with loud noise. Each timed
 * iteration then copies the next block of a 64-block noise source into the work buffers and
 * processes them in place. runMemcpy does the copy alone, and both runners finish in
 * setFrameCounters.
 */
#include "dsp/OndrelSineWave.h"
#include "dsp/OndrelSquareWave.h"
#include "dsp/OndrelTriangleWave.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#if defined(__SSE__)
 #include <xmmintrin.h>
#endif

/*  Cost of the tremolo modules per frame at 48 kHz, as the processor drives them: stereo
    (two channels, stereo mode on) and mono, blocks of 64 and 512. Each block is refreshed from
    a source buffer before it is processed in place; the "memcpy" rows measure that copy alone,
    the floor under every figure. "silent" rows process silence after ten seconds of loud
    noise, with and without flush-to-zero, to show that decaying filter states cost nothing
    extra. The figure to read is the counter "frame", in ns per frame.
*/

namespace
{
constexpr float sampleRate = 48000.0f;

// Type 0 gives the sine module, 1 the square, and any other value the triangle.
std::unique_ptr<ModuleModel> makeModule (int type)
{
    switch (type)
    {
        case 0: return std::make_unique<OndrelSineWave>();
        case 1: return std::make_unique<OndrelSquareWave>();
        default: return std::make_unique<OndrelTriangleWave>();
    }
}

std::vector<float> noise (int n, unsigned seed, float level)
{
    std::vector<float> x (static_cast<size_t> (n));
    unsigned state = seed;

    for (auto& v : x)
    {
        // A linear congruential generator, so each seed yields the same sequence on every run and
        // the two channels differ only through their seeds.
        state = state * 1664525u + 1013904223u;
        // The top 24 bits over 2^24 give a value in [0, 1); after subtracting 0.5 and scaling,
        // level 0.5 yields samples in [-0.25, 0.25) and level 0 yields pure silence.
        v = level * (static_cast<float> (state >> 8) / 16777216.0f - 0.5f);
    }

    return x;
}

/** Flush-to-zero and denormals-are-zero for the calling thread while it lives. */
class ScopedFlushToZero
{
public:
    explicit ScopedFlushToZero (bool enable) noexcept
    {
#if defined(__SSE__)
        // The register is saved even when enable is false, so the destructor's restore leaves the
        // thread as it found it either way.
        saved = _mm_getcsr();
        if (enable)
            _mm_setcsr (saved | 0x8040u);
#else
        juce::ignoreUnused (enable);
#endif
    }

    ~ScopedFlushToZero()
    {
#if defined(__SSE__)
        _mm_setcsr (saved);
#endif
    }

    ScopedFlushToZero (const ScopedFlushToZero&) = delete;
    ScopedFlushToZero& operator= (const ScopedFlushToZero&) = delete;

private:
    unsigned saved = 0;
};

enum class Input
{
    normal,
    silentAfterLoud
};

void setFrameCounters (benchmark::State& state, int blockSize)
{
    // With the iteration-invariant rate the counter is blockSize times iterations over elapsed
    // time, and kInvert turns that into time per frame: 1000 iterations of 512 frames in 1 ms give
    // about 1.95 ns.
    const auto frames = static_cast<double> (blockSize);
    state.SetItemsProcessed (state.iterations() * blockSize);
    // Seconds per frame: printed with its SI prefix, as "frame=1.23ns".
    state.counters["frame"] = benchmark::Counter (frames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void runModule (benchmark::State& state, int type, bool stereo, int blockSize, Input input, bool flushToZero)
{
    // Constructed first so the mode covers module setup, the warm-up and every timed iteration,
    // and is restored when runModule returns.
    const ScopedFlushToZero ftz (flushToZero);

    // Setup runs once, outside the timed loop, in this order before any process call: rate,
    // maximum block, reset, parameters, prepare.
    auto module = makeModule (type);
    module->setSampleRate (sampleRate);
    module->setMaxBlockSize (16384);
    module->resetAll();
    module->setParam (1, stereo ? 1.0f : 0.0f);
    module->setParam (5, 0.8f);
    module->prepare();

    // Many different blocks, so the source is not one hot cache line pattern.
    constexpr int sourceBlocks = 64;
    // Silent rows use level 0, so both source buffers hold only zeros.
    const float level = input == Input::normal ? 0.5f : 0.0f;
    const auto sourceLeft = noise (blockSize * sourceBlocks, 1u, level);
    const auto sourceRight = noise (blockSize * sourceBlocks, 2u, level);
    std::vector<float> left (static_cast<size_t> (blockSize)), right (static_cast<size_t> (blockSize));

    if (input == Input::silentAfterLoud)
    {
        auto loudLeft = noise (blockSize, 3u, 1.0f), loudRight = noise (blockSize, 4u, 1.0f);

        // Ten seconds at 48 kHz is 480000 frames: 938 blocks of 512 or 7500 blocks of 64, each
        // restored from the loud copies first because processing overwrites them.
        for (int done = 0; done < static_cast<int> (sampleRate) * 10; done += blockSize)
        {
            left = loudLeft;
            right = loudRight;
            if (stereo)
                module->processStereo (left.data(), right.data(), blockSize);
            else
                module->processMono (left.data(), blockSize);
        }
    }

    int block = 0;
    const size_t bytes = static_cast<size_t> (blockSize) * sizeof (float);

    for (auto _ : state)
    {
        // block cycles 0 to 63, so the offset walks the whole source and wraps; the 65th iteration
        // reads from offset 0 again.
        const size_t offset = static_cast<size_t> (block * blockSize);
        block = (block + 1) % sourceBlocks;
        std::memcpy (left.data(), sourceLeft.data() + offset, bytes);

        if (stereo)
        {
            std::memcpy (right.data(), sourceRight.data() + offset, bytes);
            module->processStereo (left.data(), right.data(), blockSize);
        }
        else
        {
            module->processMono (left.data(), blockSize);
        }

        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
        benchmark::ClobberMemory();
    }

    setFrameCounters (state, blockSize);
}

// Repeats runModule's copy step and nothing else, so its figure is the floor under the module row
// with the same channels and block size.
void runMemcpy (benchmark::State& state, bool stereo, int blockSize)
{
    constexpr int sourceBlocks = 64;
    const auto sourceLeft = noise (blockSize * sourceBlocks, 1u, 0.5f);
    const auto sourceRight = noise (blockSize * sourceBlocks, 2u, 0.5f);
    std::vector<float> left (static_cast<size_t> (blockSize)), right (static_cast<size_t> (blockSize));
    const size_t bytes = static_cast<size_t> (blockSize) * sizeof (float);
    int block = 0;

    for (auto _ : state)
    {
        const size_t offset = static_cast<size_t> (block * blockSize);
        block = (block + 1) % sourceBlocks;
        std::memcpy (left.data(), sourceLeft.data() + offset, bytes);

        if (stereo)
            std::memcpy (right.data(), sourceRight.data() + offset, bytes);

        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
        benchmark::ClobberMemory();
    }

    setFrameCounters (state, blockSize);
}

void registerAll()
{
    const char* typeNames[] = { "Sine", "Square", "Triangle" };

    // Per channel mode, two block sizes each get one memcpy row and three module rows, plus six
    // silent rows at 512, so 28 benchmarks in all, named like Sine/stereo/64 or
    // Square/mono/512/silent/ftz.
    for (const bool stereo : { true, false })
    {
        const std::string channels = stereo ? "stereo" : "mono";

        for (const int blockSize : { 64, 512 })
        {
            const std::string suffix = "/" + channels + "/" + std::to_string (blockSize);

            // The lambdas capture stereo, blockSize and type by value, since the loop variables
            // are gone by the time the benchmarks run.
            benchmark::RegisterBenchmark (("memcpy" + suffix).c_str(), [=] (benchmark::State& s) { runMemcpy (s, stereo, blockSize); });

            for (int type = 0; type < 3; ++type)
                benchmark::RegisterBenchmark ((std::string (typeNames[type]) + suffix).c_str(),
                                              [=] (benchmark::State& s) { runModule (s, type, stereo, blockSize, Input::normal, false); });
        }

        for (int type = 0; type < 3; ++type)
        {
            for (const bool ftz : { false, true })
            {
                const std::string name = std::string (typeNames[type]) + "/" + channels + "/512/silent" + (ftz ? "/ftz" : "/noftz");
                benchmark::RegisterBenchmark (name.c_str(), [=] (benchmark::State& s) { runModule (s, type, stereo, 512, Input::silentAfterLoud, ftz); });
            }
        }
    }
}
} // namespace

int main (int argc, char** argv)
{
    juce::MessageManager::getInstance();
    registerAll();
    benchmark::Initialize (&argc, argv);

    // Initialize removes the flags it understands; anything left over ends the program with status
    // 1.
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    juce::MessageManager::deleteInstance();
    return 0;
}
