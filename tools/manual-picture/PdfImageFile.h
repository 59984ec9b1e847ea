#pragma once

#include <juce_graphics/juce_graphics.h>

/** A one-page PDF document that shows one picture and nothing else.

    groff's PDF output places figures from PDF files only, so the manual's pictures are wrapped
    this way: the picture becomes an RGB image (8 bits a channel, zlib-compressed as FlateDecode)
    that fills a page of the given size. The file keeps to the plain form every reader takes and
    groff's own line-oriented reader needs: a classic cross-reference table, one dictionary per
    line, every stream's length written directly, no compressed object streams.
*/
namespace PdfImageFile
{
/** The document's bytes, or nothing when the picture or the page size is empty. Transparent
    parts of the picture are laid on white, as on paper.
*/
[[nodiscard]] juce::MemoryBlock write (const juce::Image& picture, juce::Point<int> pageSizeInPoints);

/** Writes the document through a temporary file beside the target, so a failure leaves whatever
    file was there untouched. False when nothing was written.
*/
[[nodiscard]] bool writeToFile (const juce::Image& picture, juce::Point<int> pageSizeInPoints, const juce::File& target);
} // namespace PdfImageFile
