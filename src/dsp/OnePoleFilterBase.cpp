#include "dsp/OnePoleFilterBase.h"

#include "dsp/Lanes.h"

#include <cmath>

namespace
{
/** The vector kernel's step: n frames of numChannels interleaved channels at once. The outputs
    of a step fill numVectors vectors (lane i of vector k: channel i % numChannels of frame
    (k * count + i) / numChannels), and the state of every channel (in every lane of its own)
    advances by n samples at once, so that its chain is a single multiply-add per step.
*/
template <typename V, std::size_t numChannels, std::size_t n>
struct LaneSteps
{
    static constexpr std::size_t count = lanes::count<V>;
    static constexpr std::size_t numVectors = n * numChannels / count;
    static_assert (numVectors * count == n * numChannels && count % numChannels == 0);

    static constexpr std::size_t frameOf (std::size_t vector, std::size_t lane) noexcept { return (vector * count + lane) / numChannels; }

    /** Lays the coefficients out in the lanes. */
    VANTIRO_INLINE explicit LaneSteps (const OnePoleSteps<n>& steps) noexcept
    {
        for (std::size_t k = 0; k < numVectors; ++k)
        {
            for (std::size_t j = 0; j < n; ++j)
                fromInput[j][k] = lanes::fromLanes<V> ([&] (std::size_t lane) VANTIRO_INLINE_BODY { return steps.fromInputs[j][frameOf (k, lane)]; });

            fromState[k] = lanes::fromLanes<V> ([&] (std::size_t lane) VANTIRO_INLINE_BODY { return steps.fromState[frameOf (k, lane)]; });
        }

        for (std::size_t j = 0; j < n; ++j)
            toState[j] = lanes::splat<V> (steps.toState[j]);

        decay = lanes::splat<V> (steps.decay);
    }

    /** The n frames that input (frame, channel) gives through the filter into out, and the
        states past them. All of them are read before any is written, so out may be the input.
    */
    template <typename Input>
    VANTIRO_INLINE void advance (const Input& input, double* out, V& state) const noexcept
    {
        std::array<V, n> x; // frame j in every frame of a vector

        for (std::size_t j = 0; j < n; ++j)
            x[j] = lanes::fromLanes<V> ([&] (std::size_t lane) VANTIRO_INLINE_BODY { return input (j, lane % numChannels); });

        for (std::size_t k = 0; k < numVectors; ++k)
        {
            V y = fromState[k] * state;

            // Frames after the vector's last one give it nothing.
            for (std::size_t j = 0; j <= frameOf (k, count - 1); ++j)
                y += fromInput[j][k] * x[j];

            lanes::store<V> (out + k * count, y);
        }

        V fed = toState[0] * x[0];

        for (std::size_t j = 1; j < n; ++j)
            fed += toState[j] * x[j];

        state = decay * state + fed;
    }

    std::array<std::array<V, numVectors>, n> fromInput; // lane i of [j][k]: what frame j gives lane i of vector k
    std::array<V, numVectors> fromState;
    std::array<V, n> toState;
    V decay;
};

/** As many whole steps of n frames as fit, from input (frame, channel) into the interleaved
    frames at out; returns how many frames that was.
*/
template <typename V, std::size_t numChannels, std::size_t n, typename Input>
VANTIRO_INLINE int runInSteps (const OnePoleSteps<n>& steps, std::array<double, numChannels>& states, const Input& input, double* out, int numFrames) noexcept
{
    const LaneSteps<V, numChannels, n> laneSteps (steps);
    V state = lanes::fromLanes<V> ([&] (std::size_t lane) VANTIRO_INLINE_BODY { return states[lane % numChannels]; });
    int i = 0;

    for (; i + static_cast<int> (n) <= numFrames; i += static_cast<int> (n))
    {
        const auto first = static_cast<std::size_t> (i);
        laneSteps.advance ([&] (std::size_t frame, std::size_t channel) VANTIRO_INLINE_BODY { return input (first + frame, channel); },
                           out + first * numChannels,
                           state);
    }

    for (std::size_t c = 0; c < numChannels; ++c)
        states[c] = state[c];

    return i;
}

/** Frames of numChannels channels through the filter, read as input (frame, channel) and
    written interleaved to out (which may be where the input comes from): the vector kernel in
    steps of four frames, and whatever is left (all of it in the baseline) one sample at a time.
    Reading the input here, rather than after a pass that converts it, saves that pass.
*/
template <typename Lanes, std::size_t numChannels, typename Input>
VANTIRO_INLINE void runFrames (const OnePoleTaps& filterTaps, const OnePoleSteps<4>& vectorSteps, const std::array<double*, numChannels>& filterStates,
                               const Input& input, double* out, int numFrames) noexcept
{
    using V = typename Lanes::Doubles;

    // Locals, so that the stores to the samples need not be assumed to change them.
    const OnePoleTaps taps = filterTaps;
    std::array<double, numChannels> states;

    for (std::size_t c = 0; c < numChannels; ++c)
        states[c] = *filterStates[c];

    int done = 0;

    if constexpr (lanes::count < V >> 1)
        done = runInSteps<V, numChannels> (vectorSteps, states, input, out, numFrames);

    for (auto frame = static_cast<std::size_t> (done); frame < static_cast<std::size_t> (numFrames); ++frame)
        for (std::size_t c = 0; c < numChannels; ++c)
            out[frame * numChannels + c] = onePoleStep (taps, states[c], static_cast<double> (input (frame, c)));

    for (std::size_t c = 0; c < numChannels; ++c)
        *filterStates[c] = states[c];
}

/** The input of interleaved double frames. */
template <std::size_t numChannels>
VANTIRO_INLINE auto framesOf (const double* frames) noexcept
{
    return [frames] (std::size_t frame, std::size_t channel) VANTIRO_INLINE_BODY { return frames[frame * numChannels + channel]; };
}

/** The input of two float channels. */
VANTIRO_INLINE auto channelsOf (const float* left, const float* right) noexcept
{
    return [left, right] (std::size_t frame, std::size_t channel) VANTIRO_INLINE_BODY
    { return static_cast<double> (channel == 0 ? left[frame] : right[frame]); };
}

/** The input of one float channel. */
VANTIRO_INLINE auto channelOf (const float* samples) noexcept
{
    return [samples] (std::size_t frame, std::size_t) VANTIRO_INLINE_BODY { return static_cast<double> (samples[frame]); };
}

inline double settled (double state) noexcept { return std::abs (state) >= 1.0e-30 && std::isfinite (state) ? state : 0.0; }
} // namespace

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
    warp = onePoleWarp (hz, sampleRate);
    norm = 1.0 / (warp + 1.0);
    updateTaps();
}

void OnePoleFilterBase::updateTaps() noexcept
{
    taps = output == Output::lowpass ? OnePoleTaps::lowpass (warp, norm) : OnePoleTaps::highpass (warp, norm);
    fourSteps = OnePoleSteps<4>::of (taps);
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
    lanes::runIn (kernel,
                  [&] (auto lanes) VANTIRO_INLINE_BODY { runFrames<decltype (lanes), 1> (taps, fourSteps, { &stateLeft }, framesOf<1> (samples), samples, numSamples); });
}

void OnePoleFilterBase::processMonoBlock (Kernel kernel, const float* in, double* out, int numSamples) noexcept
{
    lanes::runIn (kernel,
                  [&] (auto lanes) VANTIRO_INLINE_BODY { runFrames<decltype (lanes), 1> (taps, fourSteps, { &stateLeft }, channelOf (in), out, numSamples); });
}

void OnePoleFilterBase::processStereoBlock (double* frames, int numFrames) noexcept { processStereoBlock (kernelForThisProcessor(), frames, numFrames); }

void OnePoleFilterBase::processStereoBlock (Kernel kernel, double* frames, int numFrames) noexcept
{
    lanes::runIn (kernel,
                  [&] (auto lanes) VANTIRO_INLINE_BODY {
                      runFrames<decltype (lanes), 2> (taps, fourSteps, { &stateLeft, &stateRight }, framesOf<2> (frames), frames, numFrames);
                  });
}

void OnePoleFilterBase::processStereoBlock (Kernel kernel, const float* left, const float* right, double* frames, int numFrames) noexcept
{
    lanes::runIn (kernel,
                  [&] (auto lanes) VANTIRO_INLINE_BODY {
                      runFrames<decltype (lanes), 2> (taps, fourSteps, { &stateLeft, &stateRight }, channelsOf (left, right), frames, numFrames);
                  });
}

void OnePoleFilterBase::settleState() noexcept
{
    stateLeft = settled (stateLeft);
    stateRight = settled (stateRight);
}
