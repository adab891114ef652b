/*
 * Drives the cabinet responses through their life: design at preparation, redesign by a worker,
 * delivery through a queue, and loading, replacing or restoring a user file. Parameters are
 * changed with set, refreshCabIrs turns a change into a pending set, and applyPendingCabIrs
 * empties the queue into the convolvers. Tests that inspect the queue stop the worker first and
 * make those calls by hand, while the worker test polls with a time limit. User convolvers are
 * shared pointers, so their tests compare identity and lifetime as well as content.
 */
#include "core/cabinet/CabinetTestSupport.h"

#include <thread>

namespace
{
using namespace std::chrono_literals;

// Polls about every 2 ms until the condition holds or the limit has passed. The condition is tried
// before the clock is read, so it runs at least once, and it may do work of its own: the worker
// test plays a block of audio on every try.
template <typename Condition> bool eventually (Condition&& condition, std::chrono::milliseconds limit = 3000ms)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (! condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for (2ms);
    }
    return true;
}

// Reads the queue without consuming it, so a test can check the order first and apply the set
// afterwards.
std::vector<int> pendingOrder (const CabinetIrs& irs)
{
    std::vector<int> order;
    for (int i = 0; i < irs.numPendingCabIrs(); ++i)
        order.push_back (irs.pendingCabinet (i));
    return order;
}

// Both forms of refresh and the apply call have to be harmless before prepare: no design is
// queued, no thread starts and not even a designer is constructed.
TEST_F (CabinetTest, NothingIsDesignedBeforeThePreparation)
{
    irs.refreshCabIrs (false);
    irs.refreshCabIrs (true);
    irs.applyPendingCabIrs();
    EXPECT_EQ (irs.numPendingCabIrs(), 0);
    EXPECT_EQ (irs.designedConvolver (0), nullptr);
    EXPECT_FALSE (irs.isWorkerRunning());
    EXPECT_EQ (designersMade, 0);
}

TEST_F (CabinetTest, ConvolversHoldTheDesignAtTheHostRateAfterPreparation)
{
    struct Case
    {
        double rate;
        int irSize;
    };
    // The length follows the host rate: 4096 samples at 48 kHz become 4096 * 44.1 / 48 = 3763.2 at
    // 44.1 kHz and 8192 at 96 kHz. The tolerance of one sample leaves room for rounding.
    for (const auto& c : { Case { 44100.0, 3763 }, Case { 48000.0, 4096 }, Case { 96000.0, 8192 } })
    {
        irs.prepare (c.rate, 2);
        for (int cabinet = 0; cabinet < 3; ++cabinet)
        {
            ASSERT_NE (irs.designedConvolver (cabinet), nullptr);
            EXPECT_NEAR (irs.designedConvolver (cabinet)->getCurrentIRSize(), c.irSize, 1) << c.rate;
            EXPECT_EQ (irs.designedConvolver (cabinet)->getLatency(), 0) << c.rate;
        }
        EXPECT_TRUE (irs.isWorkerRunning());
    }
    // Three preparations at three rates share one designer; a change of rate must not construct
    // another.
    EXPECT_EQ (designersMade, 1);
}

TEST_F (CabinetTest, ChangesTravelThroughTheQueueAsOneSetCurrentCabinetFirst)
{
    set ("irChoice", 3.0f);
    irs.prepare (48000.0, 2);
    // With the worker stopped nothing else fills or drains the queue, so the counts below depend
    // on this thread's calls alone.
    irs.stopDelivery();

    irs.refreshCabIrs (false);
    EXPECT_EQ (irs.numPendingCabIrs(), 0) << "the preparation designed these settings already";

    set ("cabMic1Distance", 30.0f);
    irs.refreshCabIrs (false);
    // irChoice counts from 1 and cabinets from 0, so choice 3 puts cabinet 2 at the front and the
    // others follow in ascending order.
    EXPECT_EQ (pendingOrder (irs), (std::vector<int> { 2, 0, 1 }));

    // While a set waits, a further change is held back, not lost.
    set ("cabMic1Level", -6.0f);
    irs.refreshCabIrs (false);
    EXPECT_EQ (irs.numPendingCabIrs(), 3);
    irs.applyPendingCabIrs();
    EXPECT_EQ (irs.numPendingCabIrs(), 0);

    // Choice 4 is the user slot and has no designed cabinet, so cabinet 2 stays in front. What
    // makes this refresh produce a set is the level change held back above, since a choice by
    // itself designs nothing.
    set ("irChoice", 4.0f);
    irs.refreshCabIrs (false);
    EXPECT_EQ (pendingOrder (irs), (std::vector<int> { 2, 0, 1 }));
    irs.applyPendingCabIrs();

    set ("irChoice", 1.0f);
    irs.refreshCabIrs (false);
    EXPECT_EQ (irs.numPendingCabIrs(), 0) << "the cabinet choice alone changes no design";

    // The choice of 1 made above queued nothing, yet it was noted: the next real change puts
    // cabinet 0 first.
    set ("cabMic2Enabled", 1.0f);
    irs.refreshCabIrs (false);
    EXPECT_EQ (pendingOrder (irs), (std::vector<int> { 0, 1, 2 }));

    irs.clearPendingCabIrs();
    EXPECT_EQ (irs.numPendingCabIrs(), 0);
}

TEST_F (CabinetTest, WorkerRedesignsAndTheConvolverPlaysTheNewResponse)
{
    irs.prepare (48000.0, 2);
    ASSERT_TRUE (irs.isWorkerRunning());

    // The pointer is fetched after prepare and used without another one, because a release leaves
    // designedConvolver null.
    auto* convolution = irs.designedConvolver (0);
    juce::AudioBuffer<float> block (2, 512);
    juce::Random random (7);
    const auto playBlock = [&]
    {
        // Applying the queue on every block lets the polling below deliver a design as soon as the
        // worker has finished it.
        irs.applyPendingCabIrs();
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                block.setSample (ch, i, random.nextFloat() - 0.5f);
        // In the pieces the convolvers are prepared for.
        juce::dsp::AudioBlock<float> audio (block);
        // The 512 samples have to be a whole multiple of convolutionPiece, or the last sub-block
        // would reach past the buffer.
        for (size_t start = 0; start < 512; start += CabinetIrs::convolutionPiece)
        {
            auto piece = audio.getSubBlock (start, CabinetIrs::convolutionPiece);
            convolution->process (juce::dsp::ProcessContextReplacing<float> (piece));
        }
        return block.getMagnitude (0, 0, 512);
    };
    EXPECT_GT (playBlock(), 0.0f);

    // A silenced microphone reaches the convolver through the worker, the queue and the
    // framework's loader (with its own crossfade).
    set ("cabMic1Level", -60.0f);
    // Exact zero is the right test: it needs an all-zero new response and a finished crossfade, as
    // any remainder of the old response would still sound with noise at the input.
    EXPECT_TRUE (eventually ([&] { return playBlock() == 0.0f; }));

    irs.stopDelivery();
    EXPECT_FALSE (irs.isWorkerRunning());
    EXPECT_EQ (irs.numPendingCabIrs(), 0);
}

TEST_F (CabinetTest, HundredPreparationsAndReleasesNeverHang)
{
    for (int cycle = 0; cycle < 100; ++cycle)
    {
        // The rate alternates, so every preparation after the first has to deal with a new one.
        irs.prepare (cycle % 2 == 0 ? 48000.0 : 44100.0, 2);
        // A parameter change just before the release may catch the worker with a design on its
        // hands; release still has to stop it.
        if (cycle % 10 == 0)
            set ("cabMic1Distance", static_cast<float> (cycle));
        irs.release();
        ASSERT_FALSE (irs.isWorkerRunning()) << cycle;
        ASSERT_EQ (irs.designedConvolver (0), nullptr);
    }
    irs.prepare (48000.0, 2);
    EXPECT_TRUE (irs.isWorkerRunning());
    EXPECT_EQ (designersMade, 1);
}

TEST_F (CabinetTest, RejectedUserFileKeepsThePreviousResponse)
{
    irs.prepare (48000.0, 2);
    const auto good = writeIr ("good.wav");
    ASSERT_TRUE (irs.loadCustomIrFile (good));
    const auto convolver = irs.loadUserConvolver();
    ASSERT_NE (convolver, nullptr);
    EXPECT_EQ (irs.getCustomIrPath(), good.getFullPathName());

    const auto text = folder.getChildFile ("text.wav");
    text.replaceWithText ("not audio");
    // One file cannot be opened and the other opens but holds no audio, so the load fails at
    // different stages. After either, the convolver must be the same object as before, not an
    // equal copy.
    for (const auto& bad : { folder.getChildFile ("missing.wav"), text })
    {
        const auto result = irs.loadCustomIrFile (bad);
        EXPECT_FALSE (result);
        EXPECT_EQ (irs.getLastCustomIrResult().status, result.status);
        EXPECT_TRUE (irs.getLastCustomIrResult().message().isNotEmpty());
        EXPECT_EQ (irs.loadUserConvolver(), convolver);
        EXPECT_EQ (irs.getCustomIrPath(), good.getFullPathName());
        EXPECT_TRUE (irs.hasUserResponse());
    }
}

TEST_F (CabinetTest, ReplacedUserConvolverIsFreedOnlyAfterTheAudioSideLetsGo)
{
    ASSERT_TRUE (irs.loadCustomIrFile (writeIr ("a.wav")));
    auto heldByAudio = irs.loadUserConvolver();
    // The weak pointer observes the convolver's lifetime without prolonging it.
    std::weak_ptr<juce::dsp::Convolution> watch = heldByAudio;

    ASSERT_TRUE (irs.loadCustomIrFile (writeIr ("b.wav")));
    EXPECT_NE (irs.loadUserConvolver(), heldByAudio);
    // Replacing the file moves the old convolver to a retired list that keeps its own reference.
    // Dropping heldByAudio therefore frees nothing; the memory goes in
    // reclaimRetiredUserConvolvers, outside the audio side.
    EXPECT_EQ (irs.getNumRetiredUserConvolvers(), 1);

    // The audio side dropping its reference must not be the one that frees it.
    heldByAudio.reset();
    EXPECT_FALSE (watch.expired());
    irs.reclaimRetiredUserConvolvers();
    EXPECT_TRUE (watch.expired());
    EXPECT_EQ (irs.getNumRetiredUserConvolvers(), 0);
}

TEST_F (CabinetTest, RestoredPathIsKeptEvenWhenItsFileIsMissing)
{
    const auto good = writeIr ("good.wav");
    const auto other = writeIr ("other.wav");
    const auto missing = folder.getChildFile ("gone.wav").getFullPathName();

    irs.restoreCustomIrPath (good.getFullPathName());
    EXPECT_TRUE (irs.hasUserResponse());

    // The same path, now unreadable, keeps the response; another missing path drops it.
    good.deleteFile();
    // The outcome depends on whether the path differs from the current one, not just on whether
    // the file can be read. Either way getCustomIrPath reports the requested path, so saved
    // settings do not lose it.
    irs.restoreCustomIrPath (good.getFullPathName());
    EXPECT_TRUE (irs.hasUserResponse());
    irs.restoreCustomIrPath (missing);
    EXPECT_FALSE (irs.hasUserResponse());
    EXPECT_EQ (irs.loadUserConvolver(), nullptr);
    EXPECT_EQ (irs.getCustomIrPath(), missing);

    irs.restoreCustomIrPath (other.getFullPathName());
    EXPECT_TRUE (irs.hasUserResponse());
    // An empty path means no user file: it drops the response and clears the stored path.
    irs.restoreCustomIrPath ({});
    EXPECT_FALSE (irs.hasUserResponse());
    EXPECT_EQ (irs.getCustomIrPath(), "");
}

TEST_F (CabinetTest, RelativeRestoredPathIsNeverReadFromTheWorkingDirectory)
{
    // A state from outside names "rel.wav"; the host happens to run where such a file lies.
    writeIr ("rel.wav");
    const auto previous = juce::File::getCurrentWorkingDirectory();
    ASSERT_TRUE (folder.setAsCurrentWorkingDirectory());
    irs.restoreCustomIrPath ("rel.wav");
    // Preparation may read the stored path again, so it too runs while the working directory
    // contains the file. The directory is put back before the checks, so that a failing one cannot
    // leave later tests in the wrong place.
    irs.prepare (48000.0, 2);
    previous.setAsCurrentWorkingDirectory();

    EXPECT_FALSE (irs.hasUserResponse());
    EXPECT_EQ (irs.loadUserConvolver(), nullptr);
    EXPECT_EQ (irs.getCustomIrPath(), "rel.wav");
}

TEST_F (CabinetTest, PreparationRebuildsTheUserConvolverOrReadsItsFileAgain)
{
    ASSERT_TRUE (irs.loadCustomIrFile (writeIr ("a.wav", 1, 4800, 96000.0)));
    const auto before = irs.loadUserConvolver();
    irs.prepare (48000.0, 2);
    const auto after = irs.loadUserConvolver();
    ASSERT_NE (after, nullptr);
    EXPECT_NE (after, before);
    // A 96 kHz file plays at the host rate.
    EXPECT_NEAR (after->getCurrentIRSize(), 2400, 1);
}
} // namespace
