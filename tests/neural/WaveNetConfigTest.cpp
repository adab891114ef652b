/*
 * Checks how WaveNet JSON becomes configuration objects: which class the dispatch picks, how the
 * top-level keys and the keys of a layer array are read, and what the LayerArrayParams constructor
 * refuses. Most tests start from a small valid config, change one thing in a copy, and look either
 * at the parsed fields or at the failure that failure_of reports as a kind and a text. The wrong
 * inputs stand in tables walked by one loop, so a new case is a new row. Expected texts are
 * compared whole, which pins both the wording and the order in which the checks run.
 */
#include "neural/NeuralFixtures.h"

#include "neural/a2_fast_config.h"
#include "neural/wavenet_config.h"
#include "neural/wavenet_layer_array_reader.h"

#include <gtest/gtest.h>

namespace
{
using namespace neural::wavenet;
using neural::activations::ActivationType;
using kav::test::failure_of;
using kav::test::load_fixture;
using nlohmann::json;

// A small plain layer array: two layers, four channels, one head output.
json plain_layer_array()
{
    // The layer count follows from "dilations": two entries make two layers, and the single
    // "kernel_size" and "activation" are spread over both. Error texts below that speak of
    // "dilations size (2)" count these two entries.
    return { { "input_size", 1 },
             { "condition_size", 1 },
             { "channels", 4 },
             { "head", { { "out_channels", 1 }, { "kernel_size", 1 }, { "bias", true } } },
             { "kernel_size", 3 },
             { "dilations", { 1, 2 } },
             { "activation", "Tanh" } };
}

json plain_config()
{
    // json::array keeps "layers" an array whatever its one element looks like; bare braces leave
    // nlohmann::json to decide between array and object.
    return { { "layers", json::array ({ plain_layer_array() }) }, { "head_scale", 0.5 } };
}

// The fixture has the fast shape and plain_config() does not, so each stands for one outcome of
// create_config. The edits to "slimmable" then show what takes a config off the fast path and what
// makes it fail.
TEST (WaveNetConfig, DispatchChoosesFastOrPlainAndRefusesUnknownSlimming)
{
    const auto fast = load_fixture ("a2_c8_seed1.nmod").at ("config");
    // The object create_config returns is a temporary that lives until the end of the full
    // expression, so the cast and the null check must stay inside the one statement.
    EXPECT_NE (dynamic_cast<a2_fast::A2FastConfig*> (create_config (fast, 48000.0).get()), nullptr);
    EXPECT_NE (dynamic_cast<WaveNetConfig*> (create_config (plain_config(), 48000.0).get()), nullptr);

    // A non-object "slimmable" is no request for slimming, but it is no fast shape either.
    auto ignored = fast;
    ignored["layers"][0]["slimmable"] = 5;
    EXPECT_NE (dynamic_cast<WaveNetConfig*> (create_config (ignored, 48000.0).get()), nullptr);

    auto other = fast;
    // Apart from this key the config still has the fast shape, so an unknown method has to be
    // refused before or instead of choosing the fast path.
    other["layers"][0]["slimmable"] = { { "method", "other" } };
    EXPECT_EQ (failure_of ([&] { create_config (other, 48000.0); }).text,
               "SlimmableWavenet: unsupported slimmable method 'other'");

    // An empty method does not end the walk: the next array's method is what counts.
    auto two = plain_config();
    // With "" in array 0 and "uniform" in array 1 the message must quote 'uniform'. A walk that
    // stopped at the first array would find no name to refuse.
    two["layers"][0]["slimmable"] = { { "method", "" } };
    two["layers"].push_back (plain_layer_array());
    two["layers"][1]["slimmable"] = { { "method", "uniform" } };
    EXPECT_EQ (failure_of ([&] { create_config (two, 48000.0); }).text,
               "SlimmableWavenet: unsupported slimmable method 'uniform'");
}

// First the values a minimal config yields, then a table of edits that must fail or be tolerated,
// and last a config with a post-stack head.
TEST (WaveNetConfig, TopLevelKeys)
{
    const auto parsed = parse_config_json (plain_config(), 48000.0);
    // plain_config() has no "in_channels", so 1 is the value used when the key is absent.
    EXPECT_EQ (parsed.in_channels, 1);
    EXPECT_EQ (parsed.layers.size(), 1u);
    // 0.5 has an exact binary form, so comparing the float for equality holds; a value such as 0.1
    // would need the float literal on both sides to match.
    EXPECT_EQ (parsed.head_scale, 0.5f);
    EXPECT_FALSE (parsed.with_head);
    EXPECT_FALSE (parsed.head.has_value());
    EXPECT_EQ (parsed.condition_dsp, nullptr);

    using Edit = std::function<void (json&)>;
    // One row: edit changes a fresh plain_config(), and kind is what failure_of must report,
    // "none" meaning that nothing was thrown.
    struct Case
    {
        const char* name;
        Edit edit;
        const char* kind;
        const char* text; // compared whole; nullptr: not compared
    };
    const char* no_arrays = "WaveNet config requires at least one layer array";
    // In nlohmann::json an empty array, null and an empty object all have size 0, so the first
    // three rows meet the same count error. A number and an object with one member both have size
    // 1; they get past the count and fail when read as an array.
    const Case cases[] = {
        { "empty layers", [] (json& c) { c["layers"] = json::array(); }, "runtime_error", no_arrays },
        { "null layers", [] (json& c) { c["layers"] = nullptr; }, "runtime_error", no_arrays },
        { "empty layers object", [] (json& c) { c["layers"] = json::object(); }, "runtime_error", no_arrays },
        { "layers object with members", [] (json& c) { c["layers"] = { { "a", 1 } }; }, "json", nullptr },
        { "layers a number", [] (json& c) { c["layers"] = 3; }, "json", nullptr },
        { "no layers", [] (json& c) { c.erase ("layers"); }, "json", nullptr },
        // "head_scale" is read before the layer count is checked.
        { "empty layers, no head_scale",
          [] (json& c) { c["layers"] = json::array(), c.erase ("head_scale"); }, "json", nullptr },
        { "head_scale a string", [] (json& c) { c["head_scale"] = "1"; }, "json", nullptr },
        { "null head", [] (json& c) { c["head"] = nullptr; }, "none", nullptr },
        { "head a number", [] (json& c) { c["head"] = 2; }, "json", nullptr },
        { "head in_channels mismatch",
          [] (json& c) {
              // The 1 in the message is the "out_channels" of the last array's own "head" in
              // plain_layer_array(), which the parser keeps as head_size.
              c["head"] = { { "in_channels", 3 }, { "channels", 2 }, { "out_channels", 1 }, { "kernel_sizes", { 1 } },
                            { "activation", "Tanh" } };
          },
          "runtime_error", "WaveNet config: head.in_channels (3) must equal last layer's head_size (1)" },
        { "head without kernel sizes",
          [] (json& c) {
              // There is no "in_channels" here, yet the failure is about the kernel sizes, so
              // leaving that key out is not an error in itself.
              c["head"] = { { "channels", 2 }, { "out_channels", 1 }, { "kernel_sizes", json::array() },
                            { "activation", "Tanh" } };
          },
          "runtime_error", "WaveNet config: head.kernel_sizes must be non-empty" },
        { "second array fails with its index",
          [] (json& c) { c["layers"].push_back (plain_layer_array()), c["layers"][1].erase ("kernel_size"); },
          "runtime_error", "Layer array 1: either kernel_size (int) or kernel_sizes (array) must be provided" },
    };
    for (const auto& c : cases)
    {
        // Built anew for each row, so an erased or replaced key cannot leak into the next case.
        auto config = plain_config();
        c.edit (config);
        const auto failure = failure_of ([&] { parse_config_json (config, 48000.0); });
        // The text is printed along with the kind, so a row that fails in an unexpected way shows
        // what was thrown.
        EXPECT_EQ (failure.kind, c.kind) << c.name << ": " << failure.text;
        if (c.text != nullptr)
        {
            EXPECT_EQ (failure.text, c.text) << c.name;
        }
    }

    auto headed = plain_config();
    // "in_channels" is 1 and equals the head size of the last array, so the same check that
    // refuses 3 in the table lets this through.
    headed["head"] = { { "in_channels", 1 }, { "channels", 2 }, { "out_channels", 1 }, { "kernel_sizes", { 1, 3 } },
                       { "activation", "ReLU" } };
    const auto with_head = parse_config_json (headed, 48000.0);
    // An assertion that ends the test, because the lines after it dereference the optional head.
    ASSERT_TRUE (with_head.with_head && with_head.head.has_value());
    EXPECT_EQ (with_head.head->in_channels, 1);
    EXPECT_EQ (with_head.head->kernel_sizes, (std::vector<int> { 1, 3 }));
    EXPECT_EQ (with_head.head->activation_config.type, ActivationType::ReLU);
}

// A nested model under "condition_dsp" is loaded together with the WaveNet, and the rate in its
// own document has to equal the one passed to parse_config_json.
TEST (WaveNetConfig, ConditionModelMustShareTheRate)
{
    auto condition = load_fixture ("a2_c3_level1.nmod");
    auto config = plain_config();

    condition["sample_rate"] = 44100;
    config["condition_dsp"] = condition;
    // The text is compared whole, including the line break at its end.
    EXPECT_EQ (failure_of ([&] { parse_config_json (config, 48000.0); }).text,
               "Condition DSP expected sample rate (44100) doesn't match WaveNet expected sample rate (48000!\n");

    // Two files that name no rate agree.
    condition.erase ("sample_rate");
    config["condition_dsp"] = condition;
    // The rate -1.0 is how the caller says that none is known; it matches a condition document
    // without "sample_rate".
    EXPECT_NE (parse_config_json (config, -1.0).condition_dsp, nullptr);

    // An explicit null behaves like a missing key: no model and no error.
    config["condition_dsp"] = nullptr;
    EXPECT_EQ (parse_config_json (config, 48000.0).condition_dsp, nullptr);
}

// Goes through the keys of one layer array: defaults first, then the accepted alternative
// spellings, then a table of refusals.
TEST (WaveNetConfig, LayerArrayKeys)
{
    // Each call edits a new layer and reads it as array number 0, which is why the messages below
    // begin with "Layer array 0".
    auto read = [] (const std::function<void (json&)>& edit) {
        auto layer = plain_layer_array();
        edit (layer);
        return read_layer_array_params (layer, 0);
    };

    const auto plain = read ([] (json&) {});
    // No "bottleneck" is given, so it takes the value of "channels", 4.
    EXPECT_EQ (plain.bottleneck, 4);
    EXPECT_EQ (plain.kernel_sizes, (std::vector<int> { 3, 3 }));
    EXPECT_EQ (plain.activation_configs.size(), 2u);
    EXPECT_EQ (plain.activation_configs[1].type, ActivationType::Tanh);
    EXPECT_EQ (plain.gating_modes, (std::vector<GatingMode> { GatingMode::NONE, GatingMode::NONE }));
    EXPECT_TRUE (plain.layer1x1_params.active);
    EXPECT_FALSE (plain.head1x1_params.active);
    // The size is filled in even though head1x1 is inactive. Channels and bottleneck are both 4
    // here, so this line does not tell which of them supplies the default.
    EXPECT_EQ (plain.head1x1_params.out_channels, 4);
    EXPECT_TRUE (plain.head_bias);
    EXPECT_FALSE (plain.conv_pre_film_params.active);

    for (const bool absent : { true, false }) // a null "head" is no head
    {
        // Both rounds use the legacy keys; one removes "head" and the other leaves it null. The
        // legacy form has no kernel size or dilation, so both come out as 1.
        const auto legacy = read ([&] (json& l) {
            l["head"] = nullptr;
            if (absent)
                l.erase ("head");
            l["head_size"] = 1, l["head_bias"] = false;
        });
        EXPECT_EQ (legacy.head_size, 1);
        EXPECT_EQ (legacy.head_kernel_size, 1);
        EXPECT_EQ (legacy.head_dilation, 1);
        EXPECT_FALSE (legacy.head_bias);
    }

    // The boolean "gated" applies to every layer and brings Sigmoid with it: the "ReLU" given as
    // secondary activation is not taken.
    const auto gated = read ([] (json& l) { l["gated"] = true, l["secondary_activation"] = "ReLU"; });
    EXPECT_EQ (gated.gating_modes[1], GatingMode::GATED);
    EXPECT_EQ (gated.secondary_activation_configs[1].type, ActivationType::Sigmoid);

    // With "gating_mode" as a list, each layer has its own mode and its own secondary activation.
    // Layer 1 is gated and gets "ReLU", unlike under the boolean key above.
    const auto mixed = read ([] (json& l) {
        l["gating_mode"] = { "none", "gated" };
        l["secondary_activation"] = { "Tanh", "ReLU" };
    });
    EXPECT_EQ (mixed.gating_modes, (std::vector<GatingMode> { GatingMode::NONE, GatingMode::GATED }));
    EXPECT_EQ (mixed.secondary_activation_configs[1].type, ActivationType::ReLU);

    // A single string is spread over the layers, and without "secondary_activation" the gate falls
    // back to Sigmoid.
    const auto blended = read ([] (json& l) { l["gating_mode"] = "blended"; });
    EXPECT_EQ (blended.gating_modes[0], GatingMode::BLENDED);
    EXPECT_EQ (blended.secondary_activation_configs[0].type, ActivationType::Sigmoid);

    // An object switches a FiLM site on, even an empty one, with shift true and groups 1 as
    // defaults. The value false switches it off, while true is refused as a row of the table
    // shows.
    const auto film = read ([] (json& l) { l["conv_post_film"] = json::object(), l["conv_pre_film"] = false; });
    EXPECT_FALSE (film.conv_pre_film_params.active);
    EXPECT_TRUE (film.conv_post_film_params.active);
    EXPECT_TRUE (film.conv_post_film_params.shift);
    EXPECT_EQ (film.conv_post_film_params.groups, 1);

    // Switching layer1x1 off is fine by itself; the table below has the combination with
    // "layer1x1_post_film" that is not.
    EXPECT_NO_THROW (read ([] (json& l) { l["layer1x1"] = { { "active", false }, { "groups", 1 } }; }));

    struct Case
    {
        const char* name;
        std::function<void (json&)> edit;
        const char* kind;
        const char* text; // nullptr: not compared
    };
    // Rows change one key where they can, but some need two: plain_layer_array() already holds
    // "kernel_size", so "kernel_sizes" can be tried alone only after that key is erased, otherwise
    // the error about both keys comes first.
    const Case cases[] = {
        { "head kernel 0", [] (json& l) { l["head"]["kernel_size"] = 0; }, "runtime_error",
          "Layer array 0: head.kernel_size must be >= 1" },
        { "head a number", [] (json& l) { l["head"] = 1; }, "runtime_error",
          "Layer array 0: 'head' must be a JSON object" },
        { "no head at all", [] (json& l) { l.erase ("head"); }, "runtime_error",
          "Layer array 0: expected 'head' object with out_channels, kernel_size, and bias, or legacy 'head_size' and "
          "'head_bias'" },
        { "legacy head without bias", [] (json& l) { l.erase ("head"), l["head_size"] = 1; }, "json", nullptr },
        { "both kernel keys", [] (json& l) { l["kernel_sizes"] = { 3, 3 }; }, "runtime_error",
          "Layer array 0: only one of kernel_size (int) or kernel_sizes (array) may be provided" },
        { "kernel_sizes not an array", [] (json& l) { l.erase ("kernel_size"), l["kernel_sizes"] = 3; },
          "runtime_error", "Layer array 0: kernel_sizes must be an array" },
        { "kernel_sizes too short", [] (json& l) { l.erase ("kernel_size"), l["kernel_sizes"] = { 3 }; },
          "runtime_error", "Layer array 0: kernel_sizes array size (1) must match dilations size (2)" },
        { "activation array too long", [] (json& l) { l["activation"] = { "Tanh", "Tanh", "ReLU" }; },
          "runtime_error", "Layer array 0: activation array size (3) must match dilations size (2)" },
        { "no activation", [] (json& l) { l.erase ("activation"); }, "runtime_error",
          "Invalid activation config: expected string or object" },
        { "secondary array too short",
          [] (json& l) { l["gating_mode"] = { "none", "gated" }, l["secondary_activation"] = { "Tanh" }; },
          "runtime_error", "Layer array 0: secondary_activation array size must be at least 2" },
        { "secondary array too long",
          [] (json& l) {
              // Three entries satisfy "at least 2", so this reaches the exact comparison with the
              // two dilations. The row before it has one entry while layer 1 is gated, and stops
              // at the lower bound.
              l["gating_mode"] = { "gated", "gated" }, l["secondary_activation"] = { "Tanh", "Tanh", "Tanh" };
          },
          "runtime_error", "Layer array 0: secondary_activation array size (3) must match dilations size (2)" },
        { "gating_mode array too short", [] (json& l) { l["gating_mode"] = { "none" }; }, "runtime_error",
          "Layer array 0: gating_mode array size (1) must match dilations size (2)" },
        { "gating_mode capitalised", [] (json& l) { l["gating_mode"] = "Blended"; }, "runtime_error",
          "Invalid gating_mode: Blended" },
        { "gating_mode null", [] (json& l) { l["gating_mode"] = nullptr; }, "json", nullptr },
        { "gated not a boolean", [] (json& l) { l["gated"] = 1; }, "json", nullptr },
        { "FiLM true", [] (json& l) { l["activation_post_film"] = true; }, "json", nullptr },
        { "layer1x1 post FiLM without layer1x1",
          [] (json& l) {
              // Both keys are well formed; it is the pair that is refused, since the site would
              // modulate the output of a projection that is switched off.
              l["layer1x1"] = { { "active", false }, { "groups", 1 } }, l["layer1x1_post_film"] = json::object();
          },
          "runtime_error", "Layer array 0: layer1x1_post_film cannot be active when layer1x1.active is false" },
        { "layer1x1 without groups", [] (json& l) { l["layer1x1"] = { { "active", true } }; }, "json", nullptr },
        { "head1x1 not an object", [] (json& l) { l["head1x1"] = true; }, "json", nullptr },
        { "no dilations", [] (json& l) { l.erase ("dilations"); }, "json", nullptr },
        { "no channels", [] (json& l) { l.erase ("channels"); }, "json", nullptr },
        { "channels a string", [] (json& l) { l["channels"] = "4"; }, "json", nullptr },
    };
    for (const auto& c : cases)
    {
        const auto failure = failure_of ([&] { read (c.edit); });
        EXPECT_EQ (failure.kind, c.kind) << c.name << ": " << failure.text;
        if (c.text != nullptr)
        {
            EXPECT_EQ (failure.text, c.text) << c.name;
        }
    }
}

// LayerArrayParams checks its arguments itself, so records built without JSON are covered too. It
// throws invalid_argument, where the JSON reader reports the same kinds of mismatch as
// runtime_error with the array's index.
TEST (WaveNetConfig, LayerArrayRecordChecks)
{
    using neural::activations::ActivationConfig;
    const std::vector<ActivationConfig> two_activations (2);
    const std::vector<GatingMode> two_modes (2, GatingMode::NONE);
    // Returns an action instead of constructing at once, so that the exception is thrown inside
    // failure_of and not while the table is being built.
    auto construct = [&] (int head_kernel_size, std::vector<int> kernel_sizes, std::vector<int> dilations,
                          std::vector<ActivationConfig> activations, std::vector<GatingMode> modes,
                          std::vector<ActivationConfig> secondaries) {
        // Captured by copy because the lists are parameters of construct and are gone by the time
        // the action runs.
        return [=] {
            // The arguments are positional: head_kernel_size is the fifth, and the lists under
            // test follow the two 4s. Adding or moving a constructor parameter means going through
            // this call again.
            LayerArrayParams (1, 1, 1, 1, head_kernel_size, 4, 4, kernel_sizes, dilations, activations, modes, true,
                              1, 1, {}, {}, secondaries, {}, {}, {}, {}, {}, {}, {}, {});
        };
    };
    struct Case
    {
        const char* name;
        std::function<void()> action;
        const char* text;
    };
    // The rows also fix the order of the checks. In the first, head kernel and lists are all wrong
    // and the head kernel is reported; in the second, the empty kernel sizes are. From the third
    // on, one list has the wrong length.
    const Case cases[] = {
        { "head kernel 0 before the lists", construct (0, {}, {}, {}, {}, {}),
          "LayerArrayParams: head_kernel_size must be >= 1" },
        { "no kernel sizes", construct (1, {}, {}, {}, {}, {}), "LayerArrayParams: kernel_sizes must not be empty" },
        { "kernel sizes", construct (1, { 3 }, { 1, 2 }, two_activations, two_modes, two_activations),
          "LayerArrayParams: dilations size (2) must match kernel_sizes size (1)" },
        { "activations", construct (1, { 3, 3 }, { 1, 2 }, {}, two_modes, two_activations),
          "LayerArrayParams: dilations size (2) must match activation_configs size (0)" },
        { "gating modes", construct (1, { 3, 3 }, { 1, 2 }, two_activations, {}, two_activations),
          "LayerArrayParams: dilations size (2) must match gating_modes size (0)" },
        { "secondaries", construct (1, { 3, 3 }, { 1, 2 }, two_activations, two_modes, {}),
          "LayerArrayParams: dilations size (2) must match secondary_activation_configs size (0)" },
    };
    for (const auto& c : cases)
    {
        const auto failure = failure_of (c.action);
        EXPECT_EQ (failure.kind, "invalid_argument") << c.name;
        EXPECT_EQ (failure.text, c.text) << c.name;
    }
    // The same call with two entries in every list passes, so the failures above come from the one
    // list that was changed.
    EXPECT_EQ (failure_of (construct (1, { 3, 3 }, { 1, 2 }, two_activations, two_modes, two_activations)).kind,
               "none");
}

} // namespace
