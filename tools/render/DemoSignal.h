#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The demo's input: an 8-second stereo chord with a clear attack and a slow decay, so the
    tremolo is obvious to the ear. Always the same samples. */
juce::AudioBuffer<float> makeDemoSignal (double sampleRate);
