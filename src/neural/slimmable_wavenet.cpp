/*
 * Runs a WaveNet whose layer arrays can be narrowed after loading. The full weight list is kept,
 * and each requested size maps to one channel count per array, for which a separate network is
 * built from those weights. The controlling thread builds and resets the new network, then posts
 * it in the pending slot; process swaps it in at the start of a block and sends the old one back
 * through the retired slot, to be released by the controlling thread. The flags beside the slots
 * tell process when a swap is waiting and when the way back is free.
 */
#include "neural/slimmable_wavenet.h"

#include "neural/json_read.h"
#include "neural/model.h"
#include "neural/slimmable_wavenet_cut.h"
#include "neural/wavenet.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>

namespace neural::slimmable_wavenet
{

namespace
{
// Gives the base class its output channel count. The base is initialised before the members, so
// the constructor's layers have not been moved from yet, and an empty list is refused before
// back() is called.
int last_head_size (const std::vector<wavenet::LayerArrayParams>& layers)
{
    if (layers.empty())
        throw std::runtime_error ("SlimmableWavenet: at least one layer array must have allowed_channels");
    return layers.back().head_size;
}
} // namespace

std::unique_ptr<ModelConfig> create_config (const nlohmann::json& config, const double expected_sample_rate)
{
    return std::make_unique<SlimmableWavenetConfig> (config, expected_sample_rate);
}

std::unique_ptr<DSP> SlimmableWavenetConfig::create (std::vector<float> weights, const double expected_sample_rate)
{
    const auto& j = _config.is_object() && _config.contains ("model") ? _config.at ("model") : _config;
    // A condition model the parse builds is dropped: every network gets a fresh one.
    auto parsed = wavenet::parse_config_json (j, expected_sample_rate);

    // Holds one list per layer array, in the same order; an empty list marks an array of fixed
    // width.
    std::vector<std::vector<int>> allowed;
    for (const auto& array : j.at ("layers"))
    {
        std::vector<int> list;
        const auto slimmable = array.find ("slimmable");
        if (slimmable != array.end() && slimmable->is_object())
        {
            const auto method = slimmable->value ("method", std::string());
            if (method != "slice_channels_uniform")
                throw std::runtime_error ("SlimmableWavenet: unsupported slimmable method '" + method + "'");
            const auto kwargs = slimmable->find ("kwargs");
            // Explicit allowed_channels are taken as they stand, and null leaves the list empty.
            // Without that key every width is allowed: an array of 3 channels gets 1, 2, 3.
            if (kwargs != slimmable->end() && kwargs->is_object() && kwargs->contains ("allowed_channels"))
            {
                const auto& entries = kwargs->at ("allowed_channels");
                if (! entries.is_null())
                    for (const auto& entry : entries.get_ref<const nlohmann::json::array_t&>())
                        list.push_back (json_read::as_int (entry, "'allowed_channels' entry"));
            }
            else
                for (int c = 1; c <= json_read::as_int (array.at ("channels"), "'channels'"); ++c)
                    list.push_back (c);
        }
        allowed.push_back (std::move (list));
    }

    // Kept as a document, not as a built model, because each network built later needs its own
    // instance. Absent and null both become a null value, meaning no condition model.
    const auto condition = j.find ("condition_dsp");
    nlohmann::json condition_config = condition != j.end() && ! condition->is_null() ? *condition : nlohmann::json();
    return std::make_unique<SlimmableWavenet> (std::move (parsed.layers), std::move (allowed), parsed.in_channels,
                                               parsed.head_scale, parsed.with_head, std::move (condition_config),
                                               std::move (weights), expected_sample_rate);
}

SlimmableWavenet::SlimmableWavenet (std::vector<wavenet::LayerArrayParams> layers,
                                    std::vector<std::vector<int>> allowed_channels, const int in_channels,
                                    const float head_scale, const bool with_head, nlohmann::json condition_config,
                                    std::vector<float> weights, const double expected_sample_rate)
    : DSP (in_channels, last_head_size (layers), expected_sample_rate), _layers (std::move (layers)),
      _allowed_channels (std::move (allowed_channels)), _in_channels (in_channels), _head_scale (head_scale),
      _with_head (with_head), _condition_config (std::move (condition_config)), _full_weights (std::move (weights))
{
    if (_allowed_channels.size() != _layers.size())
        throw std::runtime_error (
            "SlimmableWavenet: per_array_allowed_channels size must match number of layer arrays");
    bool any = false;
    for (size_t v = 0; v < _layers.size(); ++v)
    {
        const auto& list = _allowed_channels[v];
        if (list.empty())
            continue;
        any = true;
        // Strictly ascending, so duplicates are refused too: 4, 4 fails at i = 1. The order makes
        // a larger size never pick a narrower array.
        for (size_t i = 1; i < list.size(); ++i)
            if (! (list[i] > list[i - 1]))
                throw std::runtime_error ("SlimmableWavenet: allowed_channels must be sorted ascending");
        // The last entry is what size 1 selects, so this check guarantees that the full network
        // can be reached.
        if (list.back() != _layers[v].channels)
            throw std::runtime_error ("SlimmableWavenet: last allowed_channels entry must equal the full channel "
                                      "count for that array");
    }
    if (! any)
        throw std::runtime_error ("SlimmableWavenet: at least one layer array must have allowed_channels");
    if (_with_head)
        throw std::runtime_error ("SlimmableWavenet: post-stack head is not supported");

    // Playback starts at full width, so once the constructor returns there is an active network.
    std::vector<int> full;
    for (const auto& array : _layers)
        full.push_back (array.channels);
    _rebuild_model (full);
}

SlimmableWavenet::~SlimmableWavenet() = default;

// Divides the range 0 to 1 evenly among each array's entries. With four entries, size 0.5 gives
// floor (4 × 0.5) = 2, the third entry; size 1 gives 4, which is limited to index 3.
std::vector<int> SlimmableWavenet::_get_channels_for_slimmable_size (const double size) const
{
    std::vector<int> channels;
    for (size_t v = 0; v < _layers.size(); ++v)
    {
        const auto& list = _allowed_channels[v];
        if (list.empty())
        {
            channels.push_back (_layers[v].channels);
            continue;
        }
        const auto n = static_cast<double> (list.size());
        // Sizes below 0 or NaN pick the smallest entry.
        const double scaled = std::floor (n * size);
        // The limit is applied while the value is still a double, since converting a huge or
        // infinite value to size_t would be undefined.
        const auto index = scaled >= 0.0 ? static_cast<size_t> (std::min (n - 1.0, scaled)) : 0;
        channels.push_back (list[index]);
    }
    return channels;
}

// Lists the sizes at which some array changes its entry. Four entries give 0.25, 0.5 and 0.75; a
// second array with two entries adds another 0.5, which is merged. Lists of fewer than two entries
// add none.
std::vector<double> SlimmableWavenet::GetSlimmableSizeBreakpoints() const
{
    std::vector<double> breakpoints;
    for (const auto& list : _allowed_channels)
        for (size_t i = 1; i < list.size(); ++i)
            breakpoints.push_back (static_cast<double> (i) / static_cast<double> (list.size()));
    std::sort (breakpoints.begin(), breakpoints.end());
    // Removes only neighbouring equals, hence the sort before it. Exact comparison is enough,
    // because equal fractions such as 1/2 and 2/4 round to the same double.
    breakpoints.erase (std::unique (breakpoints.begin(), breakpoints.end()), breakpoints.end());
    return breakpoints;
}

// Builds an independent network for one channel count per layer array. It works from copies or
// cuts of the full weights, never from an already narrowed network, so going back to a larger size
// loses nothing.
std::unique_ptr<DSP> SlimmableWavenet::_create_wavenet_for_channels (const std::vector<int>& channels)
{
    bool full = true;
    for (size_t v = 0; v < _layers.size(); ++v)
        full = full && channels[v] == _layers[v].channels;
    CutNetwork cut;
    if (full)
    {
        cut.layers = _layers;
        cut.weights = _full_weights;
    }
    else
        cut = cut_network (_layers, channels, _full_weights);

    std::unique_ptr<DSP> condition;
    if (! _condition_config.is_null())
        condition = get_dsp (_condition_config);
    // Until a Reset has supplied a positive rate, the rate the model expects is used.
    const double rate = _last_sample_rate > 0.0 ? _last_sample_rate : mExpectedSampleRate;
    auto network = std::make_unique<wavenet::WaveNet> (_in_channels, cut.layers, _head_scale, false, std::nullopt,
                                                       std::move (cut.weights), std::move (condition), rate);
    network->SetPrewarmOnReset (GetPrewarmOnReset());
    return network;
}

// Replaces the active network directly, without the hand-over through the slots, so it must not
// run at the same time as process.
void SlimmableWavenet::_rebuild_model (const std::vector<int>& channels)
{
    if (_active_model != nullptr && channels == _active_channels)
        return;
    // Withdraws any staged network first, or process would later swap in a size from an older
    // request.
    _pending_clear_release();
    _active_model = _create_wavenet_for_channels (channels);
    _active_channels = channels;
    _playing_channels = channels;
    _staged_channels.clear();
    if (_last_max_buffer_size > 0)
        _active_model->Reset (_last_sample_rate, _last_max_buffer_size);
}

// Returns once the network is staged; the change is heard from the first process call that can
// swap it in.
void SlimmableWavenet::SetSlimmableSize (const double size)
{
    _stage_rebuild_model (_get_channels_for_slimmable_size (size));
}

void SlimmableWavenet::_stage_rebuild_model (const std::vector<int>& channels)
{
    // Take back what the audio thread has not swapped in yet; if it took the last record, the
    // network in it is what plays now. Only atomics are shared, so this may run while it plays.
    auto untaken = _pending_exchange_take_acq_rel();
    // With playing size 16 and size 8 staged, an empty slot here means process took the 8, so 8
    // becomes the playing size that the request is compared with.
    if (untaken == nullptr && ! _staged_channels.empty())
        _playing_channels = _staged_channels;
    _staged_channels.clear();
    _collect_retired();

    if (_active_model != nullptr && channels == _playing_channels)
        return; // a request for the playing size withdraws a change still waiting
    // The waiting network already has the requested size, so it is posted again instead of
    // building another.
    if (untaken != nullptr && untaken->channels == channels)
    {
        _staged_channels = channels;
        _pending_store_release (std::move (untaken));
        return;
    }

    auto staged = std::make_shared<StagedSlimModel>();
    staged->model = _create_wavenet_for_channels (channels);
    staged->channels = channels;
    staged->channels.reserve (std::max (channels.size(), _active_channels.size()));
    // Prepared before it is posted, because process may take it as soon as it is in the slot and
    // runs it in the same block.
    if (_last_max_buffer_size > 0)
        staged->model->Reset (_last_sample_rate, _last_max_buffer_size);
    _staged_channels = channels;
    _pending_store_release (std::move (staged));
    // Collected again in case a swap happened meanwhile, so the next one finds the way back free.
    _collect_retired();
}

// Drops the network that process handed back, so its memory is freed on the calling thread. The
// flag is cleared last: process may fill the slot again once it reads false, and the slot must be
// empty by then.
void SlimmableWavenet::_collect_retired()
{
    if (! _retired_waiting.load (std::memory_order_acquire))
        return;
    std::atomic_store_explicit (&_retired_model, std::shared_ptr<StagedSlimModel>(), std::memory_order_release);
    _retired_waiting.store (false, std::memory_order_release);
}

void SlimmableWavenet::process (float** input, float** output, const int num_frames) noexcept
{
    // Swapped only while the way back is free, so nothing is ever released on this thread.
    if (! _retired_waiting.load (std::memory_order_acquire)
        && _pending_staged.exchange (false, std::memory_order_acq_rel))
        if (auto staged = _pending_exchange_take_acq_rel())
        {
            // After the swaps the record holds the old network and its channels, so the same
            // record carries them back without an allocation. The retired flag is set only after
            // the record is stored, so a reader that sees it true also finds the record.
            std::swap (_active_model, staged->model);
            std::swap (_active_channels, staged->channels);
            std::atomic_store_explicit (&_retired_model, std::move (staged), std::memory_order_release);
            _retired_waiting.store (true, std::memory_order_release);
        }
    if (_active_model != nullptr)
        _active_model->process (input, output, num_frames);
}

// Remembers rate and block size for networks built later, and resets the current ones directly, so
// it must not overlap with process.
void SlimmableWavenet::Reset (const double sample_rate, const int max_buffer_size)
{
    _last_sample_rate = sample_rate;
    _last_max_buffer_size = max_buffer_size;
    // Stored here too: users run the model in pieces of its largest block.
    _external_sample_rate = sample_rate;
    _have_external_sample_rate = true;
    DSP::SetMaxBufferSize (max_buffer_size);
    if (_active_model != nullptr)
        _active_model->Reset (sample_rate, max_buffer_size);
    // A staged network was prepared with the earlier settings, so it needs the new ones before it
    // is swapped in.
    if (const auto pending = _pending_load_acquire())
        pending->model->Reset (sample_rate, max_buffer_size);
}

void SlimmableWavenet::prewarm()
{
    if (_active_model != nullptr)
        _active_model->prewarm();
    // The staged network is warmed up too, as it keeps its own state and gets nothing from the one
    // it replaces.
    if (const auto pending = _pending_load_acquire())
        pending->model->prewarm();
}

void SlimmableWavenet::SetPrewarmOnReset (const bool prewarm_on_reset)
{
    // The wrapper's own setting is what _create_wavenet_for_channels copies into later networks;
    // the calls below bring existing ones into line.
    DSP::SetPrewarmOnReset (prewarm_on_reset);
    if (_active_model != nullptr)
        _active_model->SetPrewarmOnReset (prewarm_on_reset);
    if (const auto pending = _pending_load_acquire())
        pending->model->SetPrewarmOnReset (prewarm_on_reset);
}

std::shared_ptr<StagedSlimModel> SlimmableWavenet::_pending_load_acquire() const
{
    return std::atomic_load_explicit (&_pending_model, std::memory_order_acquire);
}

void SlimmableWavenet::_pending_store_release (std::shared_ptr<StagedSlimModel> staged)
{
    // Read before the move, which leaves staged null.
    const bool staging = staged != nullptr;
    std::atomic_store_explicit (&_pending_model, std::move (staged), std::memory_order_release);
    // Set after the pointer, so when process sees true the network is already in the slot. Storing
    // null clears the flag as well.
    _pending_staged.store (staging, std::memory_order_release);
}

void SlimmableWavenet::_pending_clear_release()
{
    _pending_store_release (nullptr);
}

// Empties the slot in one atomic step, so a record goes either to process or back to the
// controlling thread, never to both. The staged flag is left alone; process copes with a set flag
// and an empty slot by skipping the swap.
std::shared_ptr<StagedSlimModel> SlimmableWavenet::_pending_exchange_take_acq_rel()
{
    return std::atomic_exchange_explicit (&_pending_model, std::shared_ptr<StagedSlimModel>(),
                                          std::memory_order_acq_rel);
}

} // namespace neural::slimmable_wavenet
