#pragma once

#include "neural/dsp.h"

#include <memory>
#include <vector>

namespace neural
{

// An architecture's parsed configuration: builds the model once the weights are known.
class ModelConfig
{
public:
    virtual ~ModelConfig() = default;
    virtual std::unique_ptr<DSP> create (std::vector<float> weights, double expected_sample_rate) = 0;
};

} // namespace neural
