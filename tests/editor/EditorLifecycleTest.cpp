// The editor's frame through the real processor: its size rules, its lifecycle while audio runs,
// and what closing it hands back to the processor.
#include "EditorHarness.h"

#include "editor/ChromeLayout.h"

#include <gtest/gtest.h>

#include <malloc.h>

using namespace editortest;

namespace
{
// Adds the two halves of glibc's accounting: uordblks counts bytes in allocated heap blocks,
// hblkhd the bytes in blocks mapped directly by mmap. Large buffers usually take the second route,
// so a leaked image could go unnoticed if only uordblks were read.
size_t bytesInUse()
{
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Counts the notices that mark state outside the parameters as changed. The tests compare exact
// counts, so each fixture must start with a fresh one or carry its total forward knowingly.
struct HostNotifications : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        // The same callback also carries latency, program and parameter-info changes; filtering on
        // this flag keeps them out of the count.
        if (details.nonParameterStateChanged)
            ++nonParameterState;
    }
    int nonParameterState = 0;
};
} // namespace

TEST (EditorFrame, OpensAtHalfTheDesignSizeAndResizesAtTheDesignAspect)
{
    KAVAMPAudioProcessor processor;
    auto editor = openEditor (processor);
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 1100);
    EXPECT_EQ (editor->getHeight(), 675);
    EXPECT_TRUE (editor->isResizable());
    EXPECT_EQ (processor.getActiveEditor(), editor.get());

    // Whatever the host asks for, the window stays between the two sizes at 2200 : 1350.
    const juce::Rectangle<int> requests[] { { 0, 0, 1100, 675 },  { 0, 0, 2200, 1350 }, { 0, 0, 1500, 700 },
                                            { 0, 0, 1733, 1100 }, { 0, 0, 600, 300 },   { 0, 0, 5000, 4000 },
                                            { 0, 0, 1999, 1999 }, { 0, 0, 1237, 759 } };
    for (const auto& request : requests)
    {
        // Goes through the editor's constrainer, which plain setSize() does not consult; the
        // limits below hold only on this path.
        editor->setBoundsConstrained (request);
        const int w = editor->getWidth(), h = editor->getHeight();
        EXPECT_GE (w, 1100) << request.toString();
        EXPECT_LE (w, 2200) << request.toString();
        EXPECT_GE (h, 675) << request.toString();
        EXPECT_LE (h, 1350) << request.toString();
        // One pixel of slack because both sides are whole numbers: 1237 wide gives 759.07, so a
        // height of 759 passes.
        EXPECT_NEAR (h, w * 1350.0 / 2200.0, 1.0) << request.toString();
    }

    // The transform follows every size, and the meters follow the transform.
    struct Case
    {
        int w, h;
        float scale;
        int offsetX, offsetY;
    };
    // The smaller ratio wins. At 1600 x 921 the height gives 0.6822 against 0.7273 for the width,
    // so the design is drawn 1500.9 wide; half of the 99.1 left over is 49.6, cut to an offset of
    // 49.
    for (const auto& c : { Case { 1100, 675, 0.5f, 0, 0 }, Case { 2200, 1350, 1.0f, 0, 0 },
                           Case { 1501, 921, 921.0f / 1350.0f, 0, 0 }, Case { 1600, 921, 921.0f / 1350.0f, 49, 0 } })
    {
        // setSize() skips the constrainer, which lets the 1600 x 921 case through at a wrong
        // aspect and makes a sideways offset appear.
        editor->setSize (c.w, c.h);
        const auto& t = editor->designTransform();
        EXPECT_FLOAT_EQ (t.scale, c.scale) << c.w;
        EXPECT_EQ (t.offsetX, c.offsetX) << c.w;
        EXPECT_EQ (t.offsetY, c.offsetY) << c.w;
        const auto& m = chromeLayout::meters[2];
        EXPECT_EQ (editor->levelMeter (2)->getBounds(), t.toScaled ({ m.x, m.y, m.width, m.height })) << c.w;
    }
}

TEST (EditorFrame, OpensAndClosesAHundredTimesWhileAudioRuns)
{
    KAVAMPAudioProcessor processor;
    AudioRunner audio (processor);
    // The first editor fills the process-wide caches of artwork and fonts.
    {
        auto editor = openEditor (processor);
        editor->createComponentSnapshot (editor->getLocalBounds());
        pumpMessages (50);
    }
    // Lets messages left behind by the closed editor run before the baseline is read, so their
    // memory is not counted in it. The same wait precedes the second reading.
    pumpMessages (20);
    const auto before = bytesInUse();
    for (int i = 0; i < 100; ++i)
    {
        auto editor = openEditor (processor);
        ASSERT_NE (editor, nullptr);
        if (i % 10 == 0)
            editor->createComponentSnapshot (editor->getLocalBounds());
        pumpMessages (2);
        // Closed by hand rather than at the end of the scope, so that the processor's editor
        // pointer can be checked within the same cycle.
        editor.reset();
        EXPECT_EQ (processor.getActiveEditor(), nullptr);
        // The audio thread goes on while the editor comes and goes.
        ASSERT_TRUE (audio.advances (1)) << "audio stalled in cycle " << i;
    }
    pumpMessages (20);
    const auto after = bytesInUse();
    // The limit of 2 MiB over 100 cycles is about 20 KiB a cycle. The casts matter: size_t
    // subtraction would wrap to a huge number if less memory were in use afterwards.
    EXPECT_LT ((double) after - (double) before, 2.0 * 1024 * 1024) << before << " -> " << after;
}

TEST (EditorFrame, ClosingHandsTheProcessorBackItsIdleState)
{
    KAVAMPAudioProcessor processor;
    HostNotifications host;
    processor.addListener (&host);
    {
        auto editor = openEditor (processor);
        processor.tunerActive = true;
        const int token = processor.inputLearn.start();
        // The target index is 5; adding 8192 is how a toggle footswitch learn is encoded.
        processor.midiControlMap.learnTarget = 5 + 8192;
        processor.midiControlMap.bindingsChanged = true;
        // No messages are pumped between setting the flags and closing, so the timer cannot do
        // this work first: the closing itself must clear and report everything.
        editor.reset();

        EXPECT_FALSE (processor.tunerActive.load());
        // The low two bits are the request's state, zero when idle, and the bits above them count
        // up. If the token holds 3 above its low bits, closing must leave 4 there, so the old
        // token no longer matches.
        const int word = processor.inputLearn.request.load();
        EXPECT_EQ (word & 3, 0);
        EXPECT_EQ (word >> 2, (token >> 2) + 1);
        EXPECT_EQ (processor.midiControlMap.learnTarget.load(), -1);
        EXPECT_FALSE (processor.midiControlMap.bindingsChanged.load());
        EXPECT_EQ (host.nonParameterState, 1);
    }
    {
        // Nothing pending: nothing reported.
        auto editor = openEditor (processor);
        // The listener was not reset, so a count still at 1 means this second closing added
        // nothing.
        editor.reset();
        EXPECT_EQ (host.nonParameterState, 1);
    }
    // The processor keeps a bare pointer to the listener, which is declared later and so destroyed
    // first; it has to be taken off the list before that.
    processor.removeListener (&host);
}

TEST (EditorFrame, TimerReportsStateChangesOncePerTick)
{
    KAVAMPAudioProcessor processor;
    HostNotifications host;
    processor.addListener (&host);
    auto editor = openEditor (processor);
    // Five changes before the next tick collapse into one flag. The 120 ms that follow span
    // several ticks of 33 ms, yet only the first finds the flag set.
    for (int i = 0; i < 5; ++i)
        processor.midiControlMap.bindingsChanged = true;
    pumpMessages (120);
    EXPECT_EQ (host.nonParameterState, 1);
    editor.reset();
    EXPECT_EQ (host.nonParameterState, 1);
    processor.removeListener (&host);
}

TEST (EditorFrame, ClosingBeforeItsFirstMessageIsHarmless)
{
    KAVAMPAudioProcessor processor;
    // The temporary editor dies at the end of the statement, before anything is pumped. Whatever
    // it queued is delivered only by the wait after the loop, when the editor no longer exists.
    for (int i = 0; i < 3; ++i)
        openEditor (processor).reset();
    pumpMessages (50);
    EXPECT_EQ (processor.getActiveEditor(), nullptr);
}

TEST (EditorFrame, MetersFollowTheProcessor)
{
    KAVAMPAudioProcessor processor;
    auto editor = openEditor (processor);
    processor.outputMeterLeft = 0.8f;
    processor.inputMeterRight = 0.25f;
    // The meters are read only after the timer has copied the processor's values, and 120 ms
    // leaves room for about three ticks at 33 ms.
    pumpMessages (120);
    EXPECT_FLOAT_EQ (editor->levelMeter (2)->level, 0.8f);
    EXPECT_FLOAT_EQ (editor->levelMeter (2)->peak, 0.8f);
    EXPECT_FLOAT_EQ (editor->levelMeter (1)->level, 0.25f);
    // The level drops with the signal on the next ticks, while the peak must outlast it.
    processor.outputMeterLeft = 0.0f;
    pumpMessages (120);
    EXPECT_FLOAT_EQ (editor->levelMeter (2)->level, 0.0f);
    EXPECT_FLOAT_EQ (editor->levelMeter (2)->peak, 0.8f); // held
    EXPECT_FLOAT_EQ (editor->levelMeter (0)->clipThreshold, 0.995f);
    EXPECT_FLOAT_EQ (editor->levelMeter (3)->clipThreshold, 0.973f);
}

// In a real window on the display the editor gets a peer, its timer and its first message.
TEST (EditorFrame, LivesInAWindow)
{
    KAVAMPAudioProcessor processor;
    auto editor = openEditor (processor);
    ignoreXErrorsAsHostsDo();
    editor->addToDesktop (juce::ComponentPeer::windowIsResizable);
    editor->setVisible (true);
    pumpMessages (150);
    ASSERT_NE (editor->getPeer(), nullptr);
    // Paints what is pending at once instead of waiting for the system, so drawing through the
    // peer is really exercised before the window goes.
    editor->getPeer()->performAnyPendingRepaintsNow();
    editor->removeFromDesktop();
    editor.reset();
    pumpMessages (20);
}
