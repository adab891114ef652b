#include "core/state/StateXml.h"

#include "assets/xml/PlainXml.h"

namespace kavamp::state
{
namespace
{
// The framework's wrapping of a state: this number, the length of the XML text, the text.
constexpr juce::uint32 xmlBlobMagic = 0x21324356;
} // namespace

// A blob shorter than its length field says is cut off: refused whole, because a cut inside
// the root element's attributes would still parse as a state without parameters.
std::unique_ptr<juce::XmlElement> xmlFromBlob (const void* data, int size)
{
    if (data == nullptr || size < 8 || juce::ByteOrder::littleEndianInt (data) != xmlBlobMagic)
        return {};
    const auto length = juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (length == 0 || length > static_cast<juce::uint32> (size - 8))
        return {};
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (data) + 8, static_cast<int> (length));
    return kavamp::xml::parsePlainDocument (text);
}
} // namespace kavamp::state
