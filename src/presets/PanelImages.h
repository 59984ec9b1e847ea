#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The embedded art of the in-editor panels, fetched through the image cache so every panel
    shares one decoded copy. Kinds are the numbers the panels are configured with.
*/
namespace vantiro::panels
{
/*  Each picture in the artwork set of a resolution: 1 the standard one, 2 the one drawn at twice
    the size for a zoomed or high-resolution screen (see gui::embeddedImage). */

/** Two-frame button strip: 3 and 4 CANCEL, 5 SAVE, 8 NEW FOLDER, 10 OVERWRITE, anything else OK. */
juce::Image buttonImage (int kind, int resolution = 1);

/** Icon overlay over the whole panel: 3 success, 4 error, anything else the warning. */
juce::Image iconImage (int kind, int resolution = 1);

/** Caption overlay over the whole panel: 2 LOAD, anything else SAVE AS. */
juce::Image captionImage (int kind, int resolution = 1);

juce::Image alertBackground (int resolution = 1);
juce::Image browserBackground (int resolution = 1);

/** Draws a picture of a resolution at its standard size, its top left at the point. */
void drawAtStandardSize (juce::Graphics& g, const juce::Image& image, int resolution, juce::Point<int> topLeft);

/** Draws a disabled control half transparent and an enabled one opaque, as the art expects. */
void setEnabledLook (juce::Component& component, bool shouldBeEnabled);

/** Dims what shows of the editor around a panel's own area: while a panel is up, only the
    panel takes input, and what it leaves visible behind it looks out of reach. */
void dimAround (juce::Graphics& g, juce::Rectangle<int> whole, juce::Rectangle<int> panelArea);

/** The ring that marks the key Return presses, for a dialog key (132 × 51, its body inset as
    the art draws it) at these bounds: just outside the key's body, inside its bounds. */
juce::Rectangle<float> returnKeyRing (juce::Rectangle<int> keyBounds) noexcept;

/** Marks the key Return presses with that ring, in the colour of the pedal's focus ring and at
    the key's own opacity (half for a key that cannot be pressed yet). Nothing for a hidden key. */
void markReturnKey (juce::Graphics& g, const juce::Component& key);
} // namespace vantiro::panels
