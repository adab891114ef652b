/*
 * Compares whole models, loaded from documents built in memory, with outputs computed separately
 * in double precision or by hand. Each test lays out a flat weight list in the order the model
 * reads it, works out the expected output, then plays the same input in several block sizes and,
 * where the model offers a choice, on each available instruction set. Models carry state from
 * block to block, so each run that is compared starts from a newly loaded one. The fast tanh
 * switch is static state outside the models and is turned off again after each run.
 */
#include "neural/NeuralFixtures.h"

#include "neural/activations.h"
#include "neural/convnet.h"
#include "neural/kernel_isa.h"
#include "neural/linear.h"
#include "neural/lstm.h"
#include "neural/model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

// LSTM, ConvNet and Linear models against values worked out by hand or from their equations.
namespace
{
using kav::test::failure_of;
using kav::test::run_blocks;
using kav::test::test_signal;
using nlohmann::json;

json document (const char* architecture, const json& config, const std::vector<float>& weights,
               const double sample_rate = 48000.0)
{
    return { { "version", "0.5.4" },
             { "architecture", architecture },
             { "config", config },
             { "weights", weights },
             { "sample_rate", sample_rate } };
}

std::unique_ptr<neural::DSP> load (const json& d, const int block)
{
    // Prewarming is off so that the first sample meets the initial state given by the weights. An
    // LSTM that had already run on silence would have moved away from its h0 and c0, and the
    // expected values would no longer apply.
    auto model = neural::get_dsp (d, neural::DspLoadOptions { false });
    model->Reset (48000.0, block);
    return model;
}

void expect_near (const std::vector<float>& actual, const std::vector<double>& expected, const double tolerance,
                  const std::string& what)
{
    // ASSERT returns from this helper only, which keeps the loop from indexing past the shorter
    // list; the calling test goes on.
    ASSERT_EQ (actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR (actual[i], expected[i], tolerance) << what << ", sample " << i;
}

// The cell's gate functions in double precision; the fast set rounds through the float form.
double gate_tanh (const bool fast, const double x)
{
    using neural::activations::ActivationFastTanh;
    return fast ? static_cast<double> (ActivationFastTanh::fast_tanh (static_cast<float> (x))) : std::tanh (x);
}

double gate_sigmoid (const bool fast, const double x)
{
    // Uses sigmoid(x) = (tanh(x / 2) + 1) / 2, so the fast sigmoid inherits the error of the fast
    // tanh. The expected values have to share that error to match within the tolerance.
    return fast ? (gate_tanh (fast, 0.5 * x) + 1.0) * 0.5 : 1.0 / (1.0 + std::exp (-x));
}

TEST (LSTM, OneHiddenUnitFollowsTheCellEquationsWithEitherGateSet)
{
    // Gate rows i, f, g, o over (input, hidden); then biases, initial h and c, head weight and bias.
    const std::vector<float> weights { 0.5f,  -0.3f, 0.8f, 0.2f,  -1.1f, 0.7f, 0.4f, 0.9f, // gate weights
                                       0.1f,  -0.2f, 0.3f, 0.05f,                          // gate biases
                                       0.25f, -0.5f,                                       // h0, c0
                                       1.5f,  -0.1f };                                     // head
    const json config { { "num_layers", 1 }, { "input_size", 1 }, { "hidden_size", 1 } };
    const std::vector<float> input { 0.3f, -0.7f, 1.2f, 0.0f, 0.5f };

    for (const bool fast : { false, true })
    {
        const auto tanh_ = [fast] (const double x) { return gate_tanh (fast, x); };
        const auto sigma = [fast] (const double x) { return gate_sigmoid (fast, x); };
        // Starts from h0 and c0 of the weight list and is set anew for each gate set.
        double h = 0.25, c = -0.5;
        std::vector<double> expected;
        for (const float x : input)
        {
            // All four sums use the hidden value of the previous sample. For the first sample, x =
            // 0.3 and h = 0.25 give i = 0.175, f = 0.09, g = 0.145 and o = 0.395; with exact gates
            // c becomes about -0.183, h about -0.108 and the output about -0.262.
            const double i = 0.5 * x - 0.3 * h + 0.1, f = 0.8 * x + 0.2 * h - 0.2;
            const double g = -1.1 * x + 0.7 * h + 0.3, o = 0.4 * x + 0.9 * h + 0.05;
            // The cell value is updated first, because the new hidden value is taken from it.
            c = sigma (f) * c + sigma (i) * tanh_ (g);
            h = tanh_ (c) * sigma (o);
            expected.push_back (1.5 * h - 0.1);
        }

        auto model = load (document ("LSTM", config, weights), 8);
        if (fast)
            neural::activations::Activation::enable_fast_tanh();
        // Five samples in blocks of 2 run as 2, 2 and 1, so the state has to survive two block
        // boundaries.
        const auto output = run_blocks (*model, input, 2);
        neural::activations::Activation::disable_fast_tanh();
        expect_near (output, expected, 2e-6, fast ? "fast gates" : "exact gates");
    }
}

// Two cells of 19 units (padded inside to three groups of units) against the cell equations in
// double precision, on every instruction set, with either gate set and blocks that split the
// model's internal pieces.
TEST (LSTM, CellsOfSeveralUnitsFollowTheEquationsOnEveryInstructionSet)
{
    constexpr int H = 19, layers = 2;
    // Comes to 4656 here: 1520 + 76 + 38 for the first cell, 2888 + 76 + 38 for the second, and 20
    // for the head. The reader below must use up exactly this many.
    const auto count = static_cast<size_t> (neural::lstm::LSTM::weight_count (1, layers, 1, H));
    std::mt19937 random (5);
    std::uniform_real_distribution<float> uniform (-0.5f, 0.5f);
    std::vector<float> weights (count);
    for (auto& w : weights)
        w = uniform (random);
    const auto signal = test_signal (300, 8);
    const json config { { "num_layers", layers }, { "input_size", 1 }, { "hidden_size", H } };

    for (const bool fast : { false, true })
    {
        const auto tanh_ = [fast] (const double x) { return gate_tanh (fast, x); };
        const auto sigma = [fast] (const double x) { return gate_sigmoid (fast, x); };

        // Per cell: gate weights (4H rows over input then hidden), gate biases, h0, c0.
        struct Cell
        {
            int inputs;
            std::vector<double> w, b, h, c;
        };
        // Cursor into the flat list. Each read moves it on, so the order of the reads below is the
        // weight layout itself.
        size_t next = 0;
        auto read = [&] (const size_t n)
        {
            std::vector<double> v (weights.begin() + static_cast<long> (next),
                                   weights.begin() + static_cast<long> (next + n));
            next += n;
            return v;
        };
        std::vector<Cell> cells;
        for (int l = 0; l < layers; ++l)
        {
            // The first cell takes the one input sample, the later one the hidden values of the
            // cell before it.
            const int inputs = l == 0 ? 1 : H;
            auto w = read (static_cast<size_t> (4 * H * (inputs + H)));
            auto b = read (4 * H);
            auto h = read (H);
            // The initial h is already in a local at this point, so the read inside the braces
            // yields the initial c that follows it in the list.
            cells.push_back ({ inputs, std::move (w), std::move (b), std::move (h), read (H) });
        }
        const auto head = read (H + 1);
        ASSERT_EQ (next, weights.size());

        std::vector<double> expected;
        for (const float x : signal)
        {
            std::vector<double> in { x };
            for (auto& cell : cells)
            {
                const int columns = cell.inputs + H;
                // All 4H sums are finished before any hidden value is overwritten; updating h in
                // the same loop would feed new values to the later rows.
                std::vector<double> z (4 * H);
                for (int r = 0; r < 4 * H; ++r)
                {
                    z[static_cast<size_t> (r)] = cell.b[static_cast<size_t> (r)];
                    for (int j = 0; j < columns; ++j)
                        z[static_cast<size_t> (r)] +=
                            cell.w[static_cast<size_t> (r * columns + j)]
                            * (j < cell.inputs ? in[static_cast<size_t> (j)]
                                               : cell.h[static_cast<size_t> (j - cell.inputs)]);
                }
                // Rows lie in four groups of H: input gate, forget gate, candidate, output gate.
                // With H = 19, unit 0 uses rows 0, 19, 38 and 57.
                for (int k = 0; k < H; ++k)
                {
                    auto& c = cell.c[static_cast<size_t> (k)];
                    c = sigma (z[static_cast<size_t> (H + k)]) * c
                        + sigma (z[static_cast<size_t> (k)]) * tanh_ (z[static_cast<size_t> (2 * H + k)]);
                    cell.h[static_cast<size_t> (k)] = tanh_ (c) * sigma (z[static_cast<size_t> (3 * H + k)]);
                }
                in = cell.h;
            }
            // The bias is the last of the H + 1 head values.
            double y = head[H];
            for (int k = 0; k < H; ++k)
                y += head[static_cast<size_t> (k)] * in[static_cast<size_t> (k)];
            expected.push_back (y);
        }

        for (const auto isa : { neural::KernelIsa::Portable, neural::KernelIsa::Avx2Fma })
        {
            // An instruction set this machine lacks is skipped, so a pass there says nothing about
            // that kernel.
            if (! neural::kernel_isa_available (isa))
                continue;
            for (const int block : { 1, 7, 100 })
            {
                // A new model for each block size, because the previous run left its cells in
                // another state.
                auto model = load (document ("LSTM", config, weights), block);
                // The kernel is chosen after the reset and before the first sample. The cast is to
                // a reference, so a model of another type throws here instead of giving a null
                // pointer.
                dynamic_cast<neural::lstm::LSTM&> (*model).SetKernelIsa (isa);
                if (fast)
                    neural::activations::Activation::enable_fast_tanh();
                const auto output = run_blocks (*model, signal, block);
                neural::activations::Activation::disable_fast_tanh();
                expect_near (output, expected, 1e-5,
                             std::string (fast ? "fast" : "exact") + " gates, isa "
                                 + std::to_string (static_cast<int> (isa)) + ", block " + std::to_string (block));
            }
        }
    }
}

TEST (LSTM, WeightCountChannelsAndPrewarm)
{
    const json two { { "num_layers", 2 }, { "input_size", 1 }, { "hidden_size", 2 } };
    // 83 is 24 + 8 + 4 for the first cell, 32 + 8 + 4 for the second, which has two inputs, and 3
    // for the head.
    EXPECT_EQ (neural::lstm::LSTM::weight_count (1, 2, 1, 2), 83);
    EXPECT_EQ (failure_of ([&] { load (document ("LSTM", two, std::vector<float> (82)), 4); }).text,
               "LSTM: the weight list holds 82 values, but the model needs 83");
    // One value too few is refused with both counts in the message, but a surplus value is
    // accepted.
    EXPECT_EQ (failure_of ([&] { load (document ("LSTM", two, std::vector<float> (84)), 4); }).kind, "none");

    // No cells: the input passes through; the head's values are still taken.
    auto passing = load (
        document ("LSTM", { { "num_layers", 0 }, { "input_size", 1 }, { "hidden_size", 3 } }, std::vector<float> (4)),
        16);
    const auto signal = test_signal (40, 2);
    // The head's weights are all zero here, so exact equality also shows that the head is not
    // applied when there are no cells.
    EXPECT_EQ (run_blocks (*passing, signal, 16), signal);

    struct Rate
    {
        double rate;
        int prewarm;
    };
    // Half a second of samples, truncated, but at least one: a rate of 3 gives 1.5 and so 1, and
    // the unknown rate -1 also gives 1.
    for (const auto& r : { Rate { 44100.0, 22050 }, Rate { 3.0, 1 }, Rate { 4.0, 2 }, Rate { -1.0, 1 } })
    {
        neural::lstm::LSTM model (1, 1, 1, 1, 1, std::vector<float> (16), r.rate);
        EXPECT_EQ (model.GetPrewarmSamples(), r.prewarm) << r.rate;
    }
}

TEST (ConvNet, HandComputedBlocksWithAndWithoutBatchNormalisation)
{
    // One block of 2 channels, ReLU, head (1, -2) + 0.25. Convolution taps (previous, current):
    // channel 0 (1, 2), channel 1 (-1, 1); biases (0, 0.5) without batch normalisation.
    const std::vector<float> input { 1.0f, 2.0f, -1.0f, 0.5f };
    struct Case
    {
        const char* name;
        std::vector<int> dilations;
        bool batchnorm;
        // Taps come first, a pair per channel. Without batch normalisation the two biases follow;
        // with it, two means, two variances, two scales, two offsets and one epsilon take their
        // place. The head's two weights and its bias end the list in both forms.
        std::vector<float> weights;
        std::vector<double> expected;
        // With a single block this is the dilation plus one, the number of input samples one
        // output depends on.
        int prewarm;
    };
    // Dilation 1, second sample: the taps see 1 and 2, so channel 0 is 1 + 4 = 5 and channel 1 is
    // -1 + 2 + 0.5 = 1.5, and the head gives 5 - 3 + 0.25 = 2.25. At the third sample the channels
    // are 0 and -2.5, ReLU leaves nothing, and only the head bias 0.25 remains. Normalisation
    // applies 4 / sqrt(3 + 1) = 2 as the scale, before the ReLU: the same 5 becomes 9.
    const Case cases[] = {
        { "dilation 1", { 1 }, false, { 1, 2, -1, 1, 0, 0.5f, 1, -2, 0.25f }, { -0.75, 2.25, 0.25, -3.75 }, 2 },
        { "dilation 2", { 2 }, false, { 1, 2, -1, 1, 0, 0.5f, 1, -2, 0.25f }, { -0.75, -0.75, 0.25, 3.25 }, 3 },
        // Channel 0 normalised to 2x - 1 (mean 1, variance 3, epsilon 1, weight 4, bias 1); channel 1 unchanged.
        { "batch normalisation",
          { 1 },
          true,
          { 1, 2, -1, 1, 1, 0, 3, 0, 4, 1, 1, 0, 1, 1, -2, 0.25f },
          { 1.25, 7.25, 0.25, -2.75 },
          2 },
    };
    for (const auto& c : cases)
    {
        const json config {
            { "channels", 2 }, { "dilations", c.dilations }, { "batchnorm", c.batchnorm }, { "activation", "ReLU" }
        };
        // In blocks of 1 the previous tap always comes from an earlier call, so the kept history
        // is tested as well as the arithmetic.
        for (const int block : { 1, 4 })
        {
            auto model = load (document ("ConvNet", config, c.weights), 4);
            EXPECT_EQ (model->GetPrewarmSamples(), c.prewarm) << c.name;
            expect_near (run_blocks (*model, input, block), c.expected, 1e-6, c.name);
        }
    }
}

TEST (ConvNet, BlockSizesAndRewindsDoNotChangeTheOutput)
{
    std::mt19937 random (5);
    std::uniform_real_distribution<float> uniform (-0.5f, 0.5f);
    // 55 values: 9 for the first block with its single input channel, 21 for each of the two
    // following blocks, and 4 for the head.
    std::vector<float> weights (2 * 3 * 1 + 3 + 2 * (2 * 3 * 3 + 3) + 3 + 1);
    for (auto& w : weights)
        w = uniform (random);
    const json config {
        { "channels", 3 }, { "dilations", { 1, 4, 16 } }, { "batchnorm", false }, { "activation", "Tanh" }
    };
    const auto signal = test_signal (3000, 8);
    auto whole = load (document ("ConvNet", config, weights), 64);
    const auto expected = run_blocks (*whole, signal, 64);
    for (const int block : { 1, 7, 100 }) // 100: longer than prepared, run in pieces
    {
        auto model = load (document ("ConvNet", config, weights), 64);
        // The comparison is exact, without a tolerance, so the way a signal is split must not
        // change even the rounding.
        EXPECT_EQ (run_blocks (*model, signal, block), expected) << block;
    }
}

TEST (Linear, HandComputedTapsAndBiasOnEitherImplementation)
{
    // y(t) = 0.1 + 0.5 x(t) - x(t - 1) + 2 x(t - 2); the second output channel stays silent.
    const std::vector<float> weights { 0.5f, -1.0f, 2.0f, 0.1f };
    // Samples before the start count as zero. For the third one, 0.1 + 0.5 * 2 - 0 + 2 * 1 = 3.1.
    const std::vector<double> expected { 0.6, -0.9, 3.1, -2.4 };
    for (const char* implementation : { "direct", "fft", "auto" })
    {
        const json config {
            { "receptive_field", 3 }, { "bias", true }, { "out_channels", 2 }, { "implementation", implementation }
        };
        auto model = load (document ("Linear", config, weights), 4);
        // The second output starts at 9, so finding zeros afterwards proves that the model wrote
        // silence and did not just skip the channel.
        std::vector<float> x { 1.0f, 0.0f, 2.0f, -1.0f }, y0 (4), y1 (4, 9.0f);
        float* in[] = { x.data() };
        float* out[] = { y0.data(), y1.data() };
        model->process (in, out, 4);
        expect_near (y0, expected, 1e-6, implementation);
        EXPECT_EQ (y1, std::vector<float> (4, 0.0f)) << implementation;
    }
}

TEST (Linear, PartitionedConvolutionEqualsTheDirectSum)
{
    struct Case
    {
        int receptive_field;
        int block_size, head_length, partitions; // of the partitioned form; 0 when direct
    };
    // Up to 256 taps stay direct. Beyond that the first head_length taps are set apart and the
    // rest is divided into blocks, rounded up: 1000 taps leave 744, which need 3 partitions of
    // 256, and 2049 leave 1537, which need 4 of 512.
    const Case cases[] = { { 256, 0, 0, 0 },      { 257, 256, 256, 1 },  { 1000, 256, 256, 3 },
                           { 2048, 256, 256, 7 }, { 2049, 512, 512, 4 }, { 8193, 1024, 1024, 8 } };
    const auto signal = test_signal (5000, 12);
    std::mt19937 random (3);
    std::uniform_real_distribution<float> uniform (-0.05f, 0.05f);
    for (const auto& c : cases)
    {
        std::vector<float> taps (static_cast<size_t> (c.receptive_field));
        for (auto& t : taps)
            t = uniform (random);
        // The plain convolution sum in double precision. The condition m <= t leaves out samples
        // from before the start, which count as zero.
        std::vector<double> expected (signal.size());
        for (size_t t = 0; t < signal.size(); ++t)
            for (size_t m = 0; m < taps.size() && m <= t; ++m)
                expected[t] += static_cast<double> (taps[m]) * signal[t - m];

        // Without a bias the weight list is exactly the taps.
        const json config { { "receptive_field", c.receptive_field }, { "bias", false } };
        // Blocks of 37 do not divide the partition size, so partitions fill up in the middle of a
        // call; blocks of 512 cover one or two of the smaller partitions at once.
        for (const auto& [block, isa] :
             { std::pair { 37, neural::KernelIsa::Portable }, std::pair { 512, neural::KernelIsa::Portable },
               std::pair { 37, neural::KernelIsa::Avx2Fma }, std::pair { 512, neural::KernelIsa::Avx2Fma } })
        {
            if (! neural::kernel_isa_available (isa))
                continue;
            auto model = load (document ("Linear", config, taps), 512);
            auto& linear = dynamic_cast<neural::Linear&> (*model);
            linear.SetKernelIsa (isa);
            if (c.partitions == 0)
                EXPECT_EQ (linear.get_active_implementation(), neural::LinearImplementation::Direct);
            else
            {
                // ASSERT, because the checks below dereference the pointer.
                ASSERT_NE (linear.get_fft_state(), nullptr);
                EXPECT_EQ (linear.get_fft_state()->block_size, c.block_size) << c.receptive_field;
                EXPECT_EQ (linear.get_fft_state()->head_length, c.head_length) << c.receptive_field;
                EXPECT_EQ (linear.get_fft_state()->partition_count, c.partitions) << c.receptive_field;
            }
            expect_near (run_blocks (*model, signal, block), expected, 2e-5,
                         "taps " + std::to_string (c.receptive_field) + ", block " + std::to_string (block) + ", isa "
                             + std::to_string (static_cast<int> (isa)));
        }
    }
}

TEST (Linear, ImplementationNames)
{
    using neural::LinearImplementation;
    using neural::linear::parse_implementation;
    // Case does not matter and several names lead to the same choice, but an unknown name is
    // quoted in the error as it was written.
    EXPECT_EQ (parse_implementation ("PARTITIONED-FFT"), LinearImplementation::FFT);
    EXPECT_EQ (parse_implementation ("Legacy"), LinearImplementation::Direct);
    EXPECT_EQ (parse_implementation ("auto"), LinearImplementation::Auto);
    EXPECT_EQ (failure_of ([] { parse_implementation ("Fast"); }).text, "Unsupported Linear implementation: Fast");
    EXPECT_EQ (neural::linear::implementation_to_string (LinearImplementation::FFT), "fft");
}

} // namespace
