// This program lies in no bundle, so the module finds no asset archive: the editor must still
// open, lay out, paint its background colour and close.
#include "EditorHarness.h"

#include <gtest/gtest.h>

using namespace editortest;

TEST (EditorWithoutArchive, OpensPaintsBlackAndCloses)
{
    KAVAMPAudioProcessor processor;
    auto editor = openEditor (processor);
    ASSERT_NE (editor, nullptr);
    EXPECT_TRUE (editor->layoutElements().empty());
    EXPECT_FALSE (editor->pageBackground().hasArtwork());
    pumpMessages (60);
    for (const auto& [w, h] : { std::pair<int, int> { 1100, 675 }, { 2200, 1350 } })
    {
        editor->setSize (w, h);
        const auto picture = editor->createComponentSnapshot (editor->getLocalBounds());
        for (const auto& p :
             { juce::Point<int> (w / 2, h / 2), juce::Point<int> (10, h - 10), juce::Point<int> (w - 300, 30) })
            EXPECT_EQ (picture.getPixelAt (p.x, p.y), juce::Colours::black) << p.toString();
        EXPECT_TRUE (editor->snapshotPageSurface().isValid());
    }
    editor.reset();
    pumpMessages (20);
}
