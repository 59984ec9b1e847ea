#pragma once

#include <array>
#include <cstddef>

/** The trapezoidal one-pole filter as a recursion on one state s per channel, per sample:

        y  = fromInput * x + fromState * s
        s' = feedback * s + toState * x

    The low-pass and the high-pass share the recursion and differ only in their output taps.
    Arranged so, the state's own update is a single multiply-add per sample, and the output
    follows from the old state without lengthening that chain.
*/
struct OnePoleTaps
{
    double fromInput;
    double fromState;
    double feedback;
    double toState;

    /** The taps for a pre-warped cutoff (see onePoleWarp) and norm = 1 / (warp + 1). */
    static OnePoleTaps lowpass (double warp, double norm) noexcept
    {
        const double feedback = (1.0 - warp) * norm;
        return { warp * norm, norm, feedback, warp * (1.0 + feedback) };
    }

    /** The input less the low-pass output. */
    static OnePoleTaps highpass (double warp, double norm) noexcept
    {
        const auto low = lowpass (warp, norm);
        return { 1.0 - low.fromInput, -low.fromState, low.feedback, low.toState };
    }
};

/** One sample through the filter: returns the output and advances the state. T is double, or a
    vector of doubles holding one channel per lane.
*/
template <typename T>
inline T onePoleStep (const OnePoleTaps& taps, T& state, const T& x) noexcept
{
    const T y = taps.fromInput * x + taps.fromState * state;
    state = taps.feedback * state + taps.toState * x;
    return y;
}

/** N samples of one channel at once. The recursion is linear, so the outputs of N samples and
    the state after them are sums of what each input sample and the state before them give on
    their own: these coefficients are onePoleStep's own responses to a unit sample at each
    position and to a unit state. Only the grouping of the sums differs from N single steps
    (which moves the last bits), and the state's chain is one multiply-add per N samples.
*/
template <std::size_t N>
struct OnePoleSteps
{
    /** fromInputs[j][i]: output i for a unit input at j (0 for i < j). */
    std::array<std::array<double, N>, N> fromInputs {};
    /** fromState[i]: output i for a unit state before the first sample. */
    std::array<double, N> fromState {};
    /** toState[j]: the state after the N samples for a unit input at j. */
    std::array<double, N> toState {};
    /** The state after the N samples for a unit state before them. */
    double decay = 0.0;

    static OnePoleSteps of (const OnePoleTaps& taps) noexcept
    {
        OnePoleSteps steps;

        for (std::size_t j = 0; j < N; ++j)
        {
            double state = 0.0;

            for (std::size_t i = 0; i < N; ++i)
                steps.fromInputs[j][i] = onePoleStep (taps, state, i == j ? 1.0 : 0.0);

            steps.toState[j] = state;
        }

        double state = 1.0;

        for (auto& output : steps.fromState)
            output = onePoleStep (taps, state, 0.0);

        steps.decay = state;
        return steps;
    }
};

/** OnePoleSteps<4> laid out for vectors of four doubles holding numChannels interleaved channels
    (lane i of vector k: channel i % numChannels of frame (4k + i) / numChannels), so that a
    block's vector loop loads its coefficients rather than assembling them lane by lane.
*/
template <std::size_t numChannels>
struct OnePoleLanes
{
    static constexpr std::size_t n = 4;
    static constexpr std::size_t width = 4;
    static constexpr std::size_t numVectors = n * numChannels / width;
    static_assert (numVectors * width == n * numChannels);

    using Vector = std::array<double, width>;

    /** fromInput[j][k]: what frame j gives each lane of vector k. */
    alignas (32) std::array<std::array<Vector, numVectors>, n> fromInput {};
    alignas (32) std::array<Vector, numVectors> fromState {};
    /** The state's coefficients, the same in every lane. */
    alignas (32) std::array<Vector, n> toState {};
    alignas (32) Vector decay {};

    static constexpr std::size_t frameOf (std::size_t vector, std::size_t lane) noexcept { return (vector * width + lane) / numChannels; }

    static OnePoleLanes of (const OnePoleSteps<n>& steps) noexcept
    {
        OnePoleLanes laid;

        for (std::size_t lane = 0; lane < width; ++lane)
        {
            for (std::size_t k = 0; k < numVectors; ++k)
            {
                for (std::size_t j = 0; j < n; ++j)
                    laid.fromInput[j][k][lane] = steps.fromInputs[j][frameOf (k, lane)];

                laid.fromState[k][lane] = steps.fromState[frameOf (k, lane)];
            }

            for (std::size_t j = 0; j < n; ++j)
                laid.toState[j][lane] = steps.toState[j];

            laid.decay[lane] = steps.decay;
        }

        return laid;
    }
};

/** A filter's recursion on numChannels channels as a block loop runs it (OnePoleRuns.h): the
    taps, the same laid out for the vector kernel, and the state of each channel, which the loop
    advances.
*/
template <std::size_t numChannels>
struct OnePoleChannels
{
    const OnePoleTaps& taps;
    const OnePoleLanes<numChannels>& lanes;
    std::array<double*, numChannels> states;
};

/** The pre-warped cutoff of a trapezoidal one-pole filter: tan (pi * hz / sampleRate), the
    angle held within [0, pi/2) so that a cutoff at or above Nyquist, a negative cutoff or a
    zero sample rate still gives a stable, finite filter.
*/
double onePoleWarp (float hz, float sampleRate) noexcept;
