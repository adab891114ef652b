/*
 * Computes a dilated convolution by adding up, tap by tap, the weights times a delayed view of the
 * input. Sizes come first, because set_weights_ takes its loop bounds from the stored shapes, and
 * SetMaxBufferSize must run before Process, whose history and output it sizes. Process keeps past
 * input in the ring buffer, while process_ reads the delayed columns straight from the caller's
 * matrix and changes no member.
 */
#include "neural/conv1d.h"

#include "neural/conv_sizes.h"

namespace neural
{

Conv1D::Conv1D (const int in_channels, const int out_channels, const int kernel_size, const int bias,
                const int dilation, const int groups)
{
    set_size_ (in_channels, out_channels, kernel_size, bias != 0, dilation, groups);
}

void Conv1D::set_size_ (const int in_channels, const int out_channels, const int kernel_size, const bool do_bias,
                        const int dilation, const int groups)
{
    check_conv_sizes ("Conv1D", in_channels, out_channels, kernel_size, dilation, groups);
    _dilation = dilation;
    _num_groups = groups;
    // With one group per channel each tap's matrix would be diagonal, so only the diagonal is
    // kept: 8 channels need 8 values per tap instead of 64.
    _is_depthwise = in_channels == out_channels && in_channels == groups;
    if (_is_depthwise)
    {
        _channels = in_channels;
        _depthwise_weight.assign (static_cast<size_t> (kernel_size), Eigen::VectorXf::Zero (in_channels));
        // The unused form is emptied so that resizing an existing object leaves no old weights
        // behind.
        _weight.clear();
    }
    else
    {
        _channels = 0;
        _weight.assign (static_cast<size_t> (kernel_size), Eigen::MatrixXf::Zero (out_channels, in_channels));
        _depthwise_weight.clear();
    }
    if (do_bias)
        _bias = Eigen::VectorXf::Zero (out_channels);
    else
        _bias.resize (0);
}

void Conv1D::set_weights_ (weights_it& weights)
{
    const long kernel_size = get_kernel_size();
    if (_is_depthwise)
    {
        // The list runs through all taps of one channel before the next channel, while storage is
        // by tap. With a kernel of 3, value 4 (counting from 0) lands in tap 1, channel 1.
        for (int c = 0; c < _channels; ++c)
            for (long k = 0; k < kernel_size; ++k)
                _depthwise_weight[static_cast<size_t> (k)](c) = *(weights++);
    }
    else if (kernel_size > 0)
    {
        // Only the diagonal blocks are filled; the rest keeps the zeros from set_size_, which is
        // what separates the groups. With 4 inputs, 6 outputs and 2 groups, each block is 3 by 2
        // and the second starts at row 3, column 2.
        const long out_per_group = get_out_channels() / _num_groups;
        const long in_per_group = get_in_channels() / _num_groups;
        for (long g = 0; g < _num_groups; ++g)
            for (long i = 0; i < out_per_group; ++i)
                for (long j = 0; j < in_per_group; ++j)
                    for (long k = 0; k < kernel_size; ++k)
                        _weight[static_cast<size_t> (k)](g * out_per_group + i, g * in_per_group + j) = *(weights++);
    }
    // Bias values follow all the tap weights in the list.
    for (Eigen::Index i = 0; i < _bias.size(); ++i)
        _bias (i) = *(weights++);
}

void Conv1D::set_size_and_weights_ (const int in_channels, const int out_channels, const int kernel_size,
                                    const int dilation, const bool do_bias, const int groups, weights_it& weights)
{
    set_size_ (in_channels, out_channels, kernel_size, do_bias, dilation, groups);
    set_weights_ (weights);
}

void Conv1D::SetMaxBufferSize (const int max_buffer_size)
{
    _max_buffer_size = max_buffer_size;
    _input_buffer.SetMaxLookback (lookback());
    _input_buffer.Reset (static_cast<int> (get_in_channels()), max_buffer_size);
    _output.setZero (get_out_channels(), max_buffer_size);
}

void Conv1D::Process (const Eigen::MatrixXf& input, const int num_frames)
{
    // Written before any read because the last tap has a lookback of 0 and needs the current
    // block.
    _input_buffer.Write (input, num_frames);
    auto output = _output.leftCols (num_frames);
    // Each tap adds to the output, so the previous block's result has to be cleared first.
    output.setZero();
    const long kernel_size = get_kernel_size();
    for (long k = 0; k < kernel_size; ++k)
    {
        // A kernel of 3 with dilation 4 reads 8, 4 and then 0 frames back.
        const auto view = _input_buffer.Read (num_frames, _dilation * (kernel_size - 1 - k));
        if (_is_depthwise)
            output.array() += view.array().colwise() * _depthwise_weight[static_cast<size_t> (k)].array();
        else
            output.noalias() += _weight[static_cast<size_t> (k)] * view;
    }
    if (_bias.size() > 0)
        output.colwise() += _bias;
    // Advancing comes after the last Read, since the lookbacks are counted from the block just
    // written.
    _input_buffer.Advance (num_frames);
}

// Reads from input column i0 and writes ncols columns starting at output column j0. Input and
// output must be different matrices, because the noalias products write while they read.
void Conv1D::process_ (const Eigen::MatrixXf& input, Eigen::MatrixXf& output, const long i0, const long ncols,
                       const long j0) const
{
    const long kernel_size = get_kernel_size();
    auto target = output.middleCols (j0, ncols);
    for (long k = 0; k < kernel_size; ++k)
    {
        // With a kernel of 3, dilation 4 and i0 = 8, the taps start at columns 0, 4 and 8; a
        // smaller i0 would reach before the first column.
        const long offset = _dilation * (kernel_size - 1 - k);
        const auto source = input.middleCols (i0 - offset, ncols);
        if (_is_depthwise)
        {
            const auto& w = _depthwise_weight[static_cast<size_t> (k)];
            // The first tap assigns instead of adding, so the target columns need no clearing
            // beforehand.
            if (k == 0)
                target = (source.array().colwise() * w.array()).matrix();
            else
                target.array() += source.array().colwise() * w.array();
        }
        else if (k == 0)
            target.noalias() = _weight[static_cast<size_t> (k)] * source;
        else
            target.noalias() += _weight[static_cast<size_t> (k)] * source;
    }
    if (_bias.size() > 0)
        target.colwise() += _bias;
}

long Conv1D::get_kernel_size() const
{
    return static_cast<long> (_is_depthwise ? _depthwise_weight.size() : _weight.size());
}

long Conv1D::get_in_channels() const
{
    if (_is_depthwise)
        return _channels;
    // Channel counts come from the first tap's shape; a default-constructed object has no taps and
    // reports 0.
    return _weight.empty() ? 0 : static_cast<long> (_weight.front().cols());
}

long Conv1D::get_out_channels() const
{
    if (_is_depthwise)
        return _channels;
    return _weight.empty() ? 0 : static_cast<long> (_weight.front().rows());
}

long Conv1D::get_num_weights() const
{
    if (_is_depthwise)
        return static_cast<long> (_bias.size()) + _channels * get_kernel_size();
    // Zeros outside the group blocks are not counted. A kernel of 3 with 4 inputs, 6 outputs, 2
    // groups and a bias takes 3 * 6 * 4 / 2 + 6 = 42 values.
    return static_cast<long> (_bias.size()) + get_kernel_size() * get_out_channels() * get_in_channels() / _num_groups;
}

} // namespace neural
