#pragma once

#include "neural/activations.h"
#include "neural/conv1d.h"
#include "neural/wavenet_config.h"
#include "neural/weights.h"

#include <Eigen/Dense>

#include <memory>
#include <vector>

namespace neural::wavenet::detail
{

// The optional post-stack head: stages of activation then convolution.
class Head
{
public:
    // Throws runtime_error for empty or non-positive kernel sizes or an unknown activation.
    explicit Head (const HeadParams& params);

    // Runs the stages on the first num_frames columns of input, which is used as scratch.
    void process (Eigen::MatrixXf& input, int num_frames);
    const Eigen::MatrixXf& GetOutput() const { return _convs.back().GetOutput(); }

    void set_weights_ (weights_it& weights);
    void SetMaxBufferSize (int max_buffer_size);
    long get_num_weights() const;
    long receptive_field() const;
    int get_in_channels() const { return _in_channels; }
    int get_out_channels() const { return _out_channels; }

private:
    std::vector<Conv1D> _convs;
    std::vector<std::shared_ptr<activations::Activation>> _activations;
    int _in_channels;
    int _out_channels;
};

} // namespace neural::wavenet::detail
