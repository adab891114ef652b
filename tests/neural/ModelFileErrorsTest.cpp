/*
 * Feeds broken model documents to neural::get_dsp and compares the failure with the one a table
 * expects. Three tests start from a whole document and hand a list of edits to expect_failures;
 * the last builds its documents from small configurations and loops over them itself. failure_of
 * runs a callable and reports what it threw as a kind and a text, where "none" stands for a load
 * that succeeded. Because whole texts are compared, the tables also fix the order of the loader's
 * checks: a document that is wrong in two ways has to report the expected one first.
 */
#include "neural/NeuralFixtures.h"

#include "neural/conv1d.h"
#include "neural/conv1x1.h"
#include "neural/model.h"

#include <gtest/gtest.h>

#include <limits>

// Hostile and broken model files: each must end in a clear exception, never a crash, an
// out-of-bounds read or a hang. This program also runs under the sanitizers.
namespace
{
using kav::test::failure_of;
using kav::test::load_fixture;
using nlohmann::json;

using Edit = std::function<void (json&)>;

// One edit and the failure it must cause. The kind is "none" for a document that loads, "json" for
// an exception of the JSON library, and otherwise the name of a standard exception.
struct Case
{
    const char* name;
    Edit edit;
    const char* kind;
    const char* text; // compared whole; nullptr: only the kind is compared
};

// Uses the non-fatal EXPECT checks, so a mismatch does not end the table and one run reports each
// row that differs.
void expect_failures (const json& base, const std::vector<Case>& cases)
{
    for (const auto& c : cases)
    {
        // A new copy for each case: the edits erase keys and overwrite values, and would otherwise
        // pile up from row to row. Copying recurses into the document, so an extremely deep one
        // must not come this way.
        auto document = base;
        c.edit (document);
        const auto failure = failure_of ([&] { neural::get_dsp (document); });
        // The text goes into the message, so a wrong kind also shows which exception came instead.
        EXPECT_EQ (failure.kind, c.kind) << c.name << ": " << failure.text;
        if (c.text != nullptr)
        {
            EXPECT_EQ (failure.text, c.text) << c.name;
        }
    }
}

// A plain WaveNet configuration, read in full before the model is built.
json plain_config()
{
    // The two dilations give two layers of kernel size 3, which the error texts count as layer 0
    // and layer 1. The sizes here are valid, so a case that changes one entry fails because of
    // that entry.
    return { { "layers", json::array ({ { { "input_size", 1 },
                                          { "condition_size", 1 },
                                          { "channels", 4 },
                                          { "head_size", 1 },
                                          { "head_bias", true },
                                          { "kernel_size", 3 },
                                          { "dilations", { 1, 2 } },
                                          { "activation", "Tanh" } } }) },
             { "head_scale", 1.0 } };
}

TEST (ModelFileErrors, TopLevelAndWeights)
{
    // Narrows an edit to the weight list. The returned closure holds its own copy of change, since
    // the parameter is gone by the time the table runs.
    auto weights = [] (std::function<void (json&)> change) { return [change] (json& d) { change (d["weights"]); }; };
    // The version is checked before the weights: the row that breaks both must name version 0.4.0.
    // 1e39 is a finite double but lies above the largest float, about 3.4e38, so it is reported
    // with its value, while infinity gets a text of its own. The weight count has to match
    // exactly: a list that ends early is exhausted, and one float too many leaves 4 trailing
    // bytes.
    expect_failures (
        load_fixture ("a2_c3_seed2.nmod"),
        {
            { "valid", [] (json&) {}, "none", nullptr },
            { "not an object",
              [] (json& d) {
                  // Assigns to the document itself, so the top level becomes an array instead of
                  // an object.
                  d = json::array ({ 1, 2 });
              },
              "runtime_error", "Corrupted model file: the top level is not a JSON object." },
            { "no version", [] (json& d) { d.erase ("version"); }, "runtime_error",
              "Corrupted model file is missing 'version'." },
            { "no architecture", [] (json& d) { d.erase ("architecture"); }, "runtime_error",
              "Corrupted model file is missing 'architecture'." },
            { "no config", [] (json& d) { d.erase ("config"); }, "runtime_error",
              "Corrupted model file is missing 'config'." },
            { "version a number", [] (json& d) { d["version"] = 0.5; }, "json", nullptr },
            { "unsupported version before missing weights",
              [] (json& d) { d["version"] = "0.4.0", d.erase ("weights"); }, "runtime_error",
              "Model config is an unsupported version 0.4.0." },
            { "no weights", [] (json& d) { d.erase ("weights"); }, "runtime_error",
              "Corrupted model file is missing weights." },
            { "weights an object", [] (json& d) { d["weights"] = json::object(); }, "json", nullptr },
            { "weight true", weights ([] (json& w) { w[5] = true; }), "json", nullptr },
            { "weight a string", weights ([] (json& w) { w[5] = "0.5"; }), "json", nullptr },
            { "weight null", weights ([] (json& w) { w[5] = nullptr; }), "json", nullptr },
            { "weight beyond float range", weights ([] (json& w) { w[5] = 1e39; }), "runtime_error",
              "Corrupted model file: weight 5 is not a finite 32-bit float: 1e+39" },
            { "weight infinite", weights ([] (json& w) { w[5] = std::numeric_limits<double>::infinity(); }),
              "runtime_error", "Corrupted model file: weight 5 is not a finite number" },
            { "architecture a number", [] (json& d) { d["architecture"] = 1; }, "json", nullptr },
            { "architecture unknown", [] (json& d) { d["architecture"] = "Wavenet"; }, "runtime_error",
              "No config parser registered for architecture: Wavenet" },
            { "sample rate a string", [] (json& d) { d["sample_rate"] = "48000"; }, "json", nullptr },
            { "sample rate infinite", [] (json& d) { d["sample_rate"] = std::numeric_limits<double>::infinity(); },
              "runtime_error", "'sample_rate' is not a finite number" },
            { "loudness a string",
              [] (json& d) {
                  d["metadata"] = { { "loudness", "loud" } };
              },
              "json", nullptr },
            { "metadata not an object carries nothing", [] (json& d) { d["metadata"] = 5; }, "none", nullptr },
            { "config a number", [] (json& d) { d["config"] = 5; }, "json", nullptr },
            { "one weight short", weights ([] (json& w) { w.erase (w.size() - 1); }), "runtime_error",
              "A2FastModel: weight stream exhausted" },
            { "no weights at all", weights ([] (json& w) { w = json::array(); }), "runtime_error",
              "A2FastModel: weight stream exhausted" },
            { "one weight too many", weights ([] (json& w) { w.push_back (0.0); }), "runtime_error",
              "A2FastModel: weight stream has 4 trailing bytes" },
        });

    auto wide = load_fixture ("a2_c8_seed1.nmod");
    // Pins the length of the intact list, so the 8 trailing bytes expected below come from the two
    // floats added here.
    EXPECT_EQ (wide["weights"].size(), 12146u);
    wide["weights"].push_back (0.0);
    wide["weights"].push_back (0.0);
    EXPECT_EQ (failure_of ([&] { neural::get_dsp (wide); }).text, "A2FastModel: weight stream has 8 trailing bytes");

    // Numbers too large for a double arrive as infinity from the parser.
    const auto text = load_fixture ("a2_c3_seed2.nmod").dump();
    const auto at = text.find ("\"weights\": [") + 12;
    const auto huge = json::parse (text.substr (0, at) + "1e400, " + text.substr (at));
    EXPECT_NE (failure_of ([&] { neural::get_dsp (huge); }).kind, "none");

    // Deep nesting would overflow the stack when the document is copied.
    const int depth = 200000;
    // Assembled as text and passed straight to get_dsp, not through expect_failures, whose copy
    // for each case is the very recursion at issue. For the same reason the depth has to be
    // measured before the loader copies the document.
    const auto deep = json::parse (R"({"version": "0.5.0", "architecture": "WaveNet", "weights": [], "config": )"
                                   + std::string (depth, '[') + std::string (depth, ']') + "}");
    EXPECT_EQ (failure_of ([&] { neural::get_dsp (deep); }).text,
               "Corrupted model file: JSON nests more than 256 levels deep.");
}

TEST (ModelFileErrors, LayerArraySizes)
{
    json base = load_fixture ("a2_c3_seed2.nmod");
    // The weights still belong to the fixture's own configuration and do not fit this one. That
    // does not disturb the cases, because the sizes are refused before the weights are counted.
    base["config"] = plain_config();
    // Applies an edit to the first layer array, the sole one in plain_config. As with the weight
    // edits, change is captured by value to outlive this call.
    auto layer = [] (std::function<void (json&)> change)
    { return [change] (json& d) { change (d["config"]["layers"][0]); }; };
    // Shared by the rows for channels, bottleneck, groups and head size: the check names the whole
    // group of fields, not the one at fault, so adding a field to it changes this text as well.
    const char* positive = "LayerArrayParams: input_size, condition_size, head_size, head_dilation, channels, "
                           "bottleneck and group counts must be >= 1";
    // Sizes are refused in two stages. A number outside the 32-bit range fails on reading with a
    // runtime_error; one that fits but lies below 1 raises invalid_argument later. 4294967300 is
    // 2^32 + 4 and would wrap to 4, the valid channel count of plain_config, so without its row a
    // silent narrowing would go unnoticed. 3000000000 fits an unsigned 32-bit integer but exceeds
    // 2147483647. Floats take the same range check, and their text keeps the float form: 1e12
    // appears as 1000000000000.0.
    expect_failures (
        base,
        {
            { "channels 0", layer ([] (json& l) { l["channels"] = 0; }), "invalid_argument", positive },
            { "channels negative", layer ([] (json& l) { l["channels"] = -4; }), "invalid_argument", positive },
            { "bottleneck 0", layer ([] (json& l) { l["bottleneck"] = 0; }), "invalid_argument", positive },
            { "groups 0", layer ([] (json& l) { l["groups_input"] = 0; }), "invalid_argument", positive },
            { "head size 0", layer ([] (json& l) { l["head_size"] = 0; }), "invalid_argument", positive },
            { "dilation 0", layer ([] (json& l) { l["dilations"][1] = 0; }), "invalid_argument",
              "LayerArrayParams: layer 1 has kernel size 3 and dilation 0; both must be >= 1" },
            { "kernel size negative", layer ([] (json& l) { l["kernel_size"] = -3; }), "invalid_argument",
              "LayerArrayParams: layer 0 has kernel size -3 and dilation 1; both must be >= 1" },
            { "channels beyond int", layer ([] (json& l) { l["channels"] = 1e12; }), "runtime_error",
              "'channels' is out of the 32-bit integer range: 1000000000000.0" },
            { "channels beyond int as integer", layer ([] (json& l) { l["channels"] = 4294967300LL; }), "runtime_error",
              "'channels' is out of the 32-bit integer range: 4294967300" },
            { "dilation beyond int", layer ([] (json& l) { l["dilations"][0] = 3000000000ULL; }), "runtime_error",
              "'dilations' entry is out of the 32-bit integer range: 3000000000" },
            { "kernel size a huge negative float", layer ([] (json& l) { l["kernel_size"] = -1e300; }), "runtime_error",
              "'kernel_size' is out of the 32-bit integer range: -1e+300" },
            { "missing input_size", layer ([] (json& l) { l.erase ("input_size"); }), "json", nullptr },
            { "layer array not an object", [] (json& d) { d["config"]["layers"][0] = 3; }, "json", nullptr },
        });

    // Group counts that do not divide the channels, and sizes no memory could hold.
    struct Construction
    {
        const char* name;
        // Builds a temporary and drops it at once; the constructor itself is expected to throw.
        std::function<void()> action;
        const char* text;
    };
    // In Conv1D the fifth argument is the dilation and the sixth the group count, as the expected
    // texts show. 6 channels in 4 groups leave a remainder of 2. A group count of 0 has to be
    // refused before the divisibility test, which would divide by zero. 1048576 is 2^20, so a
    // single kernel tap would already need 2^40 weights. The last case looks back (3 - 1) ×
    // 2147483647 = 4294967294 frames, a product that overflows an int.
    const Construction constructions[] = {
        { "Conv1D inputs", [] { neural::Conv1D (6, 4, 3, 1, 1, 4); },
          "in_channels (6) must be divisible by numGroups (4)" },
        { "Conv1D outputs", [] { neural::Conv1D (4, 6, 3, 1, 1, 4); },
          "out_channels (6) must be divisible by numGroups (4)" },
        { "Conv1x1 inputs", [] { neural::Conv1x1 (6, 4, true, 4); },
          "in_channels (6) must be divisible by numGroups (4)" },
        { "Conv1D groups 0", [] { neural::Conv1D (4, 4, 3, 1, 1, 0); },
          "Conv1D: sizes must be positive (in_channels 4, out_channels 4, kernel_size 3, dilation 1, groups 0)" },
        { "Conv1D too many weights", [] { neural::Conv1D (1 << 20, 1 << 20, 3, 1, 1, 1); },
          "Conv1D: 1048576 x 1048576 channels, kernel_size 3 and dilation 1 are too large" },
        { "Conv1D lookback beyond any ring", [] { neural::Conv1D (1, 1, 3, 1, 2147483647, 1); },
          "Conv1D: 1 x 1 channels, kernel_size 3 and dilation 2147483647 are too large" },
    };
    for (const auto& c : constructions)
    {
        const auto failure = failure_of (c.action);
        // Built directly, the layers report runtime_error for a bad size, whereas LayerArrayParams
        // reports invalid_argument.
        EXPECT_EQ (failure.kind, "runtime_error") << c.name;
        EXPECT_EQ (failure.text, c.text) << c.name;
    }
}

TEST (ModelFileErrors, ContainerFiles)
{
    const auto submodel = load_fixture ("a2_c3_level1.nmod");
    // The container's own weight list is empty, yet the key has to be there: the row that erases
    // it expects the same error as an ordinary model file. The submodel is a complete document
    // with its own version, configuration and weights.
    const json base { { "version", "0.5.4" },
                      { "architecture", "SlimmableContainer" },
                      { "config",
                        { { "submodels", json::array ({ { { "max_value", 1.0 }, { "model", submodel } } }) } } },
                      { "weights", json::array() } };
    // Applies an edit to the container's single entry, the object that pairs max_value with a
    // model.
    auto entry = [] (std::function<void (json&)> change)
    { return [change] (json& d) { change (d["config"]["submodels"][0]); }; };
    const char* non_empty = "SlimmableContainer: 'submodels' must be a non-empty array";
    // An entry's model goes through the same checks as a file of its own: a string in its place
    // gets the top-level message, and a submodel that lost a weight reports the error of its own
    // architecture. A missing or boolean max_value fails as a JSON error, but infinity is a number
    // to the library and needs a separate test for being finite.
    expect_failures (
        base,
        {
            { "valid", [] (json&) {}, "none", nullptr },
            { "no weights", [] (json& d) { d.erase ("weights"); }, "runtime_error",
              "Corrupted model file is missing weights." },
            { "no submodels", [] (json& d) { d["config"].erase ("submodels"); }, "json", nullptr },
            { "submodels an object", [] (json& d) { d["config"]["submodels"] = json::object(); }, "runtime_error",
              non_empty },
            { "config not an object", [] (json& d) { d["config"] = json::array(); }, "json", nullptr },
            { "no max value", entry ([] (json& e) { e.erase ("max_value"); }), "json", nullptr },
            { "max value true", entry ([] (json& e) { e["max_value"] = true; }), "json", nullptr },
            { "max value infinite", entry ([] (json& e) { e["max_value"] = std::numeric_limits<double>::infinity(); }),
              "runtime_error", "'max_value' is not a finite number" },
            { "no model", entry ([] (json& e) { e.erase ("model"); }), "json", nullptr },
            { "model not an object", entry ([] (json& e) { e["model"] = "a2_c3_level1.nmod"; }), "runtime_error",
              "Corrupted model file: the top level is not a JSON object." },
            { "submodel short of weights", entry ([] (json& e) { e["model"]["weights"].erase (0); }), "runtime_error",
              "A2FastModel: weight stream exhausted" },
        });

    // Containers inside containers: bounded, so a hostile file cannot exhaust the stack.
    json nested = submodel;
    // Each round wraps the previous result in one more container, 40 in the end around the
    // original submodel. A container adds four JSON levels (document, config, submodels, entry),
    // about 160 altogether, which stays below the limit of 256. So it is the separate limit of 16
    // nested models that must stop this document.
    for (int depth = 0; depth < 40; ++depth)
    {
        json outer = base;
        outer["config"]["submodels"][0]["model"] = nested;
        // outer already holds a copy of the old chain, so nested can be overwritten; moving spares
        // a second deep copy.
        nested = std::move (outer);
    }
    EXPECT_EQ (failure_of ([&] { neural::get_dsp (nested); }).text, "Model file nests models more than 16 deep");
}

} // namespace

namespace
{
// Gives each weight the value 0.1, since the rows that use it care about how many there are, not
// what they hold. Sample rate and metadata are left out, which the loader accepts, as the valid
// rows show.
json model_document (const char* architecture, const json& config, const size_t weights)
{
    return { { "version", "0.5.4" },
             { "architecture", architecture },
             { "config", config },
             { "weights", std::vector<float> (weights, 0.1f) } };
}

// One row per broken file of the LSTM, ConvNet, Linear and slimmable WaveNet architectures.
TEST (ModelFileErrors, ArchitectureFiles)
{
    const json lstm { { "num_layers", 1 }, { "input_size", 1 }, { "hidden_size", 2 } };
    const json convnet {
        { "channels", 2 }, { "dilations", { 1, 2 } }, { "batchnorm", false }, { "activation", "ReLU" }
    };
    // Four taps and one bias need 5 weights, so a list of 4 is one short.
    const json linear { { "receptive_field", 4 }, { "bias", true } };
    // The slimmable entry names just a method and no allowed_channels; the valid row shows that
    // this is enough to load. The allowed helper adds the list where a row needs one.
    const json slim_array {
        { "input_size", 1 },    { "condition_size", 1 },  { "channels", 4 },
        { "head_size", 1 },     { "head_bias", true },    { "kernel_size", 2 },
        { "dilations", { 1 } }, { "activation", "Tanh" }, { "slimmable", { { "method", "slice_channels_uniform" } } }
    };
    // Takes base by value, so the shared configurations stay unchanged and calls can be nested to
    // change several keys. A key that exists is replaced, a missing one is added.
    auto with = [] (json base, const char* key, json value)
    {
        base[key] = std::move (value);
        return base;
    };
    // Puts slim_array with the given channel list into a whole WaveNet configuration. The list is
    // any JSON value, so null and a string entry can be tried too. Capturing by reference works
    // because the lambda is called while this test's locals are still alive.
    auto allowed = [&] (json list)
    {
        return json { { "layers",
                        { with (slim_array, "slimmable",
                                { { "method", "slice_channels_uniform" },
                                  { "kwargs", { { "allowed_channels", std::move (list) } } } }) } },
                      { "head_scale", 1.0 } };
    };
    const json slim_ok { { "layers", { slim_array } }, { "head_scale", 1.0 } };
    // Term by term: the input from 1 to 4 channels without bias (4), the dilated kernel of 2 taps
    // over 4 × 4 channels with bias (36), the condition from 1 to 4 channels (4), the 1 × 1 layer
    // with bias (20), the head from 4 to 1 with bias (5) and head_scale (1). That makes 70, hence
    // the 69 in the row that is one short. A change to channels, kernel_size or head_bias in
    // slim_array has to be carried over to this sum.
    const size_t slim_weights = 4 + (4 * 4 * 2 + 4) + 4 + (4 * 4 + 4) + (4 + 1) + 1;
    const char* lstm_short = "LSTM: the weight list holds 38 values, but the model needs 39";

    // Holds a finished document instead of an edit, because the architectures have no common base
    // to start from.
    struct Row
    {
        const char* name;
        json document;
        const char* kind;
        const char* text; // nullptr: only the kind is compared
    };
    // Each architecture starts with a valid row, which shows that the unchanged configuration
    // loads and the rows after it fail because of their change. In the negative variance row, -2
    // plus the epsilon of 0.5 gives -1.5, which is not above 0. allowed_channels must rise
    // strictly, so { 2, 2, 4 } is refused like { 4, 2 }, and must end on the full 4 channels, so {
    // 1, 2 } is refused too. A null list counts as no list, while a string inside a list is a JSON
    // type error.
    const Row rows[] = {
        { "LSTM valid", model_document ("LSTM", lstm, 39), "none", nullptr },
        { "LSTM one weight short", model_document ("LSTM", lstm, 38), "runtime_error", lstm_short },
        { "LSTM no weights", model_document ("LSTM", lstm, 0), "runtime_error",
          "LSTM: the weight list holds 0 values, but the model needs 39" },
        { "LSTM more inputs than input_size", model_document ("LSTM", with (lstm, "in_channels", 2), 39),
          "runtime_error", "LSTM: in_channels (2) must not exceed input_size (1)" },
        { "LSTM negative hidden size", model_document ("LSTM", with (lstm, "hidden_size", -2), 39), "runtime_error",
          "LSTM: sizes must lie between 0 and 65536 (input_size 1, hidden_size -2)" },
        { "LSTM huge layer count", model_document ("LSTM", with (lstm, "num_layers", 2000000000), 39), "runtime_error",
          nullptr },
        { "LSTM no hidden size", model_document ("LSTM", { { "num_layers", 1 }, { "input_size", 1 } }, 39), "json",
          nullptr },
        { "LSTM zero out channels", model_document ("LSTM", with (lstm, "out_channels", 0), 39), "runtime_error",
          "Channel counts must be positive" },
        { "ConvNet valid", model_document ("ConvNet", convnet, 19), "none", nullptr },
        { "ConvNet empty dilations", model_document ("ConvNet", with (convnet, "dilations", json::array()), 19),
          "runtime_error", "ConvNet: dilations must not be empty" },
        { "ConvNet dilation 0", model_document ("ConvNet", with (convnet, "dilations", { 1, 0 }), 19), "runtime_error",
          "ConvNet: dilation 0 must be >= 1" },
        { "ConvNet huge dilation", model_document ("ConvNet", with (convnet, "dilations", { 100000000 }), 9),
          "runtime_error", "Buffer: receptive field 100000000 of 1 channels is too large" },
        { "ConvNet one weight too many", model_document ("ConvNet", convnet, 20), "runtime_error",
          "Didn't touch all the weights when initializing ConvNet" },
        { "ConvNet one weight short", model_document ("ConvNet", convnet, 18), "runtime_error",
          "ConvNet: the weight list holds 18 values, but the model needs 19" },
        { "ConvNet negative variance",
          with (model_document ("ConvNet", with (with (convnet, "batchnorm", true), "dilations", { 1 }), 0), "weights",
                { 1, 1, 1, 1, 0, 0, -2, -2, 1, 1, 0, 0, 0.5, 1, 1, 0 }),
          "runtime_error", "ConvNet: batch normalisation needs running variance + epsilon above 0" },
        { "ConvNet groups not dividing", model_document ("ConvNet", with (convnet, "groups", 2), 16), "runtime_error",
          nullptr },
        { "ConvNet no batchnorm key",
          model_document ("ConvNet", { { "channels", 2 }, { "dilations", { 1 } }, { "activation", "ReLU" } }, 9),
          "json", nullptr },
        { "Linear valid", model_document ("Linear", linear, 5), "none", nullptr },
        { "Linear one weight short", model_document ("Linear", linear, 4), "runtime_error",
          "Params vector does not match expected size based on architecture parameters" },
        { "Linear negative taps", model_document ("Linear", with (linear, "receptive_field", -4), 0), "runtime_error",
          "Params vector does not match expected size based on architecture parameters" },
        { "Linear unknown implementation", model_document ("Linear", with (linear, "implementation", "fast"), 5),
          "runtime_error", "Unsupported Linear implementation: fast" },
        { "Linear no bias key", model_document ("Linear", { { "receptive_field", 4 } }, 4), "json", nullptr },
        { "slimmable valid", model_document ("WaveNet", slim_ok, slim_weights), "none", nullptr },
        { "slimmable one weight short", model_document ("WaveNet", slim_ok, slim_weights - 1), "runtime_error",
          "Weight mismatch: provided 69 weights, but the model expects more." },
        { "slimmable unsorted", model_document ("WaveNet", allowed ({ 4, 2 }), slim_weights), "runtime_error",
          "SlimmableWavenet: allowed_channels must be sorted ascending" },
        { "slimmable repeated", model_document ("WaveNet", allowed ({ 2, 2, 4 }), slim_weights), "runtime_error",
          "SlimmableWavenet: allowed_channels must be sorted ascending" },
        { "slimmable last not full", model_document ("WaveNet", allowed ({ 1, 2 }), slim_weights), "runtime_error",
          "SlimmableWavenet: last allowed_channels entry must equal the full channel count for that array" },
        { "slimmable null list", model_document ("WaveNet", allowed (nullptr), slim_weights), "runtime_error",
          "SlimmableWavenet: at least one layer array must have allowed_channels" },
        { "slimmable string entry", model_document ("WaveNet", allowed ({ "2", 4 }), slim_weights), "json",
          "[json.exception.type_error.302] type must be number, but is string" },
        { "slimmable post-stack head",
          model_document (
              "WaveNet",
              with (slim_ok, "head",
                    { { "channels", 2 }, { "out_channels", 1 }, { "kernel_sizes", { 1 } }, { "activation", "Tanh" } }),
              slim_weights + 3),
          "runtime_error", "SlimmableWavenet: post-stack head is not supported" },
        { "slimmable empty method beside another",
          model_document (
              "WaveNet",
              { { "layers",
                  { with (slim_array, "slimmable", { { "method", "" } }), with (slim_array, "input_size", 4) } },
                { "head_scale", 1.0 } },
              2 * slim_weights),
          "runtime_error", "SlimmableWavenet: unsupported slimmable method ''" },
    };
    for (const auto& row : rows)
    {
        // Loading is the whole test: no audio is processed, so a bad document has to fail while
        // the model is being built.
        const auto failure = failure_of ([&] { neural::get_dsp (row.document); });
        EXPECT_EQ (failure.kind, row.kind) << row.name << ": " << failure.text;
        // The text is null where the kind alone matters, such as errors worded by the JSON
        // library, and must not reach the comparison.
        if (row.text != nullptr)
        {
            EXPECT_EQ (failure.text, row.text) << row.name;
        }
    }
}
} // namespace
