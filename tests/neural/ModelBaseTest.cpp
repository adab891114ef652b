/*
 * Checks what a model inherits from its base classes, using two probes. ProbeModel overrides the
 * virtual hooks, so the blocks that prewarming and resetting push through process can be read
 * back, then hands the work on to the base. HistoryProbe opens the input history of the buffering
 * base to direct reads. The prewarm-on-reset default outlives a single model, so the test that
 * changes it uses scoped guards and compares with the value found at the start.
 */
#include "neural/buffer.h"
#include "neural/dsp.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace
{

// Records the calls the base class makes into a model.
class ProbeModel : public neural::DSP
{
public:
    ProbeModel (int inputs, int outputs, int prewarm_samples)
        : DSP (inputs, outputs, 48000.0), _prewarm_samples (prewarm_samples)
    {
    }
    void process (float** input, float** output, int n) noexcept override
    {
        blocks.push_back (n);
        DSP::process (input, output, n);
    }
    int GetPrewarmSamples() override { return _prewarm_samples; }
    void SetMaxBufferSize (int size) override
    {
        // Thrown before the base sees the size, which gives the reset test a failure in the middle
        // of ResetAndPrewarm.
        if (size < 0)
            throw std::runtime_error ("bad size");
        DSP::SetMaxBufferSize (size);
    }

    std::vector<int> blocks;

private:
    int _prewarm_samples;
};

TEST (ModelBase, DefaultProcessCopiesSharedChannelsAndSilencesTheRest)
{
    struct Case
    {
        int inputs, outputs;
        std::vector<std::vector<float>> expected;
    };
    const Case cases[] = {
        { 1, 2, { { 1, 2, 3 }, { 0, 0, 0 } } },
        { 2, 1, { { 1, 2, 3 } } },
    };
    for (const auto& c : cases)
    {
        ProbeModel model (c.inputs, c.outputs, 0);
        std::vector<std::vector<float>> in { { 1, 2, 3 }, { 7, 8, 9 } };
        // Filled with -1, so the zeros expected in a channel without an input prove that process
        // wrote them.
        std::vector<std::vector<float>> out (static_cast<size_t> (c.outputs), std::vector<float> (3, -1.0f));
        // Even the one-input model gets two input pointers; 7, 8, 9 must then not show up in its
        // second output.
        std::vector<float*> ip { in[0].data(), in[1].data() }, op;
        for (auto& channel : out)
            op.push_back (channel.data());
        model.process (ip.data(), op.data(), 3);
        EXPECT_EQ (out, c.expected) << c.inputs << " in, " << c.outputs << " out";
    }
}

TEST (ModelBase, PrewarmRunsWholeBlocksOfSilence)
{
    struct Case
    {
        int prewarm_samples, largest_block;
        std::vector<int> blocks;
        int largest_block_after;
    };
    // Whole blocks run until the requested samples are covered: 1000 samples take two blocks of
    // 512 (1024), 5000 take two of 4096 (8192), and 0 take none.
    const Case cases[] = {
        { 1000, 512, { 512, 512 }, 512 },
        { 0, 512, {}, 512 },
        { 5000, 0, { 4096, 4096 }, 4096 }, // never sized: 4096 first
    };
    for (const auto& c : cases)
    {
        ProbeModel model (1, 1, c.prewarm_samples);
        model.mMaxBufferSize = c.largest_block;
        model.prewarm();
        EXPECT_EQ (model.blocks, c.blocks);
        EXPECT_EQ (model.mMaxBufferSize, c.largest_block_after);
    }
}

TEST (ModelBase, ResetPrewarmsOnlyWhenAsked)
{
    ProbeModel model (1, 1, 100);
    model.SetPrewarmOnReset (false);
    model.Reset (44100.0, 64);
    EXPECT_TRUE (model.blocks.empty());
    EXPECT_TRUE (model.HasExternalSampleRate());
    EXPECT_EQ (model.GetExternalSampleRate(), 44100.0);

    // The flag is still off, so these blocks come from the explicit request: 100 samples at 64
    // frames take two. Afterwards the flag must read false again.
    model.ResetAndPrewarm (48000.0, 64);
    EXPECT_EQ (model.blocks, (std::vector<int> { 64, 64 }));
    EXPECT_FALSE (model.GetPrewarmOnReset());

    // The SetMaxBufferSize override throws for -1; the flag has to be restored on this path too,
    // or later resets would prewarm unasked.
    EXPECT_THROW (model.ResetAndPrewarm (48000.0, -1), std::runtime_error);
    EXPECT_FALSE (model.GetPrewarmOnReset());
}

TEST (ModelBase, ScopedPrewarmDefaultsNestAndRestore)
{
    // Read first because models constructed later share this default, and the guards must put back
    // whatever it was.
    const bool before = ProbeModel (1, 1, 0).GetPrewarmOnReset();
    {
        const neural::ScopedPrewarmOnResetDefault outer (true);
        {
            const neural::ScopedPrewarmOnResetDefault inner (false);
            EXPECT_FALSE (ProbeModel (1, 1, 0).GetPrewarmOnReset());
        }
        EXPECT_TRUE (ProbeModel (1, 1, 0).GetPrewarmOnReset());
    }
    EXPECT_EQ (ProbeModel (1, 1, 0).GetPrewarmOnReset(), before);
}

TEST (ModelBase, MetadataAndChannelChecks)
{
    ProbeModel model (1, 1, 0);
    EXPECT_FALSE (model.HasInputLevel());
    // An unset input level reads as 0.0 while an unset loudness throws, so HasInputLevel is needed
    // to tell a real 0.0 from a missing one.
    EXPECT_EQ (model.GetInputLevel(), 0.0);
    try
    {
        (void) model.GetLoudness();
        ADD_FAILURE() << "no loudness expected";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ (e.what(), "Asked for loudness of a model that doesn't know how loud it is!");
    }
    model.SetLoudness (-18.5);
    model.SetOutputLevel (12.25);
    EXPECT_EQ (model.GetLoudness(), -18.5);
    EXPECT_TRUE (model.HasOutputLevel());
    EXPECT_EQ (model.GetOutputLevel(), 12.25);

    for (const auto& [inputs, outputs] : { std::pair { 0, 1 }, std::pair { 1, -2 } })
    {
        try
        {
            ProbeModel bad (inputs, outputs, 0);
            ADD_FAILURE() << inputs << ", " << outputs;
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_STREQ (e.what(), "Channel counts must be positive");
        }
    }
}

// Exposes the history of the input-history base.
class HistoryProbe : public neural::Buffer
{
public:
    HistoryProbe() : Buffer (1, 1, 10, 48000.0) {}
    void feed (std::vector<float> block)
    {
        float* p = block.data();
        // Update first, then advance: the new frames go in at the current offset, which then moves
        // past them.
        _update_buffers_ (&p, static_cast<int> (block.size()));
        _advance_input_buffer_ (static_cast<int> (block.size()));
    }
    const std::vector<float>& history() const { return _input_buffers[0]; }
    std::int64_t offset() const { return _input_buffer_offset; }
};

TEST (ModelBase, InputHistoryGrowsToPowersOfTwoAndRewindsTheNewestFrames)
{
    HistoryProbe probe;
    // 32 times the receptive field of 10. The offset starts at 10, so the first frame already has
    // ten zeros behind it.
    EXPECT_EQ (probe.history(), std::vector<float> (320, 0.0f));
    EXPECT_EQ (probe.offset(), 10);

    std::vector<float> block (16);
    float next = 1.0f;
    auto fill = [&]() {
        for (auto& v : block)
            v = next++;
    };
    fill();
    probe.feed (block);
    EXPECT_EQ (probe.history().size(), 1024u); // smallest power of two of at least 32 × 16 + 10
    EXPECT_EQ (probe.offset(), 26);

    // 1024 slots hold the first 63 blocks after the offset; the 64th rewinds.
    for (int k = 1; k < 63; ++k)
    {
        fill();
        probe.feed (block);
    }
    // 63 blocks end at 1018, which leaves 6 free slots, too few for 16 more frames.
    EXPECT_EQ (probe.offset(), 10 + 63 * 16);
    fill();
    probe.feed (block);
    EXPECT_EQ (probe.offset(), 26);
    // The ten frames before the rewind (values 999 … 1008) stand first, then the new block.
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ (probe.history()[static_cast<size_t> (i)], 999.0f + static_cast<float> (i)) << i;
}

} // namespace
