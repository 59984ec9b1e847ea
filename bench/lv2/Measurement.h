#pragma once

#include "BenchSubject.h"

#include <vector>

/** The signal every subject processes: a stereo pair of tones with a little noise, and its
    mono mix for a plug-in with a single input that makes more channels of it (a mono plug-in
    with one output runs once per channel instead). Its length is a whole number of the
    largest block.
*/
struct TestSignal
{
    std::vector<float> left, right, mono;

    static TestSignal make (double seconds, double sampleRate, int largestBlock);
    int frames() const noexcept { return static_cast<int> (left.size()); }
};

/** What the host saw over the repetitions of one case. */
struct RunReport
{
    bool nonFinite = false; // an output sample was NaN or infinite
    bool silent = true;     // every output sample was zero
    long blocks = 0;
    long preempted = 0;           // blocks left out: the scheduler took the CPU away during run
    long waited = 0;              // blocks whose run call gave up the CPU itself (a lock or system call)
    double clockOverheadNs = 0.0; // the latest repetition's cost of two clock reads in a row
};

/** Runs the whole signal through the subject in blocks of blockSize after warmUpFrames of it,
    timing each run call alone. Returns ns per frame over the blocks that ran undisturbed: a
    block during which the thread was preempted measures the other process, not the plug-in.
    The clock's own cost is measured beside every block, under the same conditions, and
    subtracted. Returns NaN if no block ran undisturbed.
*/
double timeRepetition (BenchSubject& subject, const TestSignal& signal, int blockSize, int warmUpFrames, RunReport& report);

double median (std::vector<double> values);
