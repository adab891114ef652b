#pragma once

#include "neural/wavenet_config.h"

#include <nlohmann/json.hpp>

#include <string>

namespace neural::wavenet
{

// Reads one element of a WaveNet "layers" array; index names the array in messages.
LayerArrayParams read_layer_array_params (const nlohmann::json& layer_array, int index);

GatingMode parse_gating_mode (const std::string& name);
_FiLMParams read_film_params (const nlohmann::json& layer_array, const char* key);

} // namespace neural::wavenet
