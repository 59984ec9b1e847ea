// createEditor for the programs that process audio and never show the editor: the render tool,
// and the tests and benchmarks of the processor. They link this source instead of the plug-in's
// src/wrappers/PluginFactory.cpp, and with it nothing of src/gui or src/presets; a program that
// linked both would fail to link.

#include "VantiroQM5217AudioProcessor.h"

juce::AudioProcessorEditor* VantiroQM5217AudioProcessor::createEditor() { return nullptr; }
