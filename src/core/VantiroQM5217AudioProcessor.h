#pragma once

#include "engine/ProcessingPath.h"
#include "engine/ProgramBank.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The tremolo as the host sees it: identity, the nine parameters, twelve programs of two
    channels, and the audio path.

    The index-based parameter operations are the processor's own interface to its settings: the
    host's parameter objects, the editor and the preset code all go through them.
*/
class VantiroQM5217AudioProcessor : public juce::AudioProcessor
{
public:
    VantiroQM5217AudioProcessor();
    ~VantiroQM5217AudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    bool hasEditor() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    double getTailLengthSeconds() const override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    const juce::String getInputChannelName (int channelIndex) const override;
    const juce::String getOutputChannelName (int channelIndex) const override;
    bool isInputChannelStereoPair (int index) const override;
    bool isOutputChannelStereoPair (int index) const override;

    //==============================================================================
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    //==============================================================================
    int getNumParameters() override;
    float getParameter (int index) override;
    void setParameter (int index, float value) override;
    const juce::String getParameterName (int index) override;
    juce::String getParameterName (int index, int maximumStringLength) override;
    const juce::String getParameterText (int index) override;
    juce::String getParameterText (int index, int maximumStringLength) override;
    float getParameterDefaultValue (int index) override;

    /** setParameter, then the host and the other listeners are told. Every change made inside the
        plug-in (editor, presets, A/B, programs) goes this way so hosts can record it. */
    void setParameterNotifyingHost (int index, float value);

    /** The value a parameter object shows the host (the active channel of the current program). */
    float getStoredParameter (int index) const noexcept;

    //==============================================================================
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    juce::String getPresetPath() const;
    juce::String getPresetPath (int channel) const;
    void setPresetPath (const juce::String& path);
    void copyChannel (int fromChannel, int toChannel);

    /** The editor's A/B switch: makes channel 0 (A) or 1 (B) of the current program active and
        passes its values to the audio path and the host. */
    void selectChannel (int channel);

    //==============================================================================
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void getCurrentProgramStateInformation (juce::MemoryBlock& destData) override;
    void setCurrentProgramStateInformation (const void* data, int sizeInBytes) override;

    /** Fills an empty element with the full state, or with a preset file's form. */
    void writePatch (juce::XmlElement& root, bool asPresetFile);
    void writeCurrentProgramPatch (juce::XmlElement& root);
    /** Applies a document; the result is one of vantiro::patch::LoadResult. */
    int loadPatch (const juce::XmlElement& document, bool isPresetFile);
    bool loadCurrentProgramPatch (const juce::XmlElement& document);
    /** True when the current values differ from a preset document's. */
    bool differsFromPatch (const juce::XmlElement& document);

    const ProcessingPath& getProcessingPath() const noexcept { return path; }
    ProgramBank& getProgramBank() noexcept { return bank; }
    const ProgramBank& getProgramBank() const noexcept { return bank; }

private:
    void passValuesOfActiveChannel();
    std::optional<float> hostTempo() const;

    ProgramBank bank;
    ProcessingPath path { bank };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantiroQM5217AudioProcessor)
};
