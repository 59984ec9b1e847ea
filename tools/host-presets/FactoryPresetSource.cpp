/*
 * Walks a bank folder for .dqmp files and reads each one as a size-capped, untrusted XML document
 * whose root must be the patch tag. It then records the file's path inside the document and packs
 * it into the binary state a host hands back to the plug-in. Any file that cannot be read throws,
 * and the finished list is sorted by stored path.
 */
#include "FactoryPresetSource.h"

#include "engine/model/PatchDocument.h"
#include "engine/model/UntrustedXmlReader.h"
#include "engine/storage/CappedFileReader.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <stdexcept>

namespace
{
std::unique_ptr<juce::XmlElement> readDocument (const juce::File& file)
{
    // Only regular files up to maximumDocumentBytes are read; any failure lands in read.problem.
    const auto read = vantiro::io::readCapped (file, (std::size_t) vantiro::patch::maximumDocumentBytes, vantiro::io::FileKinds::regularOnly);
    juce::String whyNot = read.problem;
    std::unique_ptr<juce::XmlElement> document;

    // Parsing runs only after a good read, and it reports its own problem through whyNot.
    if (read.ok())
        document = vantiro::xml::parseUntrusted (static_cast<const char*> (read.bytes.getData()), read.bytes.getSize(), {}, &whyNot);

    // The root tag is compared without regard to case.
    if (document != nullptr && ! document->getTagName().equalsIgnoreCase (vantiro::patch::rootTag))
        whyNot = "it is not a preset document";

    // A problem from the read, the parse or the tag check throws here, with the file's full path
    // in the message.
    if (whyNot.isNotEmpty())
        throw std::runtime_error ((file.getFullPathName() + ": " + whyNot).toStdString());

    return document;
}

FactoryPreset hostPresetOf (const juce::File& file, const juce::File& bankFolder)
{
    const auto relative = file.getRelativePathFrom (bankFolder);

    FactoryPreset preset;
    // A relative path of "Classic Amp/Surf Shimmer.dqmp" is stored as "Classic Amp\\Surf
    // Shimmer.dqmp".
    preset.storedPath = relative.replaceCharacter ('/', '\\');
    preset.folder = relative.upToLastOccurrenceOf ("/", false, false);
    preset.name = file.getFileNameWithoutExtension();

    auto document = readDocument (file);
    // The stored path is written into the document before packing, so the state a host loads names
    // the preset it came from.
    document->setAttribute (vantiro::patch::presetPathAttribute, preset.storedPath);
    juce::AudioProcessor::copyXmlToBinary (*document, preset.state);
    return preset;
}
} // namespace

std::vector<FactoryPreset> readFactoryPresets (const juce::File& folder)
{
    std::vector<FactoryPreset> presets;

    // Searches subfolders too, and matches files only.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*.dqmp", juce::File::findFiles))
        presets.push_back (hostPresetOf (entry.getFile(), folder));

    if (presets.empty())
        throw std::runtime_error ((folder.getFullPathName() + " holds no factory presets").toStdString());

    // Sorting by stored path makes the output order independent of the order the directory is
    // listed in.
    std::sort (presets.begin(), presets.end(), [] (const auto& a, const auto& b) { return a.storedPath < b.storedPath; });
    return presets;
}
