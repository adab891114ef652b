#pragma once

#include "neural/weights.h"

#include <Eigen/Dense>

namespace neural
{

// Grouped pointwise convolution: a per-frame matrix product with an optional bias.
class Conv1x1
{
public:
    Conv1x1 (int in_channels, int out_channels, bool bias, int groups = 1);

    void set_weights_ (weights_it& weights);
    void SetMaxBufferSize (int max_buffer_size);

    // Writes the first num_frames columns of the output; allocation-free, for the audio thread.
    template <typename Input> void process_ (const Input& input, int num_frames)
    {
        write_output (input, num_frames, _output.leftCols (num_frames));
    }
    // Allocates its result; for use off the audio thread.
    Eigen::MatrixXf process (const Eigen::MatrixXf& input, int num_frames) const;

    const Eigen::MatrixXf& GetOutput() const { return _output; }
    // out × in; empty for a depthwise convolution.
    const Eigen::MatrixXf& weight() const { return _weight; }
    long get_in_channels() const { return _is_depthwise ? _channels : static_cast<long> (_weight.cols()); }
    long get_out_channels() const { return _is_depthwise ? _channels : static_cast<long> (_weight.rows()); }
    long get_num_weights() const
    {
        const long matrix = _is_depthwise ? _channels : get_out_channels() * get_in_channels() / _num_groups;
        return matrix + (_do_bias ? get_out_channels() : 0);
    }

private:
    template <typename Input>
    void write_output (const Input& input, int num_frames, Eigen::Ref<Eigen::MatrixXf> output) const
    {
        if (_is_depthwise)
            output = (input.leftCols (num_frames).array().colwise() * _depthwise_weight.array()).matrix();
        else
            output.noalias() = _weight * input.leftCols (num_frames);
        if (_do_bias)
            output.colwise() += _bias;
    }

    Eigen::MatrixXf _weight;
    Eigen::VectorXf _depthwise_weight;
    bool _is_depthwise = false;
    int _channels = 0;
    Eigen::VectorXf _bias;
    int _num_groups = 1;
    Eigen::MatrixXf _output;
    bool _do_bias = false;
};

} // namespace neural
