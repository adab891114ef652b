/*
 * Turns a WaveNet's JSON into a checked configuration, and that configuration into a model.
 * create_config picks one of three routes: slimmable, the a2_fast shape, or the plain form, which
 * parse_config_json fills and WaveNetConfig::create later joins with the weights to make a
 * WaveNet. A nested condition model is built during parsing already, so its sample rate is
 * compared before the outer model exists. The parameter constructors copy their arguments into
 * members, and LayerArrayParams also refuses inconsistent lists and non-positive sizes. Input that
 * fails a check ends in an exception, not in a partly filled result.
 */
#include "neural/wavenet_config.h"

#include "neural/a2_fast_config.h"
#include "neural/json_read.h"
#include "neural/model.h"
#include "neural/slimmable_wavenet.h"
#include "neural/wavenet.h"
#include "neural/wavenet_layer_array_reader.h"

#include <sstream>
#include <stdexcept>

namespace neural::wavenet
{

namespace
{
using activations::ActivationConfig;
using nlohmann::json;

// Builds one message for the four list comparisons in LayerArrayParams, for example "dilations
// size (3) must match kernel_sizes size (2)", and throws, so callers need no return after it.
[[noreturn]] void size_mismatch (const size_t d, const char* what, const size_t n)
{
    throw std::invalid_argument ("LayerArrayParams: dilations size (" + std::to_string (d) + ") must match " + what
                                 + " size (" + std::to_string (n) + ")");
}

// Formats with the stream's default of six significant digits, so 48000.0 reads 48000 where
// std::to_string would give 48000.000000.
std::string stream_double (const double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}
} // namespace

// Stores the values unchecked; Layer's constructor refuses the combinations it cannot run. The
// eight film parameters share one type, so the compiler will not notice two that are passed in
// swapped order.
LayerParams::LayerParams (const int condition_size_, const int channels_, const int bottleneck_, const int kernel_size_,
                          const int dilation_, ActivationConfig activation_config_, const GatingMode gating_mode_,
                          const int groups_input_, const int groups_input_mixin_, const Layer1x1Params layer1x1_params_,
                          const Head1x1Params head1x1_params_, ActivationConfig secondary_activation_config_,
                          const _FiLMParams conv_pre_film_params_, const _FiLMParams conv_post_film_params_,
                          const _FiLMParams input_mixin_pre_film_params_,
                          const _FiLMParams input_mixin_post_film_params_,
                          const _FiLMParams activation_pre_film_params_, const _FiLMParams activation_post_film_params_,
                          const _FiLMParams layer1x1_post_film_params_, const _FiLMParams head1x1_post_film_params_)
    : condition_size (condition_size_), channels (channels_), bottleneck (bottleneck_), kernel_size (kernel_size_),
      dilation (dilation_), activation_config (std::move (activation_config_)), gating_mode (gating_mode_),
      groups_input (groups_input_), groups_input_mixin (groups_input_mixin_), layer1x1_params (layer1x1_params_),
      head1x1_params (head1x1_params_), secondary_activation_config (std::move (secondary_activation_config_)),
      conv_pre_film_params (conv_pre_film_params_), conv_post_film_params (conv_post_film_params_),
      input_mixin_pre_film_params (input_mixin_pre_film_params_),
      input_mixin_post_film_params (input_mixin_post_film_params_),
      activation_pre_film_params (activation_pre_film_params_),
      activation_post_film_params (activation_post_film_params_),
      layer1x1_post_film_params (layer1x1_post_film_params_), head1x1_post_film_params (head1x1_post_film_params_)
{
}

// The checks in the body read the members, whose names lack the trailing underscore. The length
// checks must come before the loop over the entries, because that loop indexes kernel_sizes by the
// number of dilations.
LayerArrayParams::LayerArrayParams (
    const int input_size_, const int condition_size_, const int head_size_, const int head_dilation_,
    const int head_kernel_size_, const int channels_, const int bottleneck_, const std::vector<int>& kernel_sizes_,
    const std::vector<int>& dilations_, const std::vector<ActivationConfig>& activation_configs_,
    const std::vector<GatingMode>& gating_modes_, const bool head_bias_, const int groups_input_,
    const int groups_input_mixin_, const Layer1x1Params layer1x1_params_, const Head1x1Params head1x1_params_,
    const std::vector<ActivationConfig>& secondary_activation_configs_, const _FiLMParams conv_pre_film_params_,
    const _FiLMParams conv_post_film_params_, const _FiLMParams input_mixin_pre_film_params_,
    const _FiLMParams input_mixin_post_film_params_, const _FiLMParams activation_pre_film_params_,
    const _FiLMParams activation_post_film_params_, const _FiLMParams layer1x1_post_film_params_,
    const _FiLMParams head1x1_post_film_params_)
    : input_size (input_size_), condition_size (condition_size_), head_size (head_size_),
      head_dilation (head_dilation_), head_kernel_size (head_kernel_size_), channels (channels_),
      bottleneck (bottleneck_), kernel_sizes (kernel_sizes_), dilations (dilations_),
      activation_configs (activation_configs_), gating_modes (gating_modes_), head_bias (head_bias_),
      groups_input (groups_input_), groups_input_mixin (groups_input_mixin_), layer1x1_params (layer1x1_params_),
      head1x1_params (head1x1_params_), secondary_activation_configs (secondary_activation_configs_),
      conv_pre_film_params (conv_pre_film_params_), conv_post_film_params (conv_post_film_params_),
      input_mixin_pre_film_params (input_mixin_pre_film_params_),
      input_mixin_post_film_params (input_mixin_post_film_params_),
      activation_pre_film_params (activation_pre_film_params_),
      activation_post_film_params (activation_post_film_params_),
      layer1x1_post_film_params (layer1x1_post_film_params_), head1x1_post_film_params (head1x1_post_film_params_)
{
    if (head_kernel_size <= 0)
        throw std::invalid_argument ("LayerArrayParams: head_kernel_size must be >= 1");
    // Once this test and the first length comparison have passed, d is at least 1, so an array has
    // at least one layer.
    if (kernel_sizes.empty())
        throw std::invalid_argument ("LayerArrayParams: kernel_sizes must not be empty");
    // The number of dilations is the reference: three dilations call for three kernel sizes,
    // activations, gating modes and secondary activations. The secondary list needs an entry even
    // for a layer whose gating mode is NONE.
    const auto d = dilations.size();
    if (d != kernel_sizes.size())
        size_mismatch (d, "kernel_sizes", kernel_sizes.size());
    if (d != activation_configs.size())
        size_mismatch (d, "activation_configs", activation_configs.size());
    if (d != gating_modes.size())
        size_mismatch (d, "gating_modes", gating_modes.size());
    if (d != secondary_activation_configs.size())
        size_mismatch (d, "secondary_activation_configs", secondary_activation_configs.size());

    // Sizes that no convolution can have; refused here so that no later stage sizes a buffer by them.
    for (size_t i = 0; i < d; ++i)
        if (kernel_sizes[i] <= 0 || dilations[i] <= 0)
            throw std::invalid_argument ("LayerArrayParams: layer " + std::to_string (i) + " has kernel size "
                                         + std::to_string (kernel_sizes[i]) + " and dilation "
                                         + std::to_string (dilations[i]) + "; both must be >= 1");
    // The layer1x1 group count is tested even when that projection is inactive; its default of 1
    // passes.
    if (input_size <= 0 || condition_size <= 0 || head_size <= 0 || head_dilation <= 0 || channels <= 0
        || bottleneck <= 0 || groups_input <= 0 || groups_input_mixin <= 0 || layer1x1_params.groups <= 0)
        throw std::invalid_argument (
            "LayerArrayParams: input_size, condition_size, head_size, head_dilation, channels, bottleneck and group "
            "counts must be >= 1");
}

// Moves head and condition_dsp out of the configuration, so this is meant to be called once:
// afterwards condition_dsp is null, and a second call would build a model without it. The layer
// list is passed by const reference and stays intact.
std::unique_ptr<DSP> WaveNetConfig::create (std::vector<float> weights, const double expected_sample_rate)
{
    return std::make_unique<WaveNet> (in_channels, layers, head_scale, with_head, std::move (head), std::move (weights),
                                      std::move (condition_dsp), expected_sample_rate);
}

// Reads the plain form key by key. layers and head_scale are fetched with at(), which throws when
// the key is missing, while condition_dsp, head and in_channels may be left out.
WaveNetConfig parse_config_json (const json& config, const double expected_sample_rate)
{
    WaveNetConfig result;

    const auto condition = config.find ("condition_dsp");
    // A missing key and an explicit null both mean that there is no condition model, and
    // result.condition_dsp then stays null.
    if (condition != config.end() && ! condition->is_null())
    {
        result.condition_dsp = get_dsp (*condition);
        const double condition_rate = result.condition_dsp->mExpectedSampleRate;
        // The comparison is exact, without tolerance: 44100 against 48000 fails, and so does NaN,
        // which equals nothing, not even itself.
        if (! (condition_rate == expected_sample_rate))
            throw std::runtime_error ("Condition DSP expected sample rate (" + stream_double (condition_rate)
                                      + ") doesn't match WaveNet expected sample rate ("
                                      + stream_double (expected_sample_rate) + "!\n");
    }

    // A null or an empty object is taken as an empty list, which the emptiness check further down
    // refuses with its own message. With any other value that is not an array, get_ref throws a
    // type error.
    const auto& layers = config.at ("layers");
    if (! layers.is_null() && ! (layers.is_object() && layers.empty()))
    {
        const auto& list = layers.get_ref<const json::array_t&>();
        // The JSON order becomes the chain order, and the head check relies on back() being the
        // last array.
        for (size_t i = 0; i < list.size(); ++i)
            result.layers.push_back (read_layer_array_params (list[i], static_cast<int> (i)));
    }

    // Only presence counts here: an empty object still means that a head is wanted, and then fails
    // on its missing channels key.
    const auto head = config.find ("head");
    result.with_head = head != config.end() && ! head->is_null();
    result.head_scale = json_read::as_float (config.at ("head_scale"), "'head_scale'");
    result.in_channels = json_read::int_or (config, "in_channels", 1);

    // Has to precede the head block, which calls back() on this list; on an empty vector that
    // would be undefined behaviour.
    if (result.layers.empty())
        throw std::runtime_error ("WaveNet config requires at least one layer array");

    if (result.with_head)
    {
        // The head's input width is the last array's head_size, and the JSON may only confirm it:
        // with a head_size of 8, an in_channels of 8 or none at all passes, while 4 throws.
        const int last = result.layers.back().head_size;
        const auto in_channels = head->find ("in_channels");
        // find on a value that is not an object yields end(), so a head of the wrong type skips
        // this block and fails at at("channels") instead.
        if (head->is_object() && in_channels != head->end() && ! in_channels->is_null())
        {
            const int value = json_read::as_int (*in_channels, "'head.in_channels'");
            if (value != last)
                throw std::runtime_error ("WaveNet config: head.in_channels (" + std::to_string (value)
                                          + ") must equal last layer's head_size (" + std::to_string (last) + ")");
        }
        HeadParams params;
        params.in_channels = last;
        params.channels = json_read::as_int (head->at ("channels"), "'head.channels'");
        params.out_channels = json_read::as_int (head->at ("out_channels"), "'head.out_channels'");
        // One entry per head stage. That each size is at least 1 is checked later, in Head's
        // constructor.
        for (const auto& size : head->at ("kernel_sizes").get_ref<const json::array_t&>())
            params.kernel_sizes.push_back (json_read::as_int (size, "'head.kernel_sizes' entry"));
        params.activation_config = ActivationConfig::from_json (head->at ("activation"));
        if (params.kernel_sizes.empty())
            throw std::runtime_error ("WaveNet config: head.kernel_sizes must be non-empty");
        // Reached only after all head fields were read, so in a returned configuration head holds
        // a value exactly when with_head is true.
        result.head = std::move (params);
    }
    return result;
}

// The order of the tests decides the result: a slimmable method wins over the a2_fast shape, and
// the plain form takes what remains.
std::unique_ptr<ModelConfig> create_config (const json& config, const double expected_sample_rate)
{
    const auto layers = config.find ("layers");
    // A layers value that is not an array skips this search and is left to the code further down.
    if (layers != config.end() && layers->is_array())
        for (const auto& layer_array : *layers)
        {
            if (! layer_array.is_object())
                continue;
            const auto slimmable = layer_array.find ("slimmable");
            if (slimmable == layer_array.end() || ! slimmable->is_object())
                continue;
            // Arrays without a named method are passed over, and the first one that names a method
            // settles the outcome for the whole model. value() gives the empty default when the
            // key is absent, but throws when it holds something other than a string.
            const auto method = slimmable->value ("method", std::string());
            if (method.empty())
                continue;
            // One array with this method is enough to hand over the entire config, not just that
            // array.
            if (method == "slice_channels_uniform")
                return slimmable_wavenet::create_config (config, expected_sample_rate);
            // An unknown method stops the loading even if a later array names a supported one.
            throw std::runtime_error ("SlimmableWavenet: unsupported slimmable method '" + method + "'");
        }

    if (a2_fast::is_a2_shape (config, nullptr))
        return a2_fast::create_a2_fast_config (config, expected_sample_rate);

    // The parsed value is moved into place, since the condition model's unique_ptr makes the type
    // move-only.
    auto result = std::make_unique<WaveNetConfig>();
    *result = parse_config_json (config, expected_sample_rate);
    return result;
}

} // namespace neural::wavenet
