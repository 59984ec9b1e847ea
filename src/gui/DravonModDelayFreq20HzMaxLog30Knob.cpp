#include "DravonModDelayFreq20HzMaxLog30Knob.h"

#include <cmath>

DravonModDelayFreq20HzMaxLog30Knob::DravonModDelayFreq20HzMaxLog30Knob (const juce::String& componentName)
    : DravonKnob (componentName)
{
}

double DravonModDelayFreq20HzMaxLog30Knob::frequencyForValue (double value) noexcept
{
    // 5.445 is the base whose curve passes 30 % of full scale at half travel.
    const auto hz = 20.0 * (std::pow (5.445, value) - 1.0) / 4.445;

    // The knob's rest position still runs the LFO, so it never reads as a stopped 0.00 Hz.
    constexpr auto lowest = static_cast<double> (0.01f);
    return hz < lowest ? lowest : hz;
}

juce::String DravonModDelayFreq20HzMaxLog30Knob::getTextFromValue (double value)
{
    return juce::String (frequencyForValue (value), 2) + " Hz";
}
