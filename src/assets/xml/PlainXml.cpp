/*
 * Screens text with a small non-recursive reader before the framework's parser sees it. The reader
 * walks the bytes once with a single cursor, and its helpers advance that cursor past what they
 * accept. It builds nothing and only answers yes or no, so accepted text is then parsed a second
 * time by the framework. A refusal by either stage gives the caller null.
 */
#include "assets/xml/PlainXml.h"

#include <cstring>

namespace kavamp::xml
{
namespace
{
// States and presets nest three deep; the framework's parser recurses once per level, and a few hundred
// thousand levels exhaust the stack.
constexpr int maxNesting = 64;

// Reads the plain form byte by byte; every delimiter is ASCII, so UTF-8 text passes through.
class PlainXmlReader
{
public:
    // Keeps bare pointers into the text, which must outlive the reader. The end is exclusive, so
    // it is compared with the cursor before a byte is read.
    PlainXmlReader (const char* begin, const char* end) noexcept : p (begin), last (end) {}

    bool read() noexcept
    {
        skipSpace();
        if (startsWith ("<?xml") && ! skipPast ("?>"))
            return false;

        // Nesting is a counter instead of recursion, so deep input costs this reader no stack. For
        // "<a><b/></a>" it goes to 1, stays there for the self-closing element and returns to 0.
        int depth = 0;
        bool rootSeen = false;
        for (;;)
        {
            skipSpace();
            // Once the root has closed, only the white space just skipped may follow: "<a/> <b/>"
            // ends here with false.
            if (rootSeen && depth == 0)
                return p == last;
            // Between tags nothing but white space is accepted, which is what refuses text
            // content.
            if (p == last || *p != '<')
                return false;
            ++p;

            if (p != last && *p == '/')
            {
                ++p;
                if (depth == 0 || ! name())
                    return false;
                skipSpace();
                if (! take ('>'))
                    return false;
                --depth;
                continue;
            }

            bool opens = false;
            // Comments and document types fail here, because the '!' after the '<' cannot start a
            // name.
            if (! element (opens))
                return false;
            rootSeen = true;
            // Opening a 65th level is refused, while a self-closing element inside the 64th still
            // passes.
            if (opens && ++depth > maxNesting)
                return false;
        }
    }

private:
    // After the '<': the name and attributes up to "/>" or '>'.
    bool element (bool& opens) noexcept
    {
        if (! name())
            return false;
        for (;;)
        {
            // An attribute needs white space before it, but the end of the tag does not: a="1"
            // b="2" passes, a="1"b="2" is refused.
            const bool spaced = skipSpace();
            if (startsWith ("/>"))
            {
                p += 2;
                opens = false;
                return true;
            }
            if (take ('>'))
            {
                opens = true;
                return true;
            }
            if (! spaced || ! name())
                return false;
            skipSpace();
            if (! take ('='))
                return false;
            skipSpace();
            if (! quoted())
                return false;
        }
    }

    bool quoted() noexcept
    {
        if (p == last || (*p != '"' && *p != '\''))
            return false;
        const char quote = *p++;
        // The other quote character and '>' are ordinary inside a value. If the text ends first,
        // the final take fails.
        while (p != last && *p != quote)
        {
            if (*p == '&')
            {
                if (! entity())
                    return false;
            }
            else if (*p == '<')
            {
                return false;
            }
            else
            {
                ++p;
            }
        }
        return take (quote);
    }

    // The parser looks for the ';' of any other entity wherever it is, past the quote included.
    bool entity() noexcept
    {
        // The semicolon is part of each match, so a bare "&amp" is refused.
        for (const char* named : { "&amp;", "&quot;", "&apos;", "&lt;", "&gt;" })
            if (startsWith (named))
            {
                p += std::strlen (named);
                return true;
            }
        if (! startsWith ("&#"))
            return false;
        p += 2;
        const bool hex = p != last && (*p == 'x' || *p == 'X');
        if (hex)
            ++p;
        const auto isDigit = [hex] (char c)
        {
            return hex ? juce::CharacterFunctions::getHexDigitValue (static_cast<unsigned char> (c)) >= 0
                       : juce::CharacterFunctions::isDigit (c);
        };
        const char* digits = p;
        while (p != last && isDigit (*p))
            ++p;
        const auto count = p - digits;
        // "&#65;" has two digits and passes, "&#x;" has none and fails, and so does a hexadecimal
        // reference of nine digits.
        return count >= 1 && count <= (hex ? 8 : 12) && take (';');
    }

    bool name() noexcept
    {
        const char* start = p;
        while (p != last && (juce::CharacterFunctions::isLetterOrDigit (*p) || std::strchr ("_-:.", *p) != nullptr))
            ++p;
        return p != start;
    }

    bool skipSpace() noexcept
    {
        const char* start = p;
        while (p != last && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n'))
            ++p;
        return p != start;
    }

    bool startsWith (const char* text) const noexcept
    {
        const auto length = std::strlen (text);
        // The remaining length is tested first, so the comparison cannot read past the end.
        return static_cast<size_t> (last - p) >= length && std::memcmp (p, text, length) == 0;
    }

    bool skipPast (const char* text) noexcept
    {
        for (; p != last; ++p)
            if (startsWith (text))
            {
                p += std::strlen (text);
                return true;
            }
        return false;
    }

    bool take (char c) noexcept
    {
        if (p == last || *p != c)
            return false;
        ++p;
        return true;
    }

    const char* p;
    const char* const last;
};
} // namespace

bool isPlainDocument (const juce::String& text)
{
    const char* begin = text.toRawUTF8();
    return PlainXmlReader (begin, begin + text.getNumBytesAsUTF8()).read();
}

std::unique_ptr<juce::XmlElement> parsePlainDocument (const juce::String& text)
{
    // The check must come first, since the parser's recursion is what the nesting limit guards.
    return isPlainDocument (text) ? juce::parseXML (text) : nullptr;
}
} // namespace kavamp::xml
