#include "PdfImageFile.h"

#include <vector>

namespace
{
/** The picture as rows of R, G, B bytes, top row first (the order a PDF image is read in). */
juce::MemoryBlock rgbSamplesOnWhite (const juce::Image& picture)
{
    const auto width = picture.getWidth();
    const auto height = picture.getHeight();

    juce::Image flat (juce::Image::RGB, width, height, false, juce::SoftwareImageType());
    {
        juce::Graphics g (flat);
        g.fillAll (juce::Colours::white);
        g.drawImageAt (picture, 0, 0);
    }

    juce::MemoryBlock samples ((size_t) width * (size_t) height * 3);
    auto* out = static_cast<juce::uint8*> (samples.getData());
    const juce::Image::BitmapData pixels (flat, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const auto colour = pixels.getPixelColour (x, y);
            *out++ = colour.getRed();
            *out++ = colour.getGreen();
            *out++ = colour.getBlue();
        }

    return samples;
}

juce::MemoryBlock zlibCompressed (const juce::MemoryBlock& data)
{
    juce::MemoryOutputStream compressed;
    {
        // windowBits 0 gives zlib's own format (header and Adler-32), which is what FlateDecode means.
        juce::GZIPCompressorOutputStream zlib (compressed, 9);
        zlib.write (data.getData(), data.getSize());
        zlib.flush();
    }
    return compressed.getMemoryBlock();
}

/** Writes numbered objects and remembers where each starts, for the cross-reference table. */
class ObjectWriter
{
public:
    explicit ObjectWriter (juce::MemoryOutputStream& destination)
        : out (destination)
    {
    }

    void object (const juce::String& dictionary)
    {
        begin();
        out << dictionary << "\nendobj\n";
    }

    void streamObject (const juce::String& dictionaryEntries, const juce::MemoryBlock& data)
    {
        begin();
        out << "<< " << dictionaryEntries << " /Length " << juce::String ((juce::int64) data.getSize()) << " >>\nstream\n";
        out.write (data.getData(), data.getSize());
        out << "\nendstream\nendobj\n";
    }

    /** The table and the trailer that names the catalogue (object 1). */
    void finish()
    {
        const auto tableStart = out.getPosition();
        const auto size = (int) offsets.size() + 1;
        out << "xref\n0 " << size << "\n";
        // Each entry is exactly 20 bytes: ten-digit offset, five-digit generation, type, two-byte end.
        out << "0000000000 65535 f \n";
        for (const auto offset : offsets)
            out << juce::String (offset).paddedLeft ('0', 10) << " 00000 n \n";
        out << "trailer\n<< /Size " << size << " /Root 1 0 R >>\nstartxref\n" << juce::String (tableStart) << "\n%%EOF\n";
    }

private:
    void begin()
    {
        offsets.push_back ((juce::int64) out.getPosition());
        out << (int) offsets.size() << " 0 obj\n";
    }

    juce::MemoryOutputStream& out;
    std::vector<juce::int64> offsets;
};
} // namespace

namespace PdfImageFile
{
juce::MemoryBlock write (const juce::Image& picture, juce::Point<int> pageSizeInPoints)
{
    if (! picture.isValid() || pageSizeInPoints.x <= 0 || pageSizeInPoints.y <= 0)
        return {};

    const auto pageWidth = juce::String (pageSizeInPoints.x);
    const auto pageHeight = juce::String (pageSizeInPoints.y);

    juce::MemoryOutputStream out;
    // A header line shorter than eleven bytes: groff's reader takes a longer one as a sign of
    // carriage-return line ends.
    out << "%PDF-1.4\n";

    ObjectWriter objects (out);
    objects.object ("<< /Type /Catalog /Pages 2 0 R >>");
    objects.object ("<< /Type /Pages /Kids [ 3 0 R ] /Count 1 >>");
    objects.object ("<< /Type /Page /Parent 2 0 R /MediaBox [ 0 0 " + pageWidth + " " + pageHeight +
                    " ] /Resources << /XObject << /Picture 4 0 R >> >> /Contents 5 0 R >>");
    objects.streamObject ("/Type /XObject /Subtype /Image /Width " + juce::String (picture.getWidth()) + " /Height " + juce::String (picture.getHeight()) +
                              " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode",
                          zlibCompressed (rgbSamplesOnWhite (picture)));

    // The image's unit square stretched over the whole page.
    const juce::String paint ("q " + pageWidth + " 0 0 " + pageHeight + " 0 0 cm /Picture Do Q");
    objects.streamObject ({}, juce::MemoryBlock (paint.toRawUTF8(), paint.getNumBytesAsUTF8()));
    objects.finish();

    return out.getMemoryBlock();
}

bool writeToFile (const juce::Image& picture, juce::Point<int> pageSizeInPoints, const juce::File& target)
{
    const auto document = write (picture, pageSizeInPoints);
    if (document.isEmpty())
        return false;

    juce::TemporaryFile temporary (target);
    {
        juce::FileOutputStream out (temporary.getFile());
        if (! out.openedOk() || ! out.write (document.getData(), document.getSize()))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    return temporary.overwriteTargetFileWithTemporary();
}
} // namespace PdfImageFile
