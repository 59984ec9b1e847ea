/*
 * Connects the host to the engine. Parameters, programs and A/B channels are read from and written
 * to the ProgramBank, and audio goes through the ProcessingPath with the host's tempo and song
 * position. State blocks are parsed into patch documents and applied to the bank. After any change
 * made inside the plug-in, passValuesOfActiveChannel resends every parameter of the active channel
 * through setParameterNotifyingHost, so the host and the listeners receive the new values.
 */
#include "VantiroQM5217AudioProcessor.h"

#include "VantiroParameter.h"
#include "engine/model/ParameterText.h"
#include "engine/model/PatchDocument.h"
#include "engine/storage/PresetLocations.h"

namespace params = vantiro::parameters;

VantiroQM5217AudioProcessor::VantiroQM5217AudioProcessor()
    : juce::AudioProcessor (
          BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo(), true).withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      presets (bank, *this, vantiro::presetFolder)
{
    // A preset load or save renames the program the host lists.
    presets.onCurrentPresetChanged = [this] { updateHostDisplay(); };

    // One host parameter per table index; each one forwards to getParameter and setParameter
    // below.
    for (int i = 0; i < params::numParameters; ++i)
        addParameter (new VantiroParameter (*this, i));

    bank.initialise();
}

VantiroQM5217AudioProcessor::~VantiroQM5217AudioProcessor() = default;

//==============================================================================
const juce::String VantiroQM5217AudioProcessor::getName() const { return "Vantiro QM5217"; }
bool VantiroQM5217AudioProcessor::hasEditor() const { return true; }

bool VantiroQM5217AudioProcessor::acceptsMidi() const { return false; }
bool VantiroQM5217AudioProcessor::producesMidi() const { return false; }
bool VantiroQM5217AudioProcessor::isMidiEffect() const { return false; }
double VantiroQM5217AudioProcessor::getTailLengthSeconds() const { return 0.0; }

bool VantiroQM5217AudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Exactly one input and one output bus: stereo/stereo, mono/stereo or mono/mono.
    if (layouts.inputBuses.size() != 1 || layouts.outputBuses.size() != 1)
        return false;

    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();

    // Mono in with stereo out is accepted; stereo in with mono out is refused, and so is any other
    // channel set.
    return (in == stereo && out == stereo) || (in == mono && out == stereo) || (in == mono && out == mono);
}

// Channels are named by their 1-based number, so index 0 is "1".
const juce::String VantiroQM5217AudioProcessor::getInputChannelName (int channelIndex) const { return juce::String (channelIndex + 1); }
const juce::String VantiroQM5217AudioProcessor::getOutputChannelName (int channelIndex) const { return juce::String (channelIndex + 1); }
bool VantiroQM5217AudioProcessor::isInputChannelStereoPair (int) const { return true; }
bool VantiroQM5217AudioProcessor::isOutputChannelStereoPair (int) const { return true; }

//==============================================================================
void VantiroQM5217AudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    const auto time = hostTime();
    // prepare gets a tempo only when the play head reports one; with no play head or no position
    // it gets nullopt.
    path.prepare (sampleRate, samplesPerBlock, time.has_value() ? time->bpm : std::nullopt);
}

void VantiroQM5217AudioProcessor::releaseResources() { path.release(); }

std::optional<HostTime> VantiroQM5217AudioProcessor::hostTime() const
{
    auto* playHead = getPlayHead();
    const auto position = playHead != nullptr ? playHead->getPosition() : juce::nullopt;

    // No play head, or one without a position, gives no HostTime at all, which differs from a
    // HostTime with empty fields.
    if (! position.hasValue())
        return std::nullopt;

    HostTime time;

    if (const auto bpm = position->getBpm())
        time.bpm = (float) *bpm;

    // The song position is taken only while the transport plays, so a stopped host leaves it at
    // HostTime's default.
    if (const auto quarterNotes = position->getPpqPosition(); quarterNotes.hasValue() && position->getIsPlaying())
        time.songPosition = *quarterNotes;

    return time;
}

bool VantiroQM5217AudioProcessor::isBeatLocked() const noexcept { return bank.isBeatLocked(); }

void VantiroQM5217AudioProcessor::setBeatLocked (bool on)
{
    // Setting the value the bank already holds returns early, so the host is not told of a change
    // that did not happen.
    if (on == bank.isBeatLocked())
        return;

    bank.setBeatLocked (on);
    updateHostDisplay (ChangeDetails().withNonParameterStateChanged (true)); // the project has changed
}

void VantiroQM5217AudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const auto numSamples = buffer.getNumSamples();
    const auto inStereo = getTotalNumInputChannels() > 1;
    const auto outStereo = getTotalNumOutputChannels() > 1;

    // An empty buffer is left untouched; the pointers below need at least channel 0.
    if (buffer.getNumChannels() == 0 || numSamples == 0)
        return;

    // A mono input feeding a stereo output: both sides start from the input.
    if (! inStereo && outStereo)
        for (int channel = 1; channel < buffer.getNumChannels(); ++channel)
            buffer.copyFrom (channel, 0, buffer, 0, 0, numSamples);

    auto* left = buffer.getWritePointer (0);
    // right is null for a mono/mono layout or a one-channel buffer; in the mono-in, stereo-out
    // case, channel 1 already holds the copied input.
    auto* right = (inStereo || outStereo) && buffer.getNumChannels() > 1 ? buffer.getWritePointer (1) : nullptr;
    processInPlace (left, right, numSamples, hostTime());
}

void VantiroQM5217AudioProcessor::processStereoInPlace (float* left, float* right, int numSamples) noexcept
{
    // Passes no HostTime, unlike processBlock, which reads the play head on every block.
    processInPlace (left, right, numSamples, std::nullopt);
}

void VantiroQM5217AudioProcessor::processInPlace (float* left, float* right, int numSamples, std::optional<HostTime> time) noexcept
{
    // Denormals are flushed only for the length of this call; the guard restores the previous
    // floating-point mode when it goes out of scope.
    const juce::ScopedNoDenormals noDenormals;
    path.process (left, right, numSamples, time);
}

//==============================================================================
int VantiroQM5217AudioProcessor::getNumParameters() { return params::numParameters; }

float VantiroQM5217AudioProcessor::getParameter (int index) { return bank.getParameter (index); }

void VantiroQM5217AudioProcessor::setParameter (int index, float value) { bank.setParameter (index, value); }

const juce::String VantiroQM5217AudioProcessor::getParameterName (int index)
{
    const auto id = params::idOf (index);
    return juce::String (id.data(), id.size());
}

juce::String VantiroQM5217AudioProcessor::getParameterName (int index, int maximumStringLength)
{
    return getParameterName (index).substring (0, maximumStringLength);
}

const juce::String VantiroQM5217AudioProcessor::getParameterText (int index) { return params::displayText (index, bank.getCurrentValue (index)); }

juce::String VantiroQM5217AudioProcessor::getParameterText (int index, int maximumStringLength)
{
    return getParameterText (index).substring (0, maximumStringLength);
}

float VantiroQM5217AudioProcessor::getParameterDefaultValue (int index) { return params::defaultOf (index); }

void VantiroQM5217AudioProcessor::setParameterNotifyingHost (int index, float value)
{
    // An invalid index is dropped before it can reach the bank or the listeners.
    if (! params::isValidIndex (index))
        return;

    setParameter (index, value);
    sendParamChangeMessageToListeners (index, value);
}

//==============================================================================
int VantiroQM5217AudioProcessor::getNumPrograms() { return ProgramBank::numPrograms; }

int VantiroQM5217AudioProcessor::getCurrentProgram() { return bank.getCurrentProgram(); }

void VantiroQM5217AudioProcessor::setCurrentProgram (int index)
{
    // When the bank refuses the index, nothing is sent; otherwise the new program's active channel
    // is announced parameter by parameter.
    if (! bank.selectProgram (index))
        return;

    passValuesOfActiveChannel();
}

void VantiroQM5217AudioProcessor::passValuesOfActiveChannel()
{
    // Each parameter writes back the value just read from the bank and is then reported to the
    // host, so the host records the whole active channel.
    for (int i = 0; i < params::numParameters; ++i)
        setParameterNotifyingHost (i, bank.getParameter (i));
}

const juce::String VantiroQM5217AudioProcessor::getProgramName (int index)
{
    if (! ProgramBank::isValidProgram (index))
        return {};

    // A program's name is the preset name of its active channel's path, so switching between A and
    // B can rename the program.
    const auto& path = bank.getPresetPath (index, bank.getActiveChannel (index));
    return vantiro::presetNameFor (path);
}

// Renaming is ignored, because names come from preset paths.
void VantiroQM5217AudioProcessor::changeProgramName (int, const juce::String&) {}

juce::String VantiroQM5217AudioProcessor::getPresetPath() const { return presets.getCurrentPath(); }

juce::String VantiroQM5217AudioProcessor::getPresetPath (int channel) const { return bank.getPresetPath (bank.getCurrentProgram(), channel); }

void VantiroQM5217AudioProcessor::setPresetPath (const juce::String& path) { presets.setCurrentPath (path); }

void VantiroQM5217AudioProcessor::copyChannel (int fromChannel, int toChannel) { bank.copyChannel (fromChannel, toChannel); }

void VantiroQM5217AudioProcessor::selectChannel (int channel)
{
    // An invalid channel leaves everything as it is. A valid one is made active, its values are
    // sent through setParameterNotifyingHost, and updateHostDisplay lets the host reread the
    // program name.
    if (! ProgramBank::isValidChannel (channel))
        return;

    bank.setActiveChannel (channel);
    passValuesOfActiveChannel();
    updateHostDisplay();
}

//==============================================================================
void VantiroQM5217AudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement root (vantiro::patch::rootTag);
    // false selects the full state rather than the preset-file form.
    writePatch (root, false);
    copyXmlToBinary (root, destData);
}

void VantiroQM5217AudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto document = vantiro::patch::parseStateBlock (data, sizeInBytes);

    // A block that does not parse leaves the whole state as it was.
    if (document == nullptr)
        return;

    // A host that loads one of our presets from its own browser hands over a preset, not a
    // project: it changes the channel in use, as our menu would, and leaves the rest of the bank.
    if (vantiro::patch::isPresetForm (*document))
    {
        // The host is told only when the preset applied values; passOn has already sent them
        // parameter by parameter.
        if (vantiro::patch::appliedValues (passOn (vantiro::patch::readHostPreset (bank, *document))))
            updateHostDisplay();

        return;
    }

    // Any other document is read as the full state.
    loadPatch (*document, false);
}

void VantiroQM5217AudioProcessor::getCurrentProgramStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement root (vantiro::patch::rootTag);
    writeCurrentProgramPatch (root);
    copyXmlToBinary (root, destData);
}

void VantiroQM5217AudioProcessor::setCurrentProgramStateInformation (const void* data, int sizeInBytes)
{
    if (const auto document = vantiro::patch::parseStateBlock (data, sizeInBytes))
        loadCurrentProgramPatch (*document);
}

namespace
{
// Maps the callers' flag onto a document form; the current-program form is chosen only by its own
// functions.
vantiro::patch::Form formOf (bool isPresetFile) { return isPresetFile ? vantiro::patch::Form::presetFile : vantiro::patch::Form::fullState; }
} // namespace

void VantiroQM5217AudioProcessor::writePatch (juce::XmlElement& root, bool asPresetFile) { vantiro::patch::write (bank, root, formOf (asPresetFile)); }

void VantiroQM5217AudioProcessor::writeCurrentProgramPatch (juce::XmlElement& root)
{
    vantiro::patch::write (bank, root, vantiro::patch::Form::currentProgram);
}

int VantiroQM5217AudioProcessor::loadPatch (const juce::XmlElement& document, bool isPresetFile)
{
    return passOn (vantiro::patch::read (bank, document, formOf (isPresetFile)));
}

bool VantiroQM5217AudioProcessor::loadCurrentProgramPatch (const juce::XmlElement& document)
{
    // True for any result except notAPatch, whether or not values were applied.
    return passOn (vantiro::patch::read (bank, document, vantiro::patch::Form::currentProgram)) != vantiro::patch::notAPatch;
}

int VantiroQM5217AudioProcessor::passOn (int loadResult)
{
    // Whatever the document changed reaches the audio path and the host as the active
    // channel's values.
    if (vantiro::patch::appliedValues (loadResult))
        passValuesOfActiveChannel();

    // Returns the result unchanged, so callers can pass a read straight through it.
    return loadResult;
}

bool VantiroQM5217AudioProcessor::differsFromPatch (const juce::XmlElement& document) { return vantiro::patch::differs (bank, document); }
