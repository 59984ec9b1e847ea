/*
 * Estimates a steady tone's level at each sample from three neighbouring samples, finds the period
 * at which that level repeats, and locates one level sequence inside another. levelOf produces the
 * vectors that periodOf and bestMatch read. Both searches first work at a stride of coarseStep
 * samples. bestMatch then searches again at every sample around the coarse winner.
 */
#include "ToneEnvelope.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ToneEnvelope
{
namespace
{
// The searches look at every coarseStep-th sample first, then at every sample around the best.
constexpr std::size_t coarseStep = 16;

// Averages |level[n + lag] - level[n]| over n = 0, step, 2·step, … below span. The caller keeps
// span + lag within the vector. When span is 0 the divisor is clamped to 1, so the result is 0
// rather than NaN.
double meanAbsoluteDifference (const std::vector<double>& level, std::size_t lag, std::size_t span, std::size_t step)
{
    double sum = 0.0;
    std::size_t count = 0;
    for (std::size_t n = 0; n < span; n += step, ++count)
        sum += std::abs (level[n + lag] - level[n]);
    return sum / (double) std::max<std::size_t> (count, 1);
}

// Mean of squared differences between recorded[n] and reference[n + shift], sampled every step
// samples. The caller must ensure reference holds at least shift + recorded.size() values.
double meanSquaredDifference (const std::vector<double>& recorded, const std::vector<double>& reference, std::size_t shift, std::size_t step)
{
    double sum = 0.0;
    std::size_t count = 0;
    for (std::size_t n = 0; n < recorded.size(); n += step, ++count)
    {
        const auto difference = recorded[n] - reference[n + shift];
        sum += difference * difference;
    }
    return sum / (double) std::max<std::size_t> (count, 1);
}
} // namespace

std::vector<double> levelOf (const float* samples, std::size_t count, double toneRadiansPerSample)
{
    std::vector<double> level;
    // Each level needs a sample on both sides, so fewer than three samples give an empty vector.
    if (count < 3)
        return level;

    // For a pure tone, x[n]² - x[n-1]x[n+1] equals A² sin² w, so dividing its root by sin w leaves
    // A. As w nears 0 or pi, this scale grows without bound.
    const auto scale = 1.0 / std::sin (toneRadiansPerSample);
    level.reserve (count - 2);

    for (std::size_t n = 1; n + 1 < count; ++n)
    {
        const auto energy = (double) samples[n] * samples[n] - (double) samples[n - 1] * samples[n + 1];
        // The energy is clamped at zero because rounding or noise can make it slightly negative,
        // and its square root would then be NaN.
        level.push_back (std::sqrt (std::max (energy, 0.0)) * scale);
    }

    return level;
}

std::size_t periodOf (const std::vector<double>& level, std::size_t minLag, std::size_t maxLag)
{
    // Testing lag maxLag + 1 needs at least one more level beyond it. minLag must be at least 1 so
    // that minLag - 1 exists.
    if (level.size() <= maxLag + 1 || minLag < 1 || minLag >= maxLag)
        return 0;

    // span keeps every read inside the vector for the largest lag tried, maxLag + 1. With 1000
    // levels and maxLag 200, span is 799, and the last read is index 798 + 201 = 999.
    const auto span = level.size() - maxLag - 1;
    std::vector<double> differences (maxLag + 2, 0.0);
    // Lags minLag - 1 and maxLag + 1 are filled too, so every lag tested below has both
    // neighbours. Entries under minLag - 1 stay 0.
    for (auto lag = minLag - 1; lag <= maxLag + 1; ++lag)
        differences[lag] = meanAbsoluteDifference (level, lag, span, coarseStep);

    // The maximum starts at minLag, so the zero-filled entries below it do not take part. It does
    // include maxLag + 1.
    const auto largest = *std::max_element (differences.begin() + (std::ptrdiff_t) minLag, differences.end());

    for (auto lag = minLag; lag <= maxLag; ++lag)
    {
        const auto isLocalMinimum = differences[lag] <= differences[lag - 1] && differences[lag] <= differences[lag + 1];
        // The first local minimum at or under a tenth of the largest wins, which favours the
        // shortest period over its multiples. With a largest difference of 0.5, only minima of
        // 0.05 or less qualify.
        if (isLocalMinimum && differences[lag] <= 0.1 * largest)
            return lag;
    }

    return 0;
}

Match bestMatch (const std::vector<double>& recorded, const std::vector<double>& reference, std::size_t firstShift, std::size_t shifts)
{
    Match match;
    // An empty recording, zero shifts or a reference too short gives shift 0 with infinite errors,
    // which any finite tolerance rejects.
    if (recorded.empty() || shifts == 0 || reference.size() < firstShift + shifts + recorded.size())
    {
        match.largestError = match.rmsError = std::numeric_limits<double>::infinity();
        return match;
    }

    // Returns the shift in [from, to) with the smallest error. On ties the earlier shift is kept,
    // because only a strictly smaller error replaces the best.
    auto search = [&] (std::size_t from, std::size_t to, std::size_t step)
    {
        auto best = from;
        auto bestError = std::numeric_limits<double>::infinity();
        for (auto shift = from; shift < to; ++shift)
        {
            const auto error = meanSquaredDifference (recorded, reference, shift, step);
            if (error < bestError)
            {
                bestError = error;
                best = shift;
            }
        }
        return best;
    };

    // The coarse pass tries every shift but compares only every 16th sample.
    const auto coarse = search (firstShift, firstShift + shifts, coarseStep);
    // min (coarse, coarseStep) stops the unsigned subtraction from wrapping. For example,
    // firstShift 0 and coarse 5 give fineFrom max (0, 0) = 0, and the fine range ends at min
    // (shifts, 22).
    const auto fineFrom = std::max (firstShift, coarse - std::min (coarse, coarseStep));
    match.shift = search (fineFrom, std::min (firstShift + shifts, coarse + coarseStep + 1), 1);

    double sumOfSquares = 0.0;
    // The reported errors cover every sample at the chosen shift. largestError starts at 0 from
    // Match's initialiser.
    for (std::size_t n = 0; n < recorded.size(); ++n)
    {
        const auto difference = std::abs (recorded[n] - reference[n + match.shift]);
        match.largestError = std::max (match.largestError, difference);
        sumOfSquares += difference * difference;
    }
    match.rmsError = std::sqrt (sumOfSquares / (double) recorded.size());
    return match;
}
} // namespace ToneEnvelope
