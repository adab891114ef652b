#include "core/amp/ModelRateIsland.h"
#include "core/amp/AmpModelLoader.h"

#include "neural/dsp.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
// The engine's base model passes its input through: a rate island around it is a pure delay.
struct PassThroughModel : neural::DSP
{
    explicit PassThroughModel (int maxBlock) : neural::DSP (1, 1, 48000.0) { SetMaxBufferSize (maxBlock); }
};

std::vector<float> runThrough (ModelRateIsland& island, neural::DSP& model, std::vector<float> signal, int span)
{
    for (size_t start = 0; start < signal.size(); start += static_cast<size_t> (span))
    {
        const auto n = std::min (static_cast<size_t> (span), signal.size() - start);
        island.process (model, signal.data() + start, static_cast<int> (n));
    }
    return signal;
}

} // namespace

TEST (ModelRateIsland, ConfigurationPerHostRate)
{
    struct Case
    {
        double rate;
        int block;
        bool resampling;
        int priming;
    };
    const Case cases[] {
        { 48000.0, 512, false, 16 },
        { 48000.4, 512, false, 16 },
        { 0.0, 512, false, 16 },
        // Just above the model rate the priming covers the output side's margin (see the delay test).
        { 48000.6, 512, true, 18 },
        { 50000.0, 128, true, 18 },
        { 44100.0, 512, true, 21 },
        { 96000.0, 512, true, 16 },
        { 88200.0, 128, true, 16 },
        { 192000.0, 512, true, 16 },
        { 22050.0, 512, true, 30 },
        { 8000.0, 64, true, 60 },
    };
    for (const auto& c : cases)
    {
        ModelRateIsland island;
        island.prepare (c.rate, 48000.0, c.block);
        SCOPED_TRACE (c.rate);
        EXPECT_EQ (island.isResampling(), c.resampling);
        EXPECT_EQ (island.getPriming(), c.priming);
        if (! c.resampling)
        {
            EXPECT_EQ (island.getLatency(), 0);
        }
    }

    // Below the model rate the latency keeps its formula; above it the delay test measures it.
    for (const auto& [rate, latency] :
         { std::pair { 44100.0, 23 }, std::pair { 22050.0, 18 }, std::pair { 8000.0, 14 } })
    {
        ModelRateIsland island;
        island.prepare (rate, 48000.0, 512);
        EXPECT_EQ (island.getLatency(), latency) << rate;
    }
}

// A host compensates exactly the latency reported, so it must be the island's real delay: the
// phase delay of a low tone, fitted over a second of output, within half a sample, whatever the
// spans and however long the island has played.
TEST (ModelRateIsland, ReportedLatencyIsTheRealDelay)
{
    constexpr double frequency = 250.0;
    for (const double rate : { 44100.0, 48000.0, 48000.6, 50000.0, 88200.0, 96000.0, 176400.0, 192000.0 })
        for (const int span : { 128, 100, 37, 7 })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, span " << span);
            ModelRateIsland island;
            island.prepare (rate, 48000.0, 128);
            PassThroughModel model (static_cast<int> (std::ceil (128 * 48000.0 / rate)) + 1);

            const auto length = static_cast<size_t> (1.5 * rate);
            const double w = 2.0 * juce::MathConstants<double>::pi * frequency / rate;
            std::vector<float> tone (length);
            for (size_t i = 0; i < length; ++i)
                tone[i] = static_cast<float> (0.5 * std::sin (w * static_cast<double> (i)));
            const auto out = runThrough (island, model, tone, span);

            // Least squares of out = a sin (w i) + b cos (w i) over the last second; out is
            // 0.5 sin (w (i - d)), so d = atan2 (-b, a) / w.
            double ss = 0.0, sc = 0.0, cc = 0.0, ys = 0.0, yc = 0.0;
            for (size_t i = length / 3; i < length; ++i)
            {
                const double si = std::sin (w * static_cast<double> (i)), ci = std::cos (w * static_cast<double> (i));
                ss += si * si;
                sc += si * ci;
                cc += ci * ci;
                ys += out[i] * si;
                yc += out[i] * ci;
            }
            const double det = ss * cc - sc * sc;
            const double a = (ys * cc - yc * sc) / det;
            const double b = (yc * ss - ys * sc) / det;
            const double delay = std::atan2 (-b, a) / w;
            EXPECT_NEAR (std::hypot (a, b), 0.5, 0.01);
            EXPECT_NEAR (delay, island.getLatency(), 0.5);
        }
}

TEST (ModelRateIsland, CopiedStateContinuesIdentically)
{
    std::vector<float> noise (1024);
    juce::Random random (7);
    for (auto& x : noise)
        x = random.nextFloat() - 0.5f;

    for (const double rate : { 44100.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        ModelRateIsland left, right;
        left.prepare (rate, 48000.0, 128);
        right.prepare (rate, 48000.0, 128);
        PassThroughModel model (160);

        runThrough (left, model, noise, 128);
        ASSERT_TRUE (right.copyStateFrom (left));
        EXPECT_EQ (runThrough (left, model, noise, 128), runThrough (right, model, noise, 128));
    }

    ModelRateIsland prepared, otherBlock, notResampling, alsoNotResampling;
    prepared.prepare (44100.0, 48000.0, 128);
    otherBlock.prepare (44100.0, 48000.0, 256);
    notResampling.prepare (48000.0, 48000.0, 128);
    alsoNotResampling.prepare (48000.0, 48000.0, 512);
    EXPECT_FALSE (otherBlock.copyStateFrom (prepared));
    EXPECT_FALSE (notResampling.copyStateFrom (prepared));
    EXPECT_TRUE (alsoNotResampling.copyStateFrom (notResampling));
}

TEST (ModelRateIsland, EmptyAndOverlongSpansLeaveTheStreamIntact)
{
    std::vector<float> signal (640);
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = std::sin (0.05f * static_cast<float> (i));

    ModelRateIsland reference, interrupted;
    reference.prepare (44100.0, 48000.0, 64);
    interrupted.prepare (44100.0, 48000.0, 64);
    PassThroughModel model (70);

    const std::vector<float> firstHalf (signal.begin(), signal.begin() + 320);
    const std::vector<float> secondHalf (signal.begin() + 320, signal.end());
    runThrough (reference, model, firstHalf, 64);
    runThrough (interrupted, model, firstHalf, 64);

    // Longer than the input queue holds: silence instead of an overrun, nothing consumed.
    std::vector<float> overlong (1000, 0.5f);
    interrupted.process (model, overlong.data(), static_cast<int> (overlong.size()));
    EXPECT_TRUE (std::all_of (overlong.begin(), overlong.end(), [] (float x) { return x == 0.0f; }));
    float untouched = 0.25f;
    interrupted.process (model, &untouched, 0);
    EXPECT_EQ (untouched, 0.25f);

    EXPECT_EQ (runThrough (interrupted, model, secondHalf, 64), runThrough (reference, model, secondHalf, 64));
}

// Bad values reaching a model (or arising in it) must not silence it for good: the island's
// output stays finite, and once the model's receptive field has seen clean input again it plays
// at the level of a model that never saw them.
TEST (ModelRateIsland, RecoversFromValuesThatAreNotFinite)
{
    juce::FileInputStream file (juce::File (KAV_MODEL_FIXTURES_DIR).getChildFile ("a2_c3_seed2.nmod"));
    const auto document = nlohmann::json::parse (file.readEntireStreamAsString().toStdString());
    constexpr int span = 128;

    for (const double rate : { 48000.0, 44100.0, 96000.0 })
        for (const float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, " << bad);
            const auto model = ampModelLoading::loadNeuralModelFromJson (document, rate, span);
            const auto reference = ampModelLoading::loadNeuralModelFromJson (document, rate, span);
            ModelRateIsland island, clean;
            island.prepare (rate, 48000.0, span);
            clean.prepare (rate, 48000.0, span);

            const auto length = static_cast<size_t> (rate);
            std::vector<float> signal (length);
            for (size_t i = 0; i < length; ++i)
                signal[i] = 0.3f
                            * static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi * 220.0
                                                            * static_cast<double> (i) / rate));
            auto spoiled = signal;
            const auto burst = static_cast<size_t> (0.1 * rate);
            std::fill (spoiled.begin() + static_cast<long> (burst), spoiled.begin() + static_cast<long> (burst) + 5,
                       bad);

            const auto out = runThrough (island, *model, spoiled, span);
            const auto expected = runThrough (clean, *reference, signal, span);
            ASSERT_TRUE (std::all_of (out.begin(), out.end(), [] (float x) { return std::isfinite (x); }));

            // Within a quarter of a second of the bad samples, and from then on.
            const auto from = burst + static_cast<size_t> (0.25 * rate);
            double level = 0.0, expectedLevel = 0.0;
            for (size_t i = from; i < length; ++i)
            {
                level += static_cast<double> (out[i]) * out[i];
                expectedLevel += static_cast<double> (expected[i]) * expected[i];
            }
            ASSERT_GT (expectedLevel, 0.0);
            EXPECT_NEAR (10.0 * std::log10 (level / expectedLevel), 0.0, 0.1);
        }
}
