#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The modal hand-over shared by every in-editor panel.

    JUCE 7 runs plug-ins without modal loops: a panel is modal through the component manager
    only. A panel shown over another modal panel can borrow its parent's modal state and hand
    it back on closing, so that at every moment exactly one panel of a chain takes input.
*/
namespace vantiro::panels
{
/** Makes the panel the front modal component; with borrowFromParent the parent leaves its own
    modal state first. */
void enterPanelModalState (juce::Component& panel, bool borrowFromParent);

/** Ends the panel's modal state; with returnToParent the parent becomes modal again. */
void exitPanelModalState (juce::Component& panel, bool returnToParent);
} // namespace vantiro::panels
