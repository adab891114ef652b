/*
 * Runs the amp stage on models that pass their input through, so blend weights, delays, level and
 * crossfade gain can be read from the output. Windows of three neighbouring positions take their
 * models from a map: windows built from one map share instances where their positions overlap,
 * windows from different maps share none. That sharing decides whether a newly synced window takes
 * over at once or stays pending while the old one fades out. A stage is prepared first, then given
 * a window, then synced or run.
 */
#include "core/amp/AmpStage.h"
#include "core/amp/AmpModelLoader.h"
#include "core/amp/AmpReferenceMatch.h"
#include "core/amp/AmpReferenceMatchTable.h"

#include "neural/dsp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace
{
constexpr double rate = 48000.0;

// The engine's base model passes its input through, so the stage's own arithmetic shows.
std::shared_ptr<neural::DSP> passThrough()
{
    auto model = std::make_shared<neural::DSP> (1, 1, rate);
    model->SetMaxBufferSize (512);
    return model;
}

using Models = std::map<int, std::shared_ptr<neural::DSP>>;

// A window for the centre whose slots take their models from the map, filling it as needed.
std::shared_ptr<AmpModelWindow> window (int centre, Models& models, bool bank = false, bool withRight = false)
{
    auto w = std::make_shared<AmpModelWindow>();
    w->centre = centre;
    w->bank = bank;
    const auto positions = ampWindowIndicesForCenter (centre);
    for (size_t i = 0; i < 3; ++i)
    {
        // The reference reaches into the map, so a model made here is found again by the next
        // window with this position. Centres 4 and 5 built from one map thus have the very models
        // of 4 and 5 in common.
        auto& model = models[positions[i]];
        if (model == nullptr)
            model = passThrough();
        w->slots[i] = { positions[i], model, withRight ? passThrough() : nullptr };
    }
    return w;
}

std::shared_ptr<AmpModelWindow> published (std::shared_ptr<AmpModelWindow> w, std::uint64_t generation)
{
    w->generation = generation;
    return w;
}

float gainOf (int variant, float e)
{
    // 0.05 is 1/20: the level in decibels becomes an amplitude factor, so -6 dB gives about 0.5.
    return std::pow (10.0f, 0.05f * ampReferenceMatchDb (variant, e));
}
} // namespace

TEST (AmpWindowAdoption, BlendWeightsAcrossTheWindow)
{
    Models models;
    const auto w = window (4, models);
    const struct
    {
        // The window holds 3, 4 and 5. A gain between two positions is shared by distance: 4.6
        // gives 5 - 4.6 = 0.4 to position 4 and 0.6 to 5. Below 3 or above 5 the end slot plays
        // alone.
        float gain;
        AmpWindowAdoption::Weights weights;
    } cases[] { { 4.25f, { 0.0f, 0.75f, 0.25f } }, { 2.0f, { 1.0f, 0.0f, 0.0f } }, { 3.0f, { 1.0f, 0.0f, 0.0f } },
                { 5.0f, { 0.0f, 0.0f, 1.0f } },    { 7.0f, { 0.0f, 0.0f, 1.0f } }, { 4.6f, { 0.0f, 0.4f, 0.6f } } };
    for (const auto& c : cases)
    {
        const auto weights = AmpWindowAdoption::calculateAmpWeights (*w, c.gain);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR (weights[i], c.weights[i], 1e-6f) << c.gain << " slot " << i;
    }
}

// The table is measured on the shipped models; the level is its entry at the gain step,
// interpolated between eighths, 2.3 dB lower.
TEST (AmpWindowAdoption, ReferenceLevelOfVariantAndGain)
{
    const auto& T = kAmpReferenceMatchGainDb;
    const struct
    {
        // The column is (gain - 1) * 8: 5.0 reads entry 32, and 4.3125 lands on 26.5, the mean of
        // entries 26 and 27. Gains outside 1 to 9 use the first or last entry, as 0.5 and 12.0
        // show.
        int variant;
        float gain;
        float dB;
    } cases[] { { 0, 1.0f, T[0][0] - 2.3f },  { 0, 9.0f, T[0][64] - 2.3f },
                { 0, 0.5f, T[0][0] - 2.3f },  { 0, 1.0625f, 0.5f * (T[0][0] + T[0][1]) - 2.3f },
                { 1, 5.0f, T[1][32] - 2.3f }, { 2, 9.0f, T[2][64] - 2.3f },
                { 3, 2.0f, T[3][8] - 2.3f },  { 3, 4.3125f, 0.5f * (T[3][26] + T[3][27]) - 2.3f },
                { 1, 12.0f, T[1][64] - 2.3f } };
    for (const auto& c : cases)
        EXPECT_NEAR (ampReferenceMatchDb (c.variant, c.gain), c.dB, 1e-5f) << c.variant << " at " << c.gain;
}

TEST (AmpWindowAdoption, MovingAcrossAWholePositionIsSeamless)
{
    AmpStage stage;
    stage.prepare (rate, 512, 0, 4.6f);
    Models models;
    auto& adoption = stage.adoption;
    adoption.install (published (window (4, models), 1), 4.6f);

    // 3, 4, 5 at 4.6 plays 4 and 5 with 0.4 and 0.6; 4, 5, 6 shares both models.
    const auto next = published (window (5, models), 2);
    adoption.syncPublishedAmpWindow (next, 4.6f, false);
    EXPECT_EQ (adoption.active(), next.get());
    EXPECT_EQ (adoption.crossfade.phase, 0);
    EXPECT_EQ (adoption.pending(), nullptr);
    // Weights follow the slots of the new window: position 4 moves from slot 1 to slot 0 and keeps
    // its 0.4.
    EXPECT_NEAR (adoption.slotWeights[0], 0.4f, 1e-6f);
    EXPECT_NEAR (adoption.slotWeights[1], 0.6f, 1e-6f);
    EXPECT_EQ (adoption.slotWeights[2], 0.0f);
    // The shared models stay in their islands (4 in 1, 5 in 2); 6 takes the free one.
    EXPECT_EQ (adoption.islandMap(), (std::array<int, 3> { 1, 2, 0 }));

    // And back again.
    adoption.syncPublishedAmpWindow (published (window (4, models), 3), 4.4f, false);
    EXPECT_EQ (adoption.crossfade.phase, 0);
    // Position 3 takes island 0, which 6 gives up, while 4 and 5 again keep theirs.
    EXPECT_EQ (adoption.islandMap(), (std::array<int, 3> { 0, 1, 2 }));

    // Other models of the same positions: not continuous, the dip begins.
    Models others;
    adoption.syncPublishedAmpWindow (published (window (4, others), 4), 4.4f, false);
    EXPECT_EQ (adoption.crossfade.phase, 1);
    EXPECT_NE (adoption.pending(), nullptr);
}

TEST (AmpWindowAdoption, DipCrossfadeSequenceAt48kHz)
{
    constexpr int n = 512;
    // Each half of the dip lasts 576 samples, 12 ms at 48 kHz, so with spans of 512 a fade ends 64
    // samples into its second span.
    constexpr int length = 576;
    AmpStage stage;
    stage.prepare (rate, n, 0, 4.0f);
    auto& adoption = stage.adoption;
    // Three separate maps, so no window shares a model with another and each change needs the dip.
    Models first, second, third;
    adoption.install (published (window (4, first), 1), 4.0f);
    const float level = gainOf (0, 4.0f);
    EXPECT_FLOAT_EQ (adoption.referenceGain, level);

    juce::AudioBuffer<float> span (1, n);
    const auto runSpan = [&]
    {
        // A constant input of 1 turns each output sample into the reference level times the
        // crossfade gain.
        for (int i = 0; i < n; ++i)
            span.setSample (0, i, 1.0f);
        stage.processLevelAndCrossfade (span, n, 1, 4.0f, 4.0f);
    };
    const auto expectRamp = [&] (float from, float to, int m)
    {
        // The ramp divides by m, not m - 1: sample m - 1 is still one step short of the target and
        // sample m is the first to hold it. For m = n no held samples are left to check.
        for (int i : { 0, m / 2, m - 1 })
            EXPECT_NEAR (span.getSample (0, i),
                         level * (from + static_cast<float> (i) * (to - from) / static_cast<float> (m)), 1e-5f)
                << i;
        for (int i = m; i < n; ++i)
            ASSERT_NEAR (span.getSample (0, i), level * to, 1e-5f) << i;
    };

    const auto target = published (window (4, second), 2);
    adoption.syncPublishedAmpWindow (target, 4.0f, false);
    EXPECT_EQ (adoption.crossfade.phase, 1);
    EXPECT_EQ (adoption.crossfade.remaining, length);

    runSpan();
    // 512 of 576 steps are done, which leaves a gain of 64/576, about 0.11.
    expectRamp (1.0f, 1.0f - 512.0f / length, n);

    // A newer window during the fade-out replaces the pending one; the fade-out goes on.
    const auto newer = published (window (4, third), 3);
    adoption.syncPublishedAmpWindow (newer, 4.0f, false);
    EXPECT_EQ (adoption.pending(), newer);
    EXPECT_EQ (adoption.crossfade.remaining, 64);

    runSpan();
    // The fade-out reaches zero after 64 samples and the other 448 stay silent: the fade-in waits
    // for the next span. The window that was pending first never becomes active.
    expectRamp (1.0f - 512.0f / length, 0.0f, 64);
    EXPECT_EQ (adoption.active(), newer.get());
    EXPECT_EQ (adoption.pending(), nullptr);
    EXPECT_EQ (adoption.crossfade.phase, 2);

    runSpan();
    expectRamp (0.0f, 512.0f / length, n);
    runSpan();
    expectRamp (512.0f / length, 1.0f, 64);
    EXPECT_EQ (adoption.crossfade.phase, 0);
    EXPECT_EQ (adoption.crossfade.gain, 1.0f);
}

TEST (AmpWindowAdoption, SeamlessWindowDuringAFadeOutTurnsItIntoAFadeIn)
{
    AmpStage stage;
    stage.prepare (rate, 512, 0, 4.0f);
    auto& adoption = stage.adoption;
    Models first, second;
    adoption.install (published (window (4, first), 1), 4.0f);
    adoption.syncPublishedAmpWindow (published (window (4, second), 2), 4.0f, false);

    juce::AudioBuffer<float> span (1, 288);
    span.clear();
    // Half of the 576 samples pass, so the gain stands at 0.5. The input can be silent because the
    // fade counts samples, not signal.
    stage.processLevelAndCrossfade (span, 288, 1, 4.0f, 4.0f);
    EXPECT_NEAR (adoption.crossfade.gain, 0.5f, 1e-6f);

    // The playing models again: no switch, fade back in from the reached gain.
    adoption.syncPublishedAmpWindow (published (window (4, first), 3), 4.0f, false);
    EXPECT_EQ (adoption.crossfade.phase, 2);
    // Climbing from 0.5 to 1 at the same slope takes (1 - 0.5) * 576 = 288 samples. Starting again
    // from 0 would make the level jump.
    EXPECT_EQ (adoption.crossfade.remaining, 288);
    EXPECT_EQ (adoption.pending(), nullptr);

    // Immediate adoption (a bypass) ends any fade at once.
    adoption.syncPublishedAmpWindow (published (window (6, second), 4), 6.0f, true);
    EXPECT_EQ (adoption.active()->generation, 4u);
    EXPECT_EQ (adoption.crossfade.phase, 0);
    EXPECT_EQ (adoption.crossfade.gain, 1.0f);
    EXPECT_FLOAT_EQ (adoption.referenceGain, gainOf (0, 6.0f));
}

TEST (AmpStage, BlendsAlignedModelsAcrossTheGain)
{
    constexpr int n = 64;
    const struct
    {
        // The impulse shows when each position answers. At 4.5 both weights are 0.5: position 4
        // answers in sample 0 and the delayed position 5 in sample 1. At 5.5, positions 5 and 6
        // share one delay and their halves add up to 1 in sample 1.
        bool bank;
        float from, to;
        int centre;
        // Output of an impulse at 0 for samples 0 and 1.
        float at0, at1;
    } cases[] {
        { false, 4.25f, 4.25f, 4, 1.0f, 0.0f },
        { true, 5.5f, 5.5f, 5, 0.0f, 1.0f }, // both positions delayed by one sample
        { true, 4.5f, 4.5f, 4, 0.5f, 0.5f }, // only position 5 is
    };
    for (const auto& c : cases)
    {
        AmpStage stage;
        stage.prepare (rate, n, c.bank ? 1 : 0, c.from);
        Models models;
        stage.adoption.install (published (window (c.centre, models, c.bank), 1), c.from);

        juce::AudioBuffer<float> span (2, n);
        span.clear();
        span.setSample (0, 0, 1.0f);
        stage.processModels (span, n, 1, c.to, false);
        EXPECT_NEAR (span.getSample (0, 0), c.at0, 1e-6f);
        EXPECT_NEAR (span.getSample (0, 1), c.at1, 1e-6f);
        EXPECT_EQ (span.getSample (1, 1), span.getSample (0, 1)) << "mono reaches both outputs";
    }

    // Within one span the weights glide from (0.75, 0.25) to (0.25, 0.75): the two models of
    // different levels show the ramp.
    AmpStage stage;
    stage.prepare (rate, n, 0, 4.25f);
    Models models;
    const auto w = window (4, models);
    stage.adoption.install (published (w, 1), 4.25f);
    juce::AudioBuffer<float> span (1, n);
    for (int i = 0; i < n; ++i)
        span.setSample (0, i, 1.0f);
    // The weights move from those of 4.25, set by install, to those of 4.75. Both models return
    // the constant 1, so the output is the sum of the weights, and two ramps out of step would
    // show as a departure from 1.
    stage.processModels (span, n, 1, 4.75f, false);
    for (int i = 0; i < n; ++i)
        ASSERT_NEAR (span.getSample (0, i), 1.0f, 1e-6f) << "weights keep summing to 1";
    EXPECT_NEAR (stage.adoption.slotWeights[1], 0.25f, 1e-6f);
    EXPECT_NEAR (stage.adoption.slotWeights[2], 0.75f, 1e-6f);
}

TEST (AmpStage, StereoSwitchTiming)
{
    constexpr int n = 480;
    const auto runSpans = [n] (AmpStage& stage, int count, bool identical)
    {
        juce::AudioBuffer<float> span (2, n);
        for (int s = 0; s < count; ++s)
        {
            for (int i = 0; i < n; ++i)
            {
                // The sine runs on across the spans of one call but begins again at phase zero
                // with the next call.
                const float x = std::sin (0.01f * static_cast<float> (s * n + i));
                span.setSample (0, i, x);
                span.setSample (1, i, identical ? x : -x);
            }
            stage.processModels (span, n, 2, 4.0f, true);
        }
        return span;
    };

    // Models whose state cannot be copied: after 6720 samples of catching up, a 1920-sample fade.
    AmpStage stage;
    stage.prepare (rate, n, 0, 4.0f);
    Models models;
    stage.adoption.install (published (window (4, models, false, true), 1), 4.0f);
    // At 48 kHz these are 140 ms, 40 ms and half a second, or 14, 4 and 50 spans of 480 samples.
    EXPECT_EQ (stage.stereo.fadeDelay, 6720);
    EXPECT_EQ (stage.stereo.fadeLength, 1920);
    EXPECT_EQ (stage.stereo.identicalThreshold, 24000);

    const auto dualMono = runSpans (stage, 3, true);
    EXPECT_EQ (stage.stereo.mode, 0);
    EXPECT_TRUE (stage.stereo.syncNeeded);
    for (int i = 0; i < n; ++i)
        ASSERT_EQ (dualMono.getSample (1, i), dualMono.getSample (0, i));

    runSpans (stage, 17, false);
    EXPECT_EQ (stage.stereo.mode, 1) << "8160 of 8640 samples";
    // The 18th differing span completes 6720 + 1920 = 8640 samples, the catching up and the fade
    // together.
    runSpans (stage, 1, false);
    EXPECT_EQ (stage.stereo.mode, 2);
    const auto stereo = runSpans (stage, 1, false);
    for (int i = 0; i < n; ++i)
        ASSERT_EQ (stereo.getSample (1, i), -stereo.getSample (0, i)) << "each channel its own models";

    // One span short of the threshold, so a shorter stretch of matching channels leaves the stage
    // in mode 2.
    runSpans (stage, 49, true);
    EXPECT_EQ (stage.stereo.mode, 2) << "23520 identical samples";
    runSpans (stage, 1, true);
    EXPECT_EQ (stage.stereo.mode, 0);

    // Fast models of one file can be synchronised: true stereo begins at once.
    AmpStage synced;
    synced.prepare (rate, n, 0, 4.0f);
    juce::FileInputStream file (juce::File (KAV_MODEL_FIXTURES_DIR).getChildFile ("a2_c3_seed2.nmod"));
    const auto document = nlohmann::json::parse (file.readEntireStreamAsString().toStdString());
    // Left and right are loaded separately from one document: they have the same weights, but each
    // channel keeps its own running state.
    auto fast = std::make_shared<AmpModelWindow>();
    fast->centre = 2;
    fast->generation = 1;
    for (int i = 0; i < 3; ++i)
        fast->slots[static_cast<size_t> (i)] = { i + 1, ampModelLoading::loadNeuralModelFromJson (document, rate, n),
                                                 ampModelLoading::loadNeuralModelFromJson (document, rate, n) };
    synced.adoption.install (fast, 2.0f);
    runSpans (synced, 3, true);
    // The flag holds through identical input and is cleared by the first span whose channels
    // differ.
    EXPECT_TRUE (synced.stereo.syncNeeded);
    runSpans (synced, 1, false);
    EXPECT_EQ (synced.stereo.mode, 2);
    EXPECT_FALSE (synced.stereo.syncNeeded);
}
