#pragma once

#include "engine/model/PatchDocument.h"

namespace vantiro::patch
{
/** Reads and parses a document file: only a regular file of at most maximumDocumentBytes is
    read (no folders, devices or pipes), and only its own text is parsed (no DTD is followed).
    Null when it cannot be read or is not a document; whyNot then says why, for the user. */
std::unique_ptr<juce::XmlElement> readDocumentFile (const juce::File& file, juce::String& whyNot);
} // namespace vantiro::patch
