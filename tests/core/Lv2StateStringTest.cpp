// The LV2 build's check of a host's state string, before the toolkit decodes it.
#include "core/Lv2StateString.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <string>

namespace
{
// The toolkit's encoding is a decimal byte count, a dot, then the encoded characters.
std::string encode (const juce::MemoryBlock& block) { return block.toBase64Encoding().toStdString(); }

juce::MemoryBlock bytes (size_t size)
{
    // Bytes vary with the index, so the encoded text is not one character repeated.
    juce::MemoryBlock block (size);
    for (size_t i = 0; i < size; ++i)
        block[i] = (char) (i * 37 + 11);
    return block;
}

// The size passed includes the terminating null, as a host's string buffer would.
bool check (const std::string& text) { return vantiro::lv2::isWellFormedStateString (text.c_str(), text.size() + 1); }
} // namespace

TEST (Lv2StateString, TakesWhatTheToolkitWrites)
{
    // The small sizes give texts whose last character carries only part of a byte.
    // maximumStateBytes() shows the cap itself is accepted.
    for (const auto size : { size_t { 0 }, size_t { 1 }, size_t { 2 }, size_t { 3 }, size_t { 4 }, size_t { 25000 }, vantiro::lv2::maximumStateBytes() })
    {
        SCOPED_TRACE (size);
        const auto text = encode (bytes (size));
        EXPECT_TRUE (check (text));
        EXPECT_TRUE (vantiro::lv2::isWellFormedStateString (text.data(), text.size())) << "without the terminating null";
    }
}

TEST (Lv2StateString, RefusesCountsThatDoNotMatchTheText)
{
    const auto valid = encode (bytes (10)); // "10." and 14 characters
    // The characters after the dot are reused below under wrong counts and with edited characters.
    const auto characters = valid.substr (valid.find ('.') + 1);

    // A valid string needs plain decimal digits as the count, matching the text exactly and within
    // the cap. The text may hold only the toolkit's own alphabet, with no padding, line break or
    // non-ASCII byte. An empty string fails.
    const struct
    {
        const char* what;
        std::string text;
    } cases[] = {
        { "negative count", "-1.AAAA" },
        { "count of 2 GB", "2000000000.AAAA" },
        { "count beyond 64 bits", "99999999999999999999999." + characters },
        { "count over the cap, text to match", std::to_string (vantiro::lv2::maximumStateBytes() + 1) + "." },
        { "count larger than the text", "11." + characters },
        { "count smaller than the text", "9." + characters },
        { "text cut short", valid.substr (0, valid.size() - 1) },
        { "no count", "." + characters },
        { "no dot", "10" + characters },
        { "empty", "" },
        { "space before the count", " 10." + characters },
        { "plus sign", "+10." + characters },
        { "hex count", "0xa." + characters },
        { "RFC 4648 padding", "10." + characters.substr (0, 12) + "==" },
        { "a character outside the alphabet", "10." + characters.substr (0, 13) + "/" },
        { "a line break inside", "10." + characters.substr (0, 7) + "\n" + characters.substr (8) },
        { "non-ASCII bytes", "10." + characters.substr (0, 12) + "\xc3\xa9" },
    };

    for (const auto& c : cases)
        EXPECT_FALSE (check (c.text)) << c.what << ": " << c.text.substr (0, 60);
}

TEST (Lv2StateString, ReadsOnlyUpToTheNullAndTheSizeGiven)
{
    const auto valid = encode (bytes (10));

    // Bytes after a null are not part of the string the toolkit reads.
    const auto withTail = valid + std::string (1, '\0') + "garbage";
    // The check stops at the first null inside the given size, so whatever follows it is never
    // judged.
    EXPECT_TRUE (vantiro::lv2::isWellFormedStateString (withTail.data(), withTail.size()));

    // A size shorter than the text cuts it, exactly as the toolkit would.
    EXPECT_FALSE (vantiro::lv2::isWellFormedStateString (valid.data(), valid.size() - 1));
    EXPECT_FALSE (vantiro::lv2::isWellFormedStateString (valid.data(), 0));
    // A null pointer is refused whatever size comes with it.
    EXPECT_FALSE (vantiro::lv2::isWellFormedStateString (nullptr, 16));
}
