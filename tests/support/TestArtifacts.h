#pragma once

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

namespace kavtest
{
// Writes a picture for people to look at into the build's test-artifacts folder (KAV_TEST_ARTIFACTS).
inline void writePicture (const juce::Image& image, const juce::String& name)
{
    const juce::File folder (KAV_TEST_ARTIFACTS);
    folder.createDirectory();
    const auto file = folder.getChildFile (name);
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
    juce::PNGImageFormat().writeImageToStream (image, out);
}
} // namespace kavtest
