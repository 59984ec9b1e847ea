/*
 * Presents one index of the parameter table as a host parameter. Each read and write goes through
 * the ParameterHost, and names, defaults and texts come from the table, so the object stores only
 * its owner and its index.
 */
#include "VantiroParameter.h"

#include "engine/model/ParameterTable.h"
#include "engine/model/ParameterText.h"

namespace params = vantiro::parameters;

namespace
{
juce::String idText (int index)
{
    const auto id = params::idOf (index);
    return juce::String (id.data(), id.size());
}
} // namespace

VantiroParameter::VantiroParameter (ParameterHost& owner, int parameterIndex)
    : juce::AudioProcessorParameterWithID (juce::ParameterID { idText (parameterIndex), 1 }, idText (parameterIndex)),
      host (owner),
      index (parameterIndex)
{
}

float VantiroParameter::getValue() const { return host.getParameter (index); }

// sanitise is applied here, on the host's way in; getValue returns the bank's value as it stands.
void VantiroParameter::setValue (float newValue) { host.setParameter (index, params::sanitise (index, newValue)); }

float VantiroParameter::getDefaultValue() const { return params::defaultOf (index); }

juce::String VantiroParameter::getName (int maximumStringLength) const { return idText (index).substring (0, maximumStringLength); }

juce::String VantiroParameter::getLabel() const { return {}; }

juce::String VantiroParameter::getText (float value, int maximumStringLength) const
{
    return params::displayText (index, value).substring (0, maximumStringLength);
}

float VantiroParameter::getValueForText (const juce::String& text) const { return params::valueFromText (index, text); }

bool VantiroParameter::isAutomatable() const { return true; }
