/*
 * Lays a label's text out as centred lines that fit its bounds, worked out again on every paint.
 * layOut wraps the text at the preferred font and, while there are more lines than the height has
 * rows for, retries one unit smaller. Once the next step would go below smallestFontHeight, it
 * keeps the rows that fit and ends the last one with an ellipsis. wrap treats each line-feed
 * paragraph separately, and wrapParagraph hands any word wider than the area to breakWord, which
 * cuts after separators before falling back to evenPieces.
 */
#include "DravonMessageLabel.h"

#include <algorithm>
#include <cmath>

namespace
{
// A separator cut must leave at least this many characters: in "ab/cdef" the cut after '/' is
// allowed, and in "abc/de" it is not.
constexpr int shortestPieceAfterASeparator = 3;

bool fits (const juce::Font& font, const juce::String& text, float width) { return font.getStringWidthFloat (text) <= width; }

bool isSeparator (juce::juce_wchar c) noexcept { return c == '/' || c == '\\'; }

/** The longest start of the word that ends just after a separator and fits, leaving a piece
    worth its own line; 0 when there is none. */
int separatorCut (const juce::Font& font, const juce::String& word, float width)
{
    // The search runs from the longest start down, so the first fit is the longest one; words of
    // three characters or fewer get no cut.
    for (auto end = word.length() - shortestPieceAfterASeparator; end > 0; --end)
        if (isSeparator (word[end - 1]) && fits (font, word.substring (0, end), width))
            return end;

    return 0;
}

/** The word in as few pieces of even length (within one character) as fit the width. */
juce::StringArray evenPieces (const juce::Font& font, const juce::String& word, float width)
{
    const auto length = word.length();

    juce::StringArray pieces;

    for (int count = 2; count <= length; ++count)
    {
        pieces.clear();
        auto start = 0;

        for (int i = 0; i < count; ++i)
        {
            // The first length % count pieces take one extra character: 10 characters in 3 pieces
            // give 4, 3 and 3.
            const auto size = length / count + (i < length % count ? 1 : 0);
            pieces.add (word.substring (start, start + size));
            start += size;
        }

        if (std::all_of (pieces.begin(), pieces.end(), [&] (const juce::String& piece) { return fits (font, piece, width); }))
            break;
    }

    // Letter by letter at worst, when not even one fits (an area narrower than a letter).
    return pieces;
}

juce::StringArray breakWord (const juce::Font& font, juce::String word, float width)
{
    juce::StringArray pieces;

    // Cuts after separators while the rest is still too wide; once no cut works, the whole rest
    // goes to evenPieces.
    while (! fits (font, word, width))
    {
        const auto cut = separatorCut (font, word, width);

        if (cut == 0)
        {
            pieces.addArray (evenPieces (font, word, width));
            return pieces;
        }

        pieces.add (word.substring (0, cut));
        word = word.substring (cut);
    }

    pieces.add (word);
    return pieces;
}

juce::StringArray wrapParagraph (const juce::Font& font, const juce::String& paragraph, float width)
{
    juce::StringArray lines;
    juce::String line;

    for (const auto& word : juce::StringArray::fromTokens (paragraph, " ", ""))
    {
        if (word.isEmpty())
            continue;

        const auto longer = line.isEmpty() ? word : line + " " + word;

        if (fits (font, longer, width))
        {
            line = longer;
            continue;
        }

        if (line.isNotEmpty())
            lines.add (line);

        auto pieces = breakWord (font, word, width);
        // The word's last piece stays open as the current line so the next words can join it; the
        // earlier pieces are finished lines.
        line = pieces[pieces.size() - 1];
        pieces.remove (pieces.size() - 1);
        lines.addArray (pieces);
    }

    // Added even when empty, so an empty paragraph still takes a line and blank lines keep their
    // space.
    lines.add (line);
    return lines;
}

juce::StringArray wrap (const juce::Font& font, const juce::String& text, float width)
{
    juce::StringArray lines;

    for (const auto& paragraph : juce::StringArray::fromLines (text))
        lines.addArray (wrapParagraph (font, paragraph, width));

    return lines;
}

// Always at least one row, even in an area lower than the font: a height of 40 with a 15 font
// gives 2.
int linesThatFit (const juce::Font& font, float height) { return juce::jmax (1, (int) std::floor (height / font.getHeight())); }
} // namespace

DravonMessageLabel::DravonMessageLabel (const juce::String& componentName)
    : juce::Label (componentName)
{
}

DravonMessageLabel::~DravonMessageLabel() = default;

DravonMessageLabel::Layout DravonMessageLabel::layOut (const juce::String& text, const juce::Font& preferred, juce::Rectangle<float> area)
{
    auto font = preferred;

    for (;;)
    {
        auto lines = wrap (font, text, area.getWidth());
        const auto room = linesThatFit (font, area.getHeight());

        if (lines.size() <= room)
            return { font, lines };

        // The font shrinks in steps of one unit: a preferred height of 15 tries 15, 14, 13, 12 and
        // 11 before the text is cut.
        if (font.getHeight() - 1.0f >= smallestFontHeight)
        {
            font = font.withHeight (font.getHeight() - 1.0f);
            continue;
        }

        // Still too long at the smallest size: what fits, and a sign that there is more.
        lines.removeRange (room, lines.size() - room);
        auto& last = lines.getReference (room - 1);
        // Characters are dropped until the line plus the ellipsis fits; an empty line ends up as
        // the ellipsis alone.
        while (last.isNotEmpty() && ! fits (font, last + juce::String::charToString (0x2026), area.getWidth()))
            last = last.dropLastCharacters (1);
        last << juce::String::charToString (0x2026);
        return { font, lines };
    }
}

void DravonMessageLabel::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    const auto layout = layOut (getText(), getFont(), area);
    const auto lineHeight = layout.font.getHeight();
    auto y = area.getCentreY() - lineHeight * (float) layout.lines.size() / 2.0f;

    g.setFont (layout.font);
    g.setColour (findColour (textColourId));

    for (const auto& line : layout.lines)
    {
        g.drawText (line, juce::Rectangle<float> (area.getX(), y, area.getWidth(), lineHeight), juce::Justification::centred, false);
        y += lineHeight;
    }
}
