/*
 * Draws the editor for the manual with the plug-in's own processor and editor classes. render
 * builds a processor. If a preset is given, copyIntoPresetFolder reads it (capped at
 * presetSizeCap) and copies it into the preset folder. The preset manager then loads it there by
 * file name. An editor is then built on that processor and snapshotted at pixelsPerUnit. Each
 * failure comes back as text in Result, with an empty picture.
 */
#include "EditorPicture.h"

#include "core/VantiroQM5217AudioProcessor.h"
#include "engine/model/PatchDocument.h"
#include "engine/storage/CappedFileReader.h"
#include "engine/storage/PresetLocations.h"
#include "gui/VantiroQM5217AudioProcessorEditor.h"

namespace
{
// A preset is a few hundred bytes; anything near this is not one.
constexpr std::size_t presetSizeCap = 64 * 1024;

/** Puts a copy of the preset in the preset folder; the problem in words, or nothing. */
juce::String copyIntoPresetFolder (const juce::File& preset, juce::String& storedPath)
{
    const auto read = vantiro::io::readCapped (preset, presetSizeCap, vantiro::io::FileKinds::regularOnly);
    if (! read.ok())
        return "the preset " + preset.getFullPathName().quoted() + " could not be read: " + read.problem;

    const auto folder = vantiro::presetFolder();
    const auto copy = folder.getChildFile (preset.getFileName());
    if (! folder.createDirectory() || ! copy.replaceWithData (read.bytes.getData(), read.bytes.getSize()))
        return "the preset could not be copied to " + copy.getFullPathName().quoted();

    // Only the file name goes back to the caller, so the preset manager is given the copy's name
    // rather than the original path.
    storedPath = copy.getFileName();
    return {};
}
} // namespace

namespace EditorPicture
{
Result render (const juce::File& preset, int pixelsPerUnit)
{
    VantiroQM5217AudioProcessor processor;

    // A default-constructed File means no preset, and the editor shows a fresh instance.
    if (preset != juce::File())
    {
        juce::String storedPath;
        if (const auto problem = copyIntoPresetFolder (preset, storedPath); problem.isNotEmpty())
            return { {}, problem };

        if (! vantiro::patch::appliedValues (processor.getPresetManager().load (storedPath)))
            return { {}, "the preset " + preset.getFullPathName().quoted() + " could not be loaded" };
    }

    VantiroQM5217AudioProcessorEditor editor (processor);
    // The artwork set is chosen for the same scale as the snapshot taken on the next line.
    editor.useArtworkFor ((float) pixelsPerUnit);
    return { editor.createComponentSnapshot (editor.getLocalBounds(), true, (float) pixelsPerUnit), {} };
}
} // namespace EditorPicture
