#pragma once

// Where this build's artwork generator wrote its files, and the entry lists it wrote beside them.

#include <juce_core/juce_core.h>

namespace artworktest
{
inline const juce::File builtArtwork { KAV_TEST_ARTWORK_DIR };
inline const juce::File builtInFile { KAV_TEST_IN_FILE_DIR };

// The lines of an entry list, without empty ones.
inline juce::StringArray listed (const juce::File& list)
{
    juce::StringArray lines;
    lines.addLines (list.loadFileAsString());
    lines.removeEmptyStrings();
    return lines;
}
} // namespace artworktest
