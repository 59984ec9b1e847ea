#include "dsp/OnePoleFilter.h"

#include <juce_core/juce_core.h>

#include <cmath>

double onePoleWarp (float hz, float sampleRate) noexcept
{
    constexpr double pi = juce::MathConstants<double>::pi;
    // Just below Nyquist the warp is already about 3e4: the filter is fully open there.
    constexpr double maxAngle = 0.49999 * pi;

    double angle = static_cast<double> (hz) * pi / static_cast<double> (sampleRate);

    if (! (angle >= 0.0)) // negative or NaN
        angle = 0.0;
    else if (angle > maxAngle)
        angle = maxAngle;

    return std::tan (angle);
}
