#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace kavamp::state
{
// The XML of a state blob in the framework's wrapping, or null. Blobs come from host projects:
// a cut blob is refused, and only a plain document (kavamp::xml) reaches the framework's parser.
std::unique_ptr<juce::XmlElement> xmlFromBlob (const void* data, int size);
} // namespace kavamp::state
