/*
 * Sizes a pointwise convolution, fills it from a flat weight list and offers a form that returns
 * its own matrix. The constructor fixes the shape with zero weights and set_weights_ overwrites
 * them. SetMaxBufferSize has to come before process_, which writes into _output; process leaves
 * that member alone.
 */
#include "neural/conv1x1.h"

#include "neural/conv_sizes.h"

namespace neural
{

Conv1x1::Conv1x1 (const int in_channels, const int out_channels, const bool bias, const int groups)
{
    // The two ones are the kernel size and the dilation.
    check_conv_sizes ("Conv1x1", in_channels, out_channels, 1, 1, groups);
    _num_groups = groups;
    _do_bias = bias;
    _is_depthwise = in_channels == out_channels && in_channels == groups;
    if (_is_depthwise)
    {
        _channels = in_channels;
        _depthwise_weight = Eigen::VectorXf::Zero (in_channels);
    }
    else
        _weight = Eigen::MatrixXf::Zero (out_channels, in_channels);
    if (bias)
        _bias = Eigen::VectorXf::Zero (out_channels);
}

void Conv1x1::set_weights_ (weights_it& weights)
{
    if (_is_depthwise)
    {
        for (int c = 0; c < _channels; ++c)
            _depthwise_weight (c) = *(weights++);
    }
    else
    {
        const long out_per_group = get_out_channels() / _num_groups;
        const long in_per_group = get_in_channels() / _num_groups;
        // Entries outside the diagonal blocks stay zero, so the full matrix product in
        // write_output never mixes groups.
        for (long g = 0; g < _num_groups; ++g)
            for (long i = 0; i < out_per_group; ++i)
                for (long j = 0; j < in_per_group; ++j)
                    _weight (g * out_per_group + i, g * in_per_group + j) = *(weights++);
    }
    if (_do_bias)
        for (Eigen::Index i = 0; i < _bias.size(); ++i)
            _bias (i) = *(weights++);
}

void Conv1x1::SetMaxBufferSize (const int max_buffer_size)
{
    // Contents are undefined after resize; process_ overwrites the columns it uses.
    _output.resize (get_out_channels(), max_buffer_size);
}

Eigen::MatrixXf Conv1x1::process (const Eigen::MatrixXf& input, const int num_frames) const
{
    Eigen::MatrixXf result (get_out_channels(), num_frames);
    write_output (input, num_frames, result);
    return result;
}

} // namespace neural
