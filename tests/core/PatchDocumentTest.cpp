/*
 * These tests check the patch documents the processor reads and writes. They cover how single
 * values are formatted and parsed, and the exact text of the preset, current-program and
 * full-state forms against fixture files. They also cover round trips through the host's binary
 * state, the result codes of preset loads, and the handling of odd, hostile and oversized input.
 * Helpers build processors whose programs and channels all differ, so a value landing in the wrong
 * slot shows. Documents are parsed with patch::parse or parseBytes and applied with loadPatch,
 * called with true for preset documents and false for full states.
 */
#include "engine/model/PatchDocument.h"
#include "core/VantiroQM5217AudioProcessor.h"
#include "engine/model/ParameterTable.h"

#include <gtest/gtest.h>

#include <limits>

namespace params = vantiro::parameters;
namespace patch = vantiro::patch;

namespace
{
// Fixture files live in the folder named by VANTIRO_TEST_FIXTURES.
juce::File fixture (const char* name) { return juce::File (VANTIRO_TEST_FIXTURES).getChildFile (name); }

/** Compares with a fixture file; VANTIRO_WRITE_FIXTURES=1 writes it instead (review the diff!). */
void expectMatchesFixture (const juce::String& text, const char* name)
{
    // With the variable set, the file is rewritten before the comparison, so the comparison
    // passes. The new text is then checked only by reading the diff.
    if (juce::SystemStats::getEnvironmentVariable ("VANTIRO_WRITE_FIXTURES", {}) == "1")
        fixture (name).replaceWithText (text, false, false, nullptr);

    EXPECT_EQ (text, fixture (name).loadFileAsString()) << name;
}

std::unique_ptr<juce::XmlElement> parseText (const juce::String& text)
{
    auto document = patch::parse (text);
    // A failed parse records a test failure showing the text but still returns null, so callers
    // assert before dereferencing.
    EXPECT_NE (document, nullptr) << text;
    return document;
}

// Wraps a Properties attribute list and its children in the root, device name and Properties
// elements of a preset file.
juce::String presetText (const juce::String& properties, const juce::String& values)
{
    return "<dravonPatch version=\"1.0\"><DeviceName>Vantiro QM5217</DeviceName><Properties " + properties + ">" + values + "</Properties></dravonPatch>";
}

// The three attributes a preset of this product carries. Their order matters, as PresetResultCodes
// shows by reading them by position.
const juce::String ourProperties = "deviceProductID=\"com.dravon.VantiroQM5217\" deviceVersion=\"1.0.1\" presetVersion=\"1.0\"";

juce::String value (const char* property, const char* text)
{
    // The property name is the Value element's first attribute, which
    // PresetValuesMissingUnknownOrOutOfRange relies on.
    return juce::String ("<Value property=\"") + property + "\" type=\"number\">" + text + "</Value>";
}

/** A state in which every program and channel differs, with a known current program. */
void fillDistinctState (VantiroQM5217AudioProcessor& processor)
{
    auto& bank = processor.getProgramBank();

    for (int program = 0; program < 12; ++program)
    {
        // Active channels alternate by program: A for even programs, B for odd.
        bank.setActiveChannel (program, program % 2);

        for (int channel = 0; channel < 2; ++channel)
        {
            bank.setPresetPath (program, channel, "Folder\\Preset " + juce::String (program) + juce::String (channel == 0 ? "A" : "B") + ".dqmp");

            for (int i = 0; i < 9; ++i)
            {
                // The divisor keeps every value below 1 and distinct. The largest index, (11 × 2 +
                // 1) × 9 + 8 = 215, gives 215 / 217 ≈ 0.991. Switches alternate between 0 and 1
                // instead.
                const auto v = (float) ((program * 2 + channel) * 9 + i) / 217.0f;
                bank.setValue (program, channel, i, params::isSwitch (i) ? (float) ((program + channel + i) % 2) : v);
            }
        }
    }

    processor.setCurrentProgram (7);
}

juce::String fullStateText (VantiroQM5217AudioProcessor& processor)
{
    juce::XmlElement root (patch::rootTag);
    // False writes the full state; the tests compare its text form.
    processor.writePatch (root, false);
    return root.toString();
}
} // namespace

TEST (PatchValues, FiveDecimalNumbers)
{
    // Values are rounded to five decimals, and negative zero is written without a sign. For
    // example, 0.0000051 rounds up to 0.00001 and 0.000004 down to 0.00000.
    const std::pair<float, const char*> table[] = {
        { 0.5f, "0.50000" },      { 0.0f, "0.00000" },      { -0.0f, "0.00000" },   { 1.0f, "1.00000" },
        { 0.12345f, "0.12345" },  { 0.99999f, "0.99999" },  { -0.25f, "-0.25000" }, { 0.000004f, "0.00000" },
        { 0.333333f, "0.33333" }, { 0.666666f, "0.66667" }, { 2.5f, "2.50000" },    { 0.0000051f, "0.00001" },
    };

    for (const auto& [v, text] : table)
        EXPECT_EQ (patch::formatFiveDecimals (v), text) << v;
}

TEST (PatchValues, EncodingsPerParameter)
{
    struct Row
    {
        int index;
        float value;
        const char* text;
    };

    // Switches are written as true only above 0 (-1 is false, 0.3 is true). The type is written as
    // 0, 1 or 2, and the division as its step 0..18, so 0.52 becomes 10. Continuous values use
    // five decimals.
    const Row table[] = {
        { params::onBypass, 1.0f, "true" }, { params::onBypass, 0.0f, "false" }, { params::onBypass, -1.0f, "false" }, { params::stereo, 0.3f, "true" },
        { params::tremoloType, 0.0f, "0" }, { params::tremoloType, 0.3f, "1" },  { params::tremoloType, 0.5f, "1" },   { params::tremoloType, 1.0f, "2" },
        { params::rateSync, 0.52f, "10" },  { params::rateSync, 0.5f, "9" },     { params::rateSync, 0.0f, "0" },      { params::rateSync, 1.0f, "18" },
        { params::depth, 0.5f, "0.50000" },
    };

    for (const auto& row : table)
        EXPECT_EQ (patch::encodeValue (row.index, row.value), row.text) << row.index << " " << row.value;
}

TEST (PatchValues, DecodingsAreLimitedAndCaseSensitive)
{
    struct Row
    {
        int index;
        const char* text;
        float value;
    };

    // Text is trimmed of whitespace but read case-sensitively, so only the exact "true" sets a
    // switch. Numbers are clamped to their range, and text that is no number gives 0. Non-finite
    // text gives 0.5, which for rate, shape and depth is also their default.
    const Row table[] = {
        { params::onBypass, "true", 1.0f },
        { params::onBypass, "  true \n", 1.0f },
        { params::onBypass, "True", 0.0f },
        { params::sync, "TRUE", 0.0f },
        { params::stereo, "1", 0.0f },
        { params::stereo, "yes", 0.0f },
        { params::tremoloType, "1", 0.5f },
        { params::tremoloType, "2", 1.0f },
        { params::tremoloType, "7", 1.0f },
        { params::tremoloType, "-1", 0.0f },
        { params::rateSync, "10", 10.0f / 18.0f },
        { params::rateSync, "18", 1.0f },
        { params::rateSync, "40", 1.0f },
        { params::depth, " 0.25", 0.25f },
        { params::depth, "abc", 0.0f },
        { params::level, "1.5", 1.0f },
        { params::level, "-0.5", 0.0f },
        { params::rate, "nan", 0.5f },
        { params::shape, "inf", 0.5f },
        { params::depth, "1e400", 0.5f },
        { params::onBypass, "", 0.0f },
    };

    for (const auto& row : table)
        EXPECT_FLOAT_EQ (patch::decodeValue (row.index, row.text), row.value) << row.index << " '" << row.text << "'";

    // Every division written is read back as the same division.
    for (int k = 0; k <= 18; ++k)
        EXPECT_EQ (patch::encodeValue (params::rateSync, patch::decodeValue (params::rateSync, juce::String (k))), juce::String (k));
}

TEST (PatchDocument, WritesTheKnownFormsExactly)
{
    VantiroQM5217AudioProcessor processor;
    // Non-default values include a division and a type the document quantises, so the fixtures
    // show those encodings and not only defaults.
    processor.setParameter (params::depth, 0.75f);
    processor.setParameter (params::rateSync, 0.52f);
    processor.setParameter (params::tremoloType, 0.5f);
    processor.setParameter (params::sync, 1.0f);
    processor.setPresetPath ("Slow\\Warm.dqmp");

    juce::XmlElement preset (patch::rootTag);
    processor.writePatch (preset, true);
    // Preset form: one sound, written with the preset path set just above.
    expectMatchesFixture (patch::toPresetFileText (preset), "preset.dqmp");

    juce::XmlElement currentProgram (patch::rootTag);
    processor.writeCurrentProgramPatch (currentProgram);
    // Current-program form: the current program of the bank as one document.
    expectMatchesFixture (patch::toPresetFileText (currentProgram), "current-program.xml");

    juce::XmlElement full (patch::rootTag);
    processor.writePatch (full, false);
    // Full state: every program and channel.
    expectMatchesFixture (patch::toPresetFileText (full), "full-state.xml");
}

TEST (PatchDocument, FullStateRoundTrip)
{
    VantiroQM5217AudioProcessor original;
    fillDistinctState (original);
    original.getProgramBank().setActiveChannel (1);
    original.setCurrentProgram (7);

    juce::MemoryBlock state;
    original.getStateInformation (state);

    VantiroQM5217AudioProcessor restored;
    restored.setStateInformation (state.getData(), (int) state.getSize());

    const auto& a = original.getProgramBank();
    const auto& b = restored.getProgramBank();
    EXPECT_EQ (b.getCurrentProgram(), 7);
    EXPECT_EQ (b.getActiveChannel(), 1);

    for (int program = 0; program < 12; ++program)
    {
        EXPECT_EQ (b.getActiveChannel (program), a.getActiveChannel (program)) << program;

        for (int channel = 0; channel < 2; ++channel)
        {
            EXPECT_EQ (b.getPresetPath (program, channel), a.getPresetPath (program, channel));

            for (int i = 0; i < 9; ++i)
            {
                SCOPED_TRACE (juce::String (program) + "/" + juce::String (channel) + "/" + juce::String (i));
                const auto before = a.getValue (program, channel, i);
                const auto after = b.getValue (program, channel, i);

                // Type and division come back as the step the document stored, so they are
                // compared with the quantised original. Every other value is compared to
                // five-decimal precision.
                if (i == params::tremoloType)
                    EXPECT_FLOAT_EQ (after, params::valueOf (params::typeOf (before)));
                else if (i == params::rateSync)
                    EXPECT_FLOAT_EQ (after, (float) params::syncIndexOf (before) / 18.0f);
                else
                    EXPECT_NEAR (after, before, 0.000005f + 1.0e-7f); // five decimals, plus float rounding
            }
        }
    }

    // After the load, the current values are those of program 7, channel B.
    for (int i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ (restored.getProgramBank().getCurrentValue (i), b.getValue (7, 1, i));

    // Writing what was read gives the same document: nothing drifts on re-saving.
    juce::MemoryBlock again;
    restored.getStateInformation (again);
    VantiroQM5217AudioProcessor third;
    third.setStateInformation (again.getData(), (int) again.getSize());
    // A second write and read must give the same full-state text, so quantising and rounding
    // settle after a single save.
    EXPECT_EQ (fullStateText (third), fullStateText (restored));
}

TEST (PatchDocument, CurrentProgramRoundTrip)
{
    VantiroQM5217AudioProcessor original;
    fillDistinctState (original);

    juce::MemoryBlock state;
    // The state holds only the current program, program 7, with both of its channels.
    original.getCurrentProgramStateInformation (state);

    VantiroQM5217AudioProcessor restored;
    // The receiver is on program 7 as well, and the checks below look at program 7 and at one
    // program that must stay untouched.
    restored.setCurrentProgram (7);
    restored.setCurrentProgramStateInformation (state.getData(), (int) state.getSize());

    const auto& bank = restored.getProgramBank();
    EXPECT_EQ (bank.getActiveChannel(), original.getProgramBank().getActiveChannel());
    EXPECT_EQ (bank.getPresetPath (7, 0), "Folder\\Preset 7A.dqmp");
    EXPECT_NEAR (bank.getValue (7, 1, params::depth), original.getProgramBank().getValue (7, 1, params::depth), 0.000005f);
    // Program 6 keeps the receiver's default depth of 0.5.
    EXPECT_FLOAT_EQ (bank.getValue (6, 0, params::depth), 0.5f) << "other programs are untouched";
}

TEST (PatchDocument, PresetResultCodes)
{
    struct Row
    {
        const char* name;
        juce::String text;
        int result;
    };

    // The Properties attributes are read by position. The first is the product id, compared
    // case-sensitively. The third is the preset version: 1 and 1.0 are applied, while 1.5 and 2
    // return newerVersionPreset but still apply the values. Tag names match ignoring case, and a
    // document without Properties or with another root is notAPatch.
    const Row table[] = {
        { "ours", presetText (ourProperties, value ("depth", "0.25")), patch::presetApplied },
        { "version 1", presetText ("deviceProductID=\"com.dravon.VantiroQM5217\" a=\"x\" presetVersion=\"1\"", value ("depth", "0.25")), patch::presetApplied },
        { "newer", presetText ("deviceProductID=\"com.dravon.VantiroQM5217\" deviceVersion=\"9\" presetVersion=\"1.5\"", value ("depth", "0.25")),
          patch::newerVersionPreset },
        { "attributes by position", presetText ("x=\"com.dravon.VantiroQM5217\" y=\"\" z=\"2\"", value ("depth", "0.25")), patch::newerVersionPreset },
        { "other product", presetText ("deviceProductID=\"com.dravon.Other\"", value ("depth", "0.25")), patch::otherProduct },
        { "no attributes", presetText ("", value ("depth", "0.25")), patch::otherProduct },
        { "case of the id", presetText ("deviceProductID=\"com.dravon.vantiroqm5217\"", value ("depth", "0.25")), patch::otherProduct },
        { "tags ignore case",
          "<DRAVONPATCH><properties deviceProductID=\"com.dravon.VantiroQM5217\">" + value ("depth", "0.25") + "</properties></DRAVONPATCH>",
          patch::presetApplied },
        { "no properties", "<dravonPatch version=\"1.0\"><DeviceName>x</DeviceName></dravonPatch>", patch::notAPatch },
        { "wrong root", "<somethingElse><Properties deviceProductID=\"com.dravon.VantiroQM5217\"/></somethingElse>", patch::notAPatch },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.name);
        VantiroQM5217AudioProcessor processor;
        const auto document = parseText (row.text);
        ASSERT_NE (document, nullptr);

        EXPECT_EQ (processor.loadPatch (*document, true), row.result);
        // Only the two codes that apply values should move depth to 0.25; every other code leaves
        // the default 0.5.
        const auto applied = row.result == patch::presetApplied || row.result == patch::newerVersionPreset;
        EXPECT_FLOAT_EQ (processor.getParameter (params::depth), applied ? 0.25f : 0.5f);
        EXPECT_EQ (processor.getPresetPath(), "Init.dqmp") << "loading never records a path";
    }
}

TEST (PatchDocument, PresetValuesMissingUnknownOrOutOfRange)
{
    VantiroQM5217AudioProcessor processor;
    processor.setParameter (params::sync, 1.0f);

    // One document mixes several odd entries: a duplicate name in another case, an unknown name,
    // out-of-range and NaN text, a non-Value tag, and an element whose first attribute is not
    // property.
    const auto document = parseText (presetText (ourProperties, value ("depth", "0.9") + value ("Depth", "0.1") + value ("colour", "0.3") +
                                                                    value ("level", "7") + value ("rate", "nan") + "<Other property=\"shape\">0.2</Other>" +
                                                                    "<Value type=\"number\" property=\"stereo\">0.4</Value>"));
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (processor.loadPatch (*document, true), patch::presetApplied);

    EXPECT_FLOAT_EQ (processor.getParameter (params::depth), 0.9f) << "property names are case-sensitive";
    // Level "7" is clamped to 1, and rate "nan" leaves 0.5.
    EXPECT_FLOAT_EQ (processor.getParameter (params::level), 1.0f);
    EXPECT_FLOAT_EQ (processor.getParameter (params::rate), 0.5f);
    EXPECT_FLOAT_EQ (processor.getParameter (params::shape), 0.2f) << "value tags are not compared";
    EXPECT_FLOAT_EQ (processor.getParameter (params::sync), 1.0f) << "a missing value keeps what it held";
    EXPECT_FLOAT_EQ (processor.getParameter (params::stereo), 0.0f) << "the first attribute names the property";
}

TEST (PatchDocument, FullStateFromStrangeDocuments)
{
    // Every Channel element says channel="0", so the slot can only come from the element's order.
    const auto channel = [] (const char* path, const char* depth)
    { return juce::String ("<Channel channel=\"0\" presetPath=\"") + path + "\">" + value ("depth", depth) + "</Channel>"; };

    juce::String presets;
    // Fourteen Preset elements are written for a twelve-program bank, each with three channels;
    // program 3 asks for channel 7.
    for (int i = 0; i < 14; ++i)
        presets << "<Preset preset=\"" << i << "\" activeChannel=\"" << (i == 3 ? "7" : "1") << "\">" << channel ("a.dqmp", "0.1") << channel ("b.dqmp", "0.2")
                << channel ("c.dqmp", "0.3") << "</Preset>";

    struct Row
    {
        const char* activePreset;
        int program, channel;
    };

    // The fourth Properties attribute, d, names the current program. An in-range number picks that
    // program and its stored channel. An out-of-range number gives program 0 with channel A. Text
    // that is no number reads as 0 and keeps program 0's stored channel B.
    const Row table[] = { { "5", 5, 1 }, { "3", 3, 0 }, { "12", 0, 0 }, { "-1", 0, 0 }, { "x", 0, 1 } }; // text that is no number reads as 0

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.activePreset);
        VantiroQM5217AudioProcessor processor;
        const auto document = parseText ("<dravonPatch><DeviceName/><Properties a=\"\" b=\"\" c=\"\" d=\"" + juce::String (row.activePreset) + "\">" + presets +
                                         "</Properties></dravonPatch>");
        ASSERT_NE (document, nullptr);
        EXPECT_EQ (processor.loadPatch (*document, false), patch::stateApplied);

        const auto& bank = processor.getProgramBank();
        EXPECT_EQ (bank.getCurrentProgram(), row.program);
        EXPECT_EQ (bank.getActiveChannel(), row.channel);
        EXPECT_EQ (bank.getActiveChannel (3), 0) << "a channel other than 0 or 1 becomes A";
        // Program 11's second Channel element lands in channel B with its path and depth, though
        // it too says channel="0".
        EXPECT_EQ (bank.getPresetPath (11, 1), "b.dqmp");
        EXPECT_FLOAT_EQ (bank.getValue (11, 1, params::depth), 0.2f);
        // The current depth follows whichever channel the load left active.
        EXPECT_FLOAT_EQ (processor.getParameter (params::depth), row.channel == 0 ? 0.1f : 0.2f);
    }
}

TEST (PatchDocument, HostileStateChangesNothing)
{
    VantiroQM5217AudioProcessor reference;
    fillDistinctState (reference);
    juce::MemoryBlock good;
    reference.getStateInformation (good);
    const auto expected = fullStateText (reference);

    // 100000 nested opening tags, far past what the parser takes: ParserRefusesDeepAndHugeText
    // shows 10000 is already refused.
    const auto deep = juce::String::repeatedString ("<a>", 100000);

    juce::MemoryBlock deepBlock, hugeBlock, wrongRoot, brokenUtf8;
    reference.copyXmlToBinary (juce::XmlElement ("notOurs"), wrongRoot);
    {
        // Each hand-built block writes a header word and a byte count before its text, so reading
        // gets past the header and reaches the bad content.
        juce::MemoryOutputStream out (deepBlock, false);
        out.writeInt (0x21324356);
        out.writeInt (deep.length());
        out << deep;
    }
    {
        // A multi-byte sequence cut short at the end of the text.
        juce::MemoryOutputStream out (brokenUtf8, false);
        const char text[] = "<dravonPatch><Properties a=\"\xfe\xff\xff";
        out.writeInt (0x21324356);
        out.writeInt ((int) sizeof (text) - 1);
        out.write (text, sizeof (text) - 1);
    }
    {
        juce::MemoryOutputStream out (hugeBlock, false);
        out.writeInt (0x21324356);
        // The count claims the largest int, while the text that follows is far shorter.
        out.writeInt (std::numeric_limits<int>::max());
        out << "<dravonPatch>" << juce::String::repeatedString ("<x/>", 400000) << "</dravonPatch>";
    }

    struct Row
    {
        const char* name;
        juce::MemoryBlock data;
    };

    const Row table[] = {
        { "empty", {} },
        { "truncated", juce::MemoryBlock (good.getData(), good.getSize() / 2) },
        { "header only", juce::MemoryBlock (good.getData(), 8) },
        { "deeply nested", deepBlock },
        { "huge", hugeBlock },
        { "not a patch", wrongRoot },
        { "random bytes", juce::MemoryBlock ("\x01\x02garbage", 9) },
        { "broken UTF-8", brokenUtf8 },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.name);
        VantiroQM5217AudioProcessor processor;
        // Each processor first takes the good state. Every bad block must then leave it unchanged,
        // byte for byte, through both the full-state and the current-program entry.
        processor.setStateInformation (good.getData(), (int) good.getSize());
        processor.setStateInformation (row.data.getData(), (int) row.data.getSize());
        processor.setCurrentProgramStateInformation (row.data.getData(), (int) row.data.getSize());
        EXPECT_EQ (fullStateText (processor), expected);
    }
}

TEST (PatchDocument, ParserRefusesDeepAndHugeText)
{
    // Nesting 10000 deep is refused, and so is text just over maximumDocumentBytes, while 1000
    // siblings on one level are accepted.
    EXPECT_EQ (patch::parse (juce::String::repeatedString ("<a>", 10000)), nullptr);
    EXPECT_EQ (patch::parse ("<a>" + juce::String::repeatedString ("x", patch::maximumDocumentBytes) + "</a>"), nullptr);
    EXPECT_NE (patch::parse ("<a>" + juce::String::repeatedString ("<b/>", 1000) + "</a>"), nullptr);

    const char invalid[] = "<a>\xc3</a>";
    const char withBom[] = "\xef\xbb\xbf<a>\xc3\xa9</a>";
    // Bytes that are not valid UTF-8 are refused. The withBom input is accepted, and its leading
    // bytes do not appear in the element's text.
    EXPECT_EQ (patch::parseBytes (invalid, sizeof (invalid) - 1), nullptr);
    ASSERT_NE (patch::parseBytes (withBom, sizeof (withBom) - 1), nullptr);
    EXPECT_EQ (patch::parseBytes (withBom, sizeof (withBom) - 1)->getAllSubText(), juce::String::fromUTF8 ("\xc3\xa9"));
}

TEST (PatchDocument, DiffersFromPatch)
{
    VantiroQM5217AudioProcessor processor;
    processor.setParameter (params::rateSync, 0.52f);
    processor.setParameter (params::onBypass, 0.3f);

    juce::XmlElement saved (patch::rootTag);
    processor.writePatch (saved, true);
    // The saved document stores division 10, which reads back as 10/18 ≈ 0.5556, so a current 0.52
    // differs.
    EXPECT_TRUE (processor.differsFromPatch (saved)) << "0.52 against 10/18";

    processor.setParameter (params::rateSync, 10.0f / 18.0f);
    EXPECT_FALSE (processor.differsFromPatch (saved)) << "a switch above 0 counts as on";

    // 0.500004 still writes as 0.50000 and matches; 0.50002 writes as 0.50002 and differs.
    processor.setParameter (params::depth, 0.5f + 0.000004f);
    EXPECT_FALSE (processor.differsFromPatch (saved));
    processor.setParameter (params::depth, 0.5f + 0.00002f);
    EXPECT_TRUE (processor.differsFromPatch (saved));

    // A document that is not a patch reports no difference.
    EXPECT_FALSE (processor.differsFromPatch (juce::XmlElement ("other")));
}

// The toolkit's writer turns a control character into a reference XML 1.0 refuses, so one such
// character in one preset path would make the whole saved state unreadable.
TEST (PatchDocument, PresetPathsKeepSavedStatesReadable)
{
    const char* paths[] = { "Bad\x01Name.dqmp", "Tab\tand\nnewline.dqmp", "Odd\xef\xbf\xbf.dqmp", "Delete\x7f.dqmp" };

    for (const auto* path : paths)
    {
        SCOPED_TRACE (path);
        VantiroQM5217AudioProcessor processor;
        processor.setPresetPath (juce::String::fromUTF8 (path));
        // Each of these paths is stored with at least one U+FFFD replacement character in it.
        EXPECT_TRUE (processor.getPresetPath().containsChar ((juce::juce_wchar) 0xfffd));

        juce::MemoryBlock state;
        processor.getStateInformation (state);
        VantiroQM5217AudioProcessor again;
        again.setStateInformation (state.getData(), (int) state.getSize());
        EXPECT_EQ (again.getPresetPath(), processor.getPresetPath()) << "the state was readable";
        EXPECT_EQ (fullStateText (again), fullStateText (processor));
    }
}

TEST (PatchDocument, BeatLockIsTheFullStatesLastRootAttributeWhileOn)
{
    VantiroQM5217AudioProcessor processor;
    fillDistinctState (processor);
    const auto withoutIt = fullStateText (processor);

    processor.setBeatLocked (true);
    const auto withIt = fullStateText (processor);
    const auto document = parseText (withIt);
    ASSERT_NE (document, nullptr);
    // With beat lock on, the root carries two attributes, beatLock being the second.
    ASSERT_EQ (document->getNumAttributes(), 2);
    EXPECT_EQ (document->getAttributeName (1), "beatLock") << "last, so that a reader taking attributes by position still finds the rest";
    EXPECT_EQ (document->getAttributeValue (1), "1");

    // Everything else byte for byte as without it.
    document->removeAttribute ("beatLock");
    // With beatLock removed, the text equals the document written with beat lock off.
    EXPECT_EQ (document->toString(), withoutIt);

    // Presets and the current program belong to the sound, not to the project.
    juce::XmlElement preset (patch::rootTag), currentProgram (patch::rootTag);
    processor.writePatch (preset, true);
    processor.writeCurrentProgramPatch (currentProgram);
    // Neither the preset form nor the current-program form carries beatLock.
    EXPECT_FALSE (preset.hasAttribute ("beatLock"));
    EXPECT_FALSE (currentProgram.hasAttribute ("beatLock"));
}

TEST (PatchDocument, BeatLockTravelsWithTheFullState)
{
    struct Case
    {
        const char* what;
        juce::String attribute;
        bool locked;
    };

    // Only the exact text "1" turns beat lock on; a missing attribute or any other text turns it
    // off.
    const Case cases[] = { { "on", " beatLock=\"1\"", true },
                           { "absent, as in every state from before the option", "", false },
                           { "anything but 1", " beatLock=\"true\"", false } };

    VantiroQM5217AudioProcessor source;
    // An "@" placed after the version attribute marks where each case splices in its own
    // attribute.
    const auto text = fullStateText (source).replace ("<dravonPatch version=\"1.0\"", "<dravonPatch version=\"1.0\"@");

    for (const auto& c : cases)
    {
        VantiroQM5217AudioProcessor processor;
        // Each processor starts in the opposite state, so the load must actively set beat lock in
        // both directions.
        processor.setBeatLocked (! c.locked);
        const auto document = parseText (text.replace ("@", c.attribute));
        ASSERT_NE (document, nullptr);
        EXPECT_EQ (processor.loadPatch (*document, false), patch::stateApplied) << c.what;
        EXPECT_EQ (processor.isBeatLocked(), c.locked) << c.what;

        juce::MemoryBlock state;
        processor.getStateInformation (state);
        VantiroQM5217AudioProcessor restored;
        restored.setStateInformation (state.getData(), (int) state.getSize());
        EXPECT_EQ (restored.isBeatLocked(), c.locked) << c.what << ", through the host's state";
    }

    // Beat lock adds no host parameter: the count stays at nine.
    EXPECT_EQ (source.getNumParameters(), 9) << "not a host parameter";
}
