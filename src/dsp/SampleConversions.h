#pragma once

#include "dsp/Kernel.h"

/*  Float samples into the double precision the DSP's stages run in, and back. Stereo blocks run
    through the stages as interleaved frames (left, right, left, right...). On the way back, a
    value past the float range is held at its edge rather than becoming infinite (a NaN stays
    NaN).
*/

void toDoubles (Kernel kernel, const float* in, double* out, int numSamples) noexcept;
void toFrames (Kernel kernel, const float* left, const float* right, double* frames, int numFrames) noexcept;
void toFloats (Kernel kernel, const double* in, float* out, int numSamples) noexcept;
void fromFrames (Kernel kernel, const double* frames, float* left, float* right, int numFrames) noexcept;
