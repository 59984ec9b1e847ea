#include "DravonModDelaySyncKnob.h"

#include "dsp/TempoDivisions.h"

#include <cstddef>

DravonModDelaySyncKnob::DravonModDelaySyncKnob (const juce::String& componentName)
    : DravonKnob (componentName)
{
    setRange (0.0, 1.0, detentInterval);

    // Three detents make one note value (1/4, 1/4T, 1/8D, 1/8): a page moves to the next one.
    setKeyboardSteps ({ detentInterval, detentInterval, 3.0 * detentInterval });
}

juce::String DravonModDelaySyncKnob::getTextFromValue (double value)
{
    // The modules pick the division with this same partition, so the bubble names what plays.
    const auto index = TempoDivisions::indexForValue (static_cast<float> (value));
    return TempoDivisions::texts[static_cast<std::size_t> (index)];
}
