#pragma once

#include <cstddef>
#include <vector>

/** The level of a steady tone, sample by sample, and the matching of two such levels: how the
    round-trip test compares what the Standalone played with what the render tool made.

    The tremolo multiplies the tone by its LFO's gain g. For a tone of angular frequency w,
    x[n]^2 - x[n-1] x[n+1] is A^2 sin^2 w at every sample whatever the tone's phase, so the
    level of y = g x is found without the tone's phase: where g changes slowly (a fraction of a
    percent per sample), the error of this estimate is of the order of g'^2 and g g'', a
    millionth of the level. Two recordings that carry the tone at different phases, as the
    Standalone's and the render's do, are thereby compared by their gains alone.
*/
namespace ToneEnvelope
{
/** The level (the tone's amplitude times the gain) at samples 1 to count - 2 of samples. */
std::vector<double> levelOf (const float* samples, std::size_t count, double toneRadiansPerSample);

/** The period of a periodic level, looked for from minLag to maxLag samples: the shortest lag
    at which the level repeats (its mean difference from itself a tenth of the largest or less). */
std::size_t periodOf (const std::vector<double>& level, std::size_t minLag, std::size_t maxLag);

struct Match
{
    std::size_t shift = 0; ///< where the recorded level starts in the reference
    double largestError = 0.0;
    double rmsError = 0.0;
};

/** The shift of recorded within reference, from firstShift on for shifts samples, at which the
    two levels differ least (in the mean square), and their differences there. The reference must
    hold firstShift + shifts + recorded.size() levels. */
Match bestMatch (const std::vector<double>& recorded, const std::vector<double>& reference, std::size_t firstShift, std::size_t shifts);
} // namespace ToneEnvelope
