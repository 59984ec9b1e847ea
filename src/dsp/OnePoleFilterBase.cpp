/*
 * Holds the shared one-pole filter's parameters and states. setCutoff derives warp and norm from
 * the stored sample rate, and updateTaps builds the scalar taps and the mono and stereo lane
 * layouts from them. The per-sample methods step stateLeft, and stateRight for stereo, directly.
 * The block methods pass channels() to onepole::run through runAlone.
 */
#include "dsp/OnePoleFilterBase.h"

#include "dsp/OnePoleRuns.h"
#include "dsp/StageLoop.h"

#include <cmath>

namespace
{
inline double settled (double state) noexcept { return std::abs (state) >= 1.0e-30 && std::isfinite (state) ? state : 0.0; }

} // namespace

template <std::size_t numChannels, typename Input>
void OnePoleFilterBase::runAlone (Kernel kernel, const Input& input, double* out, int numFrames) noexcept
{
    // Unchanged adds no stage after the filter, and FramesOutput stores the result interleaved
    // into out.
    lanes::runIn (kernel, [&] (auto lanes) VANTIRO_INLINE_BODY
                  { onepole::run<decltype (lanes)> (channels<numChannels>(), input, stages::Unchanged {}, stages::FramesOutput { out }, numFrames); });
}

OnePoleFilterBase::OnePoleFilterBase (Output outputToTake) noexcept
    : output (outputToTake)
{
    OnePoleFilterBase::clearState();
    OnePoleFilterBase::initParameters();
}

void OnePoleFilterBase::clearState() noexcept
{
    stateLeft = 0.0;
    stateRight = 0.0;
}

void OnePoleFilterBase::initParameters() noexcept
{
    cutoff = 0.0f;
    warp = 0.0;
    norm = 0.0;
    updateTaps();
}

void OnePoleFilterBase::setCutoff (float hz) noexcept
{
    cutoff = hz;
    // This uses the sampleRate already stored, so setCutoff must be called again after any rate
    // change.
    warp = onePoleWarp (hz, sampleRate);
    // For example, warp 1 gives norm 0.5.
    norm = 1.0 / (warp + 1.0);
    updateTaps();
}

void OnePoleFilterBase::updateTaps() noexcept
{
    taps = output == Output::lowpass ? OnePoleTaps::lowpass (warp, norm) : OnePoleTaps::highpass (warp, norm);
    // The mono and stereo layouts come from the same four-step expansion, so both vector paths run
    // the one recursion.
    const auto fourSteps = OnePoleSteps<4>::of (taps);
    monoLanes = OnePoleLanes<1>::of (fourSteps);
    stereoLanes = OnePoleLanes<2>::of (fourSteps);
}

void OnePoleFilterBase::processStereoSample (double& left, double& right) noexcept
{
    left = onePoleStep (taps, stateLeft, left);
    right = onePoleStep (taps, stateRight, right);
}

void OnePoleFilterBase::processMonoSample (double& sample) noexcept { sample = onePoleStep (taps, stateLeft, sample); }

void OnePoleFilterBase::processMonoBlock (double* samples, int numSamples) noexcept { processMonoBlock (kernelForThisProcessor(), samples, numSamples); }

void OnePoleFilterBase::processMonoBlock (Kernel kernel, double* samples, int numSamples) noexcept
{
    // This runs in place: onepole::run reads each step's input before it stores that step's
    // output.
    runAlone<1> (kernel, stages::FramesInput { samples }, samples, numSamples);
}

void OnePoleFilterBase::processMonoBlock (Kernel kernel, const float* in, double* out, int numSamples) noexcept
{
    // The second channel is null because, with one channel, only channel 0 is read.
    runAlone<1> (kernel, stages::ChannelsInput { in, nullptr }, out, numSamples);
}

void OnePoleFilterBase::processStereoBlock (double* frames, int numFrames) noexcept { processStereoBlock (kernelForThisProcessor(), frames, numFrames); }

void OnePoleFilterBase::processStereoBlock (Kernel kernel, double* frames, int numFrames) noexcept
{
    runAlone<2> (kernel, stages::FramesInput { frames }, frames, numFrames);
}

void OnePoleFilterBase::processStereoBlock (Kernel kernel, const float* left, const float* right, double* frames, int numFrames) noexcept
{
    runAlone<2> (kernel, stages::ChannelsInput { left, right }, frames, numFrames);
}

void OnePoleFilterBase::settleState() noexcept
{
    stateLeft = settled (stateLeft);
    stateRight = settled (stateRight);
}
