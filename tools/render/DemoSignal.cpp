/*
 * Fills a stereo buffer with eight seconds of a five-voice chord: each voice is a sine plus its
 * second and third harmonics, panned across the field, under a fast attack and an exponential
 * decay.
 */
#include "DemoSignal.h"

#include <array>
#include <cmath>

juce::AudioBuffer<float> makeDemoSignal (double sampleRate)
{
    constexpr double seconds = 8.0;
    // An open A major chord, each voice a little brighter than a sine.
    constexpr std::array<double, 5> frequencies { 110.0, 164.81, 220.0, 277.18, 329.63 };
    constexpr double twoPi = juce::MathConstants<double>::twoPi;

    const auto length = (int) (sampleRate * seconds);
    juce::AudioBuffer<float> audio (2, length);

    for (int i = 0; i < length; ++i)
    {
        const auto t = (double) i / sampleRate;
        // The attack reaches full level at 5 ms (t * 200 = 1); the decay leaves about 0.09 of it
        // at eight seconds.
        const auto envelope = std::min (1.0, t * 200.0) * std::exp (-t * 0.3);
        double left = 0.0, right = 0.0;

        for (size_t k = 0; k < frequencies.size(); ++k)
        {
            const auto phase = twoPi * frequencies[k] * t;
            const auto voice = std::sin (phase) + 0.3 * std::sin (2.0 * phase) + 0.1 * std::sin (3.0 * phase);
            const auto pan = 0.3 + 0.1 * (double) k; // voices spread from left to right
            left += voice * (1.0 - pan);
            right += voice * pan;
        }

        // Each voice peaks at 1.4 at most and a channel's pan weights add to 2.5, so 0.15 * 1.4 *
        // 2.5 = 0.525 stays below full scale.
        audio.setSample (0, i, (float) (0.15 * envelope * left));
        audio.setSample (1, i, (float) (0.15 * envelope * right));
    }

    return audio;
}
