#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantiro::gui
{
/** The sans-serif typeface compiled into the plug-in (DejaVu Sans). */
juce::Typeface::Ptr embeddedSansSerif();

/** Makes the compiled-in typeface the toolkit's default sans-serif in this binary, so that every
    text without a typeface of its own (labels, menus, tooltips, panels) is drawn with it instead
    of whatever the machine's font configuration picks: the layout of texts, their wrapping
    included, is then the same on every machine and system. The toolkit resolves fonts through
    its default look-and-feel; the editor's own gets the face as well. Message thread; call it
    before the first text is laid out, as often as needed. */
void useEmbeddedSansSerif (juce::LookAndFeel* editorLookAndFeel = nullptr);
} // namespace vantiro::gui
