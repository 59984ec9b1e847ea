/*
 * Reads at most maximumDocumentBytes of a regular file through the capped reader and parses those
 * bytes; a refused read gives null with the reader's problem in whyNot.
 */
#include "DocumentFile.h"

#include "CappedFileReader.h"

namespace vantiro::patch
{
std::unique_ptr<juce::XmlElement> readDocumentFile (const juce::File& file, juce::String& whyNot)
{
    auto read = io::readCapped (file, (std::size_t) maximumDocumentBytes, io::FileKinds::regularOnly);

    if (! read.ok())
    {
        whyNot = read.problem;
        return {};
    }

    return parseBytes (read.bytes.getData(), read.bytes.getSize(), &whyNot);
}
} // namespace vantiro::patch
