#pragma once

#include "neural/activations.h"
#include "neural/blending_activation.h"
#include "neural/conv1d.h"
#include "neural/conv1x1.h"
#include "neural/film.h"
#include "neural/gating_activation.h"
#include "neural/wavenet_config.h"
#include "neural/weights.h"

#include <Eigen/Dense>

#include <array>
#include <memory>

namespace neural::wavenet::detail
{

// The eight places a layer may modulate by the condition signal, in weight order.
enum FiLMSite
{
    kConvPre,
    kConvPost,
    kInputMixinPre,
    kInputMixinPost,
    kActivationPre,
    kActivationPost,
    kLayer1x1Post,
    kHead1x1Post,
    kNumFiLMSites
};

// One residual layer: dilated convolution plus condition mix-in, a plain, gated or blended
// activation, optional pointwise projections to the next layer and to the head, and up to eight
// modulations by the condition.
class Layer
{
public:
    // Throws invalid_argument for a combination the layer cannot run.
    explicit Layer (const LayerParams& params);
    Layer (Layer&&) = default;
    Layer& operator= (Layer&&) = default;

    void SetMaxBufferSize (int max_buffer_size);
    void set_weights_ (weights_it& weights);
    long get_num_weights() const;

    // input: C rows; condition: condition_size rows; num_frames ≤ the largest block.
    void Process (const Eigen::MatrixXf& input, const Eigen::MatrixXf& condition, int num_frames);

    // This block's contribution to the head sum: H rows, the first num_frames columns valid.
    const Eigen::MatrixXf& GetHeadOutput() const { return _head_reads_pre_activation ? _z : _output_head; }
    const Eigen::MatrixXf& GetOutputNextLayer() const { return _output_next_layer; }

    long get_channels() const { return _conv.get_in_channels(); }
    int get_head_channels() const { return _head_channels; }
    long get_receptive_field() const { return _conv.get_dilation() * (_conv.get_kernel_size() - 1); }

private:
    Conv1D _conv;
    Conv1x1 _input_mixin;
    std::unique_ptr<Conv1x1> _layer1x1;
    std::unique_ptr<Conv1x1> _head1x1;
    Eigen::MatrixXf _z;
    Eigen::MatrixXf _output_next_layer;
    Eigen::MatrixXf _output_head;
    std::shared_ptr<activations::Activation> _activation;
    GatingMode _gating_mode;
    int _bottleneck;
    int _head_channels;
    bool _head_reads_pre_activation;
    std::unique_ptr<gating_activations::GatingActivation> _gating_activation;
    std::unique_ptr<gating_activations::BlendingActivation> _blending_activation;
    std::array<std::unique_ptr<FiLM>, kNumFiLMSites> _films;
};

} // namespace neural::wavenet::detail
