#include "EmbeddedTypeface.h"

#include <VantiroFonts.h>

namespace vantiro::gui
{
juce::Typeface::Ptr embeddedSansSerif()
{
    return juce::Typeface::createSystemTypefaceFor (VantiroFonts::DejaVuSans_ttf, (size_t) VantiroFonts::DejaVuSans_ttfSize);
}

void useEmbeddedSansSerif (juce::LookAndFeel* editorLookAndFeel)
{
    const auto face = embeddedSansSerif();
    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (face);

    if (editorLookAndFeel != nullptr)
        editorLookAndFeel->setDefaultSansSerifTypeface (face);

    // Fonts looked up before now would otherwise keep the machine's face from the cache.
    juce::Typeface::clearTypefaceCache();
}
} // namespace vantiro::gui
