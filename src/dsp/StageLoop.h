#pragma once

#include "dsp/Lanes.h"

#include <array>
#include <cstddef>

/*  The block loops of the DSP's stages; for the .cpp files of the DSP only (see Lanes.h).

    A loop reads frames of numChannels channels, passes them through a stage whose step needs
    nothing of the frames before (the modulation, a steady gain), and writes them out. Frames
    travel in groups: in the vector kernel four frames in numChannels vectors of four doubles,
    interleaved (lane i of vector k: channel i % numChannels of frame (4k + i) / numChannels);
    one frame, numChannels doubles, otherwise. Every input, step and output here has both forms,
    so a loop's vector groups and the frames left over after them (all of them in the baseline)
    go through the same formulas. A one-pole filter reading an input is a loop's other source
    (OnePoleRuns.h).
*/

namespace stages
{
/** A group of frames: numChannels values of type T (doubles, or vectors of them). */
template <typename T, std::size_t numChannels>
using Group = std::array<T, numChannels>;

/** The value whose lane i holds channel i % numChannels of perChannel. */
template <typename T, std::size_t numChannels>
VANTIRO_INLINE T perChannel (const std::array<double, numChannels>& perChannel) noexcept
{
    return lanes::fromLanes<T> ([&] (std::size_t lane) VANTIRO_INLINE_BODY { return perChannel[lane % numChannels]; });
}

/*  Inputs: at (frame, channel) is one sample, from (frame) the same input starting at that
    frame, group<T, numChannels> (frame) the group there, and frames<V, n, numChannels>() the
    first n frames with each frame's channels repeated across the lanes of a vector (lane i:
    channel i % numChannels), the form a filter's vector step takes them in.
*/

/** Interleaved double frames (a mono block is frames of one channel). */
struct FramesInput
{
    const double* data;

    VANTIRO_INLINE double at (std::size_t frame, std::size_t channel, std::size_t numChannels) const noexcept { return data[frame * numChannels + channel]; }
    VANTIRO_INLINE FramesInput from (std::size_t frame, std::size_t numChannels) const noexcept { return { data + frame * numChannels }; }

    template <typename T, std::size_t numChannels>
    VANTIRO_INLINE Group<T, numChannels> group (std::size_t frame) const noexcept
    {
        Group<T, numChannels> y;

        for (std::size_t k = 0; k < numChannels; ++k)
            y[k] = lanes::load<T> (data + frame * numChannels + k * lanes::count<T>);

        return y;
    }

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

    VANTIRO_INLINE ChannelsInput from (std::size_t frame, std::size_t numChannels) const noexcept
    {
        return { left + frame, numChannels > 1 ? right + frame : right };
    }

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

/*  Outputs: store (frame, group) writes a group of frames there, from (frame) is the same output
    starting at that frame.
*/

/** Interleaved double frames. */
struct FramesOutput
{
    double* data;

    VANTIRO_INLINE FramesOutput from (std::size_t frame, std::size_t numChannels) const noexcept { return { data + frame * numChannels }; }

    template <typename T, std::size_t numChannels>
    VANTIRO_INLINE void store (std::size_t frame, const Group<T, numChannels>& y) const noexcept
    {
        for (std::size_t k = 0; k < numChannels; ++k)
            lanes::store<T> (data + frame * numChannels + k * lanes::count<T>, y[k]);
    }
};

/** Float channels (right unused in mono), each value held in the float range on its way there. */
struct HeldFloatsOutput
{
    float* left;
    float* right;

    VANTIRO_INLINE HeldFloatsOutput from (std::size_t frame, std::size_t numChannels) const noexcept
    {
        return { left + frame, numChannels > 1 ? right + frame : right };
    }

    template <typename T, std::size_t numChannels>
    VANTIRO_INLINE void store (std::size_t frame, const Group<T, numChannels>& y) const noexcept
    {
        static_assert (numChannels == 1 || numChannels == 2);

        if constexpr (lanes::count<T> == 1)
        {
            left[frame] = static_cast<float> (lanes::heldInFloatRange (y[0]));

            if constexpr (numChannels == 2)
                right[frame] = static_cast<float> (lanes::heldInFloatRange (y[1]));
        }
        else if constexpr (numChannels == 1)
        {
            lanes::store<lanes::FloatsLike<T>> (left + frame, lanes::convert<lanes::FloatsLike<T>> (lanes::heldInFloatRange (y[0])));
        }
        else
        {
            static_assert (lanes::count<T> == 4);
            const T a = lanes::heldInFloatRange (y[0]);
            const T b = lanes::heldInFloatRange (y[1]);
            lanes::store<lanes::Floats4> (left + frame, lanes::convert<lanes::Floats4> (__builtin_shufflevector (a, b, 0, 2, 4, 6)));
            lanes::store<lanes::Floats4> (right + frame, lanes::convert<lanes::Floats4> (__builtin_shufflevector (a, b, 1, 3, 5, 7)));
        }
    }
};

/*  Steps: forValues<T>() is the step for groups of values of type T, laid out once before a
    loop runs it, and its apply (group, frame) works on the group that starts at that frame, in
    place.
*/

/** Leaves the frames as they are: a loop of its source alone. */
struct Unchanged
{
    template <typename T>
    VANTIRO_INLINE Unchanged forValues() const noexcept
    {
        return *this;
    }

    template <typename T, std::size_t numChannels>
    VANTIRO_INLINE void apply (Group<T, numChannels>&, std::size_t) const noexcept
    {
    }
};

/** Every sample times one gain: the level stage's step (SmoothVolume). */
struct TimesGain
{
    double gain;

    template <typename T>
    struct InLanes
    {
        T gain;

        template <std::size_t numChannels>
        VANTIRO_INLINE void apply (Group<T, numChannels>& y, std::size_t) const noexcept
        {
            for (auto& value : y)
                value *= gain;
        }
    };

    template <typename T>
    VANTIRO_INLINE InLanes<T> forValues() const noexcept
    {
        return { lanes::splat<T> (gain) };
    }
};

/** numFrames frames of numChannels channels from input, through step, to output, in the kernel
    whose Lanes are given: groups of four frames while whole ones fit (in the vector kernel),
    then frame by frame. The output may be where the input comes from.
*/
template <typename Lanes, std::size_t numChannels, typename Input, typename Step, typename Output>
VANTIRO_INLINE void run (const Input& input, const Step& step, const Output& output, int numFrames) noexcept
{
    using V = typename Lanes::Doubles;
    int i = 0;

    if constexpr (lanes::count < V >> 1)
    {
        const auto vectorStep = step.template forValues<V>();

        for (; i + lanes::count<V> <= numFrames; i += lanes::count<V>)
        {
            const auto frame = static_cast<std::size_t> (i);
            auto y = input.template group<V, numChannels> (frame);
            vectorStep.apply (y, frame);
            output.store (frame, y);
        }
    }

    const auto frameStep = step.template forValues<double>();

    for (; i < numFrames; ++i)
    {
        const auto frame = static_cast<std::size_t> (i);
        auto y = input.template group<double, numChannels> (frame);
        frameStep.apply (y, frame);
        output.store (frame, y);
    }
}
} // namespace stages
