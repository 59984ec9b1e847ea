#include "PanelImages.h"

#include "BinaryData.h"

namespace vantiro::panels
{
namespace
{
juce::Image fromMemory (const char* data, int size)
{
    return juce::ImageCache::getFromMemory (data, size);
}
} // namespace

juce::Image buttonImage (int kind)
{
    switch (kind)
    {
        case 3:
        case 4:  return fromMemory (VantiroImages::button_cancel_132x51_2frames_png, VantiroImages::button_cancel_132x51_2frames_pngSize);
        case 5:  return fromMemory (VantiroImages::button_save_132x51_2frames_png, VantiroImages::button_save_132x51_2frames_pngSize);
        case 8:  return fromMemory (VantiroImages::button_new_folder_132x51_2frames_png, VantiroImages::button_new_folder_132x51_2frames_pngSize);
        case 10: return fromMemory (VantiroImages::button_overwrite_132x51_2frames_png, VantiroImages::button_overwrite_132x51_2frames_pngSize);
        default: return fromMemory (VantiroImages::button_ok_132x51_2frames_png, VantiroImages::button_ok_132x51_2frames_pngSize);
    }
}

juce::Image iconImage (int kind)
{
    switch (kind)
    {
        case 3:  return fromMemory (VantiroImages::icon_success_325x454_png, VantiroImages::icon_success_325x454_pngSize);
        case 4:  return fromMemory (VantiroImages::icon_error_325x454_png, VantiroImages::icon_error_325x454_pngSize);
        default: return fromMemory (VantiroImages::icon_warning_325x454_png, VantiroImages::icon_warning_325x454_pngSize);
    }
}

juce::Image captionImage (int kind)
{
    if (kind == 2)
        return fromMemory (VantiroImages::panel_caption_load_325x454_png, VantiroImages::panel_caption_load_325x454_pngSize);

    return fromMemory (VantiroImages::panel_caption_save_as_325x454_png, VantiroImages::panel_caption_save_as_325x454_pngSize);
}

juce::Image alertBackground()
{
    return fromMemory (VantiroImages::panel_alert_background_325x454_png, VantiroImages::panel_alert_background_325x454_pngSize);
}

juce::Image browserBackground()
{
    return fromMemory (VantiroImages::panel_browser_background_325x454_png, VantiroImages::panel_browser_background_325x454_pngSize);
}

void setEnabledLook (juce::Component& component, bool shouldBeEnabled)
{
    component.setEnabled (shouldBeEnabled);
    component.setAlpha (shouldBeEnabled ? 1.0f : 0.5f);
}
} // namespace vantiro::panels
