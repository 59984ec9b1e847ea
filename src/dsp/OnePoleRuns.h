#pragma once

#include "dsp/Lanes.h"
#include "dsp/OnePoleFilterBase.h"

#include <array>
#include <cstddef>

/*  The one-pole filters' vector steps; for the .cpp files of the DSP only (see Lanes.h).

    The filters' block operations run them over a block. OnePoleStereoRun lends a filter's step
    to the loop of the stage it feeds or is fed by, so that two stages work on the same four
    frames while they are in registers instead of in passes of their own.
*/

namespace onepole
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

    VANTIRO_INLINE explicit LaneSteps (const OnePoleLanes<numChannels>& laid) noexcept
    {
        static_assert (n == OnePoleLanes<numChannels>::n && count == OnePoleLanes<numChannels>::width);

        for (std::size_t k = 0; k < numVectors; ++k)
        {
            for (std::size_t j = 0; j < n; ++j)
                fromInput[j][k] = lanes::load<V> (laid.fromInput[j][k].data());

            fromState[k] = lanes::load<V> (laid.fromState[k].data());
        }

        for (std::size_t j = 0; j < n; ++j)
            toState[j] = lanes::load<V> (laid.toState[j].data());

        decay = lanes::load<V> (laid.decay.data());
    }

    /** The n frames that input gives through the filter, as numVectors vectors, and the state
        past them.
    */
    template <typename Input>
    VANTIRO_INLINE std::array<V, numVectors> advance (const Input& input, V& state) const noexcept
    {
        const std::array<V, n> x = input.template frames<V, n, numChannels>(); // frame j in every frame of a vector
        std::array<V, numVectors> y;

        for (std::size_t k = 0; k < numVectors; ++k)
        {
            y[k] = fromState[k] * state;

            // Frames after the vector's last one give it nothing.
            for (std::size_t j = 0; j <= frameOf (k, count - 1); ++j)
                y[k] += fromInput[j][k] * x[j];
        }

        V fed = toState[0] * x[0];

        for (std::size_t j = 1; j < n; ++j)
            fed += toState[j] * x[j];

        state = decay * state + fed;
        return y;
    }

    std::array<std::array<V, numVectors>, n> fromInput; // lane i of [j][k]: what frame j gives lane i of vector k
    std::array<V, numVectors> fromState;
    std::array<V, n> toState;
    V decay;
};

/** As many whole steps of n frames as fit, from input into the interleaved
    frames at out; returns how many frames that was.
*/
template <typename V, std::size_t numChannels, typename Input>
VANTIRO_INLINE int runInSteps (const OnePoleLanes<numChannels>& laid, std::array<double, numChannels>& states, const Input& input, double* out,
                               int numFrames) noexcept
{
    constexpr std::size_t n = OnePoleLanes<numChannels>::n;
    const LaneSteps<V, numChannels, n> laneSteps (laid);
    V state = lanes::fromLanes<V> ([&] (std::size_t lane) VANTIRO_INLINE_BODY { return states[lane % numChannels]; });
    int i = 0;

    for (; i + static_cast<int> (n) <= numFrames; i += static_cast<int> (n))
    {
        const auto first = static_cast<std::size_t> (i);
        // A step reads all of its input before its output is stored: out may be the input.
        const auto y = laneSteps.advance (input.from (first, numChannels), state);

        for (std::size_t k = 0; k < y.size(); ++k)
            lanes::store<V> (out + first * numChannels + k * lanes::count<V>, y[k]);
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
VANTIRO_INLINE void runFrames (const OnePoleTaps& filterTaps, const OnePoleLanes<numChannels>& vectorSteps,
                               const std::array<double*, numChannels>& filterStates, const Input& input, double* out, int numFrames) noexcept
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

        if constexpr (numChannels == 1 && n == 4 && lanes::count<V> == 4)
        {
            const V all = lanes::convert<V> (lanes::load<lanes::Floats4> (left));
            x[0] = __builtin_shufflevector (all, all, 0, 0, 0, 0);
            x[1] = __builtin_shufflevector (all, all, 1, 1, 1, 1);
            x[2] = __builtin_shufflevector (all, all, 2, 2, 2, 2);
            x[3] = __builtin_shufflevector (all, all, 3, 3, 3, 3);
        }
        else if constexpr (numChannels == 2 && n == 4 && lanes::count<V> == 4)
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

} // namespace onepole

/** A stereo filter's vector step in another stage's loop over four frames at a time: advance
    filters the next four frames and returns them as two vectors of interleaved frames (left,
    right, left, right). The state stays in the run while the loop goes on and is the filter's
    again when the run ends; nothing else may use the filter in between.
*/
template <typename V>
class OnePoleStereoRun
{
public:
    VANTIRO_INLINE explicit OnePoleStereoRun (OnePoleFilterBase& filterToRun) noexcept
        : filter (filterToRun),
          steps (filterToRun.stereoLanes),
          state (lanes::fromLanes<V> ([&] (std::size_t lane) VANTIRO_INLINE_BODY { return lane % 2 == 0 ? filterToRun.stateLeft : filterToRun.stateRight; }))
    {
    }

    VANTIRO_INLINE ~OnePoleStereoRun()
    {
        filter.stateLeft = state[0];
        filter.stateRight = state[1];
    }

    OnePoleStereoRun (const OnePoleStereoRun&) = delete;
    OnePoleStereoRun& operator= (const OnePoleStereoRun&) = delete;

    template <typename Input>
    VANTIRO_INLINE std::array<V, 2> advance (const Input& input) noexcept
    {
        return steps.advance (input, state);
    }

private:
    OnePoleFilterBase& filter;
    const onepole::LaneSteps<V, 2, 4> steps;
    V state;
};
