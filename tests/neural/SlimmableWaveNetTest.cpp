/*
 * Tests a WaveNet whose layer arrays can be cut to fewer channels while it is loaded. A requested
 * size picks a width, the cut network is prepared when the size is set, and process swaps it in at
 * the start of a block. The tests therefore set a size, run a block and only then look at the
 * active channels. Weight lists are random but have the exact length the configuration needs,
 * which is obtained from the network's own error message.
 */
#include "neural/NeuralFixtures.h"

#include "neural/model.h"
#include "neural/slimmable_wavenet.h"
#include "neural/slimmable_wavenet_cut.h"
#include "neural/wavenet.h"
#include "neural/wavenet_config.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <regex>

namespace
{
using kav::test::failure_of;
using kav::test::run_blocks;
using kav::test::test_signal;
using neural::slimmable_wavenet::SlimmableWavenet;
using nlohmann::json;

json layer_array (const int input_size, const int channels, const int head_size, const json& slimmable)
{
    json a { { "input_size", input_size }, { "condition_size", 1 }, { "channels", channels },
             { "head_size", head_size },   { "head_bias", true },   { "kernel_size", 3 },
             { "dilations", { 1, 2 } },    { "activation", "Tanh" } };
    // A null argument leaves the key out altogether.
    if (! slimmable.is_null())
        a["slimmable"] = slimmable;
    return a;
}

json slimmable (const json& allowed)
{
    return { { "method", "slice_channels_uniform" }, { "kwargs", { { "allowed_channels", allowed } } } };
}

// Two arrays of 16 and 8 channels; the first may be cut to 4, 8 or 16.
json two_arrays()
{
    // The arrays must fit together: the second takes the 16 channels of the first as its input.
    // Its own list holds one width, so it stays at 8 channels at each size.
    return { { "layers",
               { layer_array (1, 16, 8, slimmable ({ 4, 8, 16 })), layer_array (16, 8, 1, slimmable ({ 8 })) } },
             { "head_scale", 1.0 } };
}

// The weight count of the full network, as its own constructor states it.
size_t weight_count (const json& config)
{
    auto parsed = neural::wavenet::parse_config_json (config, 48000.0);
    // Offers about a million values, far more than these networks use, so that the constructor
    // refuses them and names the number it did assign. Any other error text fails the check below.
    const auto failure = failure_of ([&] { parsed.create (std::vector<float> (1 << 20), 48000.0); });
    std::smatch match;
    EXPECT_TRUE (std::regex_search (failure.text, match, std::regex ("assigned ([0-9]+) weights"))) << failure.text;
    return std::stoul (match[1]);
}

json document (const json& config, const std::vector<float>& weights)
{
    return { { "version", "0.5.4" },
             { "architecture", "WaveNet" },
             { "config", config },
             { "weights", weights },
             { "sample_rate", 48000.0 } };
}

std::vector<float> random_weights (const size_t count, const unsigned seed, const float scale = 0.3f)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> uniform (-scale, scale);
    std::vector<float> weights (count);
    for (auto& w : weights)
        w = uniform (random);
    return weights;
}

std::unique_ptr<neural::DSP> load (const json& d)
{
    // Unlike a plain reset helper, this leaves the model unprepared: each test calls Reset itself,
    // since its order relative to SetSlimmableSize is part of what is tested.
    return neural::get_dsp (d, neural::DspLoadOptions { false });
}

TEST (SlimmableWaveNet, SizesChooseChannelsAndSwapAtTheNextBlock)
{
    const auto config = two_arrays();
    auto model = load (document (config, random_weights (weight_count (config), 1)));
    auto& slim = dynamic_cast<SlimmableWavenet&> (*model);
    // Three widths divide the range 0 to 1 into thirds; the single width of the second array adds
    // no breakpoint.
    EXPECT_EQ (slim.GetSlimmableSizeBreakpoints(), (std::vector<double> { 1.0 / 3.0, 2.0 / 3.0 }));
    EXPECT_EQ (slim.GetPrewarmSamples(), 0);
    EXPECT_EQ (slim.GetActiveChannels(), (std::vector<int> { 16, 8 }));

    // As the processor does it: the smallest size, then the reset, which also sizes this model.
    slim.SetSlimmableSize (0.0);
    slim.Reset (48000.0, 64);
    EXPECT_EQ (slim.mMaxBufferSize, 64);
    EXPECT_EQ (slim.GetActiveChannels(), (std::vector<int> { 16, 8 })) << "swapped only by process";

    const auto signal = test_signal (64, 3);
    struct Step
    {
        double size;
        std::vector<int> channels;
    };
    // 0.5 lies between 1/3 and 2/3 and picks the middle width, 8. Sizes beyond either end act like
    // that end, and NaN after -1 leaves the smallest width playing.
    const Step steps[] = { { 0.0, { 4, 8 } },  { 0.5, { 8, 8 } },  { 1.0, { 16, 8 } },
                           { 2.0, { 16, 8 } }, { -1.0, { 4, 8 } }, { std::nan (""), { 4, 8 } } };
    for (size_t i = 0; i < std::size (steps); ++i)
    {
        // The first step sets no size, so the change asked for before the reset must have survived
        // it.
        if (i > 0)
            slim.SetSlimmableSize (steps[i].size);
        run_blocks (slim, signal, 64);
        EXPECT_EQ (slim.GetActiveChannels(), steps[i].channels) << "size " << steps[i].size;
    }

    // Asking for the playing size withdraws a change still waiting.
    slim.SetSlimmableSize (1.0);
    slim.SetSlimmableSize (0.0);
    run_blocks (slim, signal, 64);
    EXPECT_EQ (slim.GetActiveChannels(), (std::vector<int> { 4, 8 }));

    // Without allowed channels an array is listed as 1 … channels.
    auto uniform = config;
    // Four channels without a list give the widths 1 to 4, hence breakpoints at quarters. The
    // input size of the second array has to follow the new channel count.
    uniform["layers"][0]["slimmable"] = { { "method", "slice_channels_uniform" } };
    uniform["layers"][0]["channels"] = 4;
    uniform["layers"][1]["input_size"] = 4;
    uniform["layers"][0]["head_size"] = 8;
    auto listed = load (document (uniform, random_weights (weight_count (uniform), 2)));
    EXPECT_EQ (dynamic_cast<SlimmableWavenet&> (*listed).GetSlimmableSizeBreakpoints(),
               (std::vector<double> { 0.25, 0.5, 0.75 }));
}

// With every weight the cut drops set to zero, the channels it removes carry nothing in the
// full network, so the cut network must play exactly what the full one plays.
TEST (SlimmableWaveNet, CutNetworkPlaysWhatTheFullNetworkPlaysWithoutTheDroppedChannels)
{
    auto config = two_arrays();
    // These options bring further groups of weights, which the cut has to walk through and slice
    // correctly.
    config["layers"][0]["conv_post_film"] = { { "shift", false } };
    config["layers"][0]["head1x1"] = { { "active", true }, { "out_channels", 5 }, { "groups", 1 } };
    config["layers"][1]["input_mixin_pre_film"] = { { "shift", true } };
    const auto count = weight_count (config);
    auto parsed = neural::wavenet::parse_config_json (config, 48000.0);

    for (const std::vector<int>& channels : { std::vector<int> { 4, 8 }, std::vector<int> { 8, 8 } })
    {
        std::vector<float> positions (count);
        // Each weight is replaced by its own index, so the list the cut returns names the
        // positions it keeps. A float holds whole numbers exactly up to 2^24, well above this
        // count.
        for (size_t i = 0; i < count; ++i)
            positions[i] = static_cast<float> (i);
        const auto kept = neural::slimmable_wavenet::cut_network (parsed.layers, channels, positions).weights;
        auto weights = random_weights (count, 7);
        std::vector<float> masked (count, 0.0f);
        // Kept positions get their random weight and all others stay zero, so the two networks
        // differ in width but not in what they compute.
        for (const float position : kept)
            masked[static_cast<size_t> (position)] = weights[static_cast<size_t> (position)];

        auto full = load (document (config, masked));
        auto& slim = dynamic_cast<SlimmableWavenet&> (*full);
        // The reference is created directly from the configuration and plays at full width, as no
        // size is ever set on it.
        auto reference = neural::wavenet::parse_config_json (config, 48000.0).create (masked, 48000.0);
        // Matches the load option of the other model; both must start from the same state for the
        // samples to agree.
        reference->SetPrewarmOnReset (false);
        reference->Reset (48000.0, 32);
        // Sizes that lead to the first width, 4, and the second, 8.
        slim.SetSlimmableSize (channels[0] == 4 ? 0.0 : 0.5);
        slim.Reset (48000.0, 32);

        const auto signal = test_signal (500, 4);
        const auto expected = run_blocks (*reference, signal, 32);
        const auto output = run_blocks (slim, signal, 32);
        // Checked after playing, because the cut network is swapped in by process. Without this
        // the comparison could be of the full network with itself.
        ASSERT_EQ (slim.GetActiveChannels(), channels);
        double largest = 0.0, level = 0.0;
        for (size_t t = 0; t < signal.size(); ++t)
        {
            largest = std::max (largest, static_cast<double> (std::abs (output[t] - expected[t])));
            level = std::max (level, static_cast<double> (std::abs (expected[t])));
        }
        // Rules out a pass in which both networks are merely silent.
        EXPECT_GT (level, 0.01);
        EXPECT_LE (largest, 1e-5) << channels[0];
    }
}

TEST (SlimmableWaveNet, CutsItCannotMakeFailWhenAsked)
{
    // Loads at full width; the cut is refused when a smaller width is asked for.
    auto config = two_arrays();
    config["layers"][0].erase ("head_size");
    config["layers"][0].erase ("head_bias");
    // A head given as an object may have a longer kernel, which the full network can play but the
    // cut does not support.
    config["layers"][0]["head"] = { { "out_channels", 8 }, { "kernel_size", 3 }, { "bias", true } };
    auto model = load (document (config, random_weights (weight_count (config), 3)));
    auto& slim = dynamic_cast<SlimmableWavenet&> (*model);
    // The refusal comes from SetSlimmableSize itself, not from a later process call, and the
    // network already playing goes on.
    EXPECT_EQ (failure_of ([&] { slim.SetSlimmableSize (0.0); }).text,
               "SlimmableWavenet: head rechannel kernel_size must be 1 (slimming with head kernel_size > 1 is not "
               "implemented)");
    slim.Reset (48000.0, 16);
    run_blocks (slim, test_signal (16, 1), 16);
    EXPECT_EQ (slim.GetActiveChannels(), (std::vector<int> { 16, 8 })) << "the failed cut changed nothing";

    // A weight list the cut cannot walk is refused, never read past its end.
    const auto parsed = neural::wavenet::parse_config_json (two_arrays(), 48000.0);
    EXPECT_EQ (failure_of (
                   [&] {
                       neural::slimmable_wavenet::cut_network (parsed.layers, { 4, 8 }, std::vector<float> (10));
                   })
                   .text,
               "SlimmableWavenet: the weight list does not have the layout of its layer arrays");
    // The same short list is used, yet the error names the width: channel counts are checked
    // before any weights are walked.
    EXPECT_EQ (failure_of (
                   [&] {
                       neural::slimmable_wavenet::cut_network (parsed.layers, { 0, 8 }, std::vector<float> (10));
                   })
                   .text,
               "SlimmableWavenet: allowed_channels entries must be >= 1");
}

} // namespace
