/*
 * Maps the panels' numeric kinds to embedded art at a chosen resolution and holds the drawing
 * helpers the panels share. Each image function hands a fixed file name and the resolution to
 * gui::embeddedImage. drawAtStandardSize then undoes that resolution by scaling with its
 * reciprocal. The other helpers dim the editor around a panel, half-fade disabled controls, and
 * ring the Return key using the geometry from returnKeyRing.
 */
#include "PanelImages.h"

#include "gui/kit/EmbeddedImages.h"
#include "gui/kit/Palette.h"

namespace vantiro::panels
{
juce::Image buttonImage (int kind, int resolution)
{
    switch (kind)
    {
        case 3:
        case 4: return gui::embeddedImage ("button_cancel_132x51_2frames.png", resolution);
        case 5: return gui::embeddedImage ("button_save_132x51_2frames.png", resolution);
        case 8: return gui::embeddedImage ("button_new_folder_132x51_2frames.png", resolution);
        case 10: return gui::embeddedImage ("button_overwrite_132x51_2frames.png", resolution);
        default: return gui::embeddedImage ("button_ok_132x51_2frames.png", resolution);
    }
}

juce::Image iconImage (int kind, int resolution)
{
    switch (kind)
    {
        case 3: return gui::embeddedImage ("icon_success_325x454.png", resolution);
        case 4: return gui::embeddedImage ("icon_error_325x454.png", resolution);
        default: return gui::embeddedImage ("icon_warning_325x454.png", resolution);
    }
}

juce::Image captionImage (int kind, int resolution)
{
    return gui::embeddedImage (kind == 2 ? "panel_caption_load_325x454.png" : "panel_caption_save_as_325x454.png", resolution);
}

juce::Image alertBackground (int resolution) { return gui::embeddedImage ("panel_alert_background_325x454.png", resolution); }

juce::Image browserBackground (int resolution) { return gui::embeddedImage ("panel_browser_background_325x454.png", resolution); }

void drawAtStandardSize (juce::Graphics& g, const juce::Image& image, int resolution, juce::Point<int> topLeft)
{
    // For resolution 2 the scale is 0.5, so a 264-pixel-wide strip draws 132 wide. A resolution of
    // 0 or below counts as 1, so there is no division by zero.
    const auto scale = 1.0f / (float) juce::jmax (resolution, 1);
    // Scaling comes before translating, so topLeft stays in standard-size pixels and is not itself
    // scaled.
    g.drawImageTransformed (image, juce::AffineTransform::scale (scale).translated (topLeft.toFloat()));
}

void setEnabledLook (juce::Component& component, bool shouldBeEnabled)
{
    component.setEnabled (shouldBeEnabled);
    component.setAlpha (shouldBeEnabled ? 1.0f : 0.5f);
}

void dimAround (juce::Graphics& g, juce::Rectangle<int> whole, juce::Rectangle<int> panelArea)
{
    // The colour's opacity would go on to every picture drawn next.
    const juce::Graphics::ScopedSaveState state (g);
    // The list starts as the whole area and has the panel cut out, leaving up to four bands. Only
    // those bands are filled, so the panel itself is not darkened.
    juce::RectangleList<int> around (whole);
    around.subtract (panelArea);
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.fillRectList (around);
}

// Each trim is half the body's inset, and the 1.5-pixel stroke is centred on the result, so it
// falls between the bounds and the body. For a 132 × 51 key at the origin, the ring is 129 × 45 at
// (1.5, 2.5).
juce::Rectangle<float> returnKeyRing (juce::Rectangle<int> keyBounds) noexcept
{
    // The body of a dialog key lies 3 pixels in at the sides, 4 at the top and 5 at the bottom.
    return keyBounds.toFloat().withTrimmedLeft (1.5f).withTrimmedRight (1.5f).withTrimmedTop (2.5f).withTrimmedBottom (3.5f);
}

void markReturnKey (juce::Graphics& g, const juce::Component& key)
{
    if (! key.isVisible())
        return;

    const juce::Graphics::ScopedSaveState state (g);
    g.setColour (Palette::focusRing.withMultipliedAlpha (key.getAlpha()));
    g.drawRoundedRectangle (returnKeyRing (key.getBounds()), 7.5f, 1.5f);
}
} // namespace vantiro::panels
