/*
 * Implements the model-facing side of an effect module. Processing does nothing here, the channel
 * counts and view values are plain fields, and processChannels routes buffers by input count. The
 * listener operations wrap juce::ActionBroadcaster's while keeping their own set and an atomic
 * count, so broadcastArrangement can skip the broadcaster entirely when nobody listens.
 */
#include "dsp/ModuleModel.h"

#include <algorithm>

ModuleModel::ModuleModel() { objectName = "ModuleModel"; }

// Both process calls leave the buffers untouched; a derived module supplies the real processing.
void ModuleModel::processStereo (float*, float*, int) noexcept {}

void ModuleModel::processMono (float*, int) noexcept {}

void ModuleModel::setNumInputs (int count) noexcept { numInputs = count; }
int ModuleModel::getNumInputs() const noexcept { return numInputs; }
void ModuleModel::setNumOutputs (int count) noexcept { numOutputs = count; }
int ModuleModel::getNumOutputs() const noexcept { return numOutputs; }
bool ModuleModel::hasModelOption() const noexcept { return false; }
void ModuleModel::setModelValueA (int value) noexcept { modelValueA = value; }
int ModuleModel::getModelValueA() const noexcept { return modelValueA; }
void ModuleModel::setModelValueB (int value) noexcept { modelValueB = value; }
int ModuleModel::getModelValueB() const noexcept { return modelValueB; }
bool ModuleModel::getModelFlag() const noexcept { return modelFlag; }
void ModuleModel::setModelFlag() noexcept { modelFlag = true; }
void ModuleModel::clearModelFlag() noexcept { modelFlag = false; }

void ModuleModel::processChannels (float* first, float* second, int numSamples) noexcept
{
    // For any input count other than 1 or 2, such as 0, neither buffer is touched.
    switch (getNumInputs())
    {
        case 1:
            processMono (first, numSamples);
            // A zero or negative count copies nothing, so second receives first's processed
            // samples only for a real block.
            if (numSamples > 0)
                std::copy (first, first + numSamples, second);
            break;

        case 2: processStereo (first, second, numSamples); break;

        default: break;
    }
}

const juce::String& ModuleModel::arrangementMessage()
{
    // A function-local static is built on its first call, which is why addActionListener calls
    // this before any broadcast can happen.
    static const juce::String message { "ModuleViewController arrangeModelInputsOutputs" };
    return message;
}

void ModuleModel::addActionListener (juce::ActionListener* listener)
{
    if (listener == nullptr)
        return;

    // Built here, off the audio thread, before any broadcast can need it.
    arrangementMessage();

    juce::ActionBroadcaster::addActionListener (listener);
    listeners.add (listener);
    // A SortedSet ignores duplicates, so the count stays the number of distinct listeners.
    numListeners.store (listeners.size(), std::memory_order_relaxed);
}

void ModuleModel::removeActionListener (juce::ActionListener* listener)
{
    juce::ActionBroadcaster::removeActionListener (listener);
    listeners.removeValue (listener);
    numListeners.store (listeners.size(), std::memory_order_relaxed);
}

void ModuleModel::removeAllActionListeners()
{
    juce::ActionBroadcaster::removeAllActionListeners();
    listeners.clear();
    numListeners.store (0, std::memory_order_relaxed);
}

void ModuleModel::broadcastArrangement() noexcept
{
    // The relaxed load only decides whether to send at all.
    if (numListeners.load (std::memory_order_relaxed) > 0)
        sendActionMessage (arrangementMessage());
}
