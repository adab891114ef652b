// The neural models the amp stage may play must run without touching the heap once reset, and a
// slimmable model must change width under the audio thread without it allocating or freeing.
#include "support/AllocationCounter.h"

#include "neural/model.h"
#include "neural/slimmable_model.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <random>
#include <thread>
#include <vector>

namespace
{
using kavtest::ScopedAllocationCount;
using nlohmann::json;

// A name that can't be opened leaves the stream in a failed state, on which parse throws, so the
// test stops there instead of going on with an empty model.
json fixture (const char* name)
{
    std::ifstream stream (std::string (KAV_MODEL_FIXTURES_DIR) + "/" + name);
    return json::parse (stream);
}

// The generator starts from the same seed on each call, so a given count and scale yield the same
// weights in every run, and a shorter list is the beginning of a longer one.
std::vector<float> random_weights (const size_t count, const float scale = 0.2f)
{
    std::mt19937 random (17);
    std::uniform_real_distribution<float> uniform (-scale, scale);
    std::vector<float> weights (count);
    for (auto& w : weights)
        w = uniform (random);
    return weights;
}

json document (const char* architecture, const json& config, const std::vector<float>& weights)
{
    return { { "version", "0.5.4" }, { "architecture", architecture }, { "config", config }, { "weights", weights } };
}

// The three dilations make three layers, which is why the weight counts of the callers multiply
// their per-layer sum by 3. Changing the dilations, the kernel size or the head bias here means
// counting again in both WaveNet builders.
json array (const int input_size, const int channels, const int head_size, const char* gating)
{
    return { { "input_size", input_size }, { "condition_size", 1 },  { "channels", channels },
             { "head_size", head_size },   { "head_bias", true },    { "kernel_size", 3 },
             { "dilations", { 1, 2, 4 } }, { "activation", "Tanh" }, { "gating_mode", gating } };
}

// A gated, modulated WaveNet with a condition model and a post-stack head.
json conditioned_wavenet()
{
    auto layer = array (1, 4, 1, "gated");
    layer["conv_pre_film"] = json::object();
    layer["activation_post_film"] = { { "shift", false } };
    layer["head1x1"] = { { "active", true }, { "out_channels", 3 }, { "groups", 1 } };
    // The condition model is a complete document nested in the config. Its 9 weights are 8 for the
    // receptive field and 1 for the bias.
    const json config {
        { "layers", { layer } },
        { "head_scale", 1.0 },
        { "head",
          { { "channels", 2 }, { "out_channels", 1 }, { "kernel_sizes", { 2, 1 } }, { "activation", "Tanh" } } },
        { "condition_dsp", document ("Linear", { { "receptive_field", 8 }, { "bias", true } }, random_weights (9)) }
    };
    // Rechannel 4; per layer: convolution 8 x 4 x 3 + 8, mixin 8, layer 1x1 4 x 4 + 4, head 1x1
    // 3 x 4 + 3, pre-convolution modulation 8 + 8, post-activation 4 + 4; head rechannel 3 + 1;
    // post-stack head 1 x 2 x 2 + 2 and 2 + 1; head scale.
    const size_t per_layer = (8 * 4 * 3 + 8) + 8 + (4 * 4 + 4) + (3 * 4 + 3) + (8 + 8) + (4 + 4);
    // Gating doubles the convolution's outputs from 4 to 8. That gives 171 weights per layer, so
    // the list holds 4 + 513 + 4 + 6 + 3 + 1 = 531.
    return document ("WaveNet", config, random_weights (4 + 3 * per_layer + 4 + 6 + 3 + 1));
}

// Only the first array can be slimmed; the second takes its 8 channels as input and has a fixed
// width of 4. The weights are counted at full width: 884 for the first array, 265 for the second
// and 1 for the head scale, 1150 in all.
json slimmable_wavenet()
{
    auto first = array (1, 8, 4, "none");
    first["slimmable"] = { { "method", "slice_channels_uniform" },
                           { "kwargs", { { "allowed_channels", { 2, 4, 8 } } } } };
    const json config { { "layers", { first, array (8, 4, 1, "none") } }, { "head_scale", 1.0 } };
    const size_t first_count = 8 + 3 * ((8 * 8 * 3 + 8) + 8 + (8 * 8 + 8)) + (8 * 4 + 4);
    const size_t second_count = 4 * 8 + 3 * ((4 * 4 * 3 + 4) + 4 + (4 * 4 + 4)) + (4 + 1);
    return document ("WaveNet", config, random_weights (first_count + second_count + 1));
}

std::unique_ptr<neural::DSP> load (const json& d)
{
    return neural::get_dsp (d, neural::DspLoadOptions { false });
}

TEST (NeuralModelAllocation, EveryArchitectureProcessesWithoutTheHeap)
{
    auto general = fixture ("a2_c8_seed1.nmod");
    general["config"]["layers"][0].erase ("bottleneck"); // the general model, not the fast path
    struct Model
    {
        const char* name;
        json document;
    };
    // The weight counts follow from the configs. The second LSTM layer is fed by 8 units instead
    // of 1, so its matrix grows from 4 x 8 x 9 to 8 x 64. The first ConvNet block reads one
    // channel and the other three read four, hence 8 once and 32 three times. The long Linear
    // model uses a scale of 0.01: with input peaks of 0.3, its 8192 weights can't sum beyond about
    // 25.
    const Model models[] = {
        { "general WaveNet", general },
        { "conditioned WaveNet", conditioned_wavenet() },
        { "slimmable WaveNet", slimmable_wavenet() },
        { "LSTM", document ("LSTM", { { "num_layers", 2 }, { "input_size", 1 }, { "hidden_size", 8 } },
                            random_weights (4 * 8 * 9 + 48 + 8 * 64 + 48 + 9)) },
        { "ConvNet",
          document (
              "ConvNet",
              { { "channels", 4 }, { "dilations", { 1, 2, 4, 8 } }, { "batchnorm", true }, { "activation", "Tanh" } },
              std::vector<float> (8 + 17 + 3 * (32 + 17) + 5, 0.5f)) },
        { "Linear, direct",
          document ("Linear", { { "receptive_field", 200 }, { "bias", true } }, random_weights (201)) },
        { "Linear, partitioned",
          document ("Linear", { { "receptive_field", 8192 }, { "bias", false } }, random_weights (8192, 0.01f)) },
    };
    std::vector<float> input (4096), output (4096);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = 0.3f * std::sin (0.01f * static_cast<float> (i));

    for (const auto& m : models)
    {
        auto model = load (m.document);
        // The cast gives null for models without the interface, which skip this step. The width is
        // chosen before Reset, so the model is prepared with it already set.
        if (auto* slimmable = dynamic_cast<neural::SlimmableModel*> (model.get()))
            slimmable->SetSlimmableSize (0.0);
        model->Reset (48000.0, 256);
        // Opened only after loading and Reset, both of which may allocate.
        const ScopedAllocationCount count;
        // One round is 1190 samples, so eight make 9520, enough to fill the 8192-sample history of
        // the longest model.
        for (int round = 0; round < 8; ++round)
            for (const int n : { 256, 1, 77, 256, 600 }) // 600: longer than prepared, run in pieces
            {
                float* x = input.data();
                float* y = output.data();
                model->process (&x, &y, n);
            }
        EXPECT_EQ (count.counts().allocations, 0u) << m.name;
        EXPECT_EQ (count.counts().frees, 0u) << m.name;
        // The last call of the last round wrote 600 samples, so this range holds the output of
        // that one call.
        for (int i = 0; i < 600; ++i)
            ASSERT_TRUE (std::isfinite (output[static_cast<size_t> (i)])) << m.name;
    }
}

// Widths change from another thread while the audio thread plays: no allocation or free on the
// audio thread, no silent block and no NaN.
TEST (NeuralModelAllocation, SlimmableWidthChangesWhilePlaying)
{
    auto model = load (slimmable_wavenet());
    // The reference form of the cast throws if the model can't be slimmed, so the test can't go on
    // without the feature it is about.
    auto& slimmable = dynamic_cast<neural::SlimmableModel&> (*model);
    slimmable.SetSlimmableSize (0.0);
    model->Reset (48000.0, 128);

    std::atomic<bool> playing { true };
    std::atomic<int> changes { 0 };
    std::thread resizer (
        [&]
        {
            const double sizes[] = { 0.5, 1.0, 0.0, 0.7, 0.2 };
            for (int i = 0; playing; ++i)
            {
                slimmable.SetSlimmableSize (sizes[i % 5]);
                ++changes;
                std::this_thread::sleep_for (std::chrono::milliseconds (2));
            }
        });

    std::vector<float> block (128);
    kavtest::AllocationCounts total;
    bool silent_block = false, not_finite = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (400);
    for (int b = 0; std::chrono::steady_clock::now() < end; ++b)
    {
        // The sample index runs on across blocks, so the sine has no jumps at block borders. The
        // offset and the sine keep whole blocks from being zero, so a silent block must come from
        // the model.
        for (int i = 0; i < 128; ++i)
            block[static_cast<size_t> (i)] = 0.3f * std::sin (0.05f * static_cast<float> (b * 128 + i)) + 0.05f;
        float* p = block.data();
        {
            const ScopedAllocationCount count;
            // Input and output are the same buffer, which is why the block is filled afresh on
            // each pass.
            model->process (&p, &p, 128);
            total.allocations += count.counts().allocations;
            total.frees += count.counts().frees;
        }
        float energy = 0.0f;
        for (const float v : block)
        {
            // Needs its own check: a NaN makes the energy NaN, which doesn't compare equal to
            // zero.
            not_finite = not_finite || ! std::isfinite (v);
            energy += v * v;
        }
        silent_block = silent_block || energy == 0.0f;
        std::this_thread::sleep_for (std::chrono::microseconds (200));
    }
    // Cleared before the join, or the resizer would loop forever. The join must come before the
    // model goes out of scope, as the thread holds a reference to it.
    playing = false;
    resizer.join();

    // Shows that the resizer really ran beside the audio; without changes, the zero counts below
    // would prove little.
    EXPECT_GT (changes.load(), 20);
    EXPECT_EQ (total.allocations, 0u);
    EXPECT_EQ (total.frees, 0u);
    EXPECT_FALSE (silent_block);
    EXPECT_FALSE (not_finite);
}
} // namespace
