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

    /** The n frames that input gives through the filter into out, and the
        states past them. All of them are read before any is written, so out may be the input.
    */
    template <typename Input>
    VANTIRO_INLINE void advance (const Input& input, double* out, V& state) const noexcept
    {
        const std::array<V, n> x = input.template frames<V, n, numChannels>(); // frame j in every frame of a vector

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

/** As many whole steps of n frames as fit, from input into the interleaved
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
        laneSteps.advance (input.from (first, numChannels), out + first * numChannels, state);
    }

    for (std::size_t c = 0; c < numChannels; ++c)
        states[c] = state[c];

    return i;
}

/** Frames of numChannels channels through the filter, read from input and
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
            out[frame * numChannels + c] = onePoleStep (taps, states[c], input.at (frame, c, numChannels));

    for (std::size_t c = 0; c < numChannels; ++c)
        *filterStates[c] = states[c];
}

/*  Where a filter's input comes from: at (frame, channel) is one sample, from (frame) the
    same input starting at that frame, and frames<V, n, numChannels>() the first n frames with
    each frame's channels repeated across the lanes of a vector (lane i: channel i % numChannels).
*/

/** Interleaved double frames. */
struct FramesInput
{
    const double* data;

    VANTIRO_INLINE double at (std::size_t frame, std::size_t channel, std::size_t numChannels) const noexcept { return data[frame * numChannels + channel]; }
    VANTIRO_INLINE FramesInput from (std::size_t frame, std::size_t numChannels) const noexcept { return { data + frame * numChannels }; }

    template <typename V, std::size_t n, std::size_t numChannels>
    VANTIRO_INLINE std::array<V, n> frames() const noexcept
    {
        std::array<V, n> x;

        for (std::size_t j = 0; j < n; ++j)
            x[j] = lanes::fromLanes<V> ([&] (std::size_t lane) VANTIRO_INLINE_BODY { return data[j * numChannels + lane % numChannels]; });

        return x;
    }
};

/** Float channels (right unused in mono), converted as they are read: four frames of a stereo
    pair at once take two loads and two conversions, the frames then picked out by shuffles.
*/
struct ChannelsInput
{
    const float* left;
    const float* right;

    VANTIRO_INLINE double at (std::size_t frame, std::size_t channel, std::size_t) const noexcept
    {
        return static_cast<double> (channel == 0 ? left[frame] : right[frame]);
    }

    VANTIRO_INLINE ChannelsInput from (std::size_t frame, std::size_t) const noexcept { return { left + frame, right != nullptr ? right + frame : nullptr }; }

    template <typename V, std::size_t n, std::size_t numChannels>
    VANTIRO_INLINE std::array<V, n> frames() const noexcept
    {
        std::array<V, n> x;

        if constexpr (numChannels == 2 && n == 4 && lanes::count<V> == 4)
        {
            const V l = lanes::convert<V> (lanes::load<lanes::Floats4> (left));
            const V r = lanes::convert<V> (lanes::load<lanes::Floats4> (right));
            x[0] = __builtin_shufflevector (l, r, 0, 4, 0, 4);
            x[1] = __builtin_shufflevector (l, r, 1, 5, 1, 5);
            x[2] = __builtin_shufflevector (l, r, 2, 6, 2, 6);
            x[3] = __builtin_shufflevector (l, r, 3, 7, 3, 7);
        }
        else
        {
            for (std::size_t j = 0; j < n; ++j)
                x[j] = lanes::fromLanes<V> ([&] (std::size_t lane) VANTIRO_INLINE_BODY { return at (j, lane % numChannels, numChannels); });
        }

        return x;
    }
};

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
    lanes::runIn (kernel, [&] (auto lanes) VANTIRO_INLINE_BODY
                  { runFrames<decltype (lanes), 1> (taps, fourSteps, { &stateLeft }, FramesInput { samples }, samples, numSamples); });
}

void OnePoleFilterBase::processMonoBlock (Kernel kernel, const float* in, double* out, int numSamples) noexcept
{
    lanes::runIn (kernel,
                  [&] (auto lanes) VANTIRO_INLINE_BODY {
                      runFrames<decltype (lanes), 1> (taps, fourSteps, { &stateLeft }, ChannelsInput { in, nullptr }, out, numSamples);
                  });
}

void OnePoleFilterBase::processStereoBlock (double* frames, int numFrames) noexcept { processStereoBlock (kernelForThisProcessor(), frames, numFrames); }

void OnePoleFilterBase::processStereoBlock (Kernel kernel, double* frames, int numFrames) noexcept
{
    lanes::runIn (kernel,
                  [&] (auto lanes) VANTIRO_INLINE_BODY {
                      runFrames<decltype (lanes), 2> (taps, fourSteps, { &stateLeft, &stateRight }, FramesInput { frames }, frames, numFrames);
                  });
}

void OnePoleFilterBase::processStereoBlock (Kernel kernel, const float* left, const float* right, double* frames, int numFrames) noexcept
{
    lanes::runIn (kernel,
                  [&] (auto lanes) VANTIRO_INLINE_BODY {
                      runFrames<decltype (lanes), 2> (taps, fourSteps, { &stateLeft, &stateRight }, ChannelsInput { left, right }, frames, numFrames);
                  });
}

void OnePoleFilterBase::settleState() noexcept
{
    stateLeft = settled (stateLeft);
    stateRight = settled (stateRight);
}
