/*
 * Turns a model file or its parsed JSON into a running DSP. The overloads of get_dsp funnel into
 * the one taking a dspData record: a path is parsed to a document, populate_dsp_data checks the
 * document and fills the record, and the registry's parser and create_dsp build the model from it.
 * Bad input is reported by exceptions. A per-thread depth count spans the whole build, because
 * building one model can call get_dsp again for a model nested inside it.
 */
#include "neural/model.h"

#include "neural/json_read.h"

#include <fstream>
#include <stdexcept>
#include <utility>

namespace neural
{

namespace
{
// Container submodels and condition models are whole model documents inside a document; a
// bound on their nesting keeps a hostile file from exhausting the stack.
constexpr int kMaxNestedModels = 16;
// Per thread, so loads running in parallel do not add to each other's depth.
thread_local int gLoadDepth = 0;

class LoadDepthGuard
{
public:
    LoadDepthGuard()
    {
        // Tested before the increment: a throwing constructor runs no destructor, so a refused
        // load must leave the count as it was. Sixteen loads may be open at once and the
        // seventeenth throws.
        if (gLoadDepth >= kMaxNestedModels)
            throw std::runtime_error ("Model file nests models more than " + std::to_string (kMaxNestedModels)
                                      + " deep");
        ++gLoadDepth;
    }
    ~LoadDepthGuard() { --gLoadDepth; }
    LoadDepthGuard (const LoadDepthGuard&) = delete;
    LoadDepthGuard& operator= (const LoadDepthGuard&) = delete;
};

// Copying a JSON value recurses once per level, so a file of a few hundred thousand nested
// brackets would overflow the stack; real model files nest a few dozen levels at most.
constexpr int kMaxJsonDepth = 256;

// Walks the document with a list on the heap instead of recursion, so the check itself cannot
// exhaust the stack it protects.
void require_bounded_depth (const nlohmann::json& document)
{
    std::vector<std::pair<const nlohmann::json*, int>> pending { { &document, 1 } };
    while (! pending.empty())
    {
        const auto [value, depth] = pending.back();
        pending.pop_back();
        if (! value->is_structured())
            continue;
        // The document itself is level 1, so 256 nested arrays or objects pass and the 257th
        // throws. Scalars add no level.
        if (depth > kMaxJsonDepth)
            throw std::runtime_error ("Corrupted model file: JSON nests more than " + std::to_string (kMaxJsonDepth)
                                      + " levels deep.");
        for (const auto& child : *value)
            if (child.is_structured())
                pending.emplace_back (&child, depth + 1);
    }
}

void require_top_level (const nlohmann::json& document)
{
    if (! document.is_object())
        throw std::runtime_error ("Corrupted model file: the top level is not a JSON object.");
    // Must come before anything copies part of the document, as populate_dsp_data does with the
    // config.
    require_bounded_depth (document);
    for (const char* key : { "version", "architecture", "config" })
        if (! document.contains (key))
            throw std::runtime_error (std::string ("Corrupted model file is missing '") + key + "'.");
}

// A missing key and an explicit null both give an empty optional, which later leaves that setting
// of the model untouched.
std::optional<double> metadata_value (const nlohmann::json& metadata, const char* key)
{
    const auto it = metadata.find (key);
    if (it == metadata.end() || it->is_null())
        return std::nullopt;
    return json_read::as_double (*it, std::string ("metadata '") + key + "'");
}

nlohmann::json read_document (const std::filesystem::path& path)
{
    if (! std::filesystem::exists (path))
        throw std::runtime_error ("Config file doesn't exist!\n");
    std::ifstream stream (path, std::ios::binary);
    return nlohmann::json::parse (stream);
}
} // namespace

std::vector<float> GetWeights (const nlohmann::json& document)
{
    if (! document.is_object() || ! document.contains ("weights"))
        throw std::runtime_error ("Corrupted model file is missing weights.");
    // Taken by reference to avoid copying a long list; get_ref throws if the value is not an
    // array.
    const auto& list = document.at ("weights").get_ref<const nlohmann::json::array_t&>();
    std::vector<float> weights;
    weights.reserve (list.size());
    for (size_t i = 0; i < list.size(); ++i)
        weights.push_back (json_read::as_float (list[i], "Corrupted model file: weight " + std::to_string (i)));
    return weights;
}

// Returns -1.0 when the key is absent, the same value dspData starts with.
double get_sample_rate_from_model_file (const nlohmann::json& document)
{
    const auto it = document.find ("sample_rate");
    return it == document.end() ? -1.0 : json_read::as_double (*it, "'sample_rate'");
}

void populate_dsp_data (const nlohmann::json& document, dspData& out)
{
    require_top_level (document);
    verify_config_version (document.at ("version").get<std::string>());
    // Config and weights are read into locals first, so an unsupported version or a bad weight
    // throws before out is changed.
    auto config = document.at ("config");
    auto weights = GetWeights (document);

    out.version = document.at ("version").get<std::string>();
    out.architecture = document.at ("architecture").get<std::string>();
    out.config = std::move (config);
    out.metadata = document.contains ("metadata") ? document.at ("metadata") : nlohmann::json();
    out.weights = std::move (weights);
    out.expected_sample_rate = get_sample_rate_from_model_file (document);
}

std::unique_ptr<DSP> get_dsp (const nlohmann::json& document, DspLoadOptions options)
{
    dspData data;
    return get_dsp (document, data, options);
}

std::unique_ptr<DSP> get_dsp (const nlohmann::json& document, dspData& out, DspLoadOptions options)
{
    populate_dsp_data (document, out);
    // The record overload empties the weights it is given, so it gets a copy and the caller's out
    // stays complete.
    dspData copy = out;
    return get_dsp (copy, options);
}

std::unique_ptr<DSP> get_dsp (const std::filesystem::path& path, DspLoadOptions options)
{
    return get_dsp (read_document (path), options);
}

std::unique_ptr<DSP> get_dsp (const std::filesystem::path& path, dspData& out, DspLoadOptions options)
{
    return get_dsp (read_document (path), out, options);
}

std::unique_ptr<DSP> get_dsp (dspData& data, DspLoadOptions options)
{
    // Held until return, so models loaded while this one is being created count as one level
    // deeper.
    const LoadDepthGuard depth;
    std::optional<ScopedPrewarmOnResetDefault> scoped_default;
    if (options.prewarm_on_reset.has_value())
        scoped_default.emplace (*options.prewarm_on_reset);

    // Checked here as well because callers may pass a record that never went through
    // populate_dsp_data.
    verify_config_version (data.version);

    ModelMetadata metadata;
    metadata.version = data.version;
    metadata.expected_sample_rate = data.expected_sample_rate;
    if (data.metadata.is_object())
    {
        metadata.loudness = metadata_value (data.metadata, "loudness");
        metadata.input_level = metadata_value (data.metadata, "input_level_dbu");
        metadata.output_level = metadata_value (data.metadata, "output_level_dbu");
    }

    auto config = ConfigParserRegistry::instance().parse (data.architecture, data.config, data.expected_sample_rate);
    auto model = create_dsp (std::move (config), std::move (data.weights), metadata);
    // A moved-from vector has unspecified contents; clearing it leaves the caller a definite empty
    // list.
    data.weights.clear();
    if (options.prewarm_on_reset.has_value())
        model->SetPrewarmOnReset (*options.prewarm_on_reset);
    return model;
}

std::unique_ptr<DSP> create_dsp (std::unique_ptr<ModelConfig> config, std::vector<float> weights,
                                 const ModelMetadata& metadata)
{
    auto model = config->create (std::move (weights), metadata.expected_sample_rate);
    // Setters run only for values the metadata holds, so the model can tell an absent level from a
    // given one.
    if (metadata.loudness.has_value())
        model->SetLoudness (*metadata.loudness);
    if (metadata.input_level.has_value())
        model->SetInputLevel (*metadata.input_level);
    if (metadata.output_level.has_value())
        model->SetOutputLevel (*metadata.output_level);
    return model;
}

} // namespace neural
