/*
 * Runs a tremolo in blocks: process chooses by fade state between the full path, a crossfade
 * against the dry signal, and leaving the samples alone. The full path works in chunks of up to
 * chunkSize frames. For each chunk, renderLfo fills the LFO values, free-running or locked to the
 * song position, and the low-pass smooths them. runStages then applies the input high-pass with
 * the modulation, followed by the output high-pass and the level. setParam only stores values;
 * applyParam and update turn them into LFO rates, fades and level ramps, and prepare sets the fade
 * length and cutoffs from the sample rate.
 */
#include "dsp/OndrelTremolo.h"

#include "dsp/Lanes.h"
#include "dsp/OndrelOsc.h"
#include "dsp/OndrelOscSquare.h"
#include "dsp/OndrelOscTriangle.h"
#include "dsp/OnePoleRuns.h"
#include "dsp/RampLength.h"
#include "dsp/RateCurve.h"
#include "dsp/StageLoop.h"
#include "dsp/TempoDivisions.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <new>
#include <type_traits>

namespace
{
// In ModuleParameter order: module on (Bypass 1 > 0), stereo mode off, mid rate and division,
// slope 0.5, half depth, level 0.5 (a gain of 1 once setParam doubles it), sync off.
constexpr std::array<float, numModuleParameters> defaultParams { 1.0f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f };
constexpr std::array<const char*, numModuleParameters> paramNames { "Bypass", "StereoMode", "Rate", "RateSync", "Slope", "Depth", "Level", "SyncOn" };

/** The modulation stage's step (see StageLoop.h): each sample times 1 - depth + depth * m, m
    being its frame's smoothed LFO value, and in stereo mode the right channel's with the
    inverted LFO, 1 - m. Both are m * scale + offset, with (depth, 1 - depth) for the LFO and
    (-depth, 1) for the inverted one, so every lane of a group takes one multiply-add.
*/
template <std::size_t numChannels>
class Modulation
{
public:
    // Example: depth 0.5 gives scale 0.5 and offset 0.5, so m = 1 yields gain 1 and m = 0 yields
    // 0.5. The inverted right gets scale -0.5 and offset 1, so m = 1 yields 0.5 and m = 0 yields
    // 1.
    Modulation (const double* smoothedLfo, double depth, bool invertRight) noexcept
        : lfo (smoothedLfo)
    {
        for (std::size_t c = 0; c < numChannels; ++c)
        {
            // Only channel 1 is inverted, and only when the caller asks for it; mono never has a
            // channel 1.
            const bool inverted = invertRight && c == 1;
            scale[c] = inverted ? -depth : depth;
            offset[c] = inverted ? 1.0 : 1.0 - depth;
        }
    }

    /** The factors of each channel, one per channel for single frames, in the lanes of a group
        of frames for vectors. */
    template <typename T>
    using Factors = std::conditional_t<lanes::count<T> == 1, std::array<double, numChannels>, T>;

    template <typename T>
    struct InLanes
    {
        const double* lfo;
        Factors<T> scale;
        Factors<T> offset;

        VANTIRO_INLINE void apply (stages::Group<T, numChannels>& y, std::size_t frame) const noexcept
        {
            // One frame per call: every channel takes its own factor from the same lfo[frame].
            if constexpr (lanes::count<T> == 1)
            {
                for (std::size_t c = 0; c < numChannels; ++c)
                    y[c] *= gain (lfo[frame], scale[c], offset[c]);
            }
            else if constexpr (numChannels == 1)
            {
                // In mono each lane is a consecutive frame, so the smoothed LFO values load
                // straight into the lanes.
                y[0] *= gain (lanes::load<T> (lfo + frame), scale, offset);
            }
            else
            {
                // Four frames' values from one load, each repeated for the two channels of its frame.
                static_assert (lanes::count<T> == 4 && numChannels == 2);
                const T m = lanes::load<T> (lfo + frame);
                // The lanes interleave channels, so y[0] holds frames frame and frame + 1 and y[1]
                // holds the next two frames; each LFO value is doubled to cover both channels of
                // its frame.
                y[0] *= gain (__builtin_shufflevector (m, m, 0, 0, 1, 1), scale, offset);
                y[1] *= gain (__builtin_shufflevector (m, m, 2, 2, 3, 3), scale, offset);
            }
        }
    };

    template <typename T>
    VANTIRO_INLINE InLanes<T> forValues() const noexcept
    {
        // The scalar path keeps the per-channel arrays. The vector path spreads them into lanes
        // with stages::perChannel, so apply needs no shuffling of the factors.
        if constexpr (lanes::count<T> == 1)
            return { lfo, scale, offset };
        else
            return { lfo, stages::perChannel<T> (scale), stages::perChannel<T> (offset) };
    }

private:
    template <typename T>
    static VANTIRO_INLINE T gain (const T& m, const T& scale, const T& offset) noexcept
    {
        return m * scale + offset;
    }

    const double* lfo;
    std::array<double, numChannels> scale {};
    std::array<double, numChannels> offset {};
};
} // namespace

template <typename Lfo>
OndrelTremolo<Lfo>::OndrelTremolo (const char* name)
{
    // The parameter storage is created before the loop below sets each default.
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
        // Only records on or off; the crossfade starts when applyParam or update calls
        // updateFadeState.
        case moduleBypass: moduleOn = value > 0.0f; break;
        case moduleStereoMode: setStereoMode (value > 0.0f); break;
        case moduleRate: rateValue = value; break;
        case moduleRateSync: rateSyncValue = value; break;
        case moduleSlope:
            slopeValue = value;
            // The shape reaches the LFO at once; applyParam still calls updateLfoRate for this
            // index.
            lfo.setShape (value);
            break;
        case moduleDepth: depthValue = value; break;
        case moduleLevel:
            // Maps 0...1 onto a gain of 0...2, so 0.5 is unity. The smoother moves towards the
            // target only once applyParam or update starts its ramp.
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
    // A negative count allocates empty buffers.
    const auto size = static_cast<std::size_t> (std::max (numSamples, 0));

    // Both new buffers first, so that a failed allocation leaves the module as it was.
    auto left = std::make_unique<float[]> (size);
    auto right = std::make_unique<float[]> (size);

    // The old buffers are replaced only after both allocations have succeeded.
    fadeDryLeft = std::move (left);
    fadeDryRight = std::move (right);
    maxBlockSize = numSamples;
}

template <typename Lfo>
void OndrelTremolo<Lfo>::prepare() noexcept
{
    moduleOnApplied = moduleOn;
    // Jumps straight to the end state of any fade, so after prepare no crossfade is pending and
    // the gains are exactly 0 or 1.
    fadeState = moduleOn ? Active : Bypassed;
    wetGain = moduleOn ? 1.0f : 0.0f;
    dryGain = moduleOn ? 0.0f : 1.0f;

    fadeLength = rampLengthForSampleRate (sampleRate);
    // The gains change by this step per sample, so a full crossfade takes about fadeLength
    // samples.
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
    // With one input and stereo mode on, the input is copied to second before processing, so each
    // channel gets its own modulation. Otherwise it is processed once and the result copied. Any
    // other input count leaves the buffers untouched.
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
    // Positions in the new block count from its first sample again.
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
    // Example: after two chunks of 512 frames, samplesIntoBlock is 1024, so the third chunk's
    // phases start from the position advanced by 1024 samples.
    const auto here = songPosition->advancedBy (samplesIntoBlock);
    lfo.renderLockedPhases (values, numSamples, TempoDivisions::cyclesIn (here.quarterNotes, division),
                            TempoDivisions::cyclesIn (here.quarterNotesPerSample, division));
    lfo.shapeFromPhases (kernel, values, numSamples);
    // Accumulated because processChunk calls this once per chunk, several times in a long block.
    samplesIntoBlock += numSamples;
}

template <typename Lfo>
void OndrelTremolo<Lfo>::setStereoMode (bool on) noexcept
{
    stereoRequested = on;

    // With two inputs only the request is stored; processChunk reads stereoRequested directly.
    if (getNumInputs() == 1)
    {
        stereoActive = on;

        if (stereoActive != stereoReported)
        {
            broadcastArrangement();
            // The arrangement is broadcast only when it changes, so repeating the same mode sends
            // nothing.
            stereoReported = stereoActive;
        }
    }
}

template <typename Lfo>
void OndrelTremolo<Lfo>::updateFadeState() noexcept
{
    // Compared with moduleOnApplied rather than with fadeState, so a toggle during a fade reverses
    // its direction.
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
    // The buffers only ever grow, never shrink.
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
    // Written as a negated equality so that a NaN tempo always counts as changed.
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

    // The usual path: the member buffers sized by setMaxBlockSize hold the whole block's dry copy.
    if (numSamples <= maxBlockSize)
    {
        fadePiece (kernel, left, right, fadeDryLeft.get(), fadeDryRight.get(), numSamples);
        return;
    }

    // Only when the buffers could not grow.
    std::array<float, chunkSize> dryLeft {};
    std::array<float, chunkSize> dryRight {};

    // Pieces of chunkSize fit the stack arrays; the gains and fade state live in members, so the
    // fade carries on across pieces.
    for (int start = 0; start < numSamples; start += chunkSize)
        fadePiece (kernel, left + start, right != nullptr ? right + start : nullptr, dryLeft.data(), dryRight.data(), std::min (chunkSize, numSamples - start));
}

template <typename Lfo>
void OndrelTremolo<Lfo>::fadePiece (Kernel kernel, float* left, float* right, float* dryLeft, float* dryRight, int numSamples) noexcept
{
    // The dry copy has to be taken before processBlockCore overwrites the samples in place.
    std::copy (left, left + numSamples, dryLeft);

    if (right != nullptr)
        std::copy (right, right + numSamples, dryRight);

    processBlockCore (kernel, left, right, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        // Each sample is mixed with the gains as they stand before this sample's step, so a
        // reversed fade continues from where it was.
        left[i] = left[i] * wetGain + dryLeft[i] * dryGain;

        if (right != nullptr)
            right[i] = right[i] * wetGain + dryRight[i] * dryGain;

        if (fadeState == FadingIn)
        {
            // Example: a fade-in from 0 with step 1/2048 climbs for about 2048 samples. The first
            // sample that finds wetGain at or above 1 snaps both gains to exactly 1 and 0 and ends
            // the fade.
            if (wetGain < 1.0f)
            {
                wetGain += fadeStep;
                dryGain -= fadeStep;
            }
            else
            {
                wetGain = 1.0f;
                dryGain = 0.0f;
                // Later samples of this piece are still mixed, with wet 1 and dry 0, which
                // reproduces the processed signal.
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
                // Later samples in this piece get dry 1 and wet 0, so the output is the dry signal
                // until process stops calling here.
                fadeState = Bypassed;
            }
        }
    }
}

template <typename Lfo>
void OndrelTremolo<Lfo>::processBlockCore (Kernel kernel, float* left, float* right, int numSamples) noexcept
{
    // Also runs during a fade-out, so the filters and LFO keep moving under the crossfade.
    for (int start = 0; start < numSamples; start += chunkSize)
        processChunk (kernel, left + start, right != nullptr ? right + start : nullptr, std::min (chunkSize, numSamples - start));

    lfoLowpass.settleState();
    inputHighpass.settleState();
    outputHighpass.settleState();
}

template <typename Lfo>
void OndrelTremolo<Lfo>::processChunk (Kernel kernel, float* left, float* right, int numSamples) noexcept
{
    alignas (64) std::array<float, chunkSize> lfoValues;
    alignas (64) std::array<double, chunkSize> lfoSmoothed;
    alignas (64) std::array<double, 2 * chunkSize> signal; // mono samples or stereo frames

    // The LFO is rendered in floats and smoothed into doubles; the later stages run in doubles.
    renderLfo (kernel, lfoValues.data(), numSamples);
    lfoLowpass.processMonoBlock (kernel, lfoValues.data(), lfoSmoothed.data(), numSamples);

    const auto depth = static_cast<double> (depthValue);

    // Reads stereoRequested rather than stereoActive, so with two inputs stereo mode still inverts
    // the right channel.
    if (right != nullptr)
        runStages<2> (kernel, Modulation<2> (lfoSmoothed.data(), depth, stereoRequested), left, right, signal.data(), numSamples);
    else // mono ignores the stereo mode
        runStages<1> (kernel, Modulation<1> (lfoSmoothed.data(), depth, false), left, nullptr, signal.data(), numSamples);
}

template <typename Lfo>
template <std::size_t numChannels, typename Step>
void OndrelTremolo<Lfo>::runStages (Kernel kernel, const Step& modulation, float* left, float* right, double* signal, int numSamples) noexcept
{
    // Decided once per piece. While the level ramps, the output high-pass and level run afterwards
    // as their own block operations, with the signal still in doubles.
    const bool levelSteady = ! levelSmoother.isRamping();
    const stages::TimesGain level { levelSmoother.getCurrentGain() };

    // Two stages to a loop: the input high-pass with the modulation, then the output high-pass
    // with a steady level and the way back to floats. (All four in one loop hold more
    // coefficients than the vector registers do.)
    lanes::runIn (kernel,
                  [&] (auto lanes) VANTIRO_INLINE_BODY
                  {
                      using Lanes = decltype (lanes);
                      onepole::run<Lanes> (inputHighpass.template channels<numChannels>(), stages::ChannelsInput { left, right }, modulation,
                                           stages::FramesOutput { signal }, numSamples);

                      // With a steady level, the output high-pass, the gain and the conversion
                      // back to floats all happen in this second loop.
                      if (levelSteady)
                          onepole::run<Lanes> (outputHighpass.template channels<numChannels>(), stages::FramesInput { signal }, level,
                                               stages::HeldFloatsOutput { left, right }, numSamples);
                  });

    if (levelSteady)
        return;

    // A ramp's gains step frame by frame: the level's own block operation.
    if constexpr (numChannels == 2)
    {
        outputHighpass.processStereoBlock (kernel, signal, numSamples);
        levelSmoother.processStereoBlock (kernel, signal, left, right, numSamples);
    }
    else
    {
        outputHighpass.processMonoBlock (kernel, signal, numSamples);
        levelSmoother.processMonoBlock (kernel, signal, left, numSamples);
    }
}

// The three LFO types this design is built with, matching the extern template declarations in the
// wave headers.
template class OndrelTremolo<OndrelOsc>;
template class OndrelTremolo<OndrelOscSquare>;
template class OndrelTremolo<OndrelOscTriangle>;
