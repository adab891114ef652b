#pragma once

#include "neural/activations.h"
#include "neural/block_pieces.h"
#include "neural/buffer.h"
#include "neural/conv1d.h"
#include "neural/model_config.h"
#include "neural/weights.h"

#include <Eigen/Dense>
#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

namespace neural::convnet
{

class ConvNetConfig : public ModelConfig
{
public:
    std::unique_ptr<DSP> create (std::vector<float> weights, double expected_sample_rate) override;

    int channels = 0;
    std::vector<int> dilations;
    bool batchnorm = false;
    activations::ActivationConfig activation;
    int groups = 1;
    int in_channels = 1;
    int out_channels = 1;
};

// Per-channel affine transform from stored statistics, computed once.
class BatchNorm
{
public:
    BatchNorm() = default;
    // Reads running mean, running variance, weight and bias (one per channel) and epsilon.
    BatchNorm (int channels, weights_it& weights);
    void process_ (Eigen::MatrixXf& x, long first_column, long end_column) const;

    static long get_num_weights (int channels) { return 4L * channels + 1; }

private:
    Eigen::VectorXf _scale;
    Eigen::VectorXf _loc;
};

class ConvNetBlock
{
public:
    void set_weights_ (int in_channels, int out_channels, int dilation, bool batchnorm,
                       const activations::ActivationConfig& activation, int groups, weights_it& weights);
    void SetMaxBufferSize (int max_buffer_size);
    void Process (const Eigen::MatrixXf& input, int num_frames);
    auto GetOutput (int num_frames) const { return _output.leftCols (num_frames); }
    const Eigen::MatrixXf& get_output_matrix() const { return _output; }
    long get_out_channels() const { return _conv.get_out_channels(); }

    // The weights a block of these sizes takes.
    static long get_num_weights (int in_channels, int out_channels, bool batchnorm, int groups);

private:
    Conv1D _conv;
    BatchNorm _batchnorm;
    bool _do_batchnorm = false;
    std::shared_ptr<activations::Activation> _activation;
    Eigen::MatrixXf _output;
};

class _Head
{
public:
    _Head() = default;
    _Head (int channels, int out_channels, weights_it& weights);
    template <typename Input> void process_ (const Input& input, Eigen::MatrixXf& output, int num_frames) const
    {
        output.leftCols (num_frames).noalias() = _weight * input;
        output.leftCols (num_frames).colwise() += _bias;
    }

private:
    Eigen::MatrixXf _weight;
    Eigen::VectorXf _bias;
};

// Dilated convolution blocks of kernel size 2, each with optional batch normalisation and an
// activation, then a dense head.
class ConvNet : public Buffer
{
public:
    // Throws runtime_error for empty dilations, sizes no convolution can have and a weight list
    // of the wrong length; nothing is read past its end.
    ConvNet (int in_channels, int out_channels, int channels, const std::vector<int>& dilations, bool batchnorm,
             const activations::ActivationConfig& activation, std::vector<float>& weights, double expected_sample_rate,
             int groups);

    void process (float** input, float** output, int num_frames) noexcept override;
    int GetPrewarmSamples() override { return _prewarm_samples; }
    void SetMaxBufferSize (int max_buffer_size) override;

protected:
    void _update_buffers_ (float** input, int num_frames) override;

private:
    void process_block (float** input, float** output, int offset, int num_frames);

    std::vector<ConvNetBlock> _blocks;
    std::vector<Eigen::MatrixXf> _block_vals;
    Eigen::MatrixXf _head_output;
    _Head _head;
    int _prewarm_samples = 0;
    Eigen::MatrixXf _block_input;
    BlockPieces _pieces;
};

std::unique_ptr<ModelConfig> create_config (const nlohmann::json& config, double expected_sample_rate);
ConvNetConfig parse_config_json (const nlohmann::json& config);

} // namespace neural::convnet
