/*
 * A fixed component that lets clicks pass through, placed by the editor layout, and painted as a
 * lit rounded plate reading "BEAT".
 */
#include "BeatLockMark.h"

#include "gui/kit/EditorLayout.h"
#include "gui/kit/Palette.h"

BeatLockMark::BeatLockMark()
    : juce::Component ("beatLockMark_")
{
    // Neither the mark nor any child takes clicks, so the controls beneath it keep working.
    setInterceptsMouseClicks (false, false);
    setBounds (EditorLayout::beatLockMark.toRectangle());
}

void BeatLockMark::paint (juce::Graphics& g)
{
    // Lit like the LEDs, so it reads as a state at a glance.
    const auto plate = getLocalBounds().toFloat().reduced (0.5f);
    g.setColour (Palette::keyDark.withAlpha (0.85f));
    // The plate is inset by half a pixel so the 1-pixel outline lies fully inside the bounds.
    g.fillRoundedRectangle (plate, 3.0f);
    g.setColour (Palette::ledOn);
    g.drawRoundedRectangle (plate, 3.0f, 1.0f);
    g.setFont (juce::Font (7.5f, juce::Font::bold));
    g.drawText ("BEAT", getLocalBounds(), juce::Justification::centred, false);
}
