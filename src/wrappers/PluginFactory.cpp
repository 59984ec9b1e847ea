// What every plug-in format's wrapper makes: the processor, and the editor when a host opens it.
// Only the plug-in formats and the programs that show the editor link this source: it is where
// the processor meets src/gui and src/presets (the others link src/core/NoEditor.cpp).

#include "core/VantiroQM5217AudioProcessor.h"
#include "gui/VantiroQM5217AudioProcessorEditor.h"
#include "wrappers/MadeOnThisThread.h"

juce::AudioProcessorEditor* VantiroQM5217AudioProcessor::createEditor() { return new VantiroQM5217AudioProcessorEditor (*this); }

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto* processor = new VantiroQM5217AudioProcessor();
    MadeOnThisThread::tell (*processor);
    return processor;
}
