// A host that loads one of our presets from its own browser (an LV2 preset, a .vstpreset) hands
// the plug-in the preset file's document as its state: it changes the channel in use, as our menu
// would, and leaves every other program and channel as it was.
#include "core/VantiroQM5217AudioProcessor.h"
#include "engine/model/ParameterTable.h"
#include "engine/model/PatchDocument.h"

#include <gtest/gtest.h>

#include <functional>

namespace params = vantiro::parameters;
namespace patch = vantiro::patch;

namespace
{
// A before/after pair of these shows exactly which slot a load touched. It holds every value, path
// and active channel of 12 programs × 2 channels × 9 parameters, plus the current program.
struct Snapshot
{
    float values[12][2][9] {};
    juce::String paths[12][2];
    int activeChannels[12] {};
    int currentProgram = 0;
};

// Each slot is read through the bank's per-program getters, so programs other than the current one
// are captured too.
Snapshot snapshotOf (const ProgramBank& bank)
{
    Snapshot s;
    s.currentProgram = bank.getCurrentProgram();

    for (int program = 0; program < 12; ++program)
    {
        s.activeChannels[program] = bank.getActiveChannel (program);

        for (int channel = 0; channel < 2; ++channel)
        {
            s.paths[program][channel] = bank.getPresetPath (program, channel);

            for (int i = 0; i < 9; ++i)
                s.values[program][channel][i] = bank.getValue (program, channel, i);
        }
    }

    return s;
}

/** Every program and channel different, program 7 current with channel B active. */
void fillDistinctBank (VantiroQM5217AudioProcessor& processor)
{
    auto& bank = processor.getProgramBank();

    for (int program = 0; program < 12; ++program)
    {
        // Channel B is made active in every program, so a load that switched the current program
        // to A would show.
        bank.setActiveChannel (program, 1);

        // Non-switch values are 0.1 + 0.01 × (program + channel + index), running from 0.1 at slot
        // (0,0,0) to 0.3 at (11,1,8). Switches are 0. No value matches the preset document's depth
        // of 0.93.
        for (int channel = 0; channel < 2; ++channel)
        {
            // Each path names its program and channel, e.g. "Mine\P7C1.dqmp", so a path moved to
            // another slot is caught.
            bank.setPresetPath (program, channel, "Mine\\P" + juce::String (program) + "C" + juce::String (channel) + ".dqmp");

            for (int i = 0; i < 9; ++i)
                bank.setValue (program, channel, i, params::isSwitch (i) ? 0.0f : 0.1f + 0.01f * (float) (program + channel + i));
        }
    }

    processor.setCurrentProgram (7);
    // Clears the change flags the filling raised, so flags read after a load come from that load
    // alone.
    bank.takeChanges();
}

/** The preset file's document of a sound unlike any in the distinct bank. */
std::unique_ptr<juce::XmlElement> presetDocument()
{
    // The sound is set on a separate processor, so the document carries none of the bank it is
    // later applied to.
    VantiroQM5217AudioProcessor source;
    const std::pair<int, float> sound[] = { { params::tremoloType, 1.0f }, { params::rate, 0.767f }, { params::depth, 0.93f },
                                            { params::shape, 0.21f },      { params::stereo, 1.0f }, { params::level, 0.66f } };
    for (const auto& [index, value] : sound)
        source.setParameter (index, value);

    auto root = std::make_unique<juce::XmlElement> (patch::rootTag);
    // True writes preset form, one sound, rather than the whole bank.
    source.writePatch (*root, true);
    return root;
}

void applyAsHostState (VantiroQM5217AudioProcessor& processor, const juce::XmlElement& document)
{
    juce::MemoryBlock state;
    // The document is packed with the toolkit's XML-to-binary form, so setStateInformation
    // receives bytes shaped like a host's saved state.
    juce::AudioProcessor::copyXmlToBinary (document, state);
    processor.setStateInformation (state.getData(), (int) state.getSize());
}

/** Every program and channel but the current program's active one is as it was. */
void expectOthersUnchanged (const Snapshot& before, const Snapshot& after, int program, int channel)
{
    // Active channels are compared for every program, the current one included. Only the values
    // and path of the given slot are skipped.
    for (int p = 0; p < 12; ++p)
    {
        EXPECT_EQ (after.activeChannels[p], before.activeChannels[p]) << "program " << p;

        for (int c = 0; c < 2; ++c)
        {
            if (p == program && c == channel)
                continue;

            EXPECT_EQ (after.paths[p][c], before.paths[p][c]) << "program " << p << " channel " << c;

            for (int i = 0; i < 9; ++i)
                EXPECT_EQ (after.values[p][c][i], before.values[p][c][i]) << "program " << p << " channel " << c << " parameter " << i;
        }
    }
}
} // namespace

// The bank is filled with distinct values, so the snapshot comparison can show that only program
// 7's channel B changed.
TEST (HostPresetState, AppliesToTheActiveChannelOfTheCurrentProgramOnly)
{
    VantiroQM5217AudioProcessor processor;
    fillDistinctBank (processor);
    auto& bank = processor.getProgramBank();
    const auto before = snapshotOf (bank);

    auto document = presetDocument();
    // The preset path on the root should become the path of the channel that receives the sound.
    document->setAttribute (patch::presetPathAttribute, "Effects\\Helicopter.dqmp");
    applyAsHostState (processor, *document);

    const auto after = snapshotOf (bank);
    EXPECT_EQ (after.currentProgram, 7);
    // Channel B stays active: the sound goes into the active channel rather than resetting the
    // program to A.
    EXPECT_EQ (bank.getActiveChannel(), 1);
    EXPECT_EQ (processor.getPresetPath(), "Effects\\Helicopter.dqmp");
    expectOthersUnchanged (before, after, 7, 1);

    // The values are those our menu gives for the same preset file.
    VantiroQM5217AudioProcessor menuLoaded;
    // A fresh processor loading the same document as a preset gives the reference values. Both
    // slot (7,1) and the processor's current values must equal them.
    ASSERT_EQ (menuLoaded.loadPatch (*presetDocument(), true), patch::presetApplied);

    for (int i = 0; i < 9; ++i)
    {
        EXPECT_EQ (bank.getValue (7, 1, i), menuLoaded.getParameter (i)) << params::idOf (i);
        EXPECT_EQ (processor.getParameter (i), menuLoaded.getParameter (i)) << params::idOf (i);
    }

    // The editor hears of the new preset and values, and marks the name if they differ from it.
    const auto changes = bank.takeChanges();
    // Both flags must be set. fillDistinctBank cleared all flags, so these come from the host's
    // load.
    EXPECT_NE (changes & ProgramBank::presetChanged, 0u);
    EXPECT_NE (changes & ProgramBank::parametersChanged, 0u);
}

TEST (HostPresetState, WhichStatesCountAsPresets)
{
    // The preset text serves as a template. Each case below edits one piece of it by string
    // replacement.
    const auto presetText = presetDocument()->toString();
    juce::XmlElement fullState (patch::rootTag);
    // False writes the full state, the form that holds the whole bank.
    VantiroQM5217AudioProcessor {}.writePatch (fullState, false);

    struct Case
    {
        const char* name;
        juce::String text;
        bool isPreset;
    };

    // In this table the product id does not decide the form. A fourth Properties attribute, Preset
    // children in place of Value, an empty Properties or another root tag each make a document
    // count as something other than a preset.
    const Case cases[] = {
        { "a preset file's document", presetText, true },
        { "one naming its preset", presetText.replace ("<dravonPatch ", "<dravonPatch presetPath=\"Stereo\\Wide Auto-Pan.dqmp\" "), true },
        { "a preset of another product", presetText.replace (patch::productId, "com.other.Thing"), true },
        { "the full state", fullState.toString(), false },
        { "Properties with a fourth attribute", presetText.replace ("presetVersion=\"1.0\"", "presetVersion=\"1.0\" activePreset=\"3\""), false },
        { "Properties holding programs", presetText.replace ("<Value ", "<Preset ").replace ("</Value>", "</Preset>"), false },
        { "Properties holding nothing", "<dravonPatch><Properties deviceProductID=\"com.dravon.VantiroQM5217\"/></dravonPatch>", false },
        { "another root", presetText.replace ("dravonPatch", "otherPatch"), false },
    };

    for (const auto& c : cases)
    {
        const auto document = patch::parse (c.text);
        ASSERT_NE (document, nullptr) << c.name;
        // Only the document's shape is judged here. A preset of another product still counts, and
        // OutcomesAgainstTheBank shows what loading one then does.
        EXPECT_EQ (patch::isPresetForm (*document), c.isPreset) << c.name;
    }
}

TEST (HostPresetState, OutcomesAgainstTheBank)
{
    struct Case
    {
        const char* name;
        std::function<void (juce::XmlElement&)> change;
        bool valuesApplied;
        juce::String pathAfter; // empty: the channel keeps its path
    };

    const Case cases[] = {
        { "without a preset path the channel keeps its path", [] (juce::XmlElement&) {}, true, {} },
        { "a preset path is stored in the stored form",
          [] (juce::XmlElement& d) { d.setAttribute (patch::presetPathAttribute, "Slow Swells\\Ocean Breath.dqmp"); }, true, "Slow Swells\\Ocean Breath.dqmp" },
        { "another product's preset changes nothing",
          [] (juce::XmlElement& d)
          {
              // The product id is changed while a preset path is also given, so the case shows
              // that neither the values nor the path are taken.
              d.getChildByName ("Properties")->setAttribute ("deviceProductID", "com.other.Thing");
              d.setAttribute (patch::presetPathAttribute, "Effects\\Helicopter.dqmp");
          },
          false,
          {} },
    };

    for (const auto& c : cases)
    {
        VantiroQM5217AudioProcessor processor;
        fillDistinctBank (processor);
        const auto before = snapshotOf (processor.getProgramBank());

        auto document = presetDocument();
        // Each case edits a fresh preset document and applies it to a freshly filled bank.
        c.change (*document);
        applyAsHostState (processor, *document);

        const auto after = snapshotOf (processor.getProgramBank());
        expectOthersUnchanged (before, after, 7, 1);
        EXPECT_EQ (after.paths[7][1], c.pathAfter.isEmpty() ? before.paths[7][1] : c.pathAfter) << c.name;
        // Depth decides whether values were applied. The preset's 0.93 lies outside the bank's
        // 0.1..0.3, so the old depth survives exactly when nothing was applied.
        EXPECT_EQ (after.values[7][1][params::depth] == before.values[7][1][params::depth], ! c.valuesApplied) << c.name;
    }
}

TEST (HostPresetState, TheFullStateStillReplacesTheWholeBank)
{
    VantiroQM5217AudioProcessor saved;
    fillDistinctBank (saved);
    // Program 4 is made current after the filling's program 7, so the restored current program
    // proves the full state carries it.
    saved.setCurrentProgram (4);
    juce::MemoryBlock state;
    saved.getStateInformation (state);

    VantiroQM5217AudioProcessor restored;
    restored.setStateInformation (state.getData(), (int) state.getSize());

    // Documents quantise the type and the division: the bank is compared as its document.
    const auto documentOf = [] (VantiroQM5217AudioProcessor& processor)
    {
        // Both banks are written as full-state documents and the texts compared, which hides the
        // quantising of type and division.
        juce::XmlElement root (patch::rootTag);
        processor.writePatch (root, false);
        return root.toString();
    };

    EXPECT_EQ (restored.getCurrentProgram(), 4);
    EXPECT_EQ (documentOf (restored), documentOf (saved));
}

TEST (HostPresetState, APresetFileNamingItsPresetReadsAsBefore)
{
    // The attribute sits on the root, where a reader that does not know it passes over it.
    auto document = presetDocument();
    document->setAttribute (patch::presetPathAttribute, "Effects\\Helicopter.dqmp");

    VantiroQM5217AudioProcessor withAttribute, without;
    EXPECT_EQ (withAttribute.loadPatch (*document, true), patch::presetApplied);
    EXPECT_EQ (without.loadPatch (*presetDocument(), true), patch::presetApplied);

    for (int i = 0; i < 9; ++i)
        EXPECT_EQ (withAttribute.getParameter (i), without.getParameter (i)) << params::idOf (i);

    // The root attribute is not counted as a difference either: a processor loaded without it
    // reports no difference from the document that has it.
    EXPECT_FALSE (without.differsFromPatch (*document));
}
