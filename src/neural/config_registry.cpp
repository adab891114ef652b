/*
 * Maps architecture names to parser functions and hands each model's config to the matching one.
 * Static helper objects fill the map during static initialisation; parse_model_config_json then
 * looks the name up and runs the stored function. Nothing locks the map, so registering must not
 * overlap with parsing on another thread.
 */
#include "neural/config_registry.h"

#include "neural/container.h"
#include "neural/convnet.h"
#include "neural/linear.h"
#include "neural/lstm.h"
#include "neural/wavenet_config.h"

#include <stdexcept>

namespace neural
{

ConfigParserRegistry& ConfigParserRegistry::instance()
{
    // Constructed on the first call, so a static helper in any translation unit can register
    // without depending on initialisation order.
    static ConfigParserRegistry registry;
    return registry;
}

void ConfigParserRegistry::registerParser (const std::string& name, ConfigParserFunction parser)
{
    // A second registration throws rather than replacing the first. Thrown from a static helper,
    // the exception ends the program at start-up.
    if (_parsers.count (name) != 0)
        throw std::runtime_error ("Config parser already registered for: " + name);
    _parsers.emplace (name, std::move (parser));
}

std::unique_ptr<ModelConfig> ConfigParserRegistry::parse (const std::string& name, const nlohmann::json& config,
                                                          const double expected_sample_rate) const
{
    const auto it = _parsers.find (name);
    if (it == _parsers.end())
        throw std::runtime_error ("No config parser registered for architecture: " + name);
    return it->second (config, expected_sample_rate);
}

ConfigParserHelper::ConfigParserHelper (const std::string& name, ConfigParserFunction parser)
{
    ConfigParserRegistry::instance().registerParser (name, std::move (parser));
}

std::unique_ptr<ModelConfig> parse_model_config_json (const std::string& architecture, const nlohmann::json& config,
                                                      const double expected_sample_rate)
{
    return ConfigParserRegistry::instance().parse (architecture, config, expected_sample_rate);
}

// The built-in architectures register here, in the registry's own object file: every load goes
// through instance(), so a static link always keeps these registrations and the parsers they name.
namespace container
{
// Inside this namespace the unqualified create_config is the container's own, whereas the
// registrations below need their namespaces spelled out.
const ConfigParserHelper _register_SlimmableContainer ("SlimmableContainer", create_config);
}
const ConfigParserHelper _register_ConvNet ("ConvNet", convnet::create_config);
const ConfigParserHelper _register_Linear ("Linear", linear::create_config);
const ConfigParserHelper _register_LSTM ("LSTM", lstm::create_config);
const ConfigParserHelper _register_WaveNet ("WaveNet", wavenet::create_config);

} // namespace neural
