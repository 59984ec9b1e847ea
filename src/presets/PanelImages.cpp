#include "PanelImages.h"

#include "gui/EmbeddedImages.h"

namespace vantiro::panels
{
juce::Image buttonImage (int kind)
{
    switch (kind)
    {
        case 3:
        case 4: return gui::embeddedImage ("button_cancel_132x51_2frames.png");
        case 5: return gui::embeddedImage ("button_save_132x51_2frames.png");
        case 8: return gui::embeddedImage ("button_new_folder_132x51_2frames.png");
        case 10: return gui::embeddedImage ("button_overwrite_132x51_2frames.png");
        default: return gui::embeddedImage ("button_ok_132x51_2frames.png");
    }
}

juce::Image iconImage (int kind)
{
    switch (kind)
    {
        case 3: return gui::embeddedImage ("icon_success_325x454.png");
        case 4: return gui::embeddedImage ("icon_error_325x454.png");
        default: return gui::embeddedImage ("icon_warning_325x454.png");
    }
}

juce::Image captionImage (int kind) { return gui::embeddedImage (kind == 2 ? "panel_caption_load_325x454.png" : "panel_caption_save_as_325x454.png"); }

juce::Image alertBackground() { return gui::embeddedImage ("panel_alert_background_325x454.png"); }

juce::Image browserBackground() { return gui::embeddedImage ("panel_browser_background_325x454.png"); }

void setEnabledLook (juce::Component& component, bool shouldBeEnabled)
{
    component.setEnabled (shouldBeEnabled);
    component.setAlpha (shouldBeEnabled ? 1.0f : 0.5f);
}
} // namespace vantiro::panels
