#pragma once

#include "neural/dsp.h"
#include "neural/model_config.h"
#include "neural/slimmable_model.h"
#include "neural/wavenet_config.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <memory>
#include <vector>

namespace neural::slimmable_wavenet
{

class SlimmableWavenetConfig : public ModelConfig
{
public:
    SlimmableWavenetConfig (nlohmann::json config, double expected_sample_rate)
        : _config (std::move (config)), _expected_sample_rate (expected_sample_rate)
    {
    }
    std::unique_ptr<DSP> create (std::vector<float> weights, double expected_sample_rate) override;

private:
    const nlohmann::json _config;
    const double _expected_sample_rate;
};

// A network handed from the thread that builds it to the audio thread, and back when replaced.
struct StagedSlimModel
{
    std::shared_ptr<DSP> model;
    std::vector<int> channels;
};

// A full-width WaveNet whose layer arrays can be cut down to fewer channels while it plays: the
// narrower network is built on the calling thread and swapped in at the start of a block.
class SlimmableWavenet : public DSP, public SlimmableModel
{
public:
    SlimmableWavenet (std::vector<wavenet::LayerArrayParams> layers, std::vector<std::vector<int>> allowed_channels,
                      int in_channels, float head_scale, bool with_head, nlohmann::json condition_config,
                      std::vector<float> weights, double expected_sample_rate);
    ~SlimmableWavenet() override;

    void prewarm() override;
    void process (float** input, float** output, int num_frames) noexcept override;
    int GetPrewarmSamples() override { return 0; }
    void Reset (double sample_rate, int max_buffer_size) override;
    void SetPrewarmOnReset (bool prewarm_on_reset) override;

    // May run while process plays on another thread: only the atomic slots are shared.
    void SetSlimmableSize (double size) override;
    std::vector<double> GetSlimmableSizeBreakpoints() const override;

    // Per layer array, the channels of the network process runs; read only between blocks.
    const std::vector<int>& GetActiveChannels() const { return _active_channels; }

private:
    std::vector<int> _get_channels_for_slimmable_size (double size) const;
    std::unique_ptr<DSP> _create_wavenet_for_channels (const std::vector<int>& channels);
    void _rebuild_model (const std::vector<int>& channels);
    void _stage_rebuild_model (const std::vector<int>& channels);
    void _collect_retired();

    std::shared_ptr<StagedSlimModel> _pending_load_acquire() const;
    void _pending_store_release (std::shared_ptr<StagedSlimModel> staged);
    void _pending_clear_release();
    std::shared_ptr<StagedSlimModel> _pending_exchange_take_acq_rel();

    std::vector<wavenet::LayerArrayParams> _layers;
    std::vector<std::vector<int>> _allowed_channels;
    int _in_channels;
    float _head_scale;
    bool _with_head;
    nlohmann::json _condition_config;
    std::vector<float> _full_weights;
    std::shared_ptr<DSP> _active_model;
    std::shared_ptr<StagedSlimModel> _pending_model;
    // Whether a record was staged since the audio thread last looked: the exchange of the shared
    // pointer takes a lock in this standard library, so the audio thread only does it when told.
    std::atomic<bool> _pending_staged { false };
    std::vector<int> _active_channels;
    int _last_max_buffer_size = 0;
    double _last_sample_rate = 0.0;

    // The audio thread never frees: the network it replaces goes back to the building thread in
    // the record that brought the new one, and is released there at the next staging.
    std::shared_ptr<StagedSlimModel> _retired_model;
    std::atomic<bool> _retired_waiting { false };
    // The building thread's view of what plays once the pending record has been taken.
    std::vector<int> _staged_channels;
    std::vector<int> _playing_channels;
};

std::unique_ptr<ModelConfig> create_config (const nlohmann::json& config, double expected_sample_rate);

} // namespace neural::slimmable_wavenet
