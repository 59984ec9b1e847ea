#include "ModalPanel.h"

namespace vantiro::panels
{
void enterPanelModalState (juce::Component& panel, bool borrowFromParent)
{
    if (auto* parent = panel.getParentComponent(); borrowFromParent && parent != nullptr && parent->isCurrentlyModal (false))
        parent->exitModalState (1);

    if (! panel.isCurrentlyModal (false))
        panel.enterModalState (true);
}

void exitPanelModalState (juce::Component& panel, bool returnToParent)
{
    panel.exitModalState (1);

    if (auto* parent = panel.getParentComponent(); returnToParent && parent != nullptr && ! parent->isCurrentlyModal (false))
        parent->enterModalState (true);
}
} // namespace vantiro::panels
