/*
 * Holds the settings a WaveNet is built from, as plain data between the JSON reader and the model
 * classes. LayerArrayParams describes a stack of layers by parallel lists plus single values,
 * LayerParams describes one layer, and WaveNetConfig gathers the arrays with the optional head and
 * condition model. create_config chooses the kind of configuration, parse_config_json fills the
 * plain one, and its create method hands the contents to a WaveNet. The fields are public and
 * mutable, so what a constructor has checked holds only until someone writes to them.
 */
#pragma once

#include "neural/activations.h"
#include "neural/dsp.h"
#include "neural/model_config.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace neural::wavenet
{

// With NONE the layer computes bottleneck channels; GATED and BLENDED compute twice as many and
// reduce them again with the help of the secondary activation. A bottleneck of 8 thus means 8 or
// 16 convolution outputs.
enum class GatingMode : std::int32_t
{
    NONE = 0,
    GATED = 1,
    BLENDED = 2
};

// The projection from bottleneck to channels. When it is inactive, Layer demands that both widths
// are equal and that the modulation after it is off.
struct Layer1x1Params
{
    bool active = true;
    int groups = 1;
};

// The projection from bottleneck to the head width. While it is inactive, the layer's head output
// has bottleneck rows and out_channels plays no part.
struct Head1x1Params
{
    bool active = false;
    int out_channels = 0;
    int groups = 1;
};

// One feature-wise modulation site of a layer.
struct _FiLMParams
{
    // An inactive site gets no FiLM object, takes no weights and passes its signal on unchanged.
    bool active = false;
    bool shift = false;
    int groups = 1;
};

struct LayerParams
{
    LayerParams (int condition_size, int channels, int bottleneck, int kernel_size, int dilation,
                 activations::ActivationConfig activation_config, GatingMode gating_mode, int groups_input,
                 int groups_input_mixin, Layer1x1Params layer1x1_params, Head1x1Params head1x1_params,
                 activations::ActivationConfig secondary_activation_config, _FiLMParams conv_pre_film_params,
                 _FiLMParams conv_post_film_params, _FiLMParams input_mixin_pre_film_params,
                 _FiLMParams input_mixin_post_film_params, _FiLMParams activation_pre_film_params,
                 _FiLMParams activation_post_film_params, _FiLMParams layer1x1_post_film_params,
                 _FiLMParams head1x1_post_film_params);

    int condition_size;
    int channels;
    // Rows of the activated signal, before either projection.
    int bottleneck;
    int kernel_size;
    // Kernel size 3 with dilation 4 reaches back 4 * (3 - 1) = 8 frames.
    int dilation;
    activations::ActivationConfig activation_config;
    GatingMode gating_mode;
    int groups_input;
    int groups_input_mixin;
    Layer1x1Params layer1x1_params;
    Head1x1Params head1x1_params;
    // Looked up only for GATED and BLENDED, so with NONE an unsupported value goes unnoticed.
    activations::ActivationConfig secondary_activation_config;
    _FiLMParams conv_pre_film_params;
    _FiLMParams conv_post_film_params;
    _FiLMParams input_mixin_pre_film_params;
    _FiLMParams input_mixin_post_film_params;
    _FiLMParams activation_pre_film_params;
    _FiLMParams activation_post_film_params;
    _FiLMParams layer1x1_post_film_params;
    _FiLMParams head1x1_post_film_params;
};

// Entry i of each of the five lists describes layer i, which is why they must have equal lengths.
struct LayerArrayParams
{
    // Throws invalid_argument when the per-layer lists disagree or a size is not positive.
    LayerArrayParams (int input_size, int condition_size, int head_size, int head_dilation, int head_kernel_size,
                      int channels, int bottleneck, const std::vector<int>& kernel_sizes,
                      const std::vector<int>& dilations,
                      const std::vector<activations::ActivationConfig>& activation_configs,
                      const std::vector<GatingMode>& gating_modes, bool head_bias, int groups_input,
                      int groups_input_mixin, Layer1x1Params layer1x1_params, Head1x1Params head1x1_params,
                      const std::vector<activations::ActivationConfig>& secondary_activation_configs,
                      _FiLMParams conv_pre_film_params, _FiLMParams conv_post_film_params,
                      _FiLMParams input_mixin_pre_film_params, _FiLMParams input_mixin_post_film_params,
                      _FiLMParams activation_pre_film_params, _FiLMParams activation_post_film_params,
                      _FiLMParams layer1x1_post_film_params, _FiLMParams head1x1_post_film_params);

    int input_size;
    int condition_size;
    // In the last array this is also the input width of the post-stack head.
    int head_size;
    int head_dilation;
    int head_kernel_size;
    int channels;
    int bottleneck;
    std::vector<int> kernel_sizes;
    std::vector<int> dilations;
    std::vector<activations::ActivationConfig> activation_configs;
    std::vector<GatingMode> gating_modes;
    bool head_bias;
    int groups_input;
    int groups_input_mixin;
    Layer1x1Params layer1x1_params;
    Head1x1Params head1x1_params;
    std::vector<activations::ActivationConfig> secondary_activation_configs;
    _FiLMParams conv_pre_film_params;
    _FiLMParams conv_post_film_params;
    _FiLMParams input_mixin_pre_film_params;
    _FiLMParams input_mixin_post_film_params;
    _FiLMParams activation_pre_film_params;
    _FiLMParams activation_post_film_params;
    _FiLMParams layer1x1_post_film_params;
    _FiLMParams head1x1_post_film_params;
};

// The optional post-stack head.
struct HeadParams
{
    int in_channels = 0;
    // Width between the stages; a head with a single stage does not use it.
    int channels = 0;
    int out_channels = 0;
    // One entry per stage: {3, 1} makes two.
    std::vector<int> kernel_sizes;
    activations::ActivationConfig activation_config;
};

// A plain WaveNet's configuration: stacked layer arrays, optional condition model and head.
class WaveNetConfig : public ModelConfig
{
public:
    WaveNetConfig() = default;
    WaveNetConfig (WaveNetConfig&&) = default;
    WaveNetConfig& operator= (WaveNetConfig&&) = default;

    std::unique_ptr<DSP> create (std::vector<float> weights, double expected_sample_rate) override;

    int in_channels = 1;
    std::vector<LayerArrayParams> layers;
    float head_scale = 1.0f;
    // parse_config_json sets this together with head.
    bool with_head = false;
    std::optional<HeadParams> head;
    // Null without a condition model, and again once create has moved it out.
    std::unique_ptr<DSP> condition_dsp;
};

// The "WaveNet" parser: the fast fixed-topology, slimmable or plain configuration.
std::unique_ptr<ModelConfig> create_config (const nlohmann::json& config, double expected_sample_rate);
// Reads the plain form without looking for the other two; a returned configuration has at least
// one layer array.
WaveNetConfig parse_config_json (const nlohmann::json& config, double expected_sample_rate);

} // namespace neural::wavenet
