#pragma once

#include <juce_graphics/juce_graphics.h>

/** The editor as a musician meets it, drawn by the plug-in's own classes. */
namespace EditorPicture
{
/** What became of a drawing: the picture, or why there is none. */
struct Result
{
    juce::Image picture;
    juce::String problem;
};

/** The editor showing a preset (none: a fresh instance), drawn at this many pixels per pedal
    pixel with the artwork set made for that scale.

    The preset is copied into the preset folder and loaded from there, as the plug-in loads every
    preset. Call with the toolkit's GUI side started and HOME pointing at a folder of no value:
    the editor reads its settings from there and the copy goes there.
*/
[[nodiscard]] Result render (const juce::File& preset, int pixelsPerUnit);
} // namespace EditorPicture
