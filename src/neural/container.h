/*
 * Declares a model that can change size while running: a config that builds it from JSON, and a
 * container that owns the submodels and sends calls to whichever one the atomic index names.
 */
#pragma once

#include "neural/dsp.h"
#include "neural/model_config.h"
#include "neural/slimmable_model.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace neural::container
{

// A model with the exclusive upper bound of the sizes that select it; the last one also takes all
// sizes beyond its bound.
struct Submodel
{
    double max_value = 0.0;
    std::unique_ptr<DSP> model;
};

// Several complete models of increasing size; runs the one its slimmable size selects.
class ContainerModel : public DSP, public SlimmableModel
{
public:
    // Submodels strictly ascending by max value, the last at least 1.0; the largest starts active.
    ContainerModel (std::vector<Submodel> submodels, double expected_sample_rate);

    void prewarm() override;
    void process (float** input, float** output, int num_frames) noexcept override;
    int GetPrewarmSamples() override;
    void Reset (double sample_rate, int max_buffer_size) override;
    void SetPrewarmOnReset (bool prewarm_on_reset) override;

    void SetSlimmableSize (double size) override;
    std::vector<double> GetSlimmableSizeBreakpoints() const override;

    size_t _get_index_for_slimmable_size (double size) const;
    size_t GetActiveIndex() const { return static_cast<size_t> (_active_index.load()); }

private:
    // Loads the index afresh on each call, so two calls in a row may reach different models if a
    // switch falls between them.
    DSP& active() const { return *_submodels[GetActiveIndex()].model; }

    // Not resized after construction, so a reference from active() stays valid across a switch.
    std::vector<Submodel> _submodels;
    std::atomic<std::uint64_t> _active_index { 0 };
    // Serialises Reset with SetSlimmableSize; process does not take it.
    std::mutex _switch_mutex;
};

class ContainerConfig : public ModelConfig
{
public:
    ContainerConfig (nlohmann::json config, double expected_sample_rate)
        : _config (std::move (config)), _expected_sample_rate (expected_sample_rate)
    {
    }
    std::unique_ptr<DSP> create (std::vector<float> weights, double expected_sample_rate) override;

private:
    const nlohmann::json _config;
    const double _expected_sample_rate;
};

// The "SlimmableContainer" parser.
std::unique_ptr<ContainerConfig> create_config (const nlohmann::json& config, double expected_sample_rate);

} // namespace neural::container
