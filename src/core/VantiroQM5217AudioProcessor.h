#pragma once

#include "engine/audio/ProcessingPath.h"
#include "engine/model/ParameterHost.h"
#include "engine/model/ProgramBank.h"
#include "engine/storage/PresetManager.h"
#include "engine/storage/PresetNavigator.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The tremolo as the host sees it: identity, the nine parameters, twelve programs of two
    channels, and the audio path.

    It adapts the engine to the host and holds no rules of its own: the settings live in the
    ProgramBank, documents are functions of the bank, presets go through the PresetManager and
    the PresetNavigator, and the audio through the ProcessingPath. What it adds is the host's
    side of each change: the index-based parameter operations (which the host's parameter
    objects use through ParameterHost) tell the host what the plug-in itself changed.
*/
class VantiroQM5217AudioProcessor : public juce::AudioProcessor, public ParameterHost
{
public:
    VantiroQM5217AudioProcessor();
    ~VantiroQM5217AudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    bool hasEditor() const override;
    /** Defined apart from the rest, so that a program links the editor only when it asks for
        it: src/wrappers/PluginFactory.cpp makes the editor (the plug-in formats and the
        programs that show it), src/core/NoEditor.cpp answers that there is none (the render
        tool and the tests and benchmarks of the audio). */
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

    /** processBlock for a stereo block in the host's own buffers that comes with no news from
        the host (no play head position: the tempo stays, a playing song goes on), for an entry
        point that runs such blocks itself. */
    void processStereoInPlace (float* left, float* right, int numSamples) noexcept;

    //==============================================================================
    int getNumParameters() override;
    // Both the toolkit's deprecated index-based operations and ParameterHost's.
    float getParameter (int index) override;
    void setParameter (int index, float value) override;
    const juce::String getParameterName (int index) override;
    juce::String getParameterName (int index, int maximumStringLength) override;
    const juce::String getParameterText (int index) override;
    juce::String getParameterText (int index, int maximumStringLength) override;
    float getParameterDefaultValue (int index) override;

    /** setParameter, then the host and the other listeners are told. Every change made inside the
        plug-in (editor, presets, A/B, programs) goes this way so hosts can record it. */
    void setParameterNotifyingHost (int index, float value) override;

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

    /** Beat lock (off in a fresh instance): a synced tremolo follows the song position of a
        playing host. Kept in the full state; the host is told the project changed. */
    bool isBeatLocked() const noexcept;
    void setBeatLocked (bool on);

    PresetManager& getPresetManager() noexcept { return presets; }
    /** Where previous/next stand in the preset library: kept here, so that it outlives the editor. */
    PresetNavigator& getPresetNavigator() noexcept { return navigator; }
    const ProcessingPath& getProcessingPath() const noexcept { return path; }
    ProgramBank& getProgramBank() noexcept { return bank; }
    const ProgramBank& getProgramBank() const noexcept { return bank; }

private:
    void passValuesOfActiveChannel();
    int passOn (int loadResult);
    std::optional<HostTime> hostTime() const;
    void processInPlace (float* left, float* right, int numSamples, std::optional<HostTime> time) noexcept;

    ProgramBank bank;
    ProcessingPath path { bank };
    PresetManager presets;
    PresetNavigator navigator { presets };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantiroQM5217AudioProcessor)
};
