// Names too long for their place are cut with an ellipsis at the font as it is, never squeezed.
#include "presets/ElidedText.h"

#include <gtest/gtest.h>

namespace
{
// The ellipsis as a one-character string, so its width can be measured and it can be dropped with
// dropLastCharacters (1).
const juce::String mark = juce::String::charToString (vantiro::text::ellipsis);

// Every width below is measured with this one font, the same font handed to elided, so no result
// depends on scaling.
juce::Font nameFont() { return juce::Font (juce::Font::getDefaultSansSerifFontName(), 15.0f, juce::Font::plain); }
} // namespace

TEST (ElidedText, KeepsWhatFitsAndCutsTheRestAtTheLongestBeginningThatFits)
{
    const auto font = nameFont();
    const juce::String longName = "Vintage Amp Warble With A Very Long Tail";
    const auto full = font.getStringWidthFloat (longName);

    struct Case
    {
        const char* what;
        juce::String text;
        float width;
        bool cut;
    };

    // Widths are derived from the measured full width. At full - 1 the whole name no longer fits.
    // "Room for one letter" is the width of "V" plus the ellipsis plus 0.5, so only "V" should be
    // kept.
    const Case cases[] {
        { "fits with room to spare", "Warm", 200.0f, false },
        { "fits exactly", longName, full, false },
        { "one pixel short", longName, full - 1.0f, true },
        { "half the room", longName, full / 2.0f, true },
        { "room for one letter", longName, font.getStringWidthFloat ("V" + mark) + 0.5f, true },
        { "empty text", "", 10.0f, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto shown = vantiro::text::elided (c.text, font, c.width);
        // Every result, cut or not, must fit within its width.
        EXPECT_LE (font.getStringWidthFloat (shown), c.width) << shown;

        if (! c.cut)
        {
            EXPECT_EQ (shown, c.text);
            continue;
        }

        ASSERT_TRUE (shown.endsWith (mark)) << shown;
        const auto kept = shown.dropLastCharacters (1);
        EXPECT_TRUE (kept.isNotEmpty());
        EXPECT_TRUE (c.text.startsWith (kept)) << shown;
        // A cut that lands just after "Vintage " must drop the blank before adding the ellipsis.
        EXPECT_EQ (kept, kept.trimEnd()) << "no blank before the ellipsis";

        // The longest that fits: one more character of the name would not.
        const auto longer = c.text.substring (0, kept.length() + 1).trimEnd() + mark;
        // With kept "Vintage", the next character is a blank that trims away, so longer equals
        // shown and is not checked; only a truly longer candidate must overflow.
        if (longer.length() > shown.length())
        {
            EXPECT_GT (font.getStringWidthFloat (longer), c.width) << longer;
        }
    }
}

TEST (ElidedText, ANarrowPlaceShowsTheEllipsisAloneOrNothing)
{
    const auto font = nameFont();
    const auto markWidth = font.getStringWidthFloat (mark);

    // At exactly the ellipsis width only the ellipsis fits; half a pixel less, or zero width,
    // leaves nothing to show.
    EXPECT_EQ (vantiro::text::elided ("Warm", font, markWidth), mark);
    EXPECT_EQ (vantiro::text::elided ("Warm", font, markWidth - 0.5f), juce::String());
    EXPECT_EQ (vantiro::text::elided ("Warm", font, 0.0f), juce::String());
}
