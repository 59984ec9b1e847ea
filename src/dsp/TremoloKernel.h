#pragma once

#include "dsp/OnePoleFilter.h"

/** The most samples one call of runTremoloStereo or runTremoloMono takes: the vector loops keep
    their work on the stack.
*/
inline constexpr int tremoloKernelMaxSamples = 512;

/** What the per-sample chain of a tremolo module needs from its filters, held in locals while a
    block runs: the LFO low-pass, the input and output high-passes, and the modulation depth.
*/
struct TremoloKernelState
{
    OnePoleRecursion lfoLowpass;
    OnePoleRecursion inputHighpass;
    OnePoleRecursion outputHighpass;
    double lfoState;
    double inputStateLeft;
    double inputStateRight;
    double outputStateLeft;
    double outputStateRight;
    double depth;
    bool invertRight;
};

/** The per-sample chain for numSamples frames, in place: 33 Hz high-pass, times
    (1 - depth + depth * low-passed LFO) (the right channel with the inverted LFO when
    invertRight is set), 10 Hz high-pass, times the level gain. lfoValues holds the raw LFO
    values; gains holds one gain per sample, or is null for the constant gain. At most
    tremoloKernelMaxSamples per call.
*/
void runTremoloStereo (TremoloKernelState& state, const float* lfoValues, const double* gains, double gain,
                       float* left, float* right, int numSamples) noexcept;

/** The mono form of runTremoloStereo (left states only; the stereo mode has no effect). */
void runTremoloMono (TremoloKernelState& state, const float* lfoValues, const double* gains, double gain,
                     float* samples, int numSamples) noexcept;

/** Whether the vector loops run where the processor has AVX2 and FMA (the default), or the
    plain per-sample loop that every processor runs. Both give the same output within rounding;
    the switch lets the tests hold each of them to the reference.
*/
void setVectorKernelsEnabled (bool enabled) noexcept;
