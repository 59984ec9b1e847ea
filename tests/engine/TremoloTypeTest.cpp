// The tremolo type's one rule and the engine's readers of it: the audio path, documents and the
// host's texts all make the same type of every value at and beside the boundaries.
#include "common/TestNoise.h"
#include "common/TremoloTypeCases.h"
#include "engine/audio/ProcessingPath.h"
#include "engine/model/ParameterTable.h"
#include "engine/model/ParameterText.h"
#include "engine/model/PatchDocument.h"
#include "engine/model/ProgramBank.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace params = vantiro::parameters;

namespace
{
using tremolo_type_cases::cases;

/** A bank holding a tremoloType value and the audio path reading it. */
struct PathWithType
{
    explicit PathWithType (float tremoloTypeValue)
    {
        bank.initialise();
        bank.setParameter (params::depth, 1.0f);
        bank.setParameter (params::tremoloType, tremoloTypeValue);
        path.prepare (48000.0, 512, 120.0f);
    }

    /** Two seconds of stereo noise through the path. */
    std::vector<float> play()
    {
        std::vector<float> out;

        for (unsigned block = 0; block < 188; ++block)
        {
            auto left = test_noise::block (512, block), right = test_noise::block (512, block + 1000u);
            path.process (left.data(), right.data(), 512, std::nullopt);
            out.insert (out.end(), left.begin(), left.end());
            out.insert (out.end(), right.begin(), right.end());
        }

        return out;
    }

    ProgramBank bank;
    ProcessingPath path { bank };
};
} // namespace

TEST (TremoloType, TheRuleItselfAndItsWayBack)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto type = params::typeOf (c.value);
        EXPECT_EQ (params::indexOf (type), c.index);
        EXPECT_EQ (params::valueOf (type), c.valueOfItsType);
        EXPECT_EQ (params::nameOf (type), c.text);
        EXPECT_EQ (params::waveNameOf (type), c.wave);
        EXPECT_EQ (params::typeNumbered (c.index + 1), type);
    }

    // Every type's own value selects it, and its index goes back to that value.
    for (int index = 0; index < params::numTremoloTypes; ++index)
    {
        const auto type = static_cast<params::TremoloType> (index);
        EXPECT_EQ (params::typeOf (params::valueOf (type)), type) << index;
        EXPECT_EQ (params::valueOfIndex ((float) index), params::valueOf (type)) << index;
    }

    EXPECT_EQ (params::typeNumbered (-7), params::TremoloType::sine);
    EXPECT_EQ (params::typeNumbered (99), params::TremoloType::triangle);
}

TEST (TremoloType, TheHostsTextsAndTheValuesTypedBack)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (params::displayText (params::tremoloType, c.value), c.text);
        EXPECT_EQ (params::valueFromText (params::tremoloType, c.text), c.valueOfItsType);
    }
}

TEST (TremoloType, DocumentsStoreTheTypeAndReadBackItsValue)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto stored = vantiro::patch::encodeValue (params::tremoloType, c.value);
        EXPECT_EQ (stored, juce::String (c.index));
        EXPECT_EQ (vantiro::patch::decodeValue (params::tremoloType, stored), c.valueOfItsType);

        // The whole way: a preset file written from a bank and read into another.
        ProgramBank written, read;
        written.initialise();
        read.initialise();
        written.setParameter (params::tremoloType, c.value);
        juce::XmlElement document (vantiro::patch::rootTag);
        vantiro::patch::write (written, document, vantiro::patch::Form::presetFile);
        ASSERT_EQ (vantiro::patch::read (read, document, vantiro::patch::Form::presetFile), vantiro::patch::presetApplied);
        EXPECT_EQ (read.getParameter (params::tremoloType), c.valueOfItsType);
    }
}

TEST (TremoloType, TheAudioPathPlaysTheModuleOfTheType)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        // Selected when the path is prepared: it sounds exactly as the type's own value does.
        PathWithType atValue (c.value), atItsType (c.valueOfItsType);
        EXPECT_EQ (params::indexOf (atValue.path.getActiveType()), c.index);
        EXPECT_TRUE (atValue.play() == atItsType.play());

        // And reached by a change from another type while playing.
        PathWithType changed (c.index == 0 ? 1.0f : 0.0f);
        changed.bank.setParameter (params::tremoloType, c.value);
        changed.play();
        EXPECT_EQ (params::indexOf (changed.path.getActiveType()), c.index);
        EXPECT_FALSE (changed.path.isCrossfading());
    }
}
