// What the preset tests of the engine share: a stand-in for the plug-in and preset files.
#pragma once

#include "engine/model/ParameterHost.h"
#include "engine/model/ParameterTable.h"
#include "engine/model/PatchDocument.h"
#include "engine/model/ProgramBank.h"

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

namespace preset_test
{
/** Stands in for the plug-in: stores into the bank and records what the host would be told. */
class RecordingHost : public ParameterHost
{
public:
    explicit RecordingHost (ProgramBank& b)
        : bank (b)
    {
    }

    float getParameter (int index) override { return bank.getParameter (index); }
    void setParameter (int index, float value) override { bank.setParameter (index, value); }

    void setParameterNotifyingHost (int index, float value) override
    {
        setParameter (index, value);
        told.emplace_back (index, value);
    }

    std::vector<std::pair<int, float>> told;

private:
    ProgramBank& bank;
};

/** Writes a preset file below the folder whose depth is the given value, every other value at
    its default. */
inline juce::File writePreset (const juce::File& folder, const juce::String& relative, float depth, const char* product = vantiro::patch::productId)
{
    ProgramBank source;
    source.initialise();
    source.setParameter (vantiro::parameters::depth, depth);
    juce::XmlElement document (vantiro::patch::rootTag);
    vantiro::patch::write (source, document, vantiro::patch::Form::presetFile);
    document.getChildByName ("Properties")->setAttribute ("deviceProductID", product);

    const auto file = folder.getChildFile (relative);
    file.getParentDirectory().createDirectory();
    file.replaceWithText (vantiro::patch::toPresetFileText (document));
    return file;
}
} // namespace preset_test
