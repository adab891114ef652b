#include "assets/presets/PresetDocument.h"

#include "assets/presets/AtomicFileWrite.h"
#include "assets/xml/PlainXml.h"

namespace kavamp::presetDocument
{
namespace
{
const juce::Identifier rootType { "PARAMS" };
} // namespace

juce::ValueTree parse (const juce::String& text)
{
    const auto xml = kavamp::xml::parsePlainDocument (text);
    // Exact: the framework's tag test ignores case, and the tree takes the tag as its type.
    if (xml == nullptr || xml->getTagName() != rootType.toString())
        return {};
    return juce::ValueTree::fromXml (*xml);
}

juce::ValueTree read (const juce::File& file)
{
    return file.existsAsFile() ? parse (file.loadFileAsString()) : juce::ValueTree();
}

bool write (const juce::ValueTree& state, const juce::File& file)
{
    const auto xml = state.createXml();
    if (xml == nullptr)
        return false;
    const auto text = xml->toString();
    return replaceFileAtomically (file, text.toRawUTF8(), text.getNumBytesAsUTF8());
}
} // namespace kavamp::presetDocument
