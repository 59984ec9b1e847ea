#pragma once

/** The LFO waveforms over a block of phases, in place: the same formulas as the oscillators'
    nextSample, in loops that vectorise.
*/
namespace WaveKernels
{
/** The bent raised cosine for bend coefficient c (OndrelOsc). */
void bentCosine (float* values, int numSamples, float c) noexcept;
/** 1 before the duty cycle, 0 from it on (OndrelOscSquare). */
void pulse (float* values, int numSamples, float dutyCycle) noexcept;
/** The triangle with its corner at the breakpoint (OndrelOscTriangle). */
void triangle (float* values, int numSamples, float breakpoint, float fallScale, float riseScale) noexcept;
} // namespace WaveKernels
