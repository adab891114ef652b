#pragma once

#include "neural/model_config.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace neural
{

using ConfigParserFunction = std::function<std::unique_ptr<ModelConfig> (const nlohmann::json&, double)>;

// Process-wide map from architecture name to the parser of its "config" object.
class ConfigParserRegistry
{
public:
    static ConfigParserRegistry& instance();

    void registerParser (const std::string& name, ConfigParserFunction parser);
    std::unique_ptr<ModelConfig> parse (const std::string& name, const nlohmann::json& config,
                                        double expected_sample_rate) const;

private:
    ConfigParserRegistry() = default;

    std::unordered_map<std::string, ConfigParserFunction> _parsers;
};

// Registers one architecture's parser when constructed (a static object per architecture).
struct ConfigParserHelper
{
    ConfigParserHelper (const std::string& name, ConfigParserFunction parser);
};

std::unique_ptr<ModelConfig> parse_model_config_json (const std::string& architecture, const nlohmann::json& config,
                                                      double expected_sample_rate);

} // namespace neural
