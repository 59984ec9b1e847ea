/*
 * These tests check the processor's nine parameters as a host sees them: ids and defaults, display
 * text and typed text, and the decoding of type and division. They also check how stored values
 * react to plain writes, to host writes through the parameter objects and to writes that notify
 * listeners. Each test builds its own processor and drives it only through the public parameter
 * interface and the parameter-table helpers, so no state is shared between tests. Most tests are
 * tables of rows pairing an input with its expected result, run in a loop with a trace naming the
 * row that failed.
 */
#include "core/VantiroQM5217AudioProcessor.h"
#include "engine/model/ParameterTable.h"
#include "engine/model/ParameterText.h"

#include <gtest/gtest.h>

#include <cmath>

#include <limits>

namespace params = vantiro::parameters;

TEST (Parameters, IdsDefaultsAndHostFacingObjects)
{
    struct Row
    {
        const char* id;
        float defaultValue;
    };

    // Rows are in index order, so table[i] describes parameter i. Each id is also the parameter's
    // full name.
    const Row table[] = {
        { "onBypass", 1.0f }, { "tremoloType", 0.0f }, { "rate", 0.5f },   { "rateSync", 0.5f }, { "shape", 0.5f },
        { "depth", 0.5f },    { "level", 0.5f },       { "stereo", 0.0f }, { "sync", 0.0f },
    };

    VantiroQM5217AudioProcessor processor;
    const auto& objects = processor.getParameters();

    for (int i = 0; i < 9; ++i)
    {
        SCOPED_TRACE (i);
        const auto& row = table[i];
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (objects[i]);
        ASSERT_NE (withId, nullptr);

        EXPECT_EQ (withId->getParameterID(), row.id);
        EXPECT_EQ (withId->getParameterIndex(), i);
        EXPECT_EQ (withId->getName (100), row.id);
        // A short name is the id cut to the length asked for, e.g. "rateSync" at 4 gives "rate".
        EXPECT_EQ (withId->getName (4), juce::String (row.id).substring (0, 4));
        EXPECT_EQ (withId->getLabel(), "");
        EXPECT_TRUE (withId->isAutomatable());
        EXPECT_FLOAT_EQ (withId->getDefaultValue(), row.defaultValue);
        EXPECT_FLOAT_EQ (withId->getValue(), row.defaultValue);
        EXPECT_EQ (processor.getParameterName (i), row.id);
        EXPECT_FLOAT_EQ (processor.getParameter (i), row.defaultValue);
        EXPECT_FLOAT_EQ (processor.getParameterDefaultValue (i), row.defaultValue);
        EXPECT_EQ (params::indexOf (row.id), i);
    }

    // Id lookup is case-sensitive, so "Depth" finds nothing.
    EXPECT_EQ (params::indexOf ("Depth"), -1);
}

TEST (Parameters, DisplayTexts)
{
    struct Row
    {
        int index;
        float value;
        const char* text;
    };

    // For switches only 0 reads Off; 0.3 and even -0.5 read On. For the type, 0 and below is Type
    // 1, 0.25 up to 0.5 is Type 2, and 0.5001 up is Type 3. Continuous values show value × 10 with
    // two decimals, e.g. 0.12345 gives 1.23 and 0.0666 gives 0.67.
    const Row table[] = {
        { params::onBypass, 1.0f, "On" },
        { params::onBypass, 0.0f, "Off" },
        { params::onBypass, 0.3f, "On" },
        { params::onBypass, -0.5f, "On" },
        { params::stereo, 1.0f, "On" },
        { params::sync, 0.0f, "Off" },
        { params::tremoloType, 0.0f, "Type 1" },
        { params::tremoloType, -0.2f, "Type 1" },
        { params::tremoloType, 0.25f, "Type 2" },
        { params::tremoloType, 0.5f, "Type 2" },
        { params::tremoloType, 0.5001f, "Type 3" },
        { params::tremoloType, 1.0f, "Type 3" },
        { params::level, 0.5f, "5.00" },
        { params::level, 0.12345f, "1.23" },
        { params::rate, 0.0f, "0.00" },
        { params::rate, 1.0f, "10.00" },
        { params::rateSync, 0.5f, "5.00" },
        { params::depth, 0.0125f, "0.13" },
        { params::shape, 0.999f, "9.99" },
        { params::depth, -0.0125f, "-0.13" },
        { params::level, 0.33333334f, "3.33" },
        { params::shape, 0.0666f, "0.67" },
    };

    VantiroQM5217AudioProcessor processor;

    for (const auto& row : table)
    {
        SCOPED_TRACE (juce::String (row.index) + " " + juce::String (row.value, 6));
        // Three routes must agree on every row: the table's displayText, the parameter object's
        // text for any value, and the processor's text of its current value.
        EXPECT_EQ (params::displayText (row.index, row.value), row.text);

        // The host's text for any value, without changing the parameter.
        EXPECT_EQ (processor.getParameters()[row.index]->getText (row.value, 100), row.text);

        // The processor's own text formats the current value.
        processor.setParameter (row.index, row.value);
        EXPECT_EQ (processor.getParameterText (row.index), row.text);
    }

    // A length limit cuts the text too: "Type 2" at 4 gives "Type".
    EXPECT_EQ (processor.getParameterText (params::tremoloType, 4), "Type");
}

TEST (Parameters, TextsTypedByTheUserGiveValues)
{
    struct Row
    {
        int index;
        const char* text;
        float value;
    };

    // Typed text undoes the display: "2.50" for depth gives 0.25. "12" for level would be 1.2 and
    // is limited to 1.
    const Row table[] = {
        { params::onBypass, "Off", 0.0f },       { params::stereo, "On", 1.0f },   { params::tremoloType, "Type 2", 0.5f },
        { params::tremoloType, "Type 3", 1.0f }, { params::depth, "2.50", 0.25f }, { params::level, "12", 1.0f },
    };

    VantiroQM5217AudioProcessor processor;

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.text);
        EXPECT_FLOAT_EQ (processor.getParameters()[row.index]->getValueForText (row.text), row.value);
    }
}

TEST (Parameters, Decodings)
{
    struct Row
    {
        float value;
        int type;
        int division;
    };

    // The rows fit value × 2 rounded up for the type and value × 18 rounded up for the division,
    // clamped at the ends. For example, 0.25 × 18 = 4.5 gives 5, 0.52 × 18 = 9.36 gives 10, and
    // -0.1 gives 0.
    const Row table[] = {
        { -0.1f, 0, 0 }, { 0.0f, 0, 0 },         { 0.25f, 1, 5 },          { 0.5f, 1, 9 },   { 0.5001f, 2, 10 },
        { 1.0f, 2, 18 }, { 1.0f / 18.0f, 1, 1 }, { 17.0f / 18.0f, 2, 17 }, { 0.52f, 2, 10 },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.value);
        EXPECT_EQ (params::indexOf (params::typeOf (row.value)), row.type);
        EXPECT_EQ (params::syncIndexOf (row.value), row.division);
    }

    // Every stored k / 18 decodes back to k, so a re-saved division never shifts; one float step
    // above it the modules already play the next division, and that is what a document stores.
    for (int k = 0; k <= 18; ++k)
    {
        EXPECT_EQ (params::syncIndexOf ((float) k / 18.0f), k) << k;

        if (k < 18)
        {
            EXPECT_EQ (params::syncIndexOf (std::nextafter ((float) k / 18.0f, 1.0f)), k + 1) << k;
        }
    }
}

TEST (Parameters, ProcessorStoresValuesUnchangedAndIgnoresBadIndices)
{
    VantiroQM5217AudioProcessor processor;
    auto& bank = processor.getProgramBank();
    bank.takeChanges();

    // A plain setParameter keeps the value as written, even outside 0..1, and still raises
    // parametersChanged on the bank.
    processor.setParameter (params::onBypass, -0.5f);
    EXPECT_FLOAT_EQ (processor.getParameter (params::onBypass), -0.5f);
    EXPECT_FLOAT_EQ (bank.getCurrentValue (params::onBypass), -0.5f);
    EXPECT_NE (bank.takeChanges() & ProgramBank::parametersChanged, 0u);

    processor.setParameter (params::depth, 1.7f);
    EXPECT_FLOAT_EQ (processor.getParameter (params::depth), 1.7f);

    // Flags are cleared first, so the out-of-range writes below can be shown to raise none.
    bank.takeChanges();
    processor.setParameter (9, 0.3f);
    processor.setParameter (-1, 0.3f);
    EXPECT_EQ (bank.takeChanges(), 0u);
    // Indices 9 and -1 are ignored on write and read back as 0, with an empty name and a default
    // of 0.
    EXPECT_EQ (processor.getParameter (9), 0.0f);
    EXPECT_EQ (processor.getParameter (-1), 0.0f);
    EXPECT_EQ (processor.getParameterName (9), "");
    EXPECT_EQ (processor.getParameterDefaultValue (9), 0.0f);
}

TEST (Parameters, HostWritesAreLimitedToTheNormalisedRange)
{
    struct Row
    {
        int index;
        float written;
        float stored;
    };

    // Writes through the parameter objects are clamped to 0..1, and infinities go to the nearer
    // end. NaN leaves rate at 0.5, which is both its default and the value it held before.
    const Row table[] = {
        { params::depth, 0.25f, 0.25f },
        { params::depth, 1.5f, 1.0f },
        { params::level, -3.0f, 0.0f },
        { params::rate, std::numeric_limits<float>::quiet_NaN(), 0.5f },
        { params::onBypass, std::numeric_limits<float>::infinity(), 1.0f },
        { params::tremoloType, -std::numeric_limits<float>::infinity(), 0.0f },
    };

    VantiroQM5217AudioProcessor processor;

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.index);
        processor.getParameters()[row.index]->setValue (row.written);
        EXPECT_FLOAT_EQ (processor.getParameter (row.index), row.stored);
    }
}

TEST (Parameters, NotifyingTheHostReachesParameterListeners)
{
    struct Listener : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            lastIndex = index;
            lastValue = value;
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        int lastIndex = -1;
        float lastValue = -1.0f;
    };

    VantiroQM5217AudioProcessor processor;
    Listener listener;
    processor.addListener (&listener);

    // The notifying write both stores the value and tells every registered listener the index and
    // value.
    processor.setParameterNotifyingHost (params::shape, 0.75f);
    EXPECT_EQ (listener.lastIndex, params::shape);
    EXPECT_FLOAT_EQ (listener.lastValue, 0.75f);
    EXPECT_FLOAT_EQ (processor.getParameter (params::shape), 0.75f);

    listener.lastIndex = -1;
    processor.setParameter (params::depth, 0.1f);
    EXPECT_EQ (listener.lastIndex, -1) << "a plain write does not notify";

    // The listener is declared after the processor and so is destroyed first. Removing it here
    // keeps the processor from holding it past that point.
    processor.removeListener (&listener);
}
