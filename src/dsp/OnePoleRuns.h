#pragma once

#include "dsp/Lanes.h"
#include "dsp/OnePoleFilter.h"
#include "dsp/StageLoop.h"

#include <array>
#include <cstddef>

/*  The one-pole filter as the source of a block loop (see StageLoop.h); for the .cpp files of
    the DSP only (see Lanes.h).

    The filters' own block operations run it alone; a tremolo runs it with the stage it feeds
    or is fed by, so that two stages work on the same four frames while they are in registers
    instead of in passes of their own. Either way a frame goes through onePoleStep, or, four
    frames at a time in the vector kernel, through the step of four derived from it.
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

/** As many whole steps of n frames as fit, from input through the filter and then step into
    output; returns how many frames that was.
*/
template <typename V, std::size_t numChannels, typename Input, typename Step, typename Output>
VANTIRO_INLINE int runInSteps (const OnePoleLanes<numChannels>& laid, std::array<double, numChannels>& states, const Input& input, const Step& step,
                               const Output& output, int numFrames) noexcept
{
    constexpr std::size_t n = OnePoleLanes<numChannels>::n;
    const LaneSteps<V, numChannels, n> laneSteps (laid);
    const auto vectorStep = step.template forValues<V>();
    V state = lanes::fromLanes<V> ([&] (std::size_t lane) VANTIRO_INLINE_BODY { return states[lane % numChannels]; });
    const int steps = numFrames / static_cast<int> (n) * static_cast<int> (n);
    int i = 0;

    for (; i < steps; i += static_cast<int> (n))
    {
        const auto first = static_cast<std::size_t> (i);
        // A step reads all of its input before its output is stored: the output may be the input.
        auto y = laneSteps.advance (input.from (first, numChannels), state);
        vectorStep.apply (y, first);
        output.store (first, y);
    }

    for (std::size_t c = 0; c < numChannels; ++c)
        states[c] = state[c];

    return i;
}

/** numFrames frames of the filter's channels from input, through the filter and then step
    (see StageLoop.h), into output, which may be where the input comes from: the vector kernel
    in steps of four frames, and whatever is left (all of it in the baseline) one frame at a
    time. Reading the input here, rather than after a pass that converts it, saves that pass.
*/
template <typename Lanes, std::size_t numChannels, typename Input, typename Step, typename Output>
VANTIRO_INLINE void run (const OnePoleChannels<numChannels>& filter, const Input& input, const Step& step, const Output& output, int numFrames) noexcept
{
    using V = typename Lanes::Doubles;

    // A local copy, so that the stores to the samples need not be assumed to change the states.
    std::array<double, numChannels> states;

    for (std::size_t c = 0; c < numChannels; ++c)
        states[c] = *filter.states[c];

    int done = 0;

    if constexpr (lanes::count < V >> 1)
        done = runInSteps<V, numChannels> (filter.lanes, states, input, step, output, numFrames);

    if (done < numFrames)
    {
        const OnePoleTaps taps = filter.taps;
        const auto frameStep = step.template forValues<double>();

        for (auto frame = static_cast<std::size_t> (done); frame < static_cast<std::size_t> (numFrames); ++frame)
        {
            stages::Group<double, numChannels> y;

            for (std::size_t c = 0; c < numChannels; ++c)
                y[c] = onePoleStep (taps, states[c], input.at (frame, c, numChannels));

            frameStep.apply (y, frame);
            output.store (frame, y);
        }
    }

    for (std::size_t c = 0; c < numChannels; ++c)
        *filter.states[c] = states[c];
}
} // namespace onepole
