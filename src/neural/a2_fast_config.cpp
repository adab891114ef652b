/*
 * Decides whether a WaveNet description fits the one fixed topology and, if so, builds the model
 * specialised for its width. create_a2_fast_config runs is_a2_shape as the gate and keeps only the
 * channel count in an A2FastConfig; the weights arrive later, in create, which turns that runtime
 * count into a template argument. The checks are strict because the specialised model is chosen by
 * width alone, so any other setting that differed would be lost without notice.
 */
#include "neural/a2_fast_config.h"

#include "neural/a2_fast_model.h"
#include "neural/json_read.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace neural::wavenet::a2_fast
{

namespace
{
using nlohmann::json;

bool absent_or_null (const json& object, const char* key)
{
    const auto it = object.find (key);
    return it == object.end() || it->is_null();
}

// An empty array passes too, so the caller compares the size with kNumLayers itself.
bool all_none_strings (const json& value)
{
    if (! value.is_array())
        return false;
    for (const auto& entry : value)
        if (! entry.is_string() || entry.get_ref<const std::string&>() != "none")
            return false;
    return true;
}

bool all_null (const json& value)
{
    if (! value.is_array())
        return false;
    for (const auto& entry : value)
        if (! entry.is_null())
            return false;
    return true;
}

// Missing, null, false and an object whose "active" is not set all count as inactive. Any other
// type, such as a number or a string, counts as active and so makes the shape check fail.
bool film_inactive (const json& layer_array, const char* key)
{
    const auto it = layer_array.find (key);
    if (it == layer_array.end() || it->is_null())
        return true;
    if (it->is_boolean())
        return ! it->get<bool>();
    if (it->is_object())
        return ! json_read::bool_or (*it, "active", false);
    return false;
}

bool integers_equal (const json& value, const std::array<std::int32_t, kNumLayers>& expected)
{
    if (! value.is_array() || value.size() != expected.size())
        return false;
    // The comparison is made between JSON numbers, without narrowing the input to 32 bits first,
    // so 2^32 + 6 does not pass for 6. A value written as 6.0 is a float and is refused.
    for (size_t k = 0; k < expected.size(); ++k)
        if (! value[k].is_number_integer() || value[k] != json (expected[k]))
            return false;
    return true;
}

bool leaky_relu_activations (const json& value)
{
    if (! value.is_array() || value.size() != static_cast<size_t> (kNumLayers))
        return false;
    const float tolerance = 1e-7f;
    for (const auto& entry : value)
    {
        if (! entry.is_object() || entry.value ("type", std::string()) != "LeakyReLU")
            return false;
        const float slope = json_read::float_or (entry, "negative_slope", 0.0f);
        // Written as a negated "within tolerance" so that a NaN slope, for which every comparison
        // is false, is refused as well. The fallback slope of 0 is also outside the tolerance.
        if (! (std::abs (slope - 0.01f) <= tolerance))
            return false;
    }
    return true;
}
} // namespace

// A mismatch returns false, but a layer entry that is not an object throws, so callers that probe
// a config must be ready for both.
bool is_a2_shape (const json& config, std::int32_t* channels)
{
    const auto layers = config.find ("layers");
    if (layers == config.end() || ! layers->is_array() || layers->size() != 1)
        return false;
    const json& a = layers->front();
    if (! absent_or_null (config, "head") || ! absent_or_null (config, "condition_dsp"))
        return false;
    const auto head_scale = config.find ("head_scale");
    if (head_scale == config.end() || ! head_scale->is_number())
        return false;
    if (json_read::int_or (config, "in_channels", 1) != 1)
        return false;

    // Raises the type error that value() gives on a non-object, before any field of the layer is
    // read.
    if (! a.is_object())
        throw json::type_error::create (306, std::string ("cannot use value() with ") + a.type_name(), &a);
    if (json_read::int_or (a, "input_size", 0) != 1 || json_read::int_or (a, "condition_size", 0) != 1)
        return false;
    const int width = json_read::int_or (a, "channels", 0);
    // Two missing widths would agree at 0, so the test for 8 or 3 is what refuses them.
    if (width != json_read::int_or (a, "bottleneck", 0) || (width != 8 && width != 3))
        return false;

    if (! a.contains ("kernel_sizes") || ! integers_equal (a.at ("kernel_sizes"), kKernelSizes))
        return false;
    if (! a.contains ("dilations") || ! integers_equal (a.at ("dilations"), kDilations))
        return false;
    if (! a.contains ("activation") || ! leaky_relu_activations (a.at ("activation")))
        return false;

    // Gating may be left out, null, or spelled out as "none" for each of the 23 layers; a shorter
    // list is refused even if all its entries are "none".
    if (! absent_or_null (a, "gating_mode")
        && (! all_none_strings (a.at ("gating_mode")) || a.at ("gating_mode").size() != kNumLayers))
        return false;
    if (a.contains ("gated") && a.at ("gated").is_boolean() && a.at ("gated").get<bool>())
        return false;
    if (! absent_or_null (a, "secondary_activation")
        && (! all_null (a.at ("secondary_activation")) || a.at ("secondary_activation").size() != kNumLayers))
        return false;
    if (a.contains ("head1x1") && a.at ("head1x1").is_object()
        && json_read::bool_or (a.at ("head1x1"), "active", false))
        return false;

    // Unlike head1x1, which must be inactive, this 1×1 has to be present and active, since the
    // layer loop applies it unconditionally.
    const auto layer1x1 = a.find ("layer1x1");
    if (layer1x1 == a.end() || ! layer1x1->is_object() || ! json_read::bool_or (*layer1x1, "active", false)
        || json_read::int_or (*layer1x1, "groups", 1) != 1)
        return false;

    const auto head = a.find ("head");
    if (head == a.end() || ! head->is_object() || json_read::int_or (*head, "out_channels", 0) != 1
        || json_read::int_or (*head, "kernel_size", 0) != kHeadKernelSize
        || json_read::int_or (*head, "head_dilation", 1) != 1 || ! json_read::bool_or (*head, "bias", false))
        return false;

    for (const char* key : { "conv_pre_film", "conv_post_film", "input_mixin_pre_film", "input_mixin_post_film",
                             "activation_pre_film", "activation_post_film", "layer1x1_post_film", "head1x1_post_film" })
        if (! film_inactive (a, key))
            return false;

    if (json_read::int_or (a, "groups_input", 1) != 1 || json_read::int_or (a, "groups_input_mixin", 1) != 1)
        return false;
    if (! absent_or_null (a, "slimmable"))
        return false;

    // Written only after the last check, so the caller's variable is untouched when the result is
    // false.
    if (channels != nullptr)
        *channels = width;
    return true;
}

// The sample rate is ignored here; the model gets it through A2FastConfig::create.
std::unique_ptr<ModelConfig> create_a2_fast_config (const json& config, double)
{
    std::int32_t channels = 0;
    if (! is_a2_shape (config, &channels))
        throw std::runtime_error ("create_a2_fast_config: config does not match A2 shape");
    return std::make_unique<A2FastConfig> (channels);
}

std::unique_ptr<DSP> A2FastConfig::create (std::vector<float> weights, const double expected_sample_rate)
{
    if (_channels == 8)
        return std::make_unique<A2FastModel<8>> (weights, expected_sample_rate);
    if (_channels == 3)
        return std::make_unique<A2FastModel<3>> (weights, expected_sample_rate);
    // Reachable because the public constructor accepts any count, not just those is_a2_shape lets
    // through.
    throw std::runtime_error ("A2FastConfig: unsupported channel count " + std::to_string (_channels));
}

} // namespace neural::wavenet::a2_fast
