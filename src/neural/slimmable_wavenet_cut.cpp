/*
 * Narrows a network by walking its flat weight list once, front to back, and copying only the
 * weights the narrower layer arrays still need. cut_network first rejects layouts it cannot read,
 * then takes the blocks in stored order through a WeightCursor, with extract_conv1x1 handling the
 * pointwise ones. Dropped weights must be passed over too, since a block's position follows only
 * from the sizes of those before it.
 */
#include "neural/slimmable_wavenet_cut.h"

#include <algorithm>
#include <stdexcept>

namespace neural::slimmable_wavenet
{

namespace
{
[[noreturn]] void layout_mismatch()
{
    throw std::runtime_error ("SlimmableWavenet: the weight list does not have the layout of its layer arrays");
}

// Refuses shapes whose weight count differs from what the loops in cut_network read; letting one
// through would shift the weights after it.
void check_cut (const wavenet::LayerArrayParams& a)
{
    // The head rechannel is read as one weight per input and output pair, while a longer kernel
    // stores one per tap.
    if (a.head_kernel_size != 1)
        throw std::runtime_error ("SlimmableWavenet: head rechannel kernel_size must be 1 (slimming with head "
                                  "kernel_size > 1 is not implemented)");
    if (a.groups_input != 1)
        throw std::runtime_error ("SlimmableWavenet: groups_input > 1 not supported");
    if (a.groups_input_mixin != 1)
        throw std::runtime_error ("SlimmableWavenet: groups_input_mixin > 1 not supported");
    if (a.layer1x1_params.active && a.layer1x1_params.groups != 1)
        throw std::runtime_error ("SlimmableWavenet: layer1x1 groups > 1 not supported");
    if (a.head1x1_params.active && a.head1x1_params.groups != 1)
        throw std::runtime_error ("SlimmableWavenet: head1x1 groups > 1 not supported");
    // The cut reads every modulation as one ungrouped block; a grouped one has fewer weights.
    for (const auto* film :
         { &a.conv_pre_film_params, &a.conv_post_film_params, &a.input_mixin_pre_film_params,
           &a.input_mixin_post_film_params, &a.activation_pre_film_params, &a.activation_post_film_params,
           &a.layer1x1_post_film_params, &a.head1x1_post_film_params })
        if (film->active && film->groups != 1)
            throw std::runtime_error ("SlimmableWavenet: FiLM groups > 1 not supported");
}
} // namespace

float WeightCursor::next()
{
    if (_position >= _weights.size())
        layout_mismatch();
    return _weights[_position++];
}

void WeightCursor::skip (const long count)
{
    if (count < 0 || static_cast<size_t> (count) > remaining())
        layout_mismatch();
    _position += static_cast<size_t> (count);
}

// Weights lie row by row, one row per output, followed by the biases. With full_in 3, full_out 2,
// kept_in 2, kept_out 1 and bias, the list w00 w01 w02 w10 w11 w12 b0 b1 gives w00 w01 b0, and the
// cursor moves on by all 8. With full_in 0 only biases are read.
void extract_conv1x1 (WeightCursor& cursor, const int full_in, const int full_out, const int kept_in,
                      const int kept_out, const bool bias, std::vector<float>& destination)
{
    if (full_out <= 0)
        return;
    for (int i = 0; i < full_out; ++i)
    {
        if (i >= kept_out)
        {
            cursor.skip (full_in);
            continue;
        }
        for (int j = 0; j < full_in; ++j)
        {
            const float w = cursor.next();
            if (j < kept_in)
                destination.push_back (w);
        }
    }
    if (bias)
        for (int i = 0; i < full_out; ++i)
        {
            const float b = cursor.next();
            if (i < kept_out)
                destination.push_back (b);
        }
}

// channels is indexed by array, so it needs an entry for each one in full.
CutNetwork cut_network (const std::vector<wavenet::LayerArrayParams>& full, const std::vector<int>& channels,
                        const std::vector<float>& weights)
{
    for (const auto& a : full)
        check_cut (a);
    for (const int p : channels)
        if (p < 1)
            throw std::runtime_error ("SlimmableWavenet: allowed_channels entries must be >= 1");

    WeightCursor cursor (weights);
    CutNetwork cut;
    cut.weights.reserve (weights.size());
    for (size_t v = 0; v < full.size(); ++v)
    {
        const auto& a = full[v];
        const int m = a.channels, n = a.bottleneck, p = channels[v], c = a.condition_size;
        const int s = a.head1x1_params.out_channels;
        const bool l1 = a.layer1x1_params.active, h1 = a.head1x1_params.active;
        // The bottleneck shrinks in proportion to the channels, rounded down but at least 1: m 16,
        // n 8 and p 4 give 2, while p 1 gives 0, raised to 1. The long long product keeps the
        // multiplication from overflowing int.
        const int q = l1 ? std::max (1, static_cast<int> (static_cast<long long> (n) * p / m)) : p;
        // Neighbours must still fit: the WaveNet constructor demands an input_size equal to the
        // channels of the array before and a head_size equal to the channels of the array after.
        // The first input and the last head_size stay whole, so the network's outer shape is
        // unchanged.
        const int input_size = v == 0 ? a.input_size : channels[v - 1];
        const int head_size = v + 1 < full.size() ? channels[v + 1] : a.head_size;
        const int full_head_input = h1 ? s : n;
        const int head_input = h1 ? s : q;

        extract_conv1x1 (cursor, a.input_size, m, input_size, p, false, cut.weights);
        for (size_t l = 0; l < a.dilations.size(); ++l)
        {
            // A gating mode other than NONE doubles the rows of the convolution, its biases and
            // the condition mixin.
            const int g = a.gating_modes[l] == wavenet::GatingMode::NONE ? 1 : 2;
            const int k = a.kernel_sizes[l];
            // A doubled block keeps its first rows as one block, not rows from each half.
            for (int row = 0; row < n * g; ++row)
                for (int input = 0; input < m; ++input)
                    for (int tap = 0; tap < k; ++tap)
                    {
                        const float w = cursor.next();
                        if (row < q * g && input < p)
                            cut.weights.push_back (w);
                    }
            extract_conv1x1 (cursor, 0, n * g, 0, q * g, true, cut.weights);
            extract_conv1x1 (cursor, c, n * g, c, q * g, false, cut.weights);
            if (l1)
                extract_conv1x1 (cursor, n, m, q, p, true, cut.weights);
            if (h1)
                extract_conv1x1 (cursor, n, s, q, s, true, cut.weights);

            struct Site
            {
                const wavenet::_FiLMParams& film;
                int full_rows, kept_rows;
                bool present;
            };
            // The sites stand in stored order, so reordering them would assign weights to the
            // wrong block. The last two have weights only when their 1x1 block is active.
            const Site sites[] = {
                { a.conv_pre_film_params, m, p, true },
                { a.conv_post_film_params, n * g, q * g, true },
                { a.input_mixin_pre_film_params, c, c, true },
                { a.input_mixin_post_film_params, n * g, q * g, true },
                { a.activation_pre_film_params, n * g, q * g, true },
                { a.activation_post_film_params, n, q, true },
                { a.layer1x1_post_film_params, m, p, l1 },
                { a.head1x1_post_film_params, s, s, h1 },
            };
            for (const auto& site : sites)
                if (site.present && site.film.active)
                {
                    // A shift doubles the rows: m 8 cut to p 4 reads 16 rows and keeps the first
                    // 8.
                    const int f = site.film.shift ? 2 : 1;
                    extract_conv1x1 (cursor, c, site.full_rows * f, c, site.kept_rows * f, true, cut.weights);
                }
        }
        extract_conv1x1 (cursor, full_head_input, a.head_size, head_input, head_size, a.head_bias, cut.weights);

        cut.layers.emplace_back (input_size, a.condition_size, head_size, a.head_dilation, a.head_kernel_size, p, q,
                                 a.kernel_sizes, a.dilations, a.activation_configs, a.gating_modes, a.head_bias,
                                 a.groups_input, a.groups_input_mixin, a.layer1x1_params, a.head1x1_params,
                                 a.secondary_activation_configs, a.conv_pre_film_params, a.conv_post_film_params,
                                 a.input_mixin_pre_film_params, a.input_mixin_post_film_params,
                                 a.activation_pre_film_params, a.activation_post_film_params,
                                 a.layer1x1_post_film_params, a.head1x1_post_film_params);
    }
    cut.weights.push_back (cursor.next()); // the head scale
    // Leftover weights mean the list holds something the arrays don't account for, such as a
    // post-stack head.
    if (cursor.remaining() != 0)
        layout_mismatch();
    return cut;
}

} // namespace neural::slimmable_wavenet
