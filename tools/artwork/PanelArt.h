#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The in-editor panels (save browser, alerts) and the about picture. */
namespace PanelArt
{
juce::Image browserBackground();
juce::Image caption (const juce::String& text);
juce::Image dialogButtonStrip (const juce::String& text);
juce::Image alertBackground();

enum class Icon
{
    warning,
    success,
    error
};
juce::Image icon (Icon kind);

juce::Image about();
} // namespace PanelArt
