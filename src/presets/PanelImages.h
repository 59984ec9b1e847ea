#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The embedded art of the in-editor panels, fetched through the image cache so every panel
    shares one decoded copy. Kinds are the numbers the panels are configured with.
*/
namespace vantiro::panels
{
/** Two-frame button strip: 3 and 4 CANCEL, 5 SAVE, 8 NEW FOLDER, 10 OVERWRITE, anything else OK. */
juce::Image buttonImage (int kind);

/** Icon overlay over the whole panel: 3 success, 4 error, anything else the warning. */
juce::Image iconImage (int kind);

/** Caption overlay over the whole panel: 2 LOAD, anything else SAVE AS. */
juce::Image captionImage (int kind);

juce::Image alertBackground();
juce::Image browserBackground();

/** Draws a disabled control half transparent and an enabled one opaque, as the art expects. */
void setEnabledLook (juce::Component& component, bool shouldBeEnabled);
} // namespace vantiro::panels
