/*
 * Checks the reader that turns document bytes into a juce::XmlElement tree. read wraps
 * parseUntrusted, describeTree flattens a tree into one string so two trees can be compared with
 * the toolkit parser's, depthOf measures nesting against the limits, and runOnSmallStack runs a
 * read on a thread with a 256 KiB stack. The tests cover identical trees for well-formed text,
 * refusals that must leave a reason in whyNot, each limit at and past its boundary, and inputs
 * large enough to overflow a reader that recurses per element.
 */
#include "engine/model/UntrustedXmlReader.h"

#include <gtest/gtest.h>

#include <atomic>

namespace xml = vantiro::xml;

namespace
{
// Uses default Limits unless some are given. The result is null on a refusal, and whyNot, when
// given, receives the reason.
std::unique_ptr<juce::XmlElement> read (const std::string& text, const xml::Limits& limits = {}, juce::String* whyNot = nullptr)
{
    return xml::parseUntrusted (text.data(), text.size(), limits, whyNot);
}

/** Everything a reader above can see of a tree: tags, attributes in order, text, children in order. */
juce::String describeTree (const juce::XmlElement& element)
{
    // Text nodes appear as text(...), so where text sits among sibling elements is part of the
    // comparison.
    if (element.isTextElement())
        return "text(" + element.getText() + ")";

    auto out = element.getTagName() + "[";

    // Attributes are listed in stored order, so an order difference between the two parsers shows
    // up.
    for (int i = 0; i < element.getNumAttributes(); ++i)
        out << element.getAttributeName (i) << "=" << element.getAttributeValue (i) << ";";

    out << "]{";

    for (auto* child : element.getChildIterator())
        out << describeTree (*child) << ",";

    return out + "}";
}

// Counts the element itself, so <a/> has depth 1 and 32 nested <a> have depth 32. It recurses, but
// only over trees the reader accepted within its depth limit.
int depthOf (const juce::XmlElement& element)
{
    int deepest = 0;

    for (auto* child : element.getChildIterator())
        deepest = juce::jmax (deepest, depthOf (*child));

    return deepest + 1;
}

/** Runs f on a thread with a host loader's small stack and gives up waiting after a while. */
template <typename Function>
void runOnSmallStack (Function&& f)
{
    struct Runner : juce::Thread
    {
        explicit Runner (Function& fn)
            : juce::Thread ("small stack", 256 * 1024),
              body (fn)
        {
        }
        void run() override
        {
            body();
            // Set only after the body returns, and checked once the wait is over.
            finished = true;
        }
        Function& body;
        std::atomic<bool> finished { false };
    } runner (f);

    ASSERT_TRUE (runner.startThread());
    // The ASSERTs return from this helper only. The test goes on with the next input, and its
    // failure is recorded.
    ASSERT_TRUE (runner.waitForThreadToExit (20000)) << "the reader did not return";
    EXPECT_TRUE (runner.finished.load());
}
} // namespace

// The trees the readers above see must be the toolkit parser's trees for the same well-formed
// text, or documents that loaded before would load differently now.
TEST (UntrustedXmlReader, BuildsTheSameTreeAsTheToolkitParser)
{
    // Each document is parsed by both parsers. They cover declarations, CRLF whitespace, comments
    // between text, CDATA, character and predefined entity references, processing instructions,
    // and comments outside the root.
    const char* documents[] = {
        "<a/>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<a x=\"1\" y='2' z=\"&amp;&lt;&#10;&#x41;\"/>\r\n",
        "<a>\r\n  <b>0.50000</b>\r\n  <b> true </b>\r\n</a>",
        "<a>one<!-- between -->two<b/>three</a>",
        "<a>  <!-- only a comment -->  </a>",
        "<a><![CDATA[ <raw> & ]]>tail</a>",
        "<a><![CDATA[   ]]></a>",
        "<a>&#233;&#x20AC;\xc3\xa9 &quot;&apos;&gt;</a>",
        "<a><?pi inside?><b/></a>",
        "<!-- before --><?pi before?><a><b><c><d><e>deep</e></d></c></b></a><!-- after -->",
        "<dravonPatch version=\"1.0\"><DeviceName>Vantiro QM5217</DeviceName><Properties deviceProductID=\"x\"><Value property=\"depth\" "
        "type=\"number\">0.25000</Value></Properties></dravonPatch>",
    };

    for (const auto* text : documents)
    {
        SCOPED_TRACE (text);
        const auto ours = read (text);
        const auto toolkit = juce::XmlDocument::parse (juce::String::fromUTF8 (text));
        ASSERT_NE (ours, nullptr);
        ASSERT_NE (toolkit, nullptr);
        EXPECT_EQ (describeTree (*ours), describeTree (*toolkit));
    }
}

TEST (UntrustedXmlReader, ReadsTextAroundProcessingInstructions)
{
    // The toolkit's parser never returns from this one, so it is compared with the known tree.
    const auto tree = read ("<a><?pi inside?>text<?pi again?>more</a>");
    ASSERT_NE (tree, nullptr);
    // The two pieces of text around the instructions join into one text node.
    EXPECT_EQ (describeTree (*tree), "a[]{text(textmore),}");
}

TEST (UntrustedXmlReader, ReadsByteOrderMarkAndIgnoresTheDeclaredEncoding)
{
    // The byte order mark is skipped, and the text equals the same bytes read as UTF-8.
    const auto withBom = read ("\xef\xbb\xbf<a>\xc3\xa9</a>");
    ASSERT_NE (withBom, nullptr);
    EXPECT_EQ (withBom->getAllSubText(), juce::String::fromUTF8 ("\xc3\xa9"));

    const auto latin = read ("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xc3\xa9</a>");
    ASSERT_NE (latin, nullptr);
    // The declared encoding is ignored, and the bytes are read as UTF-8.
    EXPECT_EQ (latin->getAllSubText(), juce::String::fromUTF8 ("\xc3\xa9")) << "read as UTF-8 like every document";
}

TEST (UntrustedXmlReader, RefusesWhatOurDocumentsNeverHold)
{
    struct Row
    {
        const char* name;
        std::string text;
    };

    // Every row must give null and a non-empty whyNot. The rows include any document type,
    // entities that are not predefined, control characters, truncated UTF-8 and broken structure.
    const Row table[] = {
        { "empty", "" },
        { "document type", "<!DOCTYPE a><a/>" },
        { "entity declaration", "<!DOCTYPE a [<!ENTITY e \"<b><b>\">]><a>&e;</a>" },
        { "external entity", "<!DOCTYPE a [<!ENTITY e SYSTEM \"/dev/zero\">]><a>&e;</a>" },
        { "undefined entity", "<a>&nbsp;</a>" },
        { "named entity reaching far", "<a>&x <b><b><b>;</b></b></b></a>" },
        { "character reference of twelve characters", "<a>&#<b><b><b>x;</a>" },
        { "control character reference", "<a x=\"&#1;\"/>" },
        { "raw control character", "<a>\x02</a>" },
        { "processing instruction ending late", "<?xml version=\"1.0\" > <a><a><a> ?><a/>" },
        { "truncated UTF-8", "<a>\xc3</a>" },
        { "unclosed", "<a><b></a>" },
        { "second root", "<a/><b/>" },
        { "duplicate attribute", "<a x=\"1\" x=\"2\"/>" },
        { "unquoted attribute", "<a x=1/>" },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.name);
        juce::String whyNot;
        EXPECT_EQ (read (row.text, {}, &whyNot), nullptr);
        EXPECT_TRUE (whyNot.isNotEmpty());
    }
}

TEST (UntrustedXmlReader, KeepsWithinItsLimits)
{
    const auto nested = [] (int depth) { return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth); };
    // 32 is the deepest nesting allowed. With the other values, 999 children of one element pass
    // and 1000 are refused, and 4 attributes pass while 5 are refused.
    const xml::Limits limits { 1 << 20, 32, 1000, 4 };

    const auto atLimit = read (nested (32).toStdString(), limits);
    ASSERT_NE (atLimit, nullptr);
    EXPECT_EQ (depthOf (*atLimit), 32);

    juce::String whyNot;
    EXPECT_EQ (read (nested (33).toStdString(), limits, &whyNot), nullptr);
    EXPECT_TRUE (whyNot.contains ("deeper")) << whyNot;

    const auto siblings = [] (int count) { return ("<a>" + juce::String::repeatedString ("<b/>", count) + "</a>").toStdString(); };
    EXPECT_NE (read (siblings (999), limits), nullptr);
    EXPECT_EQ (read (siblings (1000), limits), nullptr);

    EXPECT_NE (read ("<a b='' c='' d='' e=''/>", limits), nullptr);
    EXPECT_EQ (read ("<a b='' c='' d='' e='' f=''/>", limits), nullptr);

    // The text is maximumBytes plus 7 bytes, just over the byte limit.
    const auto big = "<a>" + std::string (limits.maximumBytes, 'x') + "</a>";
    EXPECT_EQ (read (big, limits), nullptr);
}

// A host loads state on whatever thread it likes, often one with a small stack: nothing in the
// reader may recurse with the input, however deep or long the document.
TEST (UntrustedXmlReader, HostileDocumentsFinishOnASmallStack)
{
    // Each input repeats a pattern hundreds of thousands of times. They give deep nesting, many
    // siblings, comments between text, a long attribute name, markup inside an entity reference,
    // and a declaration that ends late. A reader that recursed per element would run out of a 256
    // KiB stack.
    const std::string hostile[] = {
        juce::String::repeatedString ("<a>", 300000).toStdString(),
        "<a>" + juce::String::repeatedString ("<b/>", 200000).toStdString() + "</a>",
        "<a>" + juce::String::repeatedString ("<!--x-->y", 100000).toStdString() + "</a>",
        "<a " + juce::String::repeatedString ("x", 900000).toStdString() + "='1'/>",
        "<a>&" + juce::String::repeatedString ("<a>", 200000).toStdString() + ";</a>",
        "<?xml version='1.0'>" + juce::String::repeatedString ("<a>", 200000).toStdString() + "?><a/>",
    };

    for (const auto& text : hostile)
    {
        runOnSmallStack (
            [&]
            {
                // An input may be accepted or refused. Only an accepted tree is checked, against
                // the default depth limit.
                if (const auto tree = read (text))
                {
                    EXPECT_LE (depthOf (*tree), xml::Limits().maximumDepth);
                }
            });
    }
}
