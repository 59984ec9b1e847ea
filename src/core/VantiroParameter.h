#pragma once

#include "engine/model/ParameterHost.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** A host-facing parameter. It holds no value of its own: reads and writes go through the
    plug-in's index-based parameter operations, so the active channel of the current program is
    always what the host sees. Values written by a host are limited to 0...1 (NaN gives the default).
*/
class VantiroParameter final : public juce::AudioProcessorParameterWithID
{
public:
    VantiroParameter (ParameterHost& owner, int parameterIndex);

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override;
    juce::String getText (float value, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;
    bool isAutomatable() const override;

private:
    ParameterHost& host;
    const int index;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantiroParameter)
};
