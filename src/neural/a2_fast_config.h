#pragma once

#include "neural/model_config.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace neural::wavenet::a2_fast
{

// The one WaveNet topology with a specialised implementation: 23 dilated layers in one array.
inline constexpr int kNumLayers = 23;
inline constexpr std::array<std::int32_t, kNumLayers> kKernelSizes { 6, 6, 6,  6,  6, 6, 6, 6, 6, 6, 6, 6,
                                                                     6, 6, 15, 15, 6, 6, 6, 6, 6, 6, 6 };
inline constexpr std::array<std::int32_t, kNumLayers> kDilations { 1,   3,   7, 17, 41, 101, 239, 1,  3,  7,   17, 41,
                                                                   101, 239, 1, 13, 1,  3,   7,   17, 41, 101, 239 };
inline constexpr int kHeadKernelSize = 16;

// True when the WaveNet "config" object has the fixed topology; the channel count (3 or 8) is
// then written through channels when given.
bool is_a2_shape (const nlohmann::json& config, std::int32_t* channels);

class A2FastConfig : public ModelConfig
{
public:
    explicit A2FastConfig (std::int32_t channels) : _channels (channels) {}
    std::unique_ptr<DSP> create (std::vector<float> weights, double expected_sample_rate) override;

private:
    const std::int32_t _channels;
};

std::unique_ptr<ModelConfig> create_a2_fast_config (const nlohmann::json& config, double expected_sample_rate);

} // namespace neural::wavenet::a2_fast
