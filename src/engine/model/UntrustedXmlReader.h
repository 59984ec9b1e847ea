#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

/** Turns another person's XML bytes into an element tree without trusting them.

    The bytes go to expat, a streaming parser that never recurses and never loads anything from
    outside the text; the tree is built here, one level at a time, so a document can nest no
    deeper than the limit however it is written. A document type declaration (and with it every
    entity declaration) is refused, as is an undefined entity: our documents have neither, and
    that is where parsers are led astray.

    The tree is the one the toolkit's own parser would give for the same well-formed text, so
    the readers above see no difference: whitespace-only text is dropped, a run of text with
    comments in it is one text element, a CDATA section is a text element of its own, and
    comments and processing instructions leave nothing behind. The toolkit's XmlElement stays
    our writer; only its parser is never handed untrusted text.
*/
namespace vantiro::xml
{
struct Limits
{
    std::size_t maximumBytes = 1024 * 1024;
    int maximumDepth = 32;       // the root element is depth 1
    int maximumElements = 65536; // text elements included
    int maximumAttributes = 64;  // on one element
};

/** Parses UTF-8 text (whatever encoding its declaration names); null when it is refused,
    with the reason in whyNot when that is given. */
std::unique_ptr<juce::XmlElement> parseUntrusted (const char* utf8, std::size_t size, const Limits& limits, juce::String* whyNot = nullptr);
} // namespace vantiro::xml
