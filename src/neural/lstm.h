#pragma once

#include "neural/aligned_vector.h"
#include "neural/dsp.h"
#include "neural/kernel_isa.h"
#include "neural/model_config.h"

#include <Eigen/Dense>
#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

namespace neural::lstm
{

class LSTMConfig : public ModelConfig
{
public:
    std::unique_ptr<DSP> create (std::vector<float> weights, double expected_sample_rate) override;

    int num_layers = 0;
    int input_size = 0;
    int hidden_size = 0;
    int in_channels = 1;
    int out_channels = 1;
};

// One long short-term memory layer; gate rows in the order input, forget, candidate, output.
class LSTMCell
{
public:
    // Reads its weights from position onwards and moves position past them.
    LSTMCell (int input_size, int hidden_size, std::vector<float>::const_iterator& position);

    // Advances the cell by n ≤ kBlock steps: step k reads input_size values at input + k ×
    // input_stride. The hidden states are then at hidden_states() + (k + 1) × padded_hidden().
    void process (const LstmKernels& kernels, const float* input, int input_stride, int n, bool fast_gates) noexcept;
    const float* hidden_states() const { return _hidden.data(); }
    int padded_hidden() const { return _padded; }

    static constexpr int kBlock = 64;

private:
    AlignedFloats _weights; // column by column, input columns first, 4 × padded hidden rows each
    AlignedFloats _bias;
    AlignedFloats _hidden; // the state before the block, then one state per step
    AlignedFloats _cell_state;
    AlignedFloats _gates;
    int _inputs, _recurrent, _padded; // input columns, hidden size, hidden size in whole groups
    int _last_step = 0;               // the step whose state the next block starts from
};

class LSTM : public DSP
{
public:
    // Throws runtime_error for sizes no model can have and for a weight list shorter than the
    // model needs (values after those it needs are not read).
    LSTM (int in_channels, int out_channels, int num_layers, int input_size, int hidden_size,
          const std::vector<float>& weights, double expected_sample_rate);

    void process (float** input, float** output, int num_frames) noexcept override;
    int GetPrewarmSamples() override;

    // The instruction set of the cell loops; the best available one unless changed.
    void SetKernelIsa (KernelIsa isa);

    // The number of weights a model of these sizes reads.
    static long long weight_count (int out_channels, int num_layers, int input_size, int hidden_size);

private:
    void process_block (float** input, float** output, int offset, int n) noexcept;

    Eigen::MatrixXf _head_weights;
    Eigen::VectorXf _head_biases;
    std::vector<LSTMCell> _layers;
    Eigen::MatrixXf _input;  // one column per frame; rows past the input channels stay zero
    Eigen::MatrixXf _output; // one column per frame
    const Kernels* _kernels;
};

std::unique_ptr<ModelConfig> create_config (const nlohmann::json& config, double expected_sample_rate);
LSTMConfig parse_config_json (const nlohmann::json& config);

} // namespace neural::lstm
