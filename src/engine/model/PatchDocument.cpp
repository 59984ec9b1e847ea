/*
 * Writes the program bank as XML in three forms and reads each one back into the bank: a preset
 * file holding the active channel's values, the current program with its channels, and the full
 * state of every program. Values travel as text: switches as true or false, the type as 0 to 2,
 * rateSync as a division index and the rest with five decimals, and decodeValue undoes what
 * encodeValue wrote. Input goes through parseBytes, which limits size and nesting before parsing,
 * and read then dispatches on the form. Readers take attributes by their position, not their name,
 * and skip Value elements whose property is unknown.
 */
#include "PatchDocument.h"

#include "ParameterTable.h"
#include "ProgramBank.h"
#include "SizeText.h"
#include "UntrustedXmlReader.h"
#include "dsp/TempoDivisions.h"

#include <cmath>
#include <cstring>

namespace params = vantiro::parameters;

namespace vantiro::patch
{
namespace
{
// Values closer than this count as equal in differs, which absorbs the rounding of the
// five-decimal text.
constexpr float sameValueTolerance = 1.0e-5f;

juce::String idText (int index)
{
    const auto id = params::idOf (index);
    // Built from pointer and length, since a string_view need not end in a zero.
    return juce::String (id.data(), id.size());
}

// Tag names match without regard to case.
bool isTag (const juce::XmlElement& element, const char* tag) { return element.getTagName().equalsIgnoreCase (tag); }

juce::XmlElement* firstChildTagged (const juce::XmlElement& parent, const char* tag)
{
    for (auto* child : parent.getChildIterator())
        if (isTag (*child, tag))
            return child;

    return nullptr;
}

/** Attributes are read by position: the names in a document are not looked at. */
juce::String attribute (const juce::XmlElement& element, int position) { return element.getAttributeValue (position); }

/** A channel or program number from a document; -1 when it is not one of ours. */
int numberWithin (const juce::String& text, int count)
{
    // e.g. with two channels "1" gives 1 and "2" gives -1; text without a number reads as 0 and so
    // counts as channel 0.
    const auto value = text.trim().getIntValue();
    return value >= 0 && value < count ? value : -1;
}

void addValueElements (juce::XmlElement& parent, const ProgramBank& bank, int program, int channel)
{
    for (int i = 0; i < params::numParameters; ++i)
    {
        // One Value element per parameter in index order, with property as its first attribute,
        // because readers take the ID from attribute position 0.
        auto* value = parent.createNewChildElement ("Value");
        value->setAttribute ("property", idText (i));
        value->setAttribute ("type", params::isSwitch (i) ? "boolean" : "number");
        value->addTextElement (encodeValue (i, bank.getValue (program, channel, i)));
    }
}

void addChannelElements (juce::XmlElement& parent, const ProgramBank& bank, int program)
{
    for (int channel = 0; channel < ProgramBank::numChannels; ++channel)
    {
        // channel comes before presetPath, so presetPath sits at position 1, where readChannels
        // takes it from.
        auto* element = parent.createNewChildElement ("Channel");
        element->setAttribute ("channel", channel);
        element->setAttribute ("presetPath", bank.getPresetPath (program, channel));
        addValueElements (*element, bank, program, channel);
    }
}

juce::XmlElement& addEnvelope (juce::XmlElement& root)
{
    // Readers rely on the order of the Properties attributes: productId is position 0,
    // presetVersion position 2, and the attribute write adds after them (activeChannel or
    // activePreset) is position 3.
    root.setTagName (rootTag);
    root.setAttribute ("version", "1.0");
    root.createNewChildElement ("DeviceName")->addTextElement (productName);

    auto* properties = root.createNewChildElement ("Properties");
    properties->setAttribute ("deviceProductID", productId);
    properties->setAttribute ("deviceVersion", productVersion);
    properties->setAttribute ("presetVersion", presetVersion);
    return *properties;
}

/** Calls f (index, value) for each Value element of a known property, in document order. */
template <typename Function>
void forEachValue (const juce::XmlElement& parent, Function&& f)
{
    for (auto* element : parent.getChildIterator())
    {
        // Elements are matched on the text of their first attribute, whatever that attribute is
        // called or the element's tag; an unknown ID gives -1 and is skipped.
        const auto index = params::indexOf (attribute (*element, 0).toStdString());

        if (index >= 0)
            f (index, decodeValue (index, element->getAllSubText()));
    }
}

void readChannelValues (ProgramBank& bank, const juce::XmlElement& channelElement, int program, int channel)
{
    forEachValue (channelElement, [&] (int index, float value) { bank.setValue (program, channel, index, value); });
}

} // namespace

//==============================================================================
juce::String formatFiveDecimals (float value)
{
    // NaN and infinities are written as zero.
    if (! std::isfinite (value))
        return "0.00000";

    // Rounds the magnitude half away from zero: 0.123456 gives 12346 hundred-thousandths, written
    // 0.12346.
    const auto scaled = (long long) std::floor ((double) std::abs (value) * 100000.0 + 0.5);
    // The remainder is padded to five digits, e.g. 0.00012 gives 12, written as 00012.
    auto digits = juce::String (scaled % 100000).paddedLeft ('0', 5);
    return juce::String (value < 0.0f ? "-" : "") + juce::String (scaled / 100000) + "." + digits;
}

juce::String encodeValue (int index, float value)
{
    // Any positive value is written as true.
    if (params::isSwitch (index))
        return value > 0.0f ? "true" : "false";

    // The type is stored as its index rather than its value, e.g. 0.3 selects square and is
    // written as 1.
    if (index == params::tremoloType)
        return juce::String (params::indexOf (params::typeOf (value)));

    if (index == params::rateSync)
        return juce::String (params::syncIndexOf (value));

    return formatFiveDecimals (value);
}

float decodeValue (int index, const juce::String& text)
{
    // Only the exact text true, after trimming, is on; the comparison is case-sensitive.
    if (params::isSwitch (index))
        return text.trim() == "true" ? 1.0f : 0.0f;

    // Text that is not a number reads as 0.
    const auto number = (float) text.getDoubleValue();

    // e.g. a stored 2 gives 1.0 (triangle), and a stored 7 gives 3.5, which is limited to 1.
    if (index == params::tremoloType)
        return params::sanitise (index, params::valueOfIndex (number));

    // A stored division k is the value TempoDivisions::valueForIndex (k); any other number is
    // scaled the same way.
    if (index == params::rateSync)
        return params::sanitise (index, number / static_cast<float> (TempoDivisions::count - 1));

    return params::sanitise (index, number);
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text, juce::String* whyNot)
{
    return parseBytes (text.toRawUTF8(), text.getNumBytesAsUTF8(), whyNot);
}

std::unique_ptr<juce::XmlElement> parseBytes (const void* data, size_t size, juce::String* whyNot)
{
    const auto* bytes = static_cast<const char*> (data);

    // The size is checked before anything is scanned, so an oversized block is refused without
    // being read.
    if (bytes == nullptr || size > (size_t) maximumDocumentBytes)
    {
        if (whyNot != nullptr)
            *whyNot = "it is larger than " + io::describeSize ((size_t) maximumDocumentBytes);

        return {};
    }

    // Host state blocks end with the text's terminating zero; nothing after it is text.
    size = ::strnlen (bytes, size);

    // The XML reader gets the same byte limit together with a nesting limit.
    return xml::parseUntrusted (bytes, size, { (size_t) maximumDocumentBytes, maximumNesting }, whyNot);
}

std::unique_ptr<juce::XmlElement> parseStateBlock (const void* data, int sizeInBytes)
{
    // The toolkit's block: a magic number, the text's length, then the text.
    constexpr juce::uint32 magic = 0x21324356;
    constexpr int headerBytes = 8;

    // The block must be longer than its 8-byte header and start with the expected number, read
    // little-endian.
    if (data == nullptr || sizeInBytes <= headerBytes || juce::ByteOrder::littleEndianInt (data) != magic)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    const auto declaredLength = (int) juce::ByteOrder::littleEndianInt (bytes + 4);
    // The declared length counts only as far as the bytes actually present: a 100-byte block
    // declaring 500 gives 92.
    const auto length = juce::jmin (sizeInBytes - headerBytes, declaredLength);

    // A zero or negative length, or one over the limit, gives no document.
    if (length <= 0 || length > maximumDocumentBytes)
        return {};

    return parseBytes (bytes + headerBytes, (size_t) length);
}

juce::String describe (int loadResult)
{
    switch (loadResult)
    {
        case notAPatch: return "not a preset of this plug-in";
        case presetApplied: return "preset loaded";
        case otherProduct: return "a preset of another product";
        case newerVersionPreset: return "preset loaded, but it was written by a newer version";
        case stateApplied: return "full state loaded";
        default: return "unknown result";
    }
}

juce::String toPresetFileText (const juce::XmlElement& document) { return document.toString (juce::XmlElement::TextFormat()); }

//==============================================================================
void write (const ProgramBank& bank, juce::XmlElement& root, Form form)
{
    // Every form shares the envelope; the form decides only what goes under Properties.
    auto& properties = addEnvelope (root);
    const auto current = bank.getCurrentProgram();

    switch (form)
    {
        // A preset file holds only the values of the current program's active channel, with no
        // channel or program elements around them.
        case Form::presetFile: addValueElements (properties, bank, current, bank.getActiveChannel (current)); return;

        case Form::currentProgram:
            properties.setAttribute ("activeChannel", bank.getActiveChannel (current));
            addChannelElements (properties, bank, current);
            return;

        case Form::fullState:
            // activePreset lands at attribute position 3, where readFullState reads it.
            properties.setAttribute ("activePreset", current);

            for (int program = 0; program < ProgramBank::numPrograms; ++program)
            {
                auto* preset = properties.createNewChildElement ("Preset");
                preset->setAttribute ("preset", program);
                preset->setAttribute ("activeChannel", bank.getActiveChannel (program));
                addChannelElements (*preset, bank, program);
            }

            // Last on the root, and only while on: a state without it is one from before the
            // option, or with it off, and reads the same either way.
            if (bank.isBeatLocked())
                root.setAttribute (beatLockAttribute, "1");
            return;
    }
}

namespace
{
LoadResult readPresetFile (ProgramBank& bank, const juce::XmlElement& document)
{
    const auto* properties = firstChildTagged (document, "Properties");

    if (properties == nullptr)
        return notAPatch;

    // Only the product ID decides here; a preset of this product with a newer presetVersion is
    // still applied.
    if (attribute (*properties, 0) != productId)
        return otherProduct;

    // Unlike the other forms, which name a program and a channel, these values go in through
    // bank.setParameter.
    forEachValue (*properties, [&] (int index, float value) { bank.setParameter (index, value); });

    // presetVersion is attribute position 2; e.g. 1.1 reports newerVersionPreset, even though the
    // values above were already applied.
    return attribute (*properties, 2).getDoubleValue() > 1.0 ? newerVersionPreset : presetApplied;
}

/** Reads the Channel elements of a program; returns how many there were (at most two). */
int readChannels (ProgramBank& bank, const juce::XmlElement& parent, int program)
{
    int channel = 0;

    for (auto* channelElement : parent.getChildIterator())
    {
        // Children are taken in document order, whatever their tag or channel attribute: the first
        // fills channel 0, and any beyond numChannels are ignored.
        if (channel >= ProgramBank::numChannels)
            break;

        bank.setPresetPath (program, channel, attribute (*channelElement, 1));
        readChannelValues (bank, *channelElement, program, channel);
        ++channel;
    }

    return channel;
}

LoadResult readFullState (ProgramBank& bank, const juce::XmlElement& document)
{
    // The lock is set from the root attribute first, so a state without the attribute turns it
    // off.
    bank.setBeatLocked (document.getStringAttribute (beatLockAttribute) == "1");

    for (auto* properties : document.getChildIterator())
    {
        if (! isTag (*properties, "Properties"))
            continue;

        // Attribute position 3 of Properties; text that is not a number reads as 0.
        const auto activePreset = attribute (*properties, 3).trim().getIntValue();
        int notedProgram = 0, notedChannel = 0;
        int program = 0;

        for (auto* preset : properties->getChildIterator())
        {
            if (program >= ProgramBank::numPrograms)
                break; // surplus programs are not ours to keep

            // An active channel that is missing or out of range falls back to 0.
            const auto activeChannel = juce::jmax (0, numberWithin (attribute (*preset, 1), ProgramBank::numChannels));
            bank.setActiveChannel (program, activeChannel);
            const auto channelsRead = readChannels (bank, *preset, program);

            // The active program counts only when its active channel is in the document.
            if (program == activePreset && activeChannel < channelsRead)
            {
                // e.g. activePreset 1 with active channel 1 but only one Channel element leaves
                // the selection at program 0, channel 0.
                notedProgram = program;
                notedChannel = activeChannel;
            }

            ++program;
        }

        // The selection is made after all programs are read; every Properties element repeats the
        // whole read from program 0, so the last one's selection stands.
        bank.selectProgram (notedProgram);
        bank.setActiveChannel (notedProgram, notedChannel);
    }

    // Reported even when the document holds no Properties element.
    return stateApplied;
}

LoadResult readCurrentProgram (ProgramBank& bank, const juce::XmlElement& document)
{
    for (auto* child : document.getChildIterator())
    {
        if (! isTag (*child, "Properties"))
            continue;

        // Only the current program is written, and which program is current does not change.
        const auto program = bank.getCurrentProgram();
        bank.setActiveChannel (program, juce::jmax (0, numberWithin (attribute (*child, 3), ProgramBank::numChannels)));
        readChannels (bank, *child, program);
    }

    return stateApplied;
}
} // namespace

LoadResult read (ProgramBank& bank, const juce::XmlElement& document, Form form)
{
    // The root tag is compared without regard to case.
    if (! isTag (document, rootTag))
        return notAPatch;

    switch (form)
    {
        case Form::presetFile: return readPresetFile (bank, document);
        case Form::currentProgram: return readCurrentProgram (bank, document);
        case Form::fullState: return readFullState (bank, document);
    }

    // Reached only for a Form outside the three enumerators.
    return notAPatch;
}

bool isPresetForm (const juce::XmlElement& document)
{
    if (! isTag (document, rootTag))
        return false;

    const auto* properties = firstChildTagged (document, "Properties");

    // A preset file has at most three Properties attributes and only Value children; the other
    // forms add activeChannel or activePreset as a fourth attribute and Channel or Preset
    // children, so they are refused here.
    if (properties == nullptr || properties->getNumAttributes() > 3 || properties->getNumChildElements() == 0)
        return false;

    for (auto* child : properties->getChildIterator())
        if (! child->hasTagName ("Value"))
            return false;

    return true;
}

LoadResult readHostPreset (ProgramBank& bank, const juce::XmlElement& document)
{
    const auto result = read (bank, document, Form::presetFile);

    // The preset path is stored only for results that appliedValues accepts and only when the
    // document carries the attribute.
    if (appliedValues (result) && document.hasAttribute (presetPathAttribute))
        bank.setPresetPath (bank.getCurrentProgram(), bank.getActiveChannel(), document.getStringAttribute (presetPathAttribute));

    return result;
}

bool differs (const ProgramBank& bank, const juce::XmlElement& document)
{
    if (! isTag (document, rootTag))
        return false;

    const auto* properties = firstChildTagged (document, "Properties");

    if (properties == nullptr)
        return false;

    bool differs = false;

    forEachValue (*properties,
                  [&] (int index, float fileValue)
                  {
                      auto current = bank.getParameter (index);

                      // The bank may hold any positive value for a switch, while the file decodes
                      // to exactly 1, so a positive value counts as 1 before the comparison.
                      if (params::isSwitch (index) && current > 0.0f)
                          current = 1.0f;

                      // e.g. 0.5 against a file's 0.50000 is the same, while 0.5 against 0.50002
                      // differs by 2e-5 and counts as a difference.
                      if (std::abs (current - fileValue) >= sameValueTolerance)
                          differs = true;
                  });

    // A document with no values, or only unknown IDs, never differs.
    return differs;
}
} // namespace vantiro::patch
