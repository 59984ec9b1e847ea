#pragma once

#include "dsp/Kernel.h"
#include "dsp/ModuleBase.h"
#include "dsp/OnePoleFilter.h"

#include <cstddef>

/** What the one-pole low-pass and high-pass share: trapezoidal integration with a pre-warped
    cutoff, so that the -3 dB point lies exactly at the cutoff, in double precision with one
    state per channel. The two differ only in which output they take (see OnePoleTaps).

    The block operations run the same recursion as the per-sample ones, onePoleStep; the vector
    kernel steps it four samples at a time (see OnePoleSteps). Mono uses the left state; stereo
    blocks hold interleaved frames (left, right, left, right...).
*/
class OnePoleFilterBase : public ModuleBase
{
public:
    void clearState() noexcept override;
    void initParameters() noexcept override;
    void processStereoSample (double& left, double& right) noexcept override;
    void processMonoSample (double& sample) noexcept override;

    /** Computes the coefficients for the present sample rate: call it again after that changes. */
    void setCutoff (float hz) noexcept;

    [[nodiscard]] float getCutoff() const noexcept { return cutoff; }
    [[nodiscard]] double getWarp() const noexcept { return warp; }
    [[nodiscard]] double getNorm() const noexcept { return norm; }

    void processMonoBlock (double* samples, int numSamples) noexcept;
    void processMonoBlock (Kernel kernel, double* samples, int numSamples) noexcept;
    void processStereoBlock (double* frames, int numFrames) noexcept;
    void processStereoBlock (Kernel kernel, double* frames, int numFrames) noexcept;
    /** The same from float samples into doubles (mono) or interleaved frames (stereo), with the
        conversion done as the filter reads them instead of as a pass of its own.
    */
    void processMonoBlock (Kernel kernel, const float* in, double* out, int numSamples) noexcept;
    void processStereoBlock (Kernel kernel, const float* left, const float* right, double* frames, int numFrames) noexcept;

    /** The filter on its left state alone (numChannels 1) or on both (2), for the block loops of
        the DSP that run it together with the stage it feeds or is fed by (OnePoleRuns.h): they
        advance its states as its own block operations do.
    */
    template <std::size_t numChannels>
    [[nodiscard]] OnePoleChannels<numChannels> channels() noexcept
    {
        static_assert (numChannels == 1 || numChannels == 2);

        if constexpr (numChannels == 1)
            return { taps, monoLanes, { &stateLeft } };
        else
            return { taps, stereoLanes, { &stateLeft, &stateRight } };
    }

    /** Lets go of a state that a NaN or infinite input left behind, and of one that has decayed
        below 1e-30, before it turns denormal and slow. The owner calls it between blocks.
    */
    void settleState() noexcept;

protected:
    enum class Output
    {
        lowpass,
        highpass
    };

    explicit OnePoleFilterBase (Output outputToTake) noexcept;

private:
    void updateTaps() noexcept;
    /** The block operations' loop: the filter alone, from input into out. */
    template <std::size_t numChannels, typename Input>
    void runAlone (Kernel kernel, const Input& input, double* out, int numFrames) noexcept;

    Output output;
    double stateLeft = 0.0;
    double stateRight = 0.0;
    float cutoff = 0.0f;
    double warp = 0.0;
    double norm = 0.0;
    OnePoleTaps taps {};
    // The vector kernel's steps of four frames, laid out for its loops.
    OnePoleLanes<1> monoLanes {};
    OnePoleLanes<2> stereoLanes {};
};
