#pragma once

// The engine's entry: builds a running model from a model file or its parsed JSON document.

#include "neural/config_registry.h"
#include "neural/dsp.h"
#include "neural/model_config.h"
#include "neural/version_support.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace neural
{

// The parsed top level of a model file.
struct dspData
{
    std::string version;
    std::string architecture;
    nlohmann::json config;
    nlohmann::json metadata;
    std::vector<float> weights;
    double expected_sample_rate = -1.0;
};

struct ModelMetadata
{
    std::string version;
    double expected_sample_rate = -1.0;
    std::optional<double> loudness;
    std::optional<double> input_level;
    std::optional<double> output_level;
};

struct DspLoadOptions
{
    // Prewarm-on-reset of every model one load builds; empty keeps the thread's default.
    std::optional<bool> prewarm_on_reset;
};

std::unique_ptr<DSP> get_dsp (const nlohmann::json& document, DspLoadOptions options = {});
std::unique_ptr<DSP> get_dsp (const nlohmann::json& document, dspData& out, DspLoadOptions options = {});
std::unique_ptr<DSP> get_dsp (const std::filesystem::path& path, DspLoadOptions options = {});
std::unique_ptr<DSP> get_dsp (const std::filesystem::path& path, dspData& out, DspLoadOptions options = {});
// Moves the weights out of the record.
std::unique_ptr<DSP> get_dsp (dspData& data, DspLoadOptions options = {});

void populate_dsp_data (const nlohmann::json& document, dspData& out);
std::vector<float> GetWeights (const nlohmann::json& document);
double get_sample_rate_from_model_file (const nlohmann::json& document);

std::unique_ptr<DSP> create_dsp (std::unique_ptr<ModelConfig> config, std::vector<float> weights,
                                 const ModelMetadata& metadata);

} // namespace neural
