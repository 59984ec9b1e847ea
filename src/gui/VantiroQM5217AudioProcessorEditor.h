#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class VantiroQM5217AudioProcessor;

/** The pedal: a fixed 325 × 454 picture with the controls on it. */
class VantiroQM5217AudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int editorWidth = 325;
    static constexpr int editorHeight = 454;

    explicit VantiroQM5217AudioProcessorEditor (VantiroQM5217AudioProcessor& owner);
    ~VantiroQM5217AudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;

private:
    VantiroQM5217AudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantiroQM5217AudioProcessorEditor)
};
