/*
 * Labels the rate knob's value bubble in Hz, converting through RateCurve.
 */
#include "DravonModDelayFreq20HzMaxLog30Knob.h"

#include "dsp/RateCurve.h"

DravonModDelayFreq20HzMaxLog30Knob::DravonModDelayFreq20HzMaxLog30Knob (const juce::String& componentName)
    : DravonKnob (componentName)
{
}

double DravonModDelayFreq20HzMaxLog30Knob::frequencyForValue (double value) noexcept
{
    return static_cast<double> (RateCurve::hzForValue (static_cast<float> (value)));
}

// Two decimals, so mid travel reads "6.00 Hz".
juce::String DravonModDelayFreq20HzMaxLog30Knob::getTextFromValue (double value) { return juce::String (frequencyForValue (value), 2) + " Hz"; }
