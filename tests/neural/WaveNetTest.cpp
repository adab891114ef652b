/*
 * Checks the sound of the general WaveNet model in two ways. On fixtures with the fixed shape it
 * must agree with the fast path; on small random models it must agree with reference(), a slow
 * double-precision evaluation of the same equations. For the second check an ArraySpec describes
 * each layer array and feeds both sides: array_json() turns it into the config the model loads,
 * and reference() computes from it directly. Both read one weight vector, so the order in which
 * weights are consumed is tested along with the arithmetic.
 */
#include "neural/NeuralFixtures.h"

#include "neural/a2_fast_model.h"
#include "neural/model.h"
#include "neural/wavenet.h"
#include "neural/wavenet_config.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{
using kav::test::failure_of;
using kav::test::load_fixture;
using kav::test::run_blocks;
using kav::test::test_signal;
using nlohmann::json;
using Signal = std::vector<std::vector<double>>; // channel rows of the whole signal

// b must be at least as long as a, since its elements are read without a bounds check. Empty input
// gives 0.
double largest_difference (const std::vector<float>& a, const std::vector<float>& b)
{
    double largest = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        largest = std::max (largest, std::abs (static_cast<double> (a[i]) - b[i]));
    return largest;
}

// For each fixture the fast model runs once, and its output is the yardstick for eight runs of the
// general model: two ways of building it times four block sizes.
TEST (WaveNet, GeneralModelMatchesTheFastPathOnTheFixedShape)
{
    const auto signal = test_signal (6000, 21);
    for (const char* file : { "a2_c8_seed1.nmod", "a2_c3_seed2.nmod" })
    {
        const auto document = load_fixture (file);
        auto fast = neural::get_dsp (document, neural::DspLoadOptions { false });
        // The same number as the sum 1 + 6331 + 15 asked of the general model below, so both paths
        // must report equal prewarm lengths.
        ASSERT_EQ (fast->GetPrewarmSamples(), 6347);
        fast->Reset (48000.0, 4096);
        const auto expected = run_blocks (*fast, signal, 4096);

        // With "bottleneck" the dispatch picks the fast path, so the general model is built from
        // the parsed configuration; without it the file itself loads as the general model.
        auto without = document;
        without["config"]["layers"][0].erase ("bottleneck");
        for (const bool with_bottleneck : { true, false })
        {
            // A new model is built for each block size, so no history from an earlier run can
            // reach the next.
            for (const int block : { 1, 7, 64, 4096 })
            {
                std::unique_ptr<neural::DSP> general;
                if (with_bottleneck)
                {
                    auto config = neural::wavenet::parse_config_json (document["config"], 48000.0);
                    general = config.create (neural::GetWeights (document), 48000.0);
                    // Turned off by a call because config.create takes weights and a rate but no
                    // load options.
                    general->SetPrewarmOnReset (false);
                }
                else
                    general = neural::get_dsp (without, neural::DspLoadOptions { false });
                // Without this check a change in the dispatch could leave the test comparing the
                // fast path with itself.
                ASSERT_NE (dynamic_cast<neural::wavenet::WaveNet*> (general.get()), nullptr);
                EXPECT_EQ (general->GetPrewarmSamples(), 1 + 6331 + 15);
                general->Reset (48000.0, block);
                // A tolerance instead of equality, because float rounding depends on the order in
                // which products are summed.
                EXPECT_LE (largest_difference (run_blocks (*general, signal, block), expected), 1e-5)
                    << file << ", block " << block << (with_bottleneck ? ", bottleneck given" : "");
            }
        }
    }
}

// The layer equations written out in double precision over the whole signal, reading weights in
// the file's order. One input channel, which is also the condition.
struct ArraySpec
{
    int channels = 2;
    // Width of the activation's output. With gating the convolution and the mixin produce twice as
    // many rows, the second half being the gate.
    int bottleneck = 2;
    int kernel_size = 2;
    // One layer per entry.
    std::vector<int> dilations { 1, 2 };
    // "none", "gated" or "blended"; array_json writes the string as it is and reference compares
    // it.
    std::string gating = "none";
    // When false, the layer passes its input on unchanged and contributes to the head sum alone.
    bool layer1x1 = true;
    int head1x1 = 0; // output channels when active
    int head_size = 1;
    int head_kernel = 1;
    // The order of entries does not matter: reference looks sites up by name when it reaches them.
    std::vector<std::pair<const char*, bool>> films; // site, shift
    // 0.0 still selects LeakyReLU, which then cuts negative values to zero. The slope has an
    // effect with gating "none"; the other modes use tanh in any case.
    double leaky_slope = -1.0;                       // LeakyReLU with this slope instead of Tanh when >= 0
};

// A cursor over the weight vector. It keeps a reference, so the vector must outlive it, and next
// is open so that reference() can step back and forth between blocks of weights.
struct Reader
{
    const std::vector<float>& weights;
    size_t next = 0;
    // at() throws when the weights run out, so a vector that is too short ends the test instead of
    // reading past its end.
    double operator()() { return weights.at (next++); }
    // rows × cols, row by row
    std::vector<std::vector<double>> matrix (const int rows, const int cols)
    {
        std::vector<std::vector<double>> m (static_cast<size_t> (rows),
                                            std::vector<double> (static_cast<size_t> (cols)));
        for (auto& row : m)
            for (auto& v : row)
                v = (*this)();
        return m;
    }
    std::vector<double> vector (const int n)
    {
        std::vector<double> v (static_cast<size_t> (n));
        for (auto& e : v)
            e = (*this)();
        return v;
    }
};

Signal zeros (const size_t rows, const size_t length)
{
    return Signal (rows, std::vector<double> (length, 0.0));
}

// y = W x + b, frame by frame.
Signal pointwise (const std::vector<std::vector<double>>& w, const std::vector<double>& b, const Signal& x)
{
    // x needs at least one row, as the length is taken from the first, and w needs a column for
    // each row of x. An empty b means no bias.
    auto y = zeros (w.size(), x.front().size());
    for (size_t i = 0; i < w.size(); ++i)
        for (size_t t = 0; t < y[i].size(); ++t)
        {
            double sum = b.empty() ? 0.0 : b[i];
            for (size_t j = 0; j < x.size(); ++j)
                sum += w[i][j] * x[j][t];
            y[i][t] = sum;
        }
    return y;
}

// Taps read (K − 1 − k) × dilation frames back; before the signal starts there is silence.
Signal dilated (Reader& read, const Signal& x, const int out, const int kernel, const int dilation, const bool bias)
{
    const auto in = static_cast<int> (x.size());
    // Weights are ordered by output, then input, then tap, and the biases follow after all of
    // them.
    std::vector<double> w (static_cast<size_t> (out * in * kernel));
    for (auto& v : w)
        v = read();
    const auto b = bias ? read.vector (out) : std::vector<double> (static_cast<size_t> (out), 0.0);
    auto y = zeros (static_cast<size_t> (out), x.front().size());
    for (int i = 0; i < out; ++i)
        for (size_t t = 0; t < y[0].size(); ++t)
        {
            double sum = b[static_cast<size_t> (i)];
            for (int j = 0; j < in; ++j)
                for (int k = 0; k < kernel; ++k)
                {
                    // With kernel 3 and dilation 2 the taps k = 0, 1, 2 read 4, 2 and 0 frames
                    // back. The arithmetic is signed because an unsigned index would wrap around
                    // before the start of the signal.
                    const long past = static_cast<long> (t) - static_cast<long> (kernel - 1 - k) * dilation;
                    if (past >= 0)
                        sum += w[static_cast<size_t> ((i * in + j) * kernel + k)]
                               * x[static_cast<size_t> (j)][static_cast<size_t> (past)];
                }
            y[static_cast<size_t> (i)][t] = sum;
        }
    return y;
}

Signal modulate (Reader& read, const Signal& s, const Signal& c, const bool shift)
{
    const auto n = static_cast<int> (s.size());
    // The first n rows give the gains and, with shift, the next n the offsets.
    const auto rows = shift ? 2 * n : n;
    // Read in a statement of its own, ahead of the biases: as two arguments of one call, the order
    // of the reads would be unspecified.
    const auto w = read.matrix (rows, static_cast<int> (c.size()));
    const auto g = pointwise (w, read.vector (rows), c);
    auto y = s;
    for (size_t i = 0; i < s.size(); ++i)
        for (size_t t = 0; t < s[i].size(); ++t)
            y[i][t] = s[i][t] * g[i][t] + (shift ? g[i + static_cast<size_t> (n)][t] : 0.0);
    return y;
}

double sigmoid (const double x)
{
    return 1.0 / (1.0 + std::exp (-x));
}

// Evaluates the arrays one after another and returns the output, with the number of weights
// consumed in *used. The reads have side effects on the cursor, so moving a statement can change
// which weights it gets.
std::vector<double> reference (const std::vector<ArraySpec>& arrays, const std::vector<float>& weights,
                               const std::vector<float>& input, size_t* used, const std::vector<int>& post_head = {})
{
    Reader read { weights };
    const Signal c { std::vector<double> (input.begin(), input.end()) };
    // The first array takes the input; later ones take the previous array's residual stream. The
    // condition c stays the raw input throughout.
    Signal stream = c;
    Signal head_sum;
    for (const auto& a : arrays)
    {
        const int g = a.gating == "none" ? 1 : 2;
        auto film = [&] (const char* site) -> const std::pair<const char*, bool>*
        {
            for (const auto& f : a.films)
                if (std::string (f.first) == site)
                    return &f;
            return nullptr;
        };
        // The sites take their weights after the projections, in site order.
        auto r = pointwise (read.matrix (a.channels, static_cast<int> (stream.size())), {}, stream);
        // Width of what each layer adds to the head sum: the head1x1 outputs if active, else the
        // bottleneck.
        const int h = a.head1x1 > 0 ? a.head1x1 : a.bottleneck;
        // Empty for the first array. A later one goes on adding to the previous array's head
        // output, so that head_size must equal h here: leaky_first ends in 2 and leaky_second has
        // a bottleneck of 2.
        if (head_sum.empty())
            head_sum = zeros (static_cast<size_t> (h), input.size());
        for (const int d : a.dilations)
        {
            Reader& w = read;
            // Weights of one layer in order: convolution, mixin, layer1x1, head1x1, then the sites.
            const size_t conv_at = w.next;
            const int gb = g * a.bottleneck;
            // Jumps over the convolution, whose input may first need a site stored further on. For
            // gated, with bottleneck, channels and kernel all 2, gb is 4 and the jump 4 × 2 × 2 +
            // 4 = 20 weights.
            w.next += static_cast<size_t> (gb * a.channels * a.kernel_size + gb);
            const auto mixin = w.matrix (gb, 1);
            std::vector<std::vector<double>> u, hh;
            std::vector<double> ub, hb;
            // The comma operator runs left to right, so the matrix is read before its bias.
            if (a.layer1x1)
                u = w.matrix (a.channels, a.bottleneck), ub = w.vector (a.channels);
            if (a.head1x1 > 0)
                hh = w.matrix (a.head1x1, a.bottleneck), hb = w.vector (a.head1x1);
            const size_t films_at = w.next;

            // Sites are read in order as the layer reaches them, from the films' own position.
            w.next = films_at;
            // Returns the signal untouched when the site is absent; otherwise it takes the next
            // weights, so these calls must run in the order the sites are stored.
            auto site = [&] (const char* name, const Signal& s, const Signal& by)
            {
                const auto* f = film (name);
                return f == nullptr ? s : modulate (w, s, by, f->second);
            };
            const auto x_in = site ("conv_pre_film", r, c);
            // The convolution's weights lie before the sites, so the cursor goes back for them and
            // then returns to this mark.
            const size_t after_first = w.next;
            w.next = conv_at;
            auto conv = dilated (w, x_in, gb, a.kernel_size, d, true);
            w.next = after_first;
            conv = site ("conv_post_film", conv, c);
            // Nested calls keep the order: the inner site has read its weights before the outer
            // one starts. The condition is modulated by itself here.
            const auto mix =
                site ("input_mixin_post_film", pointwise (mixin, {}, site ("input_mixin_pre_film", c, c)), c);
            auto z = zeros (static_cast<size_t> (gb), input.size());
            for (int i = 0; i < gb; ++i)
                for (size_t t = 0; t < input.size(); ++t)
                    z[static_cast<size_t> (i)][t] = conv[static_cast<size_t> (i)][t] + mix[static_cast<size_t> (i)][t];
            z = site ("activation_pre_film", z, c);
            auto act = zeros (static_cast<size_t> (a.bottleneck), input.size());
            for (int i = 0; i < a.bottleneck; ++i)
                for (size_t t = 0; t < input.size(); ++t)
                {
                    const double first = z[static_cast<size_t> (i)][t];
                    const double second = g == 2 ? z[static_cast<size_t> (i + a.bottleneck)][t] : 0.0;
                    double value =
                        a.leaky_slope >= 0.0 ? (first >= 0.0 ? first : a.leaky_slope * first) : std::tanh (first);
                    // Both gated modes replace the value computed above. Blended weighs tanh
                    // against the unactivated input: with first = 1 and second = 0 the gate is
                    // 0.5, giving 0.5 × 0.762 + 0.5 × 1 = 0.881.
                    if (a.gating == "gated")
                        value = std::tanh (first) * sigmoid (second);
                    else if (a.gating == "blended")
                        value = std::tanh (first) * sigmoid (second) + (1.0 - sigmoid (second)) * first;
                    act[static_cast<size_t> (i)][t] = value;
                }
            act = site ("activation_post_film", act, c);
            // The residual starts from r, not x_in, so "conv_pre_film" affects the convolution's
            // input and not the signal passed on.
            auto next = r;
            if (a.layer1x1)
            {
                const auto p = site ("layer1x1_post_film", pointwise (u, ub, act), c);
                for (size_t i = 0; i < next.size(); ++i)
                    for (size_t t = 0; t < input.size(); ++t)
                        next[i][t] += p[i][t];
            }
            // Taken from the activation, not from the layer1x1 result. It comes after that block
            // because its site's weights follow those of "layer1x1_post_film".
            const auto contribution = a.head1x1 > 0 ? site ("head1x1_post_film", pointwise (hh, hb, act), c) : act;
            for (size_t i = 0; i < head_sum.size(); ++i)
                for (size_t t = 0; t < input.size(); ++t)
                    head_sum[i][t] += contribution[i][t];
            r = next;
        }
        // Runs once per array, after its last layer, so its weights close the array's block.
        head_sum = dilated (read, head_sum, a.head_size, a.head_kernel, 1, true);
        stream = r;
    }
    // weights.back() is the head scale only if the vector has been cut to the length used. On the
    // caller's first, counting run it is some other number, and the output of that run is thrown
    // away.
    if (! post_head.empty())
        for (auto& v : head_sum[0])
            v *= weights.back(); // the head scale comes last but scales the head's input
    for (size_t k = 0; k < post_head.size(); ++k)
    {
        // Post-stack head stages: activation, then convolution (2 channels between stages).
        for (auto& row : head_sum)
            for (auto& v : row)
                v = std::tanh (v);
        // For post_head { 2, 3 } the first stage has kernel 2 and two outputs, the last has kernel
        // 3 and one.
        head_sum = dilated (read, head_sum, k + 1 == post_head.size() ? 1 : 2, post_head[k], 1, true);
    }
    // With a post-stack head the scale has been applied already; it is still read so that *used
    // counts it, and 1.0 takes its place.
    const double scale = post_head.empty() ? read() : (read(), 1.0);
    *used = read.next;
    std::vector<double> y (input.size());
    for (size_t t = 0; t < y.size(); ++t)
        y[t] = scale * head_sum[0][t];
    return y;
}

// The JSON form of an ArraySpec. input_size comes from outside because it depends on the array
// before.
json array_json (const ArraySpec& a, const int input_size)
{
    json j { { "input_size", input_size },
             { "condition_size", 1 },
             { "channels", a.channels },
             { "bottleneck", a.bottleneck },
             { "head", { { "out_channels", a.head_size }, { "kernel_size", a.head_kernel }, { "bias", true } } },
             { "kernel_size", a.kernel_size },
             { "dilations", a.dilations },
             { "activation", a.leaky_slope >= 0.0
                                 ? json { { "type", "LeakyReLU" }, { "negative_slope", a.leaky_slope } }
                                 : json ("Tanh") },
             { "gating_mode", a.gating },
             { "secondary_activation", "Sigmoid" },
             { "layer1x1", { { "active", a.layer1x1 }, { "groups", 1 } } } };
    // The key is left out when the spec has no head1x1, so the parser's default is exercised as
    // well.
    if (a.head1x1 > 0)
        j["head1x1"] = { { "active", true }, { "out_channels", a.head1x1 }, { "groups", 1 } };
    for (const auto& [site, shift] : a.films)
        j[site] = { { "shift", shift } };
    return j;
}

// Each case runs a random model against reference(). The specs are small, but vary widths, kernels
// and dilations so that swapped dimensions would show.
TEST (WaveNet, LayersFollowTheirEquationsInEveryGatingModeAndWithEveryModulation)
{
    const std::vector<std::pair<const char*, bool>> all_sites {
        { "conv_pre_film", true },         { "conv_post_film", false },      { "input_mixin_pre_film", true },
        { "input_mixin_post_film", true }, { "activation_pre_film", false }, { "activation_post_film", true },
        { "layer1x1_post_film", true },    { "head1x1_post_film", false },
    };
    ArraySpec gated;
    gated.gating = "gated";
    gated.head1x1 = 3;
    ArraySpec first = gated; // ends in a head of 2 for the array after it
    first.head_size = 2;
    ArraySpec blended;
    blended.gating = "blended";
    blended.layer1x1 = false;
    // Built on gated because "head1x1_post_film" needs an active head1x1.
    ArraySpec modulated = gated;
    modulated.films = all_sites;
    // Three channels against a bottleneck of two, to tell the two widths apart. Two of its sites
    // scale without shifting; the third does both.
    ArraySpec plain_films;
    plain_films.channels = 3;
    plain_films.bottleneck = 2;
    plain_films.kernel_size = 3;
    plain_films.head_kernel = 2;
    plain_films.films = { { "conv_pre_film", false },
                          { "activation_post_film", false },
                          { "layer1x1_post_film", true } };
    ArraySpec second; // chained after one of head size 2: 2 channels, head sum of 2
    second.channels = 2;
    second.dilations = { 3 };
    ArraySpec blended_modulated = blended;
    blended_modulated.films = { { "activation_pre_film", true }, { "conv_post_film", true } };
    // Arrays the fast loops run: a head of two channels into a second array with a one-channel head.
    ArraySpec leaky_first;
    leaky_first.channels = leaky_first.bottleneck = 4;
    leaky_first.kernel_size = 3;
    leaky_first.head_size = 2;
    leaky_first.leaky_slope = 0.2;
    ArraySpec leaky_second;
    leaky_second.dilations = { 2, 1, 5 };
    leaky_second.head_kernel = 3;
    // Zero, not negative, so it is written to the config as LeakyReLU and covers the edge of the
    // slope's range.
    leaky_second.leaky_slope = 0.0;

    struct Case
    {
        const char* name;
        std::vector<ArraySpec> arrays;
        std::vector<int> post_head; // kernel sizes of a post-stack head
    };
    const Case cases[] = {
        { "plain", { ArraySpec {} }, {} },
        { "gated with head 1x1", { gated }, {} },
        { "blended without layer 1x1", { blended }, {} },
        { "gated with all eight modulations", { modulated }, {} },
        { "blended with modulations", { blended_modulated }, {} },
        { "modulations without shift", { plain_films }, {} },
        { "two arrays chained", { first, second }, {} },
        { "post-stack head", { ArraySpec {} }, { 2, 3 } },
        { "LeakyReLU arrays on the fast loops", { leaky_first, leaky_second }, {} },
    };

    const auto input = test_signal (300, 4);
    // The seed is fixed, but the generator runs on through all cases, so inserting or moving a
    // case changes the weights of those after it.
    std::mt19937 random (99);
    std::uniform_real_distribution<float> uniform (-0.6f, 0.6f);
    for (const auto& c : cases)
    {
        // reference() takes the scale from the last weight. This 5.0 lies outside the weights'
        // range of ±0.6, so a model that used the config value instead would miss the expected
        // output.
        json config { { "layers", json::array() }, { "head_scale", 5.0 } };
        int input_size = 1;
        for (const auto& a : c.arrays)
        {
            config["layers"].push_back (array_json (a, input_size));
            input_size = a.channels;
        }
        // The 2 channels here must match the number written into the post-stack loop of
        // reference().
        if (! c.post_head.empty())
            config["head"] = {
                { "channels", 2 }, { "out_channels", 1 }, { "kernel_sizes", c.post_head }, { "activation", "Tanh" }
            };

        // More than the cases need. "plain" uses 42: 2 for the input projection, 18 for each of
        // two layers, 3 for the head and 1 for the scale.
        std::vector<float> weights (4000);
        for (auto& w : weights)
            w = uniform (random);
        size_t used = 0;
        // This run only counts the weights. After the cut the scale is the last element, and the
        // second run gives the output to compare.
        reference (c.arrays, weights, input, &used, c.post_head);
        weights.resize (used);
        const auto expected = reference (c.arrays, weights, input, &used, c.post_head);
        double level = 0.0;
        for (const double v : expected)
            level = std::max (level, std::abs (v));
        // A nearly silent model would pass the 1e-5 limit whatever it computed; this demands a
        // peak a thousand times larger.
        ASSERT_GT (level, 0.01) << c.name << ": too quiet to show anything";

        const json document {
            { "version", "0.5.4" }, { "architecture", "WaveNet" }, { "config", config }, { "weights", weights }
        };
        for (const int block : { 1, 3, 64 })
        {
            auto model = neural::get_dsp (document, neural::DspLoadOptions { false });
            ASSERT_NE (dynamic_cast<neural::wavenet::WaveNet*> (model.get()), nullptr) << c.name;
            // Reset for 64 frames but fed blocks of 1 and 3 as well, so blocks shorter than the
            // announced maximum are covered; the fixture test resets to the exact block size.
            model->Reset (48000.0, 64);
            const auto output = run_blocks (*model, input, block);
            double largest = 0.0;
            for (size_t t = 0; t < output.size(); ++t)
                largest = std::max (largest, std::abs (output[t] - expected[t]));
            EXPECT_LE (largest, 1e-5) << c.name << ", block " << block;
        }
    }
}

} // namespace
