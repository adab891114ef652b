#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ZorvRevision
{
// The artwork image `name`: from the in-file pedal artwork under the name, else from the asset
// archive's "revision/" folder; decoded once into a software image (RGB for the opaque page
// background, ARGB otherwise) and kept for the process. Empty when missing or undecodable (not
// kept, so a later call tries again). Message thread.
juce::Image image (const juce::String& name);

// Decodes every picture of both archives that is not kept yet, on several threads at once, and
// keeps them as `image` would: the editor asks for nearly all of them as it opens, and decoded
// one after another they take seconds. Returns how many it decoded and kept. Message thread.
int decodeAllImages();

// The bytes of `name` by the same lookup order; empty when neither archive holds it.
juce::MemoryBlock artworkBytes (const juce::String& name);
} // namespace ZorvRevision
