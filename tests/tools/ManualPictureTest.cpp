// The manual's picture: the PDF wrapper groff places it from, and the numbered marks on the pedal.
#include "Callouts.h"
#include "PdfImageFile.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
namespace layout = EditorLayout;

/** A document's bytes with the few lookups a reader of its plain form makes. */
struct Document
{
    // Copies the bytes into a string, zero bytes included, so lookups work on the compressed
    // stream data as well as on the text around it.
    explicit Document (const juce::MemoryBlock& bytes)
        : text (static_cast<const char*> (bytes.getData()), bytes.getSize())
    {
    }

    /** The bytes from offset on, as many as asked. */
    [[nodiscard]] std::string at (size_t offset, size_t count) const { return offset < text.size() ? text.substr (offset, count) : std::string(); }

    /** The integer after key in the dictionary that starts at offset, if there is one. */
    [[nodiscard]] std::optional<long> number (size_t offset, const std::string& key) const
    {
        const auto end = text.find (">>", offset);
        const auto found = text.find (key + " ", offset);
        // A key found only after the dictionary's closing >> belongs to a later object and counts
        // as absent; if no >> follows at all, any later match is taken.
        if (found == std::string::npos || found > end)
            return std::nullopt;
        // The number is read from just after the key and its space: in "/Width 5 /Height 3" with
        // key /Width, stol parses 5 and stops at the space.
        return std::stol (text.substr (found + key.size() + 1));
    }

    std::string text;
};

/** A small picture with a different colour in every pixel, and one transparent pixel. */
juce::Image testPicture()
{
    juce::Image picture (juce::Image::ARGB, 5, 3, true, juce::SoftwareImageType());
    // Each pixel gets its own opaque colour, red 40·x, green 80·y, blue 10 + x + 7·y, so rows or
    // columns read in the wrong order show up.
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            picture.setPixelAt (x, y, juce::Colour ((juce::uint8) (40 * x), (juce::uint8) (80 * y), (juce::uint8) (10 + x + 7 * y)));
    // The bottom-right pixel is made transparent, so its flattening onto white can be checked.
    picture.setPixelAt (4, 2, juce::Colours::transparentBlack);
    return picture;
}

class PdfPicture : public testing::Test
{
protected:
    const juce::Image picture = testPicture();
    // Every test in the fixture reads this one document, written for a page of 300 by 180.
    const juce::MemoryBlock bytes = PdfImageFile::write (picture, { 300, 180 });
    const Document document { bytes };

    /** Where the cross-reference table says object number starts. */
    [[nodiscard]] size_t objectOffset (int number) const
    {
        // "startxref\n" is 10 bytes, so the table's byte offset begins right after it; stoul stops
        // at the newline that follows the number.
        const auto table = std::stoul (document.text.substr (document.text.rfind ("startxref\n") + 10));
        // The table opens with the 9 bytes "xref\n0 6\n", then 20-byte entries whose first 10
        // digits are the offset: object 3, for example, is read at table + 9 + 60.
        return std::stoul (document.at (table + 9 + 20 * (size_t) number, 10));
    }
};
} // namespace

TEST_F (PdfPicture, CrossReferenceTablePointsAtEveryObject)
{
    ASSERT_FALSE (bytes.isEmpty());
    EXPECT_EQ (document.at (0, 9), "%PDF-1.4\n") << "a header line groff's reader takes for newline-ended lines";
    EXPECT_EQ (document.text.substr (document.text.size() - 6), "%%EOF\n");

    // startxref names the table; each entry is exactly 20 bytes and names where its object starts.
    const auto tableStart = document.text.rfind ("startxref\n");
    ASSERT_NE (tableStart, std::string::npos);
    const auto table = std::stoul (document.text.substr (tableStart + 10));
    // Six entries: object 0 and the five objects 1 to 5.
    ASSERT_EQ (document.at (table, 9), "xref\n0 6\n");
    // Entry 0 is the free head of the list, with generation 65535, as every such table starts.
    EXPECT_EQ (document.at (table + 9, 20), "0000000000 65535 f \n");

    for (int number = 1; number < 6; ++number)
    {
        const auto entry = document.at (table + 9 + 20 * (size_t) number, 20);
        ASSERT_EQ (entry.substr (10), " 00000 n \n") << number;
        const auto offset = std::stoul (entry.substr (0, 10));
        // Eight bytes cover "N 0 obj\n" for each one-digit number from 1 to 5.
        EXPECT_EQ (document.at (offset, 8), std::to_string (number) + " 0 obj\n") << "entry " << number;
    }

    const auto trailer = document.text.find ("trailer\n", table);
    ASSERT_NE (trailer, std::string::npos);
    // /Size counts the table's entries, object 0 included.
    EXPECT_EQ (document.number (trailer, "/Size"), 6);
    EXPECT_NE (document.text.find ("/Root 1 0 R", trailer), std::string::npos);
    EXPECT_NE (document.text.find ("/Type /Catalog /Pages 2 0 R", objectOffset (1)), std::string::npos);
}

TEST_F (PdfPicture, ImageHoldsThePixelsTopRowFirstOnWhite)
{
    // Object 4 holds the image: its dictionary gives size, colour space and filter.
    const auto image = objectOffset (4);
    EXPECT_EQ (document.number (image, "/Width"), 5);
    EXPECT_EQ (document.number (image, "/Height"), 3);
    EXPECT_NE (document.at (image, 200).find ("/ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode"), std::string::npos);

    // The stream is exactly /Length bytes: readers skip it by that count.
    const auto length = document.number (image, "/Length");
    ASSERT_TRUE (length.has_value());
    // Stream data starts right after ">>\nstream\n", 10 bytes past the start of that marker.
    const auto data = document.text.find (">>\nstream\n", image) + 10;
    // The data must end exactly /Length bytes on; the newline before endstream is not counted in
    // it.
    EXPECT_EQ (document.at (data + (size_t) *length, 10), "\nendstream");

    juce::MemoryInputStream compressed (document.text.data() + data, (size_t) *length, false);
    // zlibFormat reads the zlib wrapper that FlateDecode data carries, not a gzip header.
    juce::GZIPDecompressorInputStream zlib (&compressed, false, juce::GZIPDecompressorInputStream::zlibFormat);
    juce::MemoryBlock samples;
    zlib.readIntoMemoryBlock (samples);
    // Three 8-bit samples, red, green and blue, for each of the 5 × 3 pixels: 45 bytes, with no
    // alpha.
    ASSERT_EQ (samples.getSize(), 5u * 3u * 3u);

    const auto* rgb = static_cast<const juce::uint8*> (samples.getData());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
        {
            // The transparent pixel comes out white; every other pixel keeps its colour, compared
            // at full opacity since the samples carry no alpha.
            const auto expected = (x == 4 && y == 2) ? juce::Colours::white : picture.getPixelAt (x, y);
            const auto* sample = rgb + 3 * (y * 5 + x);
            EXPECT_EQ (juce::Colour (sample[0], sample[1], sample[2]), expected.withAlpha (1.0f)) << x << ", " << y;
        }
}

TEST_F (PdfPicture, PictureFillsThePageOfTheGivenSize)
{
    EXPECT_NE (document.at (objectOffset (3), 200).find ("/MediaBox [ 0 0 300 180 ]"), std::string::npos);

    const auto contents = objectOffset (5);
    // The content stream scales the image's unit square to 300 by 180 at the origin, between q and
    // Q so the graphics state is restored afterwards.
    const std::string paint = "q 300 0 0 180 0 0 cm /Picture Do Q";
    EXPECT_EQ (document.number (contents, "/Length"), (long) paint.size());
    EXPECT_NE (document.at (contents, 100).find ("stream\n" + paint + "\nendstream"), std::string::npos);
}

TEST (PdfPictureFile, NothingIsWrittenForAnEmptyPictureOrPage)
{
    const auto folder = juce::File::createTempFile ("vantiro-manual-picture");
    ASSERT_TRUE (folder.createDirectory());
    const auto target = folder.getChildFile ("picture.pdf");

    // Three ways to ask for nothing: no image, a page of zero width, and a page of negative
    // height.
    const struct
    {
        juce::Image picture;
        juce::Point<int> page;
    } cases[] = { { {}, { 100, 100 } }, { testPicture(), { 0, 100 } }, { testPicture(), { 100, -1 } } };

    for (const auto& c : cases)
    {
        EXPECT_TRUE (PdfImageFile::write (c.picture, c.page).isEmpty());
        // The target is reset to "before" each time, so a write that touched it would show in the
        // next check.
        ASSERT_TRUE (target.replaceWithText ("before"));
        EXPECT_FALSE (PdfImageFile::writeToFile (c.picture, c.page, target));
        EXPECT_EQ (target.loadFileAsString(), "before") << "a failed write leaves the old file";
    }

    // Written, the file holds the document; into a missing folder nothing is written at all.
    ASSERT_TRUE (PdfImageFile::writeToFile (testPicture(), { 10, 10 }, target));
    juce::MemoryBlock written;
    ASSERT_TRUE (target.loadFileAsData (written));
    EXPECT_EQ (written, PdfImageFile::write (testPicture(), { 10, 10 }));
    // The folder "missing" is never created, so the target's parent does not exist.
    EXPECT_FALSE (PdfImageFile::writeToFile (testPicture(), { 10, 10 }, folder.getChildFile ("missing").getChildFile ("picture.pdf")));

    folder.deleteRecursively();
}

TEST (ManualCallouts, EveryLeaderEndsOnItsControlAndNoMarkCoversAControl)
{
    const auto canvas = Callouts::canvas.toFloat();
    const auto& callouts = Callouts::all();

    // Everything a mark must leave visible: the controls' click areas, the knobs shrunk to their
    // bodies and scales.
    const std::vector<layout::Box> controls { layout::fileButton,   layout::presetMenu,   layout::presetDec,    layout::presetInc, layout::abButton,
                                              layout::abCopyKey,    layout::syncButton,   layout::stereoButton, layout::typeLever, layout::type1Caption,
                                              layout::type2Caption, layout::type3Caption, layout::bypass,       layout::logo };
    const std::vector<layout::Box> knobs { layout::rateKnob, layout::levelKnob, layout::shapeKnob, layout::depthKnob };

    for (size_t i = 0; i < callouts.size(); ++i)
    {
        const auto& callout = callouts[i];
        SCOPED_TRACE (callout.name);
        EXPECT_EQ (callout.number, (int) i + 1) << "numbered in the order listed";

        // Anchors are where leaders end; the 0.01 margin lets a point lying on the control's edge
        // still count as inside after the conversion to float.
        ASSERT_FALSE (callout.anchors.empty());
        for (const auto anchor : callout.anchors)
            EXPECT_TRUE (callout.control.toFloat().expanded (0.01f).contains (anchor)) << anchor.toString();

        // The disc is taken as the square of side 2 · markRadius around the mark, so the overlap
        // checks below use that bounding square.
        const auto disc = juce::Rectangle<float> (2.0f * Callouts::markRadius, 2.0f * Callouts::markRadius).withCentre (callout.mark);
        EXPECT_TRUE (canvas.contains (disc)) << "the mark lies in the picture";

        // Controls are checked at their full boxes; knobs only inside reduced (6.0f), which leaves
        // the outer 6 units of a knob's box free for a mark.
        for (const auto control : controls)
            EXPECT_FALSE (disc.intersects (control.toFloat())) << "covers " << control.toRectangle().toString();
        for (const auto knob : knobs)
            EXPECT_FALSE (disc.intersects (knob.toFloat().reduced (6.0f))) << "covers the knob at " << knob.toRectangle().toString();

        // Centres must lie a diameter plus 2 apart, leaving a gap of at least 2 units between any
        // two discs: were markRadius 10, centres would need 22 units.
        for (size_t j = i + 1; j < callouts.size(); ++j)
            EXPECT_GE (callout.mark.getDistanceFrom (callouts[j].mark), 2.0f * Callouts::markRadius + 2.0f) << "touches " << callouts[j].name;
    }
}

TEST (ManualCallouts, TheManualNamesEachMarkUnderItsNumber)
{
    const auto manual = juce::File (VANTIRO_MANUAL_SOURCE).loadFileAsString();
    // An unreadable manual fails here at once. Each row is searched as number, tab, \fB, name,
    // \fP: groff's switch to bold and back.
    ASSERT_TRUE (manual.isNotEmpty());

    // The list under the picture: a table whose cells are the number and the bold name.
    for (const auto& callout : Callouts::all())
        EXPECT_TRUE (manual.contains (juce::String (callout.number) + "\t\\fB" + callout.name + "\\fP")) << callout.number << " " << callout.name;
}

TEST (ManualCallouts, PictureHasThePedalInsideItsMarginsAndAMarkOnEachCallout)
{
    constexpr int scale = 2;
    const auto pedalColour = juce::Colour (0xff2040a0);
    // A pedal of one flat colour at twice the layout's size, so any pixel of another colour within
    // it comes from compose.
    juce::Image pedal (juce::Image::RGB, layout::width * scale, layout::height * scale, false, juce::SoftwareImageType());
    pedal.clear (pedal.getBounds(), pedalColour);

    const auto picture = Callouts::compose (pedal, scale, juce::Font (12.0f, juce::Font::bold));
    ASSERT_EQ (picture.getWidth(), Callouts::canvas.width * scale);
    ASSERT_EQ (picture.getHeight(), Callouts::canvas.height * scale);

    const auto pixelAt = [&] (juce::Point<float> unit)
    {
        // Maps a point in layout units to image pixels: subtract the canvas origin, then multiply
        // by scale; layout point (0, 0) is the pedal's own origin.
        const auto p = ((unit - Callouts::canvas.toFloat().getPosition()) * (float) scale).toInt();
        return picture.getPixelAt (p.x, p.y);
    };

    EXPECT_EQ (pixelAt ({ -1.0f, -1.0f }), juce::Colours::white) << "the margin is the page";
    EXPECT_EQ (pixelAt ({ 1.0f, 1.0f }), pedalColour) << "the pedal starts at its origin";
    // The last unit inside the pedal and one unit past its far corner bound it on the right and at
    // the bottom.
    EXPECT_EQ (pixelAt ({ layout::width - 1.0f, layout::height - 1.0f }), pedalColour);
    EXPECT_EQ (pixelAt ({ (float) layout::width + 1.0f, (float) layout::height + 1.0f }), juce::Colours::white);

    // Below the number, inside the ring: the mark's own fill, on the page and on the pedal alike.
    for (const auto& callout : Callouts::all())
    {
        // A point markRadius − 3 below the mark's centre lies inside the ring but below the
        // centred number.
        const auto fill = pixelAt (callout.mark + juce::Point<float> (0.0f, Callouts::markRadius - 3.0f));
        EXPECT_NE (fill, pedalColour) << callout.name;
        EXPECT_NE (fill, juce::Colours::white) << callout.name;
    }
}
