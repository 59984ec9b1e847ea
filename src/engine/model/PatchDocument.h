#pragma once

#include <juce_core/juce_core.h>

#include <memory>

class ProgramBank;

/** The XML patch document: the one form in which settings leave the plug-in, as the host's
    project state (all twelve programs), the current-program state, and preset files (one
    channel's nine values).

    Documents come from other people's projects and downloads, so reading is defensive: text is
    parsed by the untrusted-XML reader with a size and depth limit, every value is limited to 0...1 (NaN gives the
    default), and nothing outside twelve programs of two channels is ever stored.
*/
namespace vantiro::patch
{
/** What loading a document did. */
enum LoadResult
{
    notAPatch = 0,
    presetApplied = 1,
    otherProduct = 2,
    newerVersionPreset = 4,
    stateApplied = 5
};

/** True for the results after which the document's values are in the bank. */
constexpr bool appliedValues (int result) noexcept { return result == presetApplied || result == newerVersionPreset || result == stateApplied; }

inline constexpr const char* rootTag = "dravonPatch";
inline constexpr const char* productName = "Vantiro QM5217";
inline constexpr const char* productId = "com.dravon.VantiroQM5217";
inline constexpr const char* productVersion = "1.0.1";
inline constexpr const char* presetVersion = "1.0";
/** The full state's root attribute that says the instance is locked to the host's beat ("1"). */
inline constexpr const char* beatLockAttribute = "beatLock";

/** The root attribute with which a host's preset (a preset file's form, handed over as the host's
    state) names the factory preset it was made from, in the stored form. Readers that do not know
    it pass over it: preset files never carry it, and older builds read such a state as before. */
inline constexpr const char* presetPathAttribute = "presetPath";

/** The largest document read: far above any real one (a full state is about 25 KB). */
inline constexpr int maximumDocumentBytes = 1024 * 1024;
/** Our documents nest five deep; anything far deeper is not one of ours. */
inline constexpr int maximumNesting = 32;

/** |v| × 100000 rounded half up, with five decimals: 0.5 → "0.50000". */
juce::String formatFiveDecimals (float value);

/** The text a Value element carries for a parameter's value. */
juce::String encodeValue (int index, float value);

/** The normalised value a Value element's text gives, limited to 0...1. */
float decodeValue (int index, const juce::String& text);

/** Parses a document of at most maximumDocumentBytes nesting at most maximumNesting deep with
    the untrusted-XML reader (never the toolkit's parser); null when it is refused or broken, and
    whyNot (when given) says why, for the user. */
std::unique_ptr<juce::XmlElement> parse (const juce::String& text, juce::String* whyNot = nullptr);

/** Parses a document from raw bytes: UTF-8 with an optional byte-order mark, the text ending at
    the first zero byte (host state blocks carry one). */
std::unique_ptr<juce::XmlElement> parseBytes (const void* data, size_t size, juce::String* whyNot = nullptr);

/** Reads the toolkit's binary XML state block (as written by copyXmlToBinary) with the same
    checks; null for anything else. */
std::unique_ptr<juce::XmlElement> parseStateBlock (const void* data, int sizeInBytes);

/** What a load result means, in words for the user. */
juce::String describe (int loadResult);

/** A preset file's bytes: the toolkit's XML file layout with the UTF-8 declaration. */
juce::String toPresetFileText (const juce::XmlElement& document);

//==============================================================================
/** The three forms a document takes. */
enum class Form
{
    fullState,      // all twelve programs, for the host's project
    currentProgram, // the current program's two channels, for hosts that save one program
    presetFile      // the active channel's nine values, for a preset file
};

/** Fills an empty element with the bank's settings in the given form. */
void write (const ProgramBank& bank, juce::XmlElement& root, Form form);

/** Applies a document of the given form to the bank. A preset's values go through the bank's
    setParameter (into the active channel); the two state forms store every program and channel
    they hold and select the program and channel the document names. The caller passes the
    active channel on to the host. */
LoadResult read (ProgramBank& bank, const juce::XmlElement& document, Form form);

/** True for a document in the preset file's form: a "Properties" element without the state forms'
    fourth attribute, holding Value elements only. Hosts hand such a document over as state when
    they load one of our presets from their own browser. */
bool isPresetForm (const juce::XmlElement& document);

/** Applies a host's preset as our menu applies a preset file: the values go to the active channel
    of the current program, and the preset path the document names (if any) becomes that channel's.
    Every other program and channel keeps what it holds. */
LoadResult readHostPreset (ProgramBank& bank, const juce::XmlElement& document);

/** True when the bank's current values differ from a preset document's. */
bool differs (const ProgramBank& bank, const juce::XmlElement& document);
} // namespace vantiro::patch
