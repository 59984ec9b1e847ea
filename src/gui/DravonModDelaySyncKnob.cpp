#include "DravonModDelaySyncKnob.h"

#include "dsp/TempoDivisions.h"

#include <cstddef>

namespace
{
/** A plain division (a whole, a half, a quarter note...), neither dotted nor a triplet. */
bool isNoteValue (int index) noexcept
{
    return juce::CharacterFunctions::isDigit (juce::String (TempoDivisions::texts[static_cast<std::size_t> (index)]).getLastCharacter());
}
} // namespace

DravonModDelaySyncKnob::DravonModDelaySyncKnob (const juce::String& componentName)
    : DravonKnob (componentName)
{
    setRange (0.0, 1.0, detentInterval);

    // The arrows move one division; Page Up and Down go by note values (keyPressed).
    setKeyboardSteps ({ detentInterval, detentInterval, detentInterval });
}

juce::String DravonModDelaySyncKnob::getTextFromValue (double value)
{
    // The modules pick the division with this same partition, so the bubble names what plays.
    const auto index = TempoDivisions::indexForValue (static_cast<float> (value));
    return TempoDivisions::texts[static_cast<std::size_t> (index)];
}

int DravonModDelaySyncKnob::nextNoteValue (int index, bool shorter) noexcept
{
    // Dotted and triplet divisions sit between the note values, one or two of them, and the
    // longest ones (8/1 to 1/1) have none between: counting detents cannot make a page.
    for (auto candidate = index + (shorter ? 1 : -1); candidate >= 0 && candidate < TempoDivisions::count; candidate += shorter ? 1 : -1)
        if (isNoteValue (candidate))
            return candidate;

    return index;
}

bool DravonModDelaySyncKnob::keyPressed (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();
    const auto mods = key.getModifiers();
    const auto isPage = code == juce::KeyPress::pageUpKey || code == juce::KeyPress::pageDownKey;

    if (! isPage || mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown())
        return DravonKnob::keyPressed (key);

    const auto index = TempoDivisions::indexForValue (static_cast<float> (getValue()));
    setValue (nextNoteValue (index, code == juce::KeyPress::pageUpKey) * detentInterval, juce::sendNotificationSync);
    return true;
}
