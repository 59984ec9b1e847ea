#include "dsp/OndrelTremolo.h"

#include "dsp/Lanes.h"
#include "dsp/OndrelOsc.h"
#include "dsp/OndrelOscSquare.h"
#include "dsp/OndrelOscTriangle.h"
#include "dsp/OnePoleRuns.h"
#include "dsp/RampLength.h"
#include "dsp/RateCurve.h"
#include "dsp/TempoDivisions.h"

#include <algorithm>
#include <array>
#include <new>

namespace
{
constexpr std::array<float, numModuleParameters> defaultParams { 1.0f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f };
constexpr std::array<const char*, numModuleParameters> paramNames { "Bypass", "StereoMode", "Rate", "RateSync", "Slope", "Depth", "Level", "SyncOn" };

/*  The modulation, between the stages: mono samples, or stereo blocks as interleaved frames
    (left, right, left, right...), the form the stages take them in.
*/

/** The tremolo's gain from the smoothed LFO value m: 1 - depth + depth * m. */
template <typename T>
VANTIRO_INLINE T modulationGain (const T& m, double depth) noexcept
{
    return m * depth + (1.0 - depth);
}

/** samples[i] *= the gain of lfo[i]. */
void modulate (Kernel kernel, const double* lfo, double depth, double* samples, int numSamples) noexcept
{
    lanes::runIn (kernel,
                  [=] (auto) VANTIRO_INLINE_BODY
                  {
                      for (int i = 0; i < numSamples; ++i)
                          samples[i] *= modulationGain (lfo[i], depth);
                  });
}

/** The gains of four stereo frames from four LFO values m, laid out as the frames are (left,
    right, left, right): 1 - depth + depth * m on the left, and on the right the same of the
    inverted LFO (1 - m) when asked. Both come from m by one multiply-add: m * scale + offset,
    whose lanes hold each side's factors.
*/
template <typename V>
struct StereoGains
{
    V scale;
    V offset;

    VANTIRO_INLINE StereoGains (double depth, bool invertRight) noexcept
    {
        // The right side's gain of 1 - m is m * -depth + 1: the gain of m with depth negated and
        // the offset raised by depth.
        const double rightScale = invertRight ? -depth : depth;
        const double rightOffset = invertRight ? 1.0 : 1.0 - depth;
        scale = V { depth, rightScale, depth, rightScale };
        offset = V { 1.0 - depth, rightOffset, 1.0 - depth, rightOffset };
    }

    VANTIRO_INLINE std::array<V, 2> of (const double* lfo) const noexcept
    {
        const V m = lanes::load<V> (lfo);
        return { __builtin_shufflevector (m, m, 0, 0, 1, 1) * scale + offset, __builtin_shufflevector (m, m, 2, 2, 3, 3) * scale + offset };
    }
};

/** The same for stereo frames, the right channel with the inverted LFO (1 - m) when asked. */
void modulate (Kernel kernel, const double* lfo, double depth, bool invertRight, double* frames, int numFrames) noexcept
{
    const double rightSign = invertRight ? -1.0 : 1.0;
    const double rightOffset = invertRight ? 1.0 : 0.0;

    lanes::runIn (kernel,
                  [=] (auto) VANTIRO_INLINE_BODY
                  {
                      for (int i = 0; i < numFrames; ++i)
                      {
                          frames[2 * i] *= modulationGain (lfo[i], depth);
                          frames[2 * i + 1] *= modulationGain (lfo[i] * rightSign + rightOffset, depth);
                      }
                  });
}

/** Four frames, held in the float range, as floats into the two channels. */
template <typename V>
VANTIRO_INLINE void storeHeldFrames (const V& firstTwo, const V& lastTwo, float* left, float* right) noexcept
{
    const V a = lanes::heldInFloatRange (firstTwo);
    const V b = lanes::heldInFloatRange (lastTwo);
    lanes::store<lanes::Floats4> (left, lanes::convert<lanes::Floats4> (__builtin_shufflevector (a, b, 0, 2, 4, 6)));
    lanes::store<lanes::Floats4> (right, lanes::convert<lanes::Floats4> (__builtin_shufflevector (a, b, 1, 3, 5, 7)));
}
} // namespace

template <typename Lfo>
OndrelTremolo<Lfo>::OndrelTremolo (const char* name)
{
    params = std::make_unique<float[]> (numModuleParams);
    objectName = name;
    numParams = numModuleParams;
    stereoActive = false;
    stereoReported = true;

    for (int i = 0; i < numModuleParameters; ++i)
        OndrelTremolo::setParam (i, defaultParams[static_cast<std::size_t> (i)]);

    OndrelTremolo::clearState();
    OndrelTremolo::initParameters();
}

template <typename Lfo>
OndrelTremolo<Lfo>::~OndrelTremolo() = default;

template <typename Lfo>
void OndrelTremolo<Lfo>::setSampleRate (float hz) noexcept
{
    sampleRate = hz;
    lfo.setSampleRate (hz);
    lfoLowpass.setSampleRate (hz);
    inputHighpass.setSampleRate (hz);
    outputHighpass.setSampleRate (hz);
    levelSmoother.setSampleRate (hz);
}

template <typename Lfo>
void OndrelTremolo<Lfo>::clearState() noexcept
{
    lfo.clearState();
    lfoLowpass.clearState();
    inputHighpass.clearState();
    outputHighpass.clearState();
}

template <typename Lfo>
void OndrelTremolo<Lfo>::initParameters() noexcept
{
    lfo.initParameters();
    lfoLowpass.initParameters();
    inputHighpass.initParameters();
    outputHighpass.initParameters();
    levelSmoother.reset();
}

template <typename Lfo>
void OndrelTremolo<Lfo>::update() noexcept
{
    updateFadeState();
    updateLfoRate();
    lfoLowpass.update();
    inputHighpass.update();
    outputHighpass.update();
    levelSmoother.startRamp();
}

template <typename Lfo>
void OndrelTremolo<Lfo>::setParam (int index, float value) noexcept
{
    storeParam (index, value);

    switch (index)
    {
        case moduleBypass: moduleOn = value > 0.0f; break;
        case moduleStereoMode: setStereoMode (value > 0.0f); break;
        case moduleRate: rateValue = value; break;
        case moduleRateSync: rateSyncValue = value; break;
        case moduleSlope:
            slopeValue = value;
            lfo.setShape (value);
            break;
        case moduleDepth: depthValue = value; break;
        case moduleLevel:
            levelGain = value * 2.0f;
            levelSmoother.setTarget (value * 2.0f);
            break;
        case moduleSyncOn: syncOn = value > 0.0f; break;
        default: break;
    }
}

template <typename Lfo>
void OndrelTremolo<Lfo>::applyParam (int index) noexcept
{
    switch (index)
    {
        case moduleBypass: updateFadeState(); break;
        case moduleRate:
        case moduleRateSync:
        case moduleSlope:
        case moduleSyncOn: updateLfoRate(); break;
        case moduleLevel: levelSmoother.startRamp(); break;
        default: break;
    }
}

template <typename Lfo>
float OndrelTremolo<Lfo>::getDefaultParam (int index) const noexcept
{
    return index >= 0 && index < numModuleParameters ? defaultParams[static_cast<std::size_t> (index)] : 0.0f;
}

template <typename Lfo>
const char* OndrelTremolo<Lfo>::getParamName (int index) const noexcept
{
    return index >= 0 && index < numModuleParameters ? paramNames[static_cast<std::size_t> (index)] : "";
}

template <typename Lfo>
void OndrelTremolo<Lfo>::setMaxBlockSize (int numSamples)
{
    const auto size = static_cast<std::size_t> (std::max (numSamples, 0));

    // Both new buffers first, so that a failed allocation leaves the module as it was.
    auto left = std::make_unique<float[]> (size);
    auto right = std::make_unique<float[]> (size);

    fadeDryLeft = std::move (left);
    fadeDryRight = std::move (right);
    maxBlockSize = numSamples;
}

template <typename Lfo>
void OndrelTremolo<Lfo>::prepare() noexcept
{
    moduleOnApplied = moduleOn;
    fadeState = moduleOn ? Active : Bypassed;
    wetGain = moduleOn ? 1.0f : 0.0f;
    dryGain = moduleOn ? 0.0f : 1.0f;

    fadeLength = rampLengthForSampleRate (sampleRate);
    fadeStep = 1.0f / static_cast<float> (fadeLength);

    lfoLowpass.setCutoff (100.0f);
    inputHighpass.setCutoff (33.0f);
    outputHighpass.setCutoff (10.0f);

    lfo.setShape (slopeValue);
    setStereoMode (stereoRequested);
    levelSmoother.setTarget (levelGain);

    update();
}

template <typename Lfo>
void OndrelTremolo<Lfo>::processChannels (float* first, float* second, int numSamples) noexcept
{
    switch (getNumInputs())
    {
        case 1:
            if (stereoRequested)
            {
                if (numSamples > 0)
                    std::copy (first, first + numSamples, second);

                processStereo (first, second, numSamples);
            }
            else
            {
                processMono (first, numSamples);

                if (numSamples > 0)
                    std::copy (first, first + numSamples, second);
            }
            break;

        case 2: processStereo (first, second, numSamples); break;

        default: break;
    }
}

template <typename Lfo>
void OndrelTremolo<Lfo>::setSongPosition (std::optional<SongPosition> position) noexcept
{
    songPosition = position;
    samplesIntoBlock = 0.0;
}

template <typename Lfo>
void OndrelTremolo<Lfo>::renderLfo (Kernel kernel, float* values, int numSamples) noexcept
{
    if (! isLockedToSong())
    {
        lfo.renderBlock (kernel, values, numSamples);
        return;
    }

    // Each sample's position counted from the block's first, never summed sample by sample, so
    // that neither the block size nor the chunks change it.
    const auto division = TempoDivisions::indexForValue (rateSyncValue);
    const auto here = songPosition->advancedBy (samplesIntoBlock);
    lfo.renderLockedPhases (values, numSamples, TempoDivisions::cyclesIn (here.quarterNotes, division),
                            TempoDivisions::cyclesIn (here.quarterNotesPerSample, division));
    lfo.shapeFromPhases (kernel, values, numSamples);
    samplesIntoBlock += numSamples;
}

template <typename Lfo>
void OndrelTremolo<Lfo>::setStereoMode (bool on) noexcept
{
    stereoRequested = on;

    if (getNumInputs() == 1)
    {
        stereoActive = on;

        if (stereoActive != stereoReported)
        {
            broadcastArrangement();
            stereoReported = stereoActive;
        }
    }
}

template <typename Lfo>
void OndrelTremolo<Lfo>::updateFadeState() noexcept
{
    if (moduleOn != moduleOnApplied)
    {
        // The gains go on from where they stand, so a fade reversed halfway turns back smoothly.
        fadeState = moduleOn ? FadingIn : FadingOut;
        moduleOnApplied = moduleOn;
    }
}

template <typename Lfo>
void OndrelTremolo<Lfo>::updateLfoRate() noexcept
{
    float hz;

    if (syncOn)
        hz = 1.0f / ((divisionLength (rateSyncValue) * 0.5f) * (60.0f / tempo));
    else
        hz = RateCurve::hzForValue (rateValue);

    // Also catches a NaN, from a tempo of infinity for instance.
    if (! (hz >= RateCurve::lowestHz))
        hz = RateCurve::lowestHz;

    lfo.setFrequency (hz);
    lfo.update();
}

template <typename Lfo>
float OndrelTremolo<Lfo>::divisionLength (float rateSync) noexcept
{
    return TempoDivisions::lengthForValue (rateSync);
}

template <typename Lfo>
void OndrelTremolo<Lfo>::growIfNeeded (int numSamples) noexcept
{
    if (numSamples <= maxBlockSize)
        return;

    try
    {
        setMaxBlockSize (numSamples);
    }
    catch (const std::bad_alloc&)
    {
        // Keeps the old buffers; a fade then works through the block in pieces.
    }
}

template <typename Lfo>
void OndrelTremolo<Lfo>::followTempo() noexcept
{
    if (syncOn && ! (tempo == lastTempo))
    {
        lastTempo = tempo;
        updateLfoRate();
    }
}

template <typename Lfo>
void OndrelTremolo<Lfo>::processStereo (float* left, float* right, int numSamples) noexcept
{
    process (kernelForThisProcessor(), left, right, numSamples);
}

template <typename Lfo>
void OndrelTremolo<Lfo>::processMono (float* samples, int numSamples) noexcept
{
    process (kernelForThisProcessor(), samples, nullptr, numSamples);
}

template <typename Lfo>
void OndrelTremolo<Lfo>::process (Kernel kernel, float* left, float* right, int numSamples) noexcept
{
    growIfNeeded (numSamples);
    followTempo();

    switch (fadeState)
    {
        case Active: processBlockCore (kernel, left, right, numSamples); break;

        case FadingIn:
        case FadingOut: processFading (kernel, left, right, numSamples); break;

        case Bypassed:
        default: break;
    }
}

template <typename Lfo>
void OndrelTremolo<Lfo>::processFading (Kernel kernel, float* left, float* right, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    if (numSamples <= maxBlockSize)
    {
        fadePiece (kernel, left, right, fadeDryLeft.get(), fadeDryRight.get(), numSamples);
        return;
    }

    // Only when the buffers could not grow.
    std::array<float, chunkSize> dryLeft {};
    std::array<float, chunkSize> dryRight {};

    for (int start = 0; start < numSamples; start += chunkSize)
        fadePiece (kernel, left + start, right != nullptr ? right + start : nullptr, dryLeft.data(), dryRight.data(), std::min (chunkSize, numSamples - start));
}

template <typename Lfo>
void OndrelTremolo<Lfo>::fadePiece (Kernel kernel, float* left, float* right, float* dryLeft, float* dryRight, int numSamples) noexcept
{
    std::copy (left, left + numSamples, dryLeft);

    if (right != nullptr)
        std::copy (right, right + numSamples, dryRight);

    processBlockCore (kernel, left, right, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        left[i] = left[i] * wetGain + dryLeft[i] * dryGain;

        if (right != nullptr)
            right[i] = right[i] * wetGain + dryRight[i] * dryGain;

        if (fadeState == FadingIn)
        {
            if (wetGain < 1.0f)
            {
                wetGain += fadeStep;
                dryGain -= fadeStep;
            }
            else
            {
                wetGain = 1.0f;
                dryGain = 0.0f;
                fadeState = Active;
            }
        }
        else if (fadeState == FadingOut)
        {
            if (dryGain < 1.0f)
            {
                dryGain += fadeStep;
                wetGain -= fadeStep;
            }
            else
            {
                dryGain = 1.0f;
                wetGain = 0.0f;
                fadeState = Bypassed;
            }
        }
    }
}

template <typename Lfo>
void OndrelTremolo<Lfo>::processBlockCore (Kernel kernel, float* left, float* right, int numSamples) noexcept
{
    for (int start = 0; start < numSamples; start += chunkSize)
        processChunk (kernel, left + start, right != nullptr ? right + start : nullptr, std::min (chunkSize, numSamples - start));

    lfoLowpass.settleState();
    inputHighpass.settleState();
    outputHighpass.settleState();
}

template <typename Lfo>
int OndrelTremolo<Lfo>::processStereoInSteps (Kernel kernel, float* left, float* right, const double* lfoSmoothed, double* frames, int numFrames) noexcept
{
    int done = 0;

    lanes::runIn (kernel,
                  [&] (auto lanes) VANTIRO_INLINE_BODY
                  {
                      using V = typename decltype (lanes)::Doubles;

                      if constexpr (lanes::count<V> == 4)
                      {
                          const int steps = numFrames / 4 * 4;

                          {
                              OnePoleStereoRun<V> highpass (inputHighpass);
                              const StereoGains<V> gains (static_cast<double> (depthValue), stereoRequested);

                              for (int i = 0; i < steps; i += 4)
                              {
                                  const auto filtered = highpass.advance (onepole::ChannelsInput { left + i, right + i });
                                  const auto gain = gains.of (lfoSmoothed + i);
                                  lanes::store<V> (frames + 2 * i, filtered[0] * gain[0]);
                                  lanes::store<V> (frames + 2 * i + 4, filtered[1] * gain[1]);
                              }
                          }

                          if (levelSmoother.isRamping())
                          {
                              outputHighpass.processStereoBlock (kernel, frames, steps);
                              levelSmoother.processStereoBlock (kernel, frames, left, right, steps);
                          }
                          else
                          {
                              OnePoleStereoRun<V> highpass (outputHighpass);
                              const V level = lanes::splat<V> (levelSmoother.getCurrentGain());

                              for (int i = 0; i < steps; i += 4)
                              {
                                  const auto filtered = highpass.advance (onepole::FramesInput { frames + 2 * i });
                                  storeHeldFrames (filtered[0] * level, filtered[1] * level, left + i, right + i);
                              }
                          }

                          done = steps;
                      }
                  });

    return done;
}

template <typename Lfo>
void OndrelTremolo<Lfo>::processChunk (Kernel kernel, float* left, float* right, int numSamples) noexcept
{
    alignas (64) std::array<float, chunkSize> lfoValues;
    alignas (64) std::array<double, chunkSize> lfoSmoothed;
    alignas (64) std::array<double, 2 * chunkSize> signal; // mono samples or stereo frames

    // The stages that do not wait for one another's results come in between, so that the
    // processor works on them while the longer chains of the LFO's formula finish.
    const auto smoothLfo = [&] { lfoLowpass.processMonoBlock (kernel, lfoValues.data(), lfoSmoothed.data(), numSamples); };

    const auto depth = static_cast<double> (depthValue);
    renderLfo (kernel, lfoValues.data(), numSamples);

    if (right != nullptr)
    {
        smoothLfo();

        // Whole steps of four frames with two stages to a loop; the rest, and the baseline's
        // blocks, stage by stage.
        const int done = processStereoInSteps (kernel, left, right, lfoSmoothed.data(), signal.data(), numSamples);
        const int rest = numSamples - done;

        if (rest > 0)
        {
            inputHighpass.processStereoBlock (kernel, left + done, right + done, signal.data(), rest);
            modulate (kernel, lfoSmoothed.data() + done, depth, stereoRequested, signal.data(), rest);
            outputHighpass.processStereoBlock (kernel, signal.data(), rest);
            levelSmoother.processStereoBlock (kernel, signal.data(), left + done, right + done, rest);
        }
    }
    else // mono ignores the stereo mode
    {
        inputHighpass.processMonoBlock (kernel, left, signal.data(), numSamples);
        smoothLfo();
        modulate (kernel, lfoSmoothed.data(), depth, signal.data(), numSamples);
        outputHighpass.processMonoBlock (kernel, signal.data(), numSamples);
        levelSmoother.processMonoBlock (kernel, signal.data(), left, numSamples);
    }
}

template class OndrelTremolo<OndrelOsc>;
template class OndrelTremolo<OndrelOscSquare>;
template class OndrelTremolo<OndrelOscTriangle>;
