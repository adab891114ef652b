#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Documents from outside (state blobs in host projects, preset files) reach the framework's XML
// parser only in the plain form our own states and presets are written in: an optional
// declaration, one root element, attributes and nothing else. A document type, entities other
// than the predefined and numeric ones, text content, comments and elements nested more than a
// few levels deep are refused, so no file can make the parser recurse the stack away.
namespace kavamp::xml
{
bool isPlainDocument (const juce::String& text);

// The parsed document, or null when it is not in the plain form or does not parse.
std::unique_ptr<juce::XmlElement> parsePlainDocument (const juce::String& text);
} // namespace kavamp::xml
