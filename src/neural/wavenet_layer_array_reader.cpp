/*
 * Turns the JSON description of one layer array into a LayerArrayParams, filling in defaults and
 * accepting legacy members beside the newer ones. The length of dilations sets the layer count:
 * single values are repeated that many times, and arrays must match it. Bad input ends in an
 * exception, either a runtime_error or one raised by the JSON library, so the caller never
 * receives a partly filled result. Members are read in a fixed order, which decides the error
 * reported when several are wrong.
 */
#include "neural/wavenet_layer_array_reader.h"

#include "neural/json_read.h"

#include <stdexcept>

namespace neural::wavenet
{

namespace
{
using activations::ActivationConfig;
using activations::ActivationType;
using nlohmann::json;

// Default-constructed json is null. It lives at namespace scope because member_or_null returns
// references to it.
const json kNull;

// A missing key and an explicit null look the same to the caller. The reference may point into
// object, so object must outlive it.
const json& member_or_null (const json& object, const char* key)
{
    const auto it = object.find (key);
    return it == object.end() ? kNull : *it;
}

int required_int (const json& object, const char* key)
{
    return json_read::as_int (object.at (key), std::string ("'") + key + "'");
}

std::vector<int> int_list (const json& value, const char* what)
{
    std::vector<int> list;
    // get_ref throws a type error unless value is an array, so a null from member_or_null is
    // refused here.
    for (const auto& entry : value.get_ref<const json::array_t&>())
        list.push_back (json_read::as_int (entry, std::string ("'") + what + "' entry"));
    return list;
}

// Holds the message prefix, so texts passed to fail bring their own colon. For index 2, check_size
// ("activation", 3, 4) throws "Layer array 2: activation array size (3) must match dilations size
// (4)".
class ArrayErrors
{
public:
    explicit ArrayErrors (const int index) : _prefix ("Layer array " + std::to_string (index)) {}

    [[noreturn]] void fail (const std::string& text) const { throw std::runtime_error (_prefix + text); }

    void check_size (const char* what, const size_t n, const size_t m) const
    {
        if (n != m)
            fail (std::string (": ") + what + " array size (" + std::to_string (n) + ") must match dilations size ("
                  + std::to_string (m) + ")");
    }

private:
    const std::string _prefix;
};
} // namespace

// Names must match exactly, including case; anything else throws instead of falling back to NONE.
GatingMode parse_gating_mode (const std::string& name)
{
    if (name == "none")
        return GatingMode::NONE;
    if (name == "gated")
        return GatingMode::GATED;
    if (name == "blended")
        return GatingMode::BLENDED;
    throw std::runtime_error ("Invalid gating_mode: " + name);
}

// An absent key or false gives an inactive film, while an object is active unless it says
// otherwise: {} yields active, shift on, one group. A bare true or a null is refused with a type
// error.
_FiLMParams read_film_params (const json& layer_array, const char* key)
{
    const auto it = layer_array.find (key);
    if (it == layer_array.end() || (it->is_boolean() && ! it->get<bool>()))
        return { false, false, 1 };
    if (! it->is_object())
        throw json::type_error::create (302, std::string ("type must be object, but is ") + it->type_name(), &*it);
    return { json_read::bool_or (*it, "active", true), json_read::bool_or (*it, "shift", true),
             json_read::int_or (*it, "groups", 1) };
}

LayerArrayParams read_layer_array_params (const json& layer, const int index)
{
    const ArrayErrors errors (index);

    const int groups_input = json_read::int_or (layer, "groups_input", 1);
    const int groups_input_mixin = json_read::int_or (layer, "groups_input_mixin", 1);
    const int channels = required_int (layer, "channels");
    // The default is the channel count, so channels must be read first.
    const int bottleneck = json_read::int_or (layer, "bottleneck", channels);

    Layer1x1Params layer1x1 { true, 1 };
    if (layer.contains ("layer1x1"))
    {
        // Once layer1x1 is present both of its members are required; the defaults above are not
        // merged in.
        const auto& value = layer.at ("layer1x1");
        layer1x1 = { json_read::as_bool (value.at ("active")), required_int (value, "groups") };
    }

    const int input_size = required_int (layer, "input_size");
    const int condition_size = required_int (layer, "condition_size");

    // The legacy form names no kernel or dilation, so these defaults give it a one-tap head. A
    // null 'head' takes that route too.
    int head_size = 0, head_dilation = 1, head_kernel_size = 1;
    bool head_bias = false;
    const auto& head = member_or_null (layer, "head");
    if (! head.is_null())
    {
        if (! head.is_object())
            errors.fail (": 'head' must be a JSON object");
        head_size = required_int (head, "out_channels");
        head_dilation = json_read::int_or (head, "head_dilation", 1);
        head_kernel_size = required_int (head, "kernel_size");
        head_bias = json_read::as_bool (head.at ("bias"));
        if (head_kernel_size < 1)
            errors.fail (": head.kernel_size must be >= 1");
    }
    else
    {
        if (! layer.contains ("head_size"))
            errors.fail (": expected 'head' object with out_channels, kernel_size, and bias, or legacy 'head_size' "
                         "and 'head_bias'");
        head_size = required_int (layer, "head_size");
        head_bias = json_read::as_bool (layer.at ("head_bias"));
    }

    // Null has size 0, so missing dilations give m = 0 here and are refused by int_list near the
    // end, unless another check fails before that.
    const auto m = member_or_null (layer, "dilations").size();

    std::vector<int> kernel_sizes;
    // contains counts a key whose value is null, unlike member_or_null.
    const bool has_kernel_size = layer.contains ("kernel_size");
    const bool has_kernel_sizes = layer.contains ("kernel_sizes");
    if (has_kernel_size && has_kernel_sizes)
        errors.fail (": only one of kernel_size (int) or kernel_sizes (array) may be provided");
    if (! has_kernel_size && ! has_kernel_sizes)
        errors.fail (": either kernel_size (int) or kernel_sizes (array) must be provided");
    // One size serves every layer: kernel_size 3 with four dilations becomes 3, 3, 3, 3.
    if (has_kernel_size)
        kernel_sizes.assign (m, required_int (layer, "kernel_size"));
    else
    {
        if (! layer.at ("kernel_sizes").is_array())
            errors.fail (": kernel_sizes must be an array");
        kernel_sizes = int_list (layer.at ("kernel_sizes"), "kernel_sizes");
        errors.check_size ("kernel_sizes", kernel_sizes.size(), m);
    }

    std::vector<ActivationConfig> activation_configs;
    const auto& activation = member_or_null (layer, "activation");
    if (activation.is_array())
    {
        // Entries are parsed before they are counted, so a malformed entry is reported ahead of a
        // wrong length.
        for (const auto& entry : activation)
            activation_configs.push_back (ActivationConfig::from_json (entry));
        errors.check_size ("activation", activation_configs.size(), m);
    }
    else
        activation_configs.assign (m, ActivationConfig::from_json (activation));

    std::vector<GatingMode> gating_modes;
    std::vector<ActivationConfig> secondary_configs;
    const ActivationConfig none_secondary;
    const auto sigmoid = ActivationConfig::simple (ActivationType::Sigmoid);
    const bool has_secondary = layer.contains ("secondary_activation");
    const auto& secondary = member_or_null (layer, "secondary_activation");
    // Without gating_mode the boolean gated decides for all layers, and secondary_activation is
    // not consulted: gated layers get Sigmoid.
    if (! layer.contains ("gating_mode"))
    {
        const bool gated = layer.contains ("gated") && json_read::as_bool (layer.at ("gated"));
        gating_modes.assign (m, gated ? GatingMode::GATED : GatingMode::NONE);
        secondary_configs.assign (m, gated ? sigmoid : none_secondary);
    }
    else if (layer.at ("gating_mode").is_array())
    {
        const auto& modes = layer.at ("gating_mode");
        for (size_t j = 0; j < modes.size(); ++j)
        {
            const auto mode = parse_gating_mode (modes[j].get<std::string>());
            gating_modes.push_back (mode);
            // Each branch pushes one secondary config, which keeps the two lists in step. An
            // ungated layer still takes a place in a secondary array, though its entry is not
            // parsed: with modes none, gated, blended, the gated layer reads entry 1.
            if (mode == GatingMode::NONE)
                secondary_configs.push_back (none_secondary);
            else if (has_secondary && secondary.is_array())
            {
                // This has to precede secondary[j], because indexing a const json array past its
                // end is undefined. The exact length is checked after the loop.
                if (secondary.size() < j + 1)
                    errors.fail (": secondary_activation array size must be at least " + std::to_string (j + 1));
                secondary_configs.push_back (ActivationConfig::from_json (secondary[j]));
            }
            else if (has_secondary)
                secondary_configs.push_back (ActivationConfig::from_json (secondary));
            else
                secondary_configs.push_back (sigmoid);
        }
        errors.check_size ("gating_mode", gating_modes.size(), m);
        if (has_secondary && secondary.is_array())
            errors.check_size ("secondary_activation", secondary.size(), m);
    }
    else
    {
        const auto mode = parse_gating_mode (layer.at ("gating_mode").get<std::string>());
        ActivationConfig secondary_config = none_secondary;
        // An ungated array skips secondary_activation altogether, so its contents are not
        // validated.
        if (mode != GatingMode::NONE)
            secondary_config = has_secondary ? ActivationConfig::from_json (secondary) : sigmoid;
        gating_modes.assign (m, mode);
        secondary_configs.assign (m, secondary_config);
    }

    // While this is inactive its out_channels does not set the head width; LayerArray uses the
    // bottleneck instead.
    Head1x1Params head1x1 { false, channels, 1 };
    if (layer.contains ("head1x1"))
    {
        const auto& value = layer.at ("head1x1");
        head1x1 = { json_read::as_bool (value.at ("active")), required_int (value, "out_channels"),
                    required_int (value, "groups") };
    }

    const auto conv_pre = read_film_params (layer, "conv_pre_film");
    const auto conv_post = read_film_params (layer, "conv_post_film");
    const auto input_mixin_pre = read_film_params (layer, "input_mixin_pre_film");
    const auto input_mixin_post = read_film_params (layer, "input_mixin_post_film");
    const auto activation_pre = read_film_params (layer, "activation_pre_film");
    const auto activation_post = read_film_params (layer, "activation_post_film");
    const auto layer1x1_post = read_film_params (layer, "layer1x1_post_film");
    const auto head1x1_post = read_film_params (layer, "head1x1_post_film");
    // This rule spans two members, so it waits until both are read. Even an empty film object
    // counts as active and is refused when layer1x1 is off.
    if (layer1x1_post.active && ! layer1x1.active)
        errors.fail (": layer1x1_post_film cannot be active when layer1x1.active is false");

    const auto dilations = int_list (member_or_null (layer, "dilations"), "dilations");

    // Arguments go by position and neighbours share types, with seven ints at the front and eight
    // film params at the end, so a swapped pair would still compile.
    return LayerArrayParams (input_size, condition_size, head_size, head_dilation, head_kernel_size, channels,
                             bottleneck, kernel_sizes, dilations, activation_configs, gating_modes, head_bias,
                             groups_input, groups_input_mixin, layer1x1, head1x1, secondary_configs, conv_pre,
                             conv_post, input_mixin_pre, input_mixin_post, activation_pre, activation_post,
                             layer1x1_post, head1x1_post);
}

} // namespace neural::wavenet
