// Which texts of a state blob reach the framework's XML parser.
#include "assets/xml/PlainXml.h"
#include "core/state/StateXml.h"

#include <gtest/gtest.h>

namespace
{
juce::String nested (int depth, const char* open = "<a>", const char* close = "</a>")
{
    juce::MemoryOutputStream text;
    for (int i = 0; i < depth; ++i)
        text << open;
    for (int i = 0; i < depth; ++i)
        text << close;
    return text.toString();
}

TEST (StateXml, OnlyThePlainFormOfOurStatesIsParsed)
{
    struct Case
    {
        const char* what;
        juce::String text;
        bool plain;
    };
    const Case cases[] {
        { "empty root", "<PARAMS/>", true },
        { "a saved state",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PARAMS customIrPath=\"\" kavampCurrentPresetName='&amp;&lt;&gt;"
          "&quot;&apos;&#10;&#x1F3B8;'><PARAM id=\"input\" value=\"-3.5\"/><MidiMappings><Binding parameter=\"input\" "
          "key=\"65\"/></MidiMappings></PARAMS>\n",
          true },
        { "attributes over lines", "<PARAMS\n  a = \"1\"\r\n\tb=\"2\" ></PARAMS >", true },
        { "UTF-8 text",
          juce::String::fromUTF8 ("<PARAMS name=\"\xc3\x9c"
                                  "ber \xe2\x80\x94 B\xc3\xa4r\"/>"),
          true },
        { "nested as deep as allowed", nested (64), true },

        { "nested too deep", nested (65), false },
        { "nothing", "", false },
        { "only blanks", " \n", false },
        { "not XML", "hello", false },
        { "text content", "<PARAMS>text</PARAMS>", false },
        { "comment", "<!-- note --><PARAMS/>", false },
        { "document type", "<!DOCTYPE PARAMS [<!ENTITY a \"b\">]><PARAMS/>", false },
        { "character data", "<PARAMS><![CDATA[x]]></PARAMS>", false },
        { "processing instruction inside", "<PARAMS><?x y?></PARAMS>", false },
        { "unknown entity", "<PARAMS a=\"&a;\"/>", false },
        { "entity without its end", "<PARAMS a=\"&amp\"/>", false },
        { "numeric entity without digits", "<PARAMS a=\"&#;\"/>", false },
        { "numeric entity too long", "<PARAMS a=\"&#x123456789;\"/>", false },
        { "markup inside a value", "<PARAMS a=\"<b>\"/>", false },
        { "unterminated value", "<PARAMS a=\"1/>", false },
        { "value without quotes", "<PARAMS a=1/>", false },
        { "attribute without value", "<PARAMS a/>", false },
        { "attributes run together", "<PARAMS a=\"1\"b=\"2\"/>", false },
        { "blank before the name", "< PARAMS/>", false },
        { "root left open", "<PARAMS><PARAM/>", false },
        { "close before any open", "</PARAMS>", false },
        { "close with attributes", "<PARAMS></PARAMS a=\"1\">", false },
        { "content after the root", "<PARAMS/><PARAMS/>", false },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (kavamp::xml::isPlainDocument (c.text), c.plain) << c.what;
        // What passes is something the parser reads as a whole.
        if (c.plain)
        {
            EXPECT_NE (juce::parseXML (c.text), nullptr) << c.what;
        }
    }
}

// The framework's parser recurses per level; each of these would exhaust the stack.
TEST (StateXml, DeeplyNestedBlobsNeverReachTheParser)
{
    const juce::String texts[] {
        nested (200000),
        // Markup inside values, so that counting tags outside quotes sees no nesting at all.
        "<PARAMS>" + nested (200000, "<a x=\"></b y=\">", "") + "</PARAMS>",
        // An unknown entity makes the parser look for its ';' past the end of the value, so it
        // reads every one of these as an open element.
        "<PARAMS>" + nested (200000, "<a x=\"&q\"/>;\">", "") + "</PARAMS>",
    };
    for (const auto& text : texts)
    {
        juce::MemoryOutputStream blob;
        blob.writeInt (0x21324356);
        blob.writeInt (static_cast<int> (text.getNumBytesAsUTF8()));
        blob << text;
        EXPECT_EQ (kavamp::state::xmlFromBlob (blob.getData(), static_cast<int> (blob.getDataSize())), nullptr);
    }
}
} // namespace
