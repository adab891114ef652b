/*
 * Puts several complete models behind one mono DSP and forwards processing and prewarming to the
 * active one. ContainerConfig::create builds the submodels from nested JSON, the constructor
 * checks them, and SetSlimmableSize later picks one by size. Reset and SetSlimmableSize take
 * _switch_mutex, while process reads just the atomic index and so never waits for a switch.
 */
#include "neural/container.h"

#include "neural/json_read.h"
#include "neural/model.h"

#include <sstream>
#include <stdexcept>

namespace neural::container
{

namespace
{
std::string stream_double (const double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}
} // namespace

ContainerModel::ContainerModel (std::vector<Submodel> submodels, const double expected_sample_rate)
    : DSP (1, 1, expected_sample_rate), _submodels (std::move (submodels))
{
    if (_submodels.empty())
        throw std::runtime_error ("ContainerModel: no submodels provided");
    // The negated comparison rejects equal neighbours as well as descending ones, and also NaN,
    // which compares false with everything.
    for (size_t i = 1; i < _submodels.size(); ++i)
        if (! (_submodels[i].max_value > _submodels[i - 1].max_value))
            throw std::runtime_error ("ContainerModel: submodels must be sorted by ascending max_value");
    if (_submodels.back().max_value < 1.0)
        throw std::runtime_error ("ContainerModel: last submodel max_value must be >= 1.0");
    for (const auto& submodel : _submodels)
    {
        // A rate of -1.0 on either side counts as unspecified and matches anything.
        const double rate = submodel.model->mExpectedSampleRate;
        if (expected_sample_rate != -1.0 && rate != -1.0 && rate != expected_sample_rate)
            throw std::runtime_error ("ContainerModel: submodel sample rate mismatch (expected "
                                      + stream_double (expected_sample_rate) + ", got " + stream_double (rate) + ")");
        // The container hands its channel pointers straight to the submodel it runs.
        if (submodel.model->NumInputChannels() != 1 || submodel.model->NumOutputChannels() != 1)
            throw std::runtime_error ("ContainerModel: submodels must have one input and one output channel");
    }
    _active_index.store (_submodels.size() - 1);
}

void ContainerModel::prewarm()
{
    active().prewarm();
}

void ContainerModel::process (float** input, float** output, const int num_frames) noexcept
{
    active().process (input, output, num_frames);
}

int ContainerModel::GetPrewarmSamples()
{
    return active().GetPrewarmSamples();
}

void ContainerModel::Reset (const double sample_rate, const int max_buffer_size)
{
    // The lock keeps a switch from changing the active model or reading the rate halfway through.
    // Only the active submodel is reset here; the others get their Reset when they are switched
    // to.
    const std::lock_guard<std::mutex> lock (_switch_mutex);
    _external_sample_rate = sample_rate;
    _have_external_sample_rate = true;
    SetMaxBufferSize (max_buffer_size);
    active().Reset (sample_rate, max_buffer_size);
}

void ContainerModel::SetPrewarmOnReset (const bool prewarm_on_reset)
{
    DSP::SetPrewarmOnReset (prewarm_on_reset);
    // Goes to every submodel, not just the active one, because a later switch resets a model that
    // is idle now.
    for (auto& submodel : _submodels)
        submodel.model->SetPrewarmOnReset (prewarm_on_reset);
}

size_t ContainerModel::_get_index_for_slimmable_size (const double size) const
{
    // The bound is exclusive. With max values 0.3, 0.6 and 1.0, size 0.29 gives index 0, 0.3 gives
    // index 1, and 1.0 exceeds no test and falls through to the last index, 2.
    for (size_t i = 0; i < _submodels.size(); ++i)
        if (_submodels[i].max_value > size)
            return i;
    return _submodels.size() - 1;
}

void ContainerModel::SetSlimmableSize (const double size)
{
    const auto chosen = _get_index_for_slimmable_size (size);
    // Cheap test without the lock; it is repeated below because another thread may have switched
    // in the meantime.
    if (chosen == GetActiveIndex())
        return;
    const std::lock_guard<std::mutex> lock (_switch_mutex);
    if (chosen == GetActiveIndex())
        return;
    // Until the host has called Reset, the container's own expected rate stands in for the
    // external one.
    const double rate = _have_external_sample_rate ? _external_sample_rate : mExpectedSampleRate;
    // Reset must finish before the index is stored; the other way round, process could run a model
    // that is still being prepared.
    _submodels[chosen].model->Reset (rate, mMaxBufferSize);
    _active_index.store (chosen);
}

std::vector<double> ContainerModel::GetSlimmableSizeBreakpoints() const
{
    std::vector<double> breakpoints;
    // The last max value is left out, as no switch happens there: bounds 0.3, 0.6 and 1.0 yield
    // 0.3 and 0.6.
    for (size_t i = 0; i + 1 < _submodels.size(); ++i)
        breakpoints.push_back (_submodels[i].max_value);
    return breakpoints;
}

// The weights argument is ignored, since each submodel is built from its own "model" entry.
std::unique_ptr<DSP> ContainerConfig::create (std::vector<float>, const double expected_sample_rate)
{
    const auto& list = _config.at ("submodels");
    if (! list.is_array() || list.empty())
        throw std::runtime_error ("SlimmableContainer: 'submodels' must be a non-empty array");
    std::vector<Submodel> submodels;
    for (const auto& entry : list)
    {
        Submodel submodel;
        submodel.max_value = json_read::as_double (entry.at ("max_value"), "'max_value'");
        submodel.model = get_dsp (entry.at ("model"));
        submodels.push_back (std::move (submodel));
    }
    return std::make_unique<ContainerModel> (std::move (submodels), expected_sample_rate);
}

std::unique_ptr<ContainerConfig> create_config (const nlohmann::json& config, const double expected_sample_rate)
{
    return std::make_unique<ContainerConfig> (config, expected_sample_rate);
}

} // namespace neural::container
