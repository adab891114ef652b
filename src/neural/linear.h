#pragma once

#include "neural/block_pieces.h"
#include "neural/buffer.h"
#include "neural/kernel_isa.h"
#include "neural/linear_fft_state.h"
#include "neural/model_config.h"

#include <Eigen/Dense>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace neural
{

enum class LinearImplementation
{
    Auto = 0,
    Direct = 1,
    FFT = 2
};

namespace linear
{
class LinearConfig : public ModelConfig
{
public:
    std::unique_ptr<DSP> create (std::vector<float> weights, double expected_sample_rate) override;

    int receptive_field = 0;
    bool bias = false;
    int in_channels = 1;
    int out_channels = 1;
    LinearImplementation implementation = LinearImplementation::Auto;
};

LinearImplementation parse_implementation (const std::string& text);
std::string implementation_to_string (LinearImplementation implementation);

std::unique_ptr<ModelConfig> create_config (const nlohmann::json& config, double expected_sample_rate);
LinearConfig parse_config_json (const nlohmann::json& config);
} // namespace linear

// A finite impulse response plus an optional constant, applied to each channel: directly, or
// for long filters by partitioned FFT convolution with a directly computed head.
class Linear : public Buffer
{
public:
    // Throws runtime_error when the weight count is not receptive_field (+ 1 with bias).
    Linear (int in_channels, int out_channels, int receptive_field, bool bias, const std::vector<float>& weights,
            double expected_sample_rate, LinearImplementation implementation = LinearImplementation::Auto);

    void process (float** input, float** output, int num_frames) noexcept override;
    void SetMaxBufferSize (int max_buffer_size) override;

    // The instruction set of the filter loops; the best available one unless changed.
    void SetKernelIsa (KernelIsa isa);

    LinearImplementation get_active_implementation() const { return _active_implementation; }
    const LinearFFTState* get_fft_state() const { return _fft_state.get(); }

private:
    void _configure_implementation();
    void _configure_fft_state();
    void _process_direct (float** input, float** output, int num_frames);
    void _process_fft (float** input, float** output, int num_frames);
    int processed_channels() const { return std::min (NumInputChannels(), NumOutputChannels()); }

    Eigen::VectorXf _weight;      // reversed taps
    Eigen::VectorXf _head_weight; // reversed head taps
    float _bias = 0.0f;
    std::vector<float> _taps;
    LinearImplementation _implementation;
    LinearImplementation _active_implementation = LinearImplementation::Direct;
    std::unique_ptr<LinearFFTState> _fft_state;
    const Kernels* _kernels;
    BlockPieces _pieces;
};

} // namespace neural
