/*
 * Builds a toolkit XML element tree from UTF-8 text with expat, handing every expat event to a
 * TreeBuilder through the parser's user data. The builder keeps a stack of open elements, gathers
 * each one's children and pending text, and links them when the end tag arrives. Passing a depth,
 * element or attribute limit, or meeting a document type declaration, makes the builder record a
 * reason and abort the parser. parseUntrusted then returns null and reports that reason, or
 * expat's own error, through whyNot.
 */
#include "UntrustedXmlReader.h"

#include <expat.h>

#include <string>
#include <type_traits>
#include <vector>

namespace vantiro::xml
{
namespace
{
/** Builds the element tree from expat's events. An element's children are gathered and linked
    when it ends: appending to the toolkit's singly-linked list one by one costs a walk each. */
class TreeBuilder
{
public:
    // The parser is kept so that a callback can abort it the moment a limit is passed.
    TreeBuilder (XML_Parser parserToStop, const Limits& limitsToKeep)
        : parser (parserToStop),
          limits (limitsToKeep)
    {
    }

    std::unique_ptr<juce::XmlElement> takeRoot() noexcept { return std::move (root); }
    const juce::String& getRefusal() const noexcept { return refusal; }

    void startElement (const XML_Char* name, const XML_Char** attributes)
    {
        if (stopped)
            return;

        // Depth is checked against the open stack before the new element is pushed: with a limit
        // of 32, the 33rd nested element is refused.
        if ((int) open.size() >= limits.maximumDepth)
            return stop ("it nests deeper than " + juce::String (limits.maximumDepth) + " levels");

        if (++elementCount > limits.maximumElements)
            return stop ("it has more than " + juce::String (limits.maximumElements) + " elements");

        // Text seen so far comes before this element, so it is flushed into the parent's children
        // first to keep document order.
        flushText();
        auto element = std::make_unique<juce::XmlElement> (juce::String::fromUTF8 (name));
        int attributeCount = 0;

        // Expat passes attributes as name, value pairs ending in a null name.
        for (auto** a = attributes; a[0] != nullptr; a += 2)
        {
            if (++attributeCount > limits.maximumAttributes)
                return stop ("an element has more than " + juce::String (limits.maximumAttributes) + " attributes");

            element->setAttribute (juce::Identifier (juce::String::fromUTF8 (a[0])), juce::String::fromUTF8 (a[1]));
        }

        // The raw pointer stays valid after the unique_ptr moves into root or the parent's list,
        // because the element itself does not move.
        auto* raw = element.get();

        if (open.empty())
            root = std::move (element);
        else
            open.back().children.push_back (std::move (element));

        open.push_back ({ raw, {} });
    }

    void endElement()
    {
        if (stopped || open.empty())
            return;

        flushText();
        auto& ending = open.back();

        // Prepending in reverse restores document order: children A, B, C are prepended as C, then
        // B, then A.
        for (auto child = ending.children.rbegin(); child != ending.children.rend(); ++child)
            ending.element->prependChildElement (child->release());

        open.pop_back();
    }

    void characters (const XML_Char* text, int length)
    {
        // Expat may split one run of text over several calls, so the pieces are joined here and
        // become an element only at the next tag or CDATA boundary.
        if (! stopped && ! open.empty())
            pendingText.append (text, (size_t) length);
    }

    void startCdata()
    {
        // Text before the section becomes its own element, so the section's content starts from an
        // empty buffer.
        flushText();
        inCdata = true;
    }

    void endCdata()
    {
        // A CDATA section is always an element of its own, even when it holds only whitespace.
        addText (juce::String::fromUTF8 (pendingText.data(), (int) pendingText.size()));
        pendingText.clear();
        inCdata = false;
    }

    void stop (const juce::String& reason)
    {
        // Only the first reason is kept, and passing XML_FALSE aborts rather than suspends, so
        // XML_Parse returns an error.
        if (! stopped)
            refusal = reason;

        stopped = true;
        XML_StopParser (parser, XML_FALSE);
    }

private:
    struct OpenElement
    {
        juce::XmlElement* element;
        std::vector<std::unique_ptr<juce::XmlElement>> children;
    };

    void flushText()
    {
        // Inside a CDATA section text is left to accumulate until endCdata; outside one,
        // whitespace-only text such as indentation is dropped.
        if (inCdata || pendingText.empty())
            return;

        const auto text = juce::String::fromUTF8 (pendingText.data(), (int) pendingText.size());
        pendingText.clear();

        if (text.containsNonWhitespaceChars())
            addText (text);
    }

    void addText (const juce::String& text)
    {
        if (stopped || open.empty())
            return;

        // Text elements count toward the element limit just as tags do.
        if (++elementCount > limits.maximumElements)
            return stop ("it has more than " + juce::String (limits.maximumElements) + " elements");

        open.back().children.emplace_back (juce::XmlElement::createTextElement (text));
    }

    XML_Parser parser;
    const Limits limits;
    std::unique_ptr<juce::XmlElement> root;
    std::vector<OpenElement> open; // the elements whose end tag has not come yet
    std::string pendingText;
    int elementCount = 0;
    bool inCdata = false, stopped = false;
    juce::String refusal;
};

TreeBuilder& builderOf (void* userData) { return *static_cast<TreeBuilder*> (userData); }

void onStartElement (void* userData, const XML_Char* name, const XML_Char** attributes) { builderOf (userData).startElement (name, attributes); }
void onEndElement (void* userData, const XML_Char*) { builderOf (userData).endElement(); }
void onCharacters (void* userData, const XML_Char* text, int length) { builderOf (userData).characters (text, length); }
void onStartCdata (void* userData) { builderOf (userData).startCdata(); }
void onEndCdata (void* userData) { builderOf (userData).endCdata(); }

// Any document type declaration aborts the parse at its start, before its declarations are read.
void onDoctype (void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int) { builderOf (userData).stop ("it has a document type declaration"); }

struct ParserDeleter
{
    void operator() (XML_Parser parser) const noexcept { XML_ParserFree (parser); }
};

void setFailure (juce::String* whyNot, const juce::String& reason)
{
    if (whyNot != nullptr)
        *whyNot = reason;
}
} // namespace

std::unique_ptr<juce::XmlElement> parseUntrusted (const char* utf8, std::size_t size, const Limits& limits, juce::String* whyNot)
{
    if (utf8 == nullptr || size > limits.maximumBytes)
    {
        setFailure (whyNot, "it is larger than the limit");
        return {};
    }

    // The encoding is fixed: a declaration naming another one is read as UTF-8 all the same.
    std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserDeleter> parser (XML_ParserCreate ("UTF-8"));

    if (parser == nullptr)
    {
        setFailure (whyNot, "there is not enough memory to read it");
        return {};
    }

    TreeBuilder builder (parser.get(), limits);
    XML_SetUserData (parser.get(), &builder);
    XML_SetElementHandler (parser.get(), onStartElement, onEndElement);
    XML_SetCharacterDataHandler (parser.get(), onCharacters);
    XML_SetCdataSectionHandler (parser.get(), onStartCdata, onEndCdata);
    XML_SetStartDoctypeDeclHandler (parser.get(), onDoctype);
    XML_SetParamEntityParsing (parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);

    // The whole buffer goes in one call marked final, so any refusal or syntax error shows up in
    // this return value.
    if (XML_Parse (parser.get(), utf8, (int) size, XML_TRUE) != XML_STATUS_OK)
    {
        // A refusal aborts the parser, so expat's own error text would only say it was aborted;
        // the builder's reason is preferred.
        if (builder.getRefusal().isNotEmpty())
            setFailure (whyNot, builder.getRefusal());
        else
            setFailure (whyNot, "it is not well-formed XML (line " + juce::String ((juce::int64) XML_GetCurrentLineNumber (parser.get())) + ": " +
                                    juce::String::fromUTF8 (XML_ErrorString (XML_GetErrorCode (parser.get()))) + ")");
        return {};
    }

    // Reached only when the parse succeeded, so every open element was closed and its children
    // linked.
    return builder.takeRoot();
}
} // namespace vantiro::xml
