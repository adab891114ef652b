/*
 * Compares the fast network with a plain double-precision version of its equations, over several
 * block lengths and instruction sets. The other tests cover in-place use, ring sizes, copying of
 * state and the config shapes the fast path accepts. Models are loaded from fixtures, given their
 * largest block through Reset, and then fed in blocks that must join without a seam. The global
 * allocation operators are replaced for the whole program, so a test can switch on a counter
 * around process() and require that it stays at zero.
 */
#include "neural/NeuralFixtures.h"

#include "neural/a2_fast_config.h"
#include "neural/a2_fast_model.h"
#include "neural/model.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <new>

// Counts heap allocations while a test asks for it, to hold process() to the real-time rule.
namespace
{
std::atomic<bool> gCountAllocations { false };
std::atomic<long> gAllocations { 0 };

// Serves the replaced operator new forms below. The size is raised to at least 1 and rounded up to
// a multiple of the alignment, which aligned_alloc may demand: 100 bytes at alignment 64 become
// (100 + 63) / 64 * 64 = 128. Ordinary alignments go to malloc.
void* counted_allocation (const std::size_t size, const std::size_t alignment)
{
    // Requests made while the flag is off are served but not counted, so loading and test
    // reporting do not disturb the result.
    if (gCountAllocations.load())
        ++gAllocations;
    const std::size_t rounded = (std::max<std::size_t> (size, 1) + alignment - 1) / alignment * alignment;
    void* p = alignment <= alignof (std::max_align_t) ? std::malloc (rounded) : std::aligned_alloc (alignment, rounded);
    // Operator new must throw rather than return null, because its callers do not test the
    // pointer.
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}
} // namespace

// These replacements have to stand in the global namespace. They must cover the array and aligned
// forms too, or an aligned buffer allocated inside process() could escape the counter.
void* operator new (std::size_t size) { return counted_allocation (size, alignof (std::max_align_t)); }
void* operator new[] (std::size_t size) { return counted_allocation (size, alignof (std::max_align_t)); }
void* operator new (std::size_t size, std::align_val_t a) { return counted_allocation (size, static_cast<std::size_t> (a)); }
void* operator new[] (std::size_t size, std::align_val_t a)
{
    return counted_allocation (size, static_cast<std::size_t> (a));
}
// Memory from malloc and from aligned_alloc is both released by free, so the size and alignment
// arguments can be ignored in all these forms.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

namespace
{
using namespace neural::wavenet::a2_fast;
using neural::kernel_isa_available;
using neural::KernelIsa;
using kav::test::load_fixture;
using kav::test::run_blocks;
using kav::test::test_signal;
using nlohmann::json;

// The network straight from its equations, in double precision over the whole signal, reading
// the weights in file order: rechannel; per layer convolution (out, in, tap), bias, input mixin,
// 1×1 (out, in), 1×1 bias; head convolution (channel, tap), head bias, head scale.
std::vector<double> reference_output (const std::vector<float>& weights, const int channels,
                                      const std::vector<float>& x)
{
    // The channel count must match the file, since it alone decides how the flat weight list is
    // cut up.
    const int C = channels;
    const auto n = static_cast<long> (x.size());
    size_t next = 0;
    // Takes the next weight in file order. The order of the calls below is therefore the file
    // layout, and moving one would shift everything after it; at() throws if the list is too
    // short.
    auto w = [&]() { return static_cast<double> (weights.at (next++)); };

    // r is the signal handed from layer to layer, one row per channel; head collects what the
    // layers contribute to the output.
    std::vector<std::vector<double>> r (static_cast<size_t> (C), std::vector<double> (x.size()));
    std::vector<std::vector<double>> head (static_cast<size_t> (C), std::vector<double> (x.size(), 0.0));
    for (int c = 0; c < C; ++c)
    {
        const double g = w();
        for (long s = 0; s < n; ++s)
            r[static_cast<size_t> (c)][static_cast<size_t> (s)] = g * x[static_cast<size_t> (s)];
    }
    for (int l = 0; l < kNumLayers; ++l)
    {
        const int K = kKernelSizes[static_cast<size_t> (l)];
        const int d = kDilations[static_cast<size_t> (l)];
        // Stored by output, then input, then tap. With C = 3 and K = 6, the weight for output 1,
        // input 2, tap 4 is at (1 * 3 + 2) * 6 + 4 = 34.
        std::vector<double> conv (static_cast<size_t> (C * C * K));
        for (auto& v : conv)
            v = w();
        std::vector<double> bias (static_cast<size_t> (C)), mixin (static_cast<size_t> (C)),
            u (static_cast<size_t> (C * C)), ubias (static_cast<size_t> (C));
        // The order of this list is the order in the file: the four blocks are read one after
        // another.
        for (auto* list : { &bias, &mixin, &u, &ubias })
            for (auto& v : *list)
                v = w();

        std::vector<std::vector<double>> a (static_cast<size_t> (C), std::vector<double> (x.size()));
        for (long s = 0; s < n; ++s)
            for (int i = 0; i < C; ++i)
            {
                // The mixin adds the raw input sample to every layer, not the signal coming from
                // the layer before.
                double z = bias[static_cast<size_t> (i)] + mixin[static_cast<size_t> (i)] * x[static_cast<size_t> (s)];
                for (int j = 0; j < C; ++j)
                    for (int t = 0; t < K; ++t)
                    {
                        // The last tap reads the current sample and tap 0 the oldest. With K = 3
                        // and d = 4 the taps read s - 8, s - 4 and s.
                        const long past = s - static_cast<long> (K - 1 - t) * d;
                        // Samples before the start count as silence, which matches a model that
                        // starts from a cleared history.
                        if (past >= 0)
                            z += conv[static_cast<size_t> ((i * C + j) * K + t)]
                                 * r[static_cast<size_t> (j)][static_cast<size_t> (past)];
                    }
                // Leaky ReLU with slope 0.01: -2 becomes -0.02.
                a[static_cast<size_t> (i)][static_cast<size_t> (s)] = z >= 0.0 ? z : 0.01 * z;
            }
        // A separate pass, because the convolution above reads earlier samples of r. Updating r in
        // the same loop would feed this layer's own output back into its later samples.
        for (long s = 0; s < n; ++s)
            for (int i = 0; i < C; ++i)
            {
                const auto si = static_cast<size_t> (s);
                // The head takes the activated signal itself, before the 1×1 product, and sums it
                // over all layers.
                head[static_cast<size_t> (i)][si] += a[static_cast<size_t> (i)][si];
                double sum = ubias[static_cast<size_t> (i)];
                for (int j = 0; j < C; ++j)
                    sum += u[static_cast<size_t> (i * C + j)] * a[static_cast<size_t> (j)][si];
                // The 1×1 result is added to the layer's input, so r carries a running sum into
                // the next layer.
                r[static_cast<size_t> (i)][si] += sum;
            }
    }
    std::vector<double> head_weights (static_cast<size_t> (C * kHeadKernelSize));
    for (auto& v : head_weights)
        v = w();
    const double head_bias = w();
    const double head_scale = w();
    // Together with at() this shows that the layout uses up the list exactly: one weight too few
    // throws, one too many fails here.
    EXPECT_EQ (next, weights.size());

    std::vector<double> y (x.size());
    for (long s = 0; s < n; ++s)
    {
        double sum = head_bias;
        for (int j = 0; j < C; ++j)
            for (int t = 0; t < kHeadKernelSize; ++t)
            {
                const long past = s - (kHeadKernelSize - 1 - t);
                if (past >= 0)
                    sum += head_weights[static_cast<size_t> (j * kHeadKernelSize + t)]
                           * head[static_cast<size_t> (j)][static_cast<size_t> (past)];
            }
        // The scale is applied last and so multiplies the bias as well.
        y[static_cast<size_t> (s)] = sum * head_scale;
    }
    return y;
}

std::unique_ptr<neural::DSP> load (const json& document)
{
    return neural::get_dsp (document, neural::DspLoadOptions { false });
}

// The two widths are separate types, so the 8-channel one is tried first. The reference cast then
// throws for anything that is not the 3-channel one, so a wrong model cannot pass unnoticed.
void set_isa (neural::DSP& model, const KernelIsa isa)
{
    if (auto* wide = dynamic_cast<A2FastModel<8>*> (&model))
        wide->SetKernelIsa (isa);
    else
        dynamic_cast<A2FastModel<3>&> (model).SetKernelIsa (isa);
}

// Expects b to hold at least as many values as a, because the loop runs over a.
double largest_difference (const std::vector<float>& a, const std::vector<double>& b)
{
    double largest = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        largest = std::max (largest, std::abs (static_cast<double> (a[i]) - b[i]));
    return largest;
}

TEST (FastWaveNet, MatchesTheLayerEquationsForEveryBlockSizeAndInstructionSet)
{
    // With blocks of 4096 the rings hold 8192 frames, as the ring size test below shows, so 9000
    // samples go past their end.
    const auto signal = test_signal (9000, 7);
    for (const auto& [file, channels] : { std::pair { "a2_c8_seed1.nmod", 8 }, std::pair { "a2_c3_seed2.nmod", 3 } })
    {
        const auto document = load_fixture (file);
        const auto expected = reference_output (neural::GetWeights (document), channels, signal);
        double level = 0.0;
        for (const double v : expected)
            level = std::max (level, std::abs (v));
        // A nearly silent output would pass any comparison. This level is 5000 times the tolerance
        // used below.
        ASSERT_GT (level, 0.05) << file << ": the fixture's output is too quiet to prove anything";

        for (const auto isa : { KernelIsa::Portable, KernelIsa::Avx2Fma })
        {
            // An instruction set this machine lacks is skipped, not failed.
            if (! kernel_isa_available (isa))
                continue;
            for (const int block : { 1, 3, 4, 5, 64, 4096 })
            {
                // A fresh model for each combination, so no history leaks from one block length
                // into the next.
                auto model = load (document);
                set_isa (*model, isa);
                model->Reset (48000.0, block);
                const auto output = run_blocks (*model, signal, block);
                EXPECT_LE (largest_difference (output, expected), 1e-5)
                    << file << ", block " << block << ", isa " << static_cast<int> (isa);
            }
        }
    }
}

TEST (FastWaveNet, ProcessesBlocksOfAnyLengthWithoutLosingHistory)
{
    const auto document = load_fixture ("a2_c8_seed3.nmod");
    const auto signal = test_signal (1000, 3);
    const auto expected = reference_output (neural::GetWeights (document), 8, signal);

    struct Case
    {
        int max_block;
        std::vector<int> blocks; // repeated over the signal
    };
    // The lists repeat until the signal ends: 200, 3 and 64 make 267 samples a round, so after
    // three rounds 801 are done and the next block is cut from 200 to 199.
    const Case cases[] = {
        { 1000, { 1000 } },
        { 1000, { 1, 7, 992 } },
        { 64, { 65 } },       // longer than the largest block: split, not reset
        { 64, { 200, 3, 64 } },
    };
    for (const auto& c : cases)
    {
        auto model = load (document);
        model->Reset (48000.0, c.max_block);
        std::vector<float> output (signal.size());
        size_t start = 0;
        for (size_t k = 0; start < signal.size(); ++k)
        {
            const auto n = std::min (signal.size() - start, static_cast<size_t> (c.blocks[k % c.blocks.size()]));
            // process() takes pointers to non-const samples for its input; here input and output
            // are separate buffers.
            float* x = const_cast<float*> (signal.data() + start);
            float* y = output.data() + start;
            model->process (&x, &y, static_cast<int> (n));
            start += n;
        }
        EXPECT_LE (largest_difference (output, expected), 1e-5) << "largest block " << c.max_block;
    }
}

TEST (FastWaveNet, InPlaceEqualsOutOfPlaceAndEmptyBlocksChangeNothing)
{
    const auto document = load_fixture ("a2_c3_seed2.nmod");
    const auto signal = test_signal (512, 11);
    auto separate = load (document);
    auto in_place = load (document);
    separate->Reset (48000.0, 128);
    in_place->Reset (48000.0, 128);

    const auto expected = run_blocks (*separate, signal, 128);
    std::vector<float> buffer (signal);
    for (size_t start = 0; start < buffer.size(); start += 128)
    {
        float* p = buffer.data() + start;
        float sentinel = 42.0f;
        float* q = &sentinel;
        // An empty block before each real one, with one variable as input and output: a single
        // written sample would change the 42, and a moved position would spoil the exact
        // comparison below.
        in_place->process (&q, &q, 0);
        EXPECT_EQ (sentinel, 42.0f);
        in_place->process (&p, &p, 128);
    }
    EXPECT_EQ (buffer, expected);
}

TEST (FastWaveNet, ZeroNetworkOutputsHeadBiasTimesHeadScale)
{
    auto model = load (load_fixture ("a2_c3_constant.nmod"));
    model->Reset (48000.0, 64);
    // The input is not silent, so this also shows that no trace of it reaches the output.
    for (const float v : run_blocks (*model, test_signal (300, 1), 64))
        ASSERT_FLOAT_EQ (v, 1.0f);
}

TEST (FastWaveNet, RingSizesAndPrewarmLength)
{
    auto model = load (load_fixture ("a2_c8_seed1.nmod"));
    auto& fast = dynamic_cast<A2FastModel<8>&> (*model);
    EXPECT_EQ (fast.GetPrewarmSamples(), 6347);

    fast.Reset (48000.0, 64);
    // Expected sizes for blocks of 64. The same seven values repeat from layers 0, 7 and 16;
    // layers 14 and 15 fall between these groups and are checked separately.
    const int seven[] = { 128, 128, 128, 256, 512, 1024, 2048 };
    for (int l = 0; l < 7; ++l)
        for (const int group : { 0, 7, 16 })
            EXPECT_EQ (fast.get_ring_size (group + l), seven[l]) << "layer " << group + l;
    EXPECT_EQ (fast.get_ring_size (14), 128);
    EXPECT_EQ (fast.get_ring_size (15), 256);
    // Index kNumLayers is one past the last layer and still names a ring, which is why the loop
    // below runs up to and including it.
    EXPECT_EQ (fast.get_ring_size (kNumLayers), 128);

    // With blocks this large the differences between layers vanish: all rings get the same size.
    fast.Reset (48000.0, 4096);
    for (int l = 0; l <= kNumLayers; ++l)
        EXPECT_EQ (fast.get_ring_size (l), 8192);
}

TEST (FastWaveNet, ProcessAllocatesNothingOnceSized)
{
    for (const char* file : { "a2_c8_seed1.nmod", "a2_c3_seed2.nmod", "container_small_large.nmod" })
    {
        auto model = load (load_fixture (file));
        // Reset is given the largest block used below, and the buffers exist before counting
        // starts, so whatever is counted comes from the process() calls.
        model->Reset (48000.0, 256);
        auto signal = test_signal (256, 5);
        std::vector<float> output (256);
        float* x = signal.data();
        float* y = output.data();
        gAllocations = 0;
        gCountAllocations = true;
        // Nothing but process() may run while the flag is on, since test macros and their messages
        // can allocate too. The lengths mix full, single-sample and odd blocks, none above 256.
        for (const int n : { 256, 1, 77, 256 })
            model->process (&x, &y, n);
        gCountAllocations = false;
        EXPECT_EQ (gAllocations.load(), 0) << file;
    }
}

TEST (FastWaveNet, SplitLongBlocksAllocateNothing)
{
    auto model = load (load_fixture ("a2_c8_seed1.nmod"));
    model->Reset (48000.0, 64);
    auto signal = test_signal (1000, 5);
    std::vector<float> output (signal.size());
    float* x = signal.data();
    float* y = output.data();
    gAllocations = 0;
    gCountAllocations = true;
    // 1000 samples against a largest block of 64: the split has to work with the memory Reset
    // prepared, without growing a buffer.
    model->process (&x, &y, 1000);
    gCountAllocations = false;
    EXPECT_EQ (gAllocations.load(), 0);
}

TEST (FastWaveNet, CopyStateRules)
{
    const auto wide = load_fixture ("a2_c8_seed1.nmod");
    auto scaled = wide;
    // The last weight is the head scale, so this copy differs from the original in one number
    // only, yet its state must be refused.
    scaled["weights"].back() = 0.5;
    const auto signal = test_signal (700, 9);

    struct Case
    {
        const char* name;
        json destination;
        int destination_block;
        json source;
        int source_block;
        bool copied;
    };
    const Case cases[] = {
        { "same file, same block", wide, 64, wide, 64, true },
        { "8 channels into 3", load_fixture ("a2_c3_seed2.nmod"), 64, wide, 64, false },
        { "different blocks", wide, 64, wide, 128, false },
        { "different head scale", wide, 64, scaled, 64, false },
        { "container destination", load_fixture ("container_small_large.nmod"), 64, wide, 64, false },
    };
    for (const auto& c : cases)
    {
        auto destination = load (c.destination);
        auto source = load (c.source);
        destination->Reset (48000.0, c.destination_block);
        source->Reset (48000.0, c.source_block);
        // Gives the source a history that the freshly reset destination lacks; without it a copy
        // that did nothing would look correct.
        run_blocks (*source, signal, c.source_block);
        EXPECT_EQ (copy_state (*destination, *source), c.copied) << c.name;
        // After a refusal the two have no common history, so there is nothing to compare.
        if (! c.copied)
            continue;
        // From here on both continue from one history and must agree bit for bit.
        const auto next = test_signal (300, 10);
        // Blocks of 64 suit the one row that gets here, whose models were both reset for 64.
        EXPECT_EQ (run_blocks (*destination, next, 64), run_blocks (*source, next, 64)) << c.name;
    }
}

TEST (FastWaveNet, ShapeTest)
{
    const auto base = load_fixture ("a2_c8_seed1.nmod").at ("config");
    using Edit = std::function<void (json&)>;
    struct Case
    {
        const char* name;
        Edit edit;
        bool fast;
        int channels;
    };
    // Returns a reference into the document, so the edits change the config itself and not a copy
    // of the layer.
    auto layer = [] (json& c) -> json& { return c["layers"][0]; };
    // The rows mark where the check is strict and where it is lenient. For the FiLM keys null,
    // false and an object without a true "active" count as switched off, while true or a string is
    // refused. A non-boolean "gated" or a boolean "head1x1" is ignored. The width rows change
    // "channels" and "bottleneck" together, so that the width is the only thing under test.
    const Case cases[] = {
        { "as written", [] (json&) {}, true, 8 },
        { "3 channels", [&] (json& c) { layer (c)["channels"] = 3, layer (c)["bottleneck"] = 3; }, true, 3 },
        { "16 channels", [&] (json& c) { layer (c)["channels"] = 16, layer (c)["bottleneck"] = 16; }, false, 0 },
        { "no bottleneck", [&] (json& c) { layer (c).erase ("bottleneck"); }, false, 0 },
        { "gating_mode null", [&] (json& c) { layer (c)["gating_mode"] = nullptr; }, true, 8 },
        { "gating_mode one string", [&] (json& c) { layer (c)["gating_mode"] = "none"; }, false, 0 },
        { "gated false", [&] (json& c) { layer (c)["gated"] = false; }, true, 8 },
        { "gated true", [&] (json& c) { layer (c)["gated"] = true; }, false, 0 },
        { "gated 1 ignored", [&] (json& c) { layer (c)["gated"] = 1; }, true, 8 },
        { "activation as string", [&] (json& c) { layer (c)["activation"][4] = "LeakyReLU"; }, false, 0 },
        { "slope within 1e-7",
          [&] (json& c) { layer (c)["activation"][0]["negative_slope"] = 0.01000005; }, true, 8 },
        { "slope beyond 1e-7", [&] (json& c) { layer (c)["activation"][0]["negative_slope"] = 0.0100001; }, false, 0 },
        { "slope missing", [&] (json& c) { layer (c)["activation"][0].erase ("negative_slope"); }, false, 0 },
        { "kernel size 6.0", [&] (json& c) { layer (c)["kernel_sizes"][0] = 6.0; }, false, 0 },
        { "dilation changed", [&] (json& c) { layer (c)["dilations"][22] = 238; }, false, 0 },
        { "FiLM false", [&] (json& c) { layer (c)["conv_pre_film"] = false; }, true, 8 },
        { "FiLM null", [&] (json& c) { layer (c)["conv_pre_film"] = nullptr; }, true, 8 },
        { "FiLM inactive object", [&] (json& c) { layer (c)["conv_pre_film"] = { { "active", false } }; }, true, 8 },
        { "FiLM object without active", [&] (json& c) { layer (c)["conv_pre_film"] = { { "shift", true } }; }, true,
          8 },
        { "FiLM true", [&] (json& c) { layer (c)["head1x1_post_film"] = true; }, false, 0 },
        { "FiLM string", [&] (json& c) { layer (c)["conv_pre_film"] = "off"; }, false, 0 },
        { "head1x1 boolean ignored", [&] (json& c) { layer (c)["head1x1"] = true; }, true, 8 },
        { "head1x1 active", [&] (json& c) { layer (c)["head1x1"] = { { "active", true } }; }, false, 0 },
        { "top-level head object", [] (json& c) { c["head"] = json::object(); }, false, 0 },
        { "condition_dsp object", [] (json& c) { c["condition_dsp"] = json::object(); }, false, 0 },
        { "head_scale missing", [] (json& c) { c.erase ("head_scale"); }, false, 0 },
        { "head_scale string", [] (json& c) { c["head_scale"] = "1"; }, false, 0 },
        { "head kernel 15", [&] (json& c) { layer (c)["head"]["kernel_size"] = 15; }, false, 0 },
        { "two layer arrays", [&] (json& c) { c["layers"].push_back (layer (c)); }, false, 0 },
        { "slimmable null", [&] (json& c) { layer (c)["slimmable"] = nullptr; }, true, 8 },
        { "layer1x1 inactive", [&] (json& c) { layer (c)["layer1x1"]["active"] = false; }, false, 0 },
    };
    for (const auto& c : cases)
    {
        // Each row edits its own copy of the accepted config, so one change cannot affect the next
        // row.
        auto config = base;
        c.edit (config);
        // Starts at 0 because refused shapes expect 0 afterwards: the function must not leave a
        // width behind when it says no.
        std::int32_t channels = 0;
        EXPECT_EQ (is_a2_shape (config, &channels), c.fast) << c.name;
        EXPECT_EQ (channels, c.channels) << c.name;
    }
}

} // namespace
