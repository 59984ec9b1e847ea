#pragma once

#include "dsp/FxBase.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdint>

/** An effect module as a view of the model sees it: channel counts, a few values kept for
    that view, and a broadcaster through which the module tells a listening view controller
    to re-arrange its inputs and outputs.

    The broadcaster's own send locks and allocates even without listeners, so the module sends
    only while a listener is registered; the listener operations are replaced here to count
    them (always use them through ModuleModel, not through juce::ActionBroadcaster).
*/
class ModuleModel : public FxBase, public juce::ActionBroadcaster
{
public:
    ModuleModel();

    void processStereo (float* left, float* right, int numSamples) noexcept override;
    void processMono (float* samples, int numSamples) noexcept override;

    virtual void setNumInputs (int count) noexcept;
    virtual int getNumInputs() const noexcept;
    virtual void setNumOutputs (int count) noexcept;
    virtual int getNumOutputs() const noexcept;
    virtual bool hasModelOption() const noexcept;
    virtual void setModelValueA (int value) noexcept;
    virtual int getModelValueA() const noexcept;
    virtual void setModelValueB (int value) noexcept;
    virtual int getModelValueB() const noexcept;
    virtual bool getModelFlag() const noexcept;
    virtual void setModelFlag() noexcept;
    virtual void clearModelFlag() noexcept;
    /** One input: processMono on first, then first is copied into second. Two: processStereo. */
    virtual void processChannels (float* first, float* second, int numSamples) noexcept;

    void addActionListener (juce::ActionListener* listener);
    void removeActionListener (juce::ActionListener* listener);
    void removeAllActionListeners();

    /** "ModuleViewController arrangeModelInputsOutputs" */
    static const juce::String& arrangementMessage();

protected:
    /** Tells a listening view controller that the channel arrangement changed. Neither locks nor
        allocates while nobody listens.
    */
    void broadcastArrangement() noexcept;

    bool modelFlag = false;
    std::int32_t modelValueA = 0;
    std::int32_t modelValueB = 0;
    std::int32_t numInputs = 1;
    std::int32_t numOutputs = 1;

private:
    juce::SortedSet<juce::ActionListener*> listeners; // mirrors the broadcaster's set, message thread only
    std::atomic<int> numListeners { 0 };
};
