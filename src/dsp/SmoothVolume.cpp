/*
 * Applies a gain that moves linearly from its present value to a target over a number of steps set
 * by the sample rate, either one sample at a time or over whole blocks. startRamp fixes the ramp's
 * start and increment. Each processed sample then advances rampCounter and takes gainAtStep of it.
 * The block paths advance the counter in one go, give each ramp frame its own step's gain, then
 * pass the remaining frames to the vector stage loop with the steady gain, so each frame gets the
 * gain the per-sample path would give it.
 */
#include "dsp/SmoothVolume.h"

#include "dsp/Lanes.h"
#include "dsp/RampLength.h"
#include "dsp/StageLoop.h"

#include <algorithm>
#include <cstddef>

namespace
{
/** The level stage's step on one frame: the per-sample operations, the ramp's frames of the block
    operations and (in groups) their steady gain all apply the gain through it. */
template <std::size_t numChannels>
void applyToFrame (stages::Group<double, numChannels>& frame, double gain) noexcept
{
    stages::TimesGain { gain }.forValues<double>().apply (frame, 0);
}
} // namespace

void SmoothVolume::setSampleRate (float hz) noexcept
{
    sampleRate = hz;
    // Cached as a double so that startRamp can divide by it without converting each time.
    rampLength = rampLengthForSampleRate (hz);
    rampLengthValue = static_cast<double> (rampLength);
}

void SmoothVolume::reset() noexcept
{
    // The next startRamp then sets the gain straight to the target instead of ramping up from 0.
    jumpToTarget = true;
    rampCounter = 0;
    rampStart = 0.0;
    currentGain = 0.0;
    gainIncrement = 0.0;
}

void SmoothVolume::setTarget (float gain) noexcept { targetGain = static_cast<double> (gain); }

void SmoothVolume::startRamp() noexcept
{
    if (jumpToTarget)
    {
        currentGain = targetGain;
        jumpToTarget = false;
    }

    rampCounter = 0;
    rampStart = currentGain;
    // Example: current 0.5, target 1.0, length 2048 gives an increment of 0.5/2048 per step, and
    // gainAtStep (2048) returns 1.0 exactly.
    gainIncrement = (targetGain - currentGain) * (1.0 / rampLengthValue);
}

void SmoothVolume::advanceOneSample() noexcept
{
    // Once the counter reaches rampLength, the gain stays at the target until the next startRamp.
    if (rampCounter < rampLength)
    {
        ++rampCounter;
        currentGain = gainAtStep (rampCounter);
    }
}

void SmoothVolume::processStereoSample (double& left, double& right) noexcept
{
    advanceOneSample();
    stages::Group<double, 2> frame { left, right };
    applyToFrame (frame, currentGain);
    left = frame[0];
    right = frame[1];
}

void SmoothVolume::processMonoSample (double& sample) noexcept
{
    advanceOneSample();
    stages::Group<double, 1> frame { sample };
    applyToFrame (frame, currentGain);
    sample = frame[0];
}

int SmoothVolume::advanceRamp (int numSamples) noexcept
{
    // This is the remaining ramp steps, capped at the block size, and a negative size gives 0.
    // Example: length 2048, counter 2000, 512 samples gives 48 steps, and the counter ends at 2048
    // with the gain at the target.
    const int steps = std::clamp (rampLength - static_cast<int> (rampCounter), 0, std::max (numSamples, 0));

    if (steps > 0)
    {
        rampCounter = static_cast<std::int16_t> (rampCounter + steps);
        currentGain = gainAtStep (rampCounter);
    }

    return steps;
}

template <std::size_t numChannels, typename Input, typename Output>
void SmoothVolume::applyGain (Kernel kernel, const Input& input, const Output& output, int numFrames) noexcept
{
    // Read before advanceRamp moves the counter. Frame i takes step first + i, just as the
    // per-sample path steps first and applies afterwards: counter 2000 gives frames 0..47 steps
    // 2001..2048.
    const int first = rampCounter + 1;
    const int steps = advanceRamp (numFrames);

    // The ramp's frames one by one, each with the gain of its own step; the steady gain after
    // them in the kernel's groups.
    for (int i = 0; i < steps; ++i)
    {
        const auto frame = static_cast<std::size_t> (i);
        auto y = input.template group<double, numChannels> (frame);
        applyToFrame (y, gainAtStep (first + i));
        output.store (frame, y);
    }

    const auto done = static_cast<std::size_t> (steps);
    // Past the ramp this is the target. While the ramp is still running, steps equals numFrames,
    // so the run below covers no frames.
    const stages::TimesGain steady { currentGain };

    lanes::runIn (kernel, [&] (auto lanes) VANTIRO_INLINE_BODY
                  { stages::run<decltype (lanes), numChannels> (input.from (done, numChannels), steady, output.from (done, numChannels), numFrames - steps); });
}

void SmoothVolume::processMonoBlock (double* samples, int numSamples) noexcept { processMonoBlock (kernelForThisProcessor(), samples, numSamples); }

void SmoothVolume::processMonoBlock (Kernel kernel, double* samples, int numSamples) noexcept
{
    // Input and output are the same buffer, which run allows.
    applyGain<1> (kernel, stages::FramesInput { samples }, stages::FramesOutput { samples }, numSamples);
}

void SmoothVolume::processStereoBlock (double* frames, int numFrames) noexcept { processStereoBlock (kernelForThisProcessor(), frames, numFrames); }

void SmoothVolume::processStereoBlock (Kernel kernel, double* frames, int numFrames) noexcept
{
    applyGain<2> (kernel, stages::FramesInput { frames }, stages::FramesOutput { frames }, numFrames);
}

void SmoothVolume::processMonoBlock (Kernel kernel, const double* samples, float* out, int numSamples) noexcept
{
    // Mono leaves the right channel null, since HeldFloatsOutput writes only left for one channel.
    applyGain<1> (kernel, stages::FramesInput { samples }, stages::HeldFloatsOutput { out, nullptr }, numSamples);
}

void SmoothVolume::processStereoBlock (Kernel kernel, const double* frames, float* left, float* right, int numFrames) noexcept
{
    applyGain<2> (kernel, stages::FramesInput { frames }, stages::HeldFloatsOutput { left, right }, numFrames);
}
