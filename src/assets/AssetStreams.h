#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

// The processor's way to its assets: a model file name ending in ".nmod" (any case) is the
// resource named with '.' and '-' replaced by '_' ("amp01.nmod" is "amp01_nmod"); exactly
// "CAB1.wav", "CAB2.wav" and "CAB3.wav" are the three cabinet responses. The stream reads the
// resource's bytes in place (no copy) up to its declared size; null for a missing resource or
// any other name. Throws nothing.
std::unique_ptr<juce::InputStream> createAssetInputStream (const juce::String& assetName);

// The same over another lookup of the binary-data shape (name, size out) -> data.
using ResourceLookup = std::function<const char* (const char* name, int& size)>;
std::unique_ptr<juce::InputStream> createAssetInputStream (const juce::String& assetName,
                                                           const ResourceLookup& lookup);
