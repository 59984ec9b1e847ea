#include "VantiroQM5217AudioProcessorEditor.h"

#include "core/VantiroQM5217AudioProcessor.h"

VantiroQM5217AudioProcessorEditor::VantiroQM5217AudioProcessorEditor (VantiroQM5217AudioProcessor& owner)
    : juce::AudioProcessorEditor (owner),
      processor (owner)
{
    setSize (editorWidth, editorHeight);
}

VantiroQM5217AudioProcessorEditor::~VantiroQM5217AudioProcessorEditor() = default;

void VantiroQM5217AudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff20262c));
    g.setColour (juce::Colours::white);
    g.drawFittedText (processor.getName(), getLocalBounds(), juce::Justification::centred, 1);
}
