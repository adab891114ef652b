#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace kavamp::state
{
// The XML of a state blob in the framework's wrapping, or null. Blobs come from host projects,
// so only the plain form our own states are written in reaches the framework's parser: a cut
// blob, a document type, entities other than the predefined and numeric ones, text content,
// comments and elements nested more than a few levels deep are refused.
std::unique_ptr<juce::XmlElement> xmlFromBlob (const void* data, int size);

// Whether the text is such a plain document: an optional declaration, one root element,
// attributes and nothing else.
bool isPlainStateXml (const juce::String& text);
} // namespace kavamp::state
