#pragma once

#include "neural/ring_buffer.h"
#include "neural/weights.h"

#include <Eigen/Dense>

#include <vector>

namespace neural
{

// Grouped, dilated convolution over time with an optional bias; keeps its own input history.
// Tap k of K reads the input dilation × (K − 1 − k) frames back, so the last tap is the present.
class Conv1D
{
public:
    Conv1D() = default;
    Conv1D (int in_channels, int out_channels, int kernel_size, int bias, int dilation, int groups = 1);

    void set_size_ (int in_channels, int out_channels, int kernel_size, bool do_bias, int dilation, int groups = 1);
    // Takes get_num_weights() values; the caller checks that the list holds that many.
    void set_weights_ (weights_it& weights);
    void set_size_and_weights_ (int in_channels, int out_channels, int kernel_size, int dilation, bool do_bias,
                                int groups, weights_it& weights);

    void SetMaxBufferSize (int max_buffer_size);
    // Convolves the first num_frames columns of input (num_frames ≤ the largest block).
    void Process (const Eigen::MatrixXf& input, int num_frames);
    // History-free form: input columns back to i0 − lookback must exist.
    void process_ (const Eigen::MatrixXf& input, Eigen::MatrixXf& output, long i0, long ncols, long j0) const;

    const Eigen::MatrixXf& GetOutput() const { return _output; }
    // For an activation applied in place by the stage that reads it next.
    Eigen::MatrixXf& GetOutput() { return _output; }
    long get_kernel_size() const;
    long get_in_channels() const;
    long get_out_channels() const;
    long get_num_weights() const;
    int get_dilation() const { return _dilation; }
    bool has_bias() const { return _bias.size() > 0; }
    bool is_depthwise() const { return _is_depthwise; }

private:
    long lookback() const { return _dilation * (get_kernel_size() - 1); }

    std::vector<Eigen::MatrixXf> _weight;
    std::vector<Eigen::VectorXf> _depthwise_weight;
    bool _is_depthwise = false;
    int _channels = 0;
    Eigen::VectorXf _bias;
    int _dilation = 1;
    int _num_groups = 1;
    RingBuffer _input_buffer;
    Eigen::MatrixXf _output;
    int _max_buffer_size = 0;
};

} // namespace neural
