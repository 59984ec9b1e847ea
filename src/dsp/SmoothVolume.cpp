#include "dsp/SmoothVolume.h"

#include "dsp/Lanes.h"
#include "dsp/RampLength.h"

#include <algorithm>

void SmoothVolume::setSampleRate (float hz) noexcept
{
    sampleRate = hz;
    rampLength = rampLengthForSampleRate (hz);
    rampLengthValue = static_cast<double> (rampLength);
}

void SmoothVolume::reset() noexcept
{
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
    gainIncrement = (targetGain - currentGain) * (1.0 / rampLengthValue);
}

void SmoothVolume::advanceOneSample() noexcept
{
    if (rampCounter < rampLength)
    {
        ++rampCounter;
        currentGain = gainAtStep (rampCounter);
    }
}

void SmoothVolume::processStereoSample (double& left, double& right) noexcept
{
    advanceOneSample();
    left *= currentGain;
    right *= currentGain;
}

void SmoothVolume::processMonoSample (double& sample) noexcept
{
    advanceOneSample();
    sample *= currentGain;
}

int SmoothVolume::advanceRamp (int numSamples) noexcept
{
    const int steps = std::clamp (rampLength - static_cast<int> (rampCounter), 0, std::max (numSamples, 0));

    if (steps > 0)
    {
        rampCounter = static_cast<std::int16_t> (rampCounter + steps);
        currentGain = gainAtStep (rampCounter);
    }

    return steps;
}

void SmoothVolume::processMonoBlock (double* samples, int numSamples) noexcept { processMonoBlock (kernelForThisProcessor(), samples, numSamples); }

void SmoothVolume::processMonoBlock (Kernel kernel, double* samples, int numSamples) noexcept
{
    const int first = rampCounter + 1;
    const int steps = advanceRamp (numSamples);

    for (int i = 0; i < steps; ++i)
        samples[i] *= gainAtStep (first + i);

    const double gain = currentGain;

    lanes::runIn (kernel,
                  [=] (auto) VANTIRO_INLINE_BODY
                  {
                      for (int i = steps; i < numSamples; ++i)
                          samples[i] *= gain;
                  });
}

void SmoothVolume::processStereoBlock (double* frames, int numFrames) noexcept { processStereoBlock (kernelForThisProcessor(), frames, numFrames); }

void SmoothVolume::processStereoBlock (Kernel kernel, double* frames, int numFrames) noexcept
{
    const int first = rampCounter + 1;
    const int steps = advanceRamp (numFrames);

    for (int i = 0; i < steps; ++i)
    {
        const double gain = gainAtStep (first + i);
        frames[2 * i] *= gain;
        frames[2 * i + 1] *= gain;
    }

    const double gain = currentGain;

    lanes::runIn (kernel,
                  [=] (auto) VANTIRO_INLINE_BODY
                  {
                      for (int i = 2 * steps; i < 2 * numFrames; ++i)
                          frames[i] *= gain;
                  });
}

void SmoothVolume::processMonoBlock (Kernel kernel, const double* samples, float* out, int numSamples) noexcept
{
    const int first = rampCounter + 1;
    const int steps = advanceRamp (numSamples);

    for (int i = 0; i < steps; ++i)
        out[i] = static_cast<float> (lanes::heldInFloatRange (samples[i] * gainAtStep (first + i)));

    const double gain = currentGain;

    lanes::runIn (kernel,
                  [&] (auto lanes) VANTIRO_INLINE_BODY
                  {
                      lanes::forEachGroup<typename decltype (lanes)::Doubles> (numSamples - steps,
                                                                               [&] (int offset, auto type) VANTIRO_INLINE_BODY
                                                                               {
                                                                                   using T = typename decltype (type)::type;
                                                                                   const int i = steps + offset;
                                                                                   const T held = lanes::heldInFloatRange (lanes::load<T> (samples + i) * gain);
                                                                                   lanes::store<lanes::FloatsLike<T>> (
                                                                                       out + i, lanes::convert<lanes::FloatsLike<T>> (held));
                                                                               });
                  });
}

void SmoothVolume::processStereoBlock (Kernel kernel, const double* frames, float* left, float* right, int numFrames) noexcept
{
    const int first = rampCounter + 1;
    const int steps = advanceRamp (numFrames);

    for (int i = 0; i < steps; ++i)
    {
        const double gain = gainAtStep (first + i);
        left[i] = static_cast<float> (lanes::heldInFloatRange (frames[2 * i] * gain));
        right[i] = static_cast<float> (lanes::heldInFloatRange (frames[2 * i + 1] * gain));
    }

    const double gain = currentGain;

    lanes::runIn (kernel,
                  [&] (auto lanes) VANTIRO_INLINE_BODY
                  {
                      using V = typename decltype (lanes)::Doubles;
                      int i = steps;

                      if constexpr (lanes::count<V> == 4)
                      {
                          const V g = lanes::splat<V> (gain);

                          for (; i + 4 <= numFrames; i += 4)
                          {
                              const V firstTwo = lanes::heldInFloatRange (lanes::load<V> (frames + 2 * i) * g);
                              const V lastTwo = lanes::heldInFloatRange (lanes::load<V> (frames + 2 * i + 4) * g);
                              const V leftOnes = __builtin_shufflevector (firstTwo, lastTwo, 0, 2, 4, 6);
                              const V rightOnes = __builtin_shufflevector (firstTwo, lastTwo, 1, 3, 5, 7);
                              lanes::store<lanes::Floats4> (left + i, lanes::convert<lanes::Floats4> (leftOnes));
                              lanes::store<lanes::Floats4> (right + i, lanes::convert<lanes::Floats4> (rightOnes));
                          }
                      }

                      for (; i < numFrames; ++i)
                      {
                          left[i] = static_cast<float> (lanes::heldInFloatRange (frames[2 * i] * gain));
                          right[i] = static_cast<float> (lanes::heldInFloatRange (frames[2 * i + 1] * gain));
                      }
                  });
}
