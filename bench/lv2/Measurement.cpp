/*
 * Times a subject's run calls over a fixed test signal, one block at a time. For each block, feed
 * copies the signal into the subject's inputs, then prepareRun is called, then run is timed
 * between two clock reads with a third read right after. Context-switch counts from getrusage
 * taken around that span decide whether the block counts. inspect folds each block's output into
 * the RunReport's sticky flags. The clock's cost, taken as the median of the empty intervals, is
 * subtracted before the result is divided by the frames counted.
 */
#include "Measurement.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include <sys/resource.h>

namespace
{
using Clock = std::chrono::steady_clock;

double nanoseconds (Clock::duration d) { return std::chrono::duration<double, std::nano> (d).count(); }

// Copies blockSize samples starting at start; the callers keep start + blockSize within the
// signal.
void feed (BenchSubject& subject, const TestSignal& signal, int start, int blockSize)
{
    const auto bytes = static_cast<size_t> (blockSize) * sizeof (float);

    if (subject.numInputs() == 1)
    {
        std::memcpy (subject.input (0), signal.mono.data() + start, bytes);
        return;
    }

    // Inputs alternate left and right, so with four inputs channels 0 and 2 both get left.
    for (int c = 0; c < subject.numInputs(); ++c)
        std::memcpy (subject.input (c), (c % 2 == 0 ? signal.left : signal.right).data() + start, bytes);
}

// The flags are sticky across blocks and repetitions: one non-finite sample sets nonFinite, and
// one non-zero sample clears silent.
void inspect (const BenchSubject& subject, int blockSize, RunReport& report)
{
    for (int c = 0; c < subject.numOutputs(); ++c)
    {
        const float* out = subject.output (c);

        for (int i = 0; i < blockSize; ++i)
        {
            report.nonFinite = report.nonFinite || ! std::isfinite (out[i]);
            report.silent = report.silent && out[i] == 0.0f;
        }
    }
}

struct ContextSwitches
{
    long involuntary = 0, voluntary = 0;

    static ContextSwitches ofThisThread() noexcept
    {
        rusage usage {};
        // Counts for the calling thread alone, not for the whole process.
        getrusage (RUSAGE_THREAD, &usage);
        return { usage.ru_nivcsw, usage.ru_nvcsw };
    }
};
} // namespace

TestSignal TestSignal::make (double seconds, double sampleRate, int largestBlock)
{
    // At least one block. For example, the minimum 0.05 s gives 2400 / 512 = 4 blocks, or 2048
    // frames.
    const int blocks = std::max (1, static_cast<int> (seconds * sampleRate) / largestBlock);
    const auto frames = static_cast<size_t> (blocks * largestBlock);

    TestSignal signal;
    signal.left.resize (frames);
    signal.right.resize (frames);
    signal.mono.resize (frames);

    // A fixed seed, so every call, and so every case, gets the identical signal.
    unsigned noiseState = 12345u;
    const auto noise = [&noiseState]
    {
        noiseState = noiseState * 1664525u + 1013904223u;
        // The top 24 bits of the state, scaled into [0, 1) and centred to [-0.5, 0.5).
        return static_cast<float> (noiseState >> 8) / 16777216.0f - 0.5f;
    };

    const double step = 2.0 * std::numbers::pi / sampleRate;

    for (size_t i = 0; i < frames; ++i)
    {
        const double t = static_cast<double> (i);
        signal.left[i] = 0.4f * static_cast<float> (std::sin (220.0 * step * t)) + 0.05f * noise();
        signal.right[i] = 0.4f * static_cast<float> (std::sin (277.0 * step * t)) + 0.05f * noise();
        signal.mono[i] = 0.5f * (signal.left[i] + signal.right[i]);
    }

    return signal;
}

double timeRepetition (BenchSubject& subject, const TestSignal& signal, int blockSize, int warmUpFrames, RunReport& report)
{
    const int frames = signal.frames();

    // Untimed, and leaves the report untouched. It is capped at the signal's length.
    for (int start = 0; start + blockSize <= std::min (warmUpFrames, frames); start += blockSize)
    {
        feed (subject, signal, start, blockSize);
        subject.prepareRun();
        subject.run (static_cast<std::uint32_t> (blockSize));
    }

    Clock::duration total {};
    long counted = 0;
    std::vector<double> emptyIntervals;
    emptyIntervals.reserve (static_cast<size_t> (frames / blockSize));

    for (int start = 0; start + blockSize <= frames; start += blockSize)
    {
        feed (subject, signal, start, blockSize);
        subject.prepareRun();

        const auto before = ContextSwitches::ofThisThread();
        const auto t0 = Clock::now();
        subject.run (static_cast<std::uint32_t> (blockSize));
        const auto t1 = Clock::now();
        // The empty interval t1 to t2 is read right after run, under the same cache and frequency
        // conditions.
        const auto t2 = Clock::now();
        const auto after = ContextSwitches::ofThisThread();

        ++report.blocks;
        inspect (subject, blockSize, report);

        if (after.voluntary != before.voluntary)
            ++report.waited; // the plug-in's own doing: it stays in the figure

        // A block preempted by the scheduler is left out of both the total and the overhead
        // sample.
        if (after.involuntary != before.involuntary)
        {
            ++report.preempted;
            continue;
        }

        total += t1 - t0;
        ++counted;
        emptyIntervals.push_back (nanoseconds (t2 - t1));
    }

    if (counted == 0)
        return std::numeric_limits<double>::quiet_NaN();

    report.clockOverheadNs = median (std::move (emptyIntervals));
    // One clock overhead is subtracted per counted block, clamped at 0. For example, 100000 ns
    // over 100 blocks at 30 ns overhead leaves 97000 ns, divided by 100 × 64 frames.
    const double runTime = std::max (0.0, nanoseconds (total) - report.clockOverheadNs * static_cast<double> (counted));
    return runTime / (static_cast<double> (counted) * blockSize);
}

// Takes values by value because nth_element reorders them. For an even count it averages the two
// middle values: {4, 1, 3, 2} puts 3 at middle, and the largest of the lower half is 2, giving
// 2.5. Returns 0 when empty.
double median (std::vector<double> values)
{
    if (values.empty())
        return 0.0;

    const auto middle = values.begin() + static_cast<std::ptrdiff_t> (values.size() / 2);
    std::nth_element (values.begin(), middle, values.end());

    if (values.size() % 2 != 0)
        return *middle;

    return 0.5 * (*middle + *std::max_element (values.begin(), middle));
}
