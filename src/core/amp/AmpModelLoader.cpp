/*
 * Turns amp model files into the three-slot windows the audio code plays. buildAmpModelWindow
 * fixes the positions, takes over what it can from the previous window, and for each gap opens the
 * asset, parses it, cuts a container down to one submodel and has the engine build a model from
 * it. Load exceptions stop at loadSlotModels, which logs them, so they reach the caller as a null
 * window. One missing model discards the new window, while the previous one stays untouched.
 */
#include "core/amp/AmpModelLoader.h"

#include "neural/model.h"
#include "neural/slimmable_model.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace ampModelLoading
{
namespace
{
nlohmann::json readModelDocument (juce::InputStream& stream)
{
    const auto text = stream.readEntireStreamAsString().toStdString();
    // The parser is set to throw on malformed text and to reject comments; loadSlotModels turns
    // the throw into a logged failure.
    return forceLiteNeuralModel (nlohmann::json::parse (text, nullptr, true, false));
}

void logLoadFailure (const std::string& assetName, const char* reason)
{
    juce::Logger::writeToLog ("KAV AMP model load failed for " + juce::String (assetName) + ": "
                              + juce::String (reason));
}

// Loads the slot's missing models from the asset; false (logged) when the load threw.
bool loadSlotModels (AmpModelSlot& slot, bool leftNeeded, bool rightNeeded, const std::string& assetName,
                     const WindowRequest& request, const AssetOpener& open)
{
    try
    {
        const auto stream = open (juce::String (assetName));
        // A missing asset is not a load error: the slot stays unfilled and buildAmpModelWindow
        // logs and rejects it.
        if (stream == nullptr)
            return true;
        const auto document = readModelDocument (*stream);
        if (leftNeeded)
            slot.left = loadNeuralModelFromJson (document, request.hostRate, request.hostBlock);
        // Built from the same document but as a separate object, because the two channels need
        // independent model state.
        if (rightNeeded)
            slot.right = loadNeuralModelFromJson (document, request.hostRate, request.hostBlock);
        return true;
    }
    catch (const std::exception& error)
    {
        logLoadFailure (assetName, error.what());
    }
    catch (...)
    {
        logLoadFailure (assetName, "unknown exception");
    }
    return false;
}
} // namespace

nlohmann::json forceLiteNeuralModel (nlohmann::json root)
{
    if (! root.is_object() || root.value ("architecture", std::string()) != "SlimmableContainer")
        return root;

    const auto config = root.find ("config");
    if (config == root.end() || ! config->is_object())
        return root;
    const auto submodels = config->find ("submodels");
    if (submodels == config->end() || ! submodels->is_array() || submodels->empty())
        return root;

    nlohmann::json* best = nullptr;
    double bestValue = std::numeric_limits<double>::infinity();
    for (auto& submodel : *submodels)
    {
        if (! submodel.is_object())
            continue;
        const auto maxValue = submodel.find ("max_value");
        const auto model = submodel.find ("model");
        if (maxValue == submodel.end() || ! maxValue->is_number() || model == submodel.end() || ! model->is_object())
            continue;
        // Starting from infinity, the strict comparison keeps the smallest max_value and the first
        // of equals: 0.5, 0.25, 1.0 selects the second entry. Malformed entries were skipped
        // above.
        if (maxValue->get<double>() < bestValue)
        {
            bestValue = maxValue->get<double>();
            best = &*model;
        }
    }
    if (best == nullptr)
        return root;

    // Moved, not copied: a copy recurses once per nesting level, and the loader refuses a too
    // deeply nested file only after this cut.
    auto result = std::move (*best);
    // The submodel's own value wins; the container's fills a gap. Moving out of root is fine
    // because root is not read again for that key.
    if (! result.contains ("sample_rate") && root.contains ("sample_rate"))
        result["sample_rate"] = std::move (root["sample_rate"]);
    if (! result.contains ("metadata") && root.contains ("metadata"))
        result["metadata"] = std::move (root["metadata"]);
    return result;
}

int modelBlockFor (double hostRate, int hostBlock) noexcept
{
    // Rounded up so a partial sample still has room: 512 samples at 44100 Hz become 557.3, so 558.
    // At 96000 Hz a block of 64 would give 32, and the floor of 64 applies.
    return std::max (64, static_cast<int> (std::ceil (hostBlock * ampModelRate / std::max (hostRate, 1.0))));
}

std::shared_ptr<neural::DSP> loadNeuralModelFromJson (const nlohmann::json& document, double hostRate, int hostBlock)
{
    neural::DspLoadOptions options;
    // Prewarming on reset is off here and again below, so the one explicit prewarm runs after
    // Reset has been given the rate and block size. Without a positive host rate and block,
    // neither Reset nor prewarm is called here.
    options.prewarm_on_reset = false;
    std::shared_ptr<neural::DSP> model = neural::get_dsp (document, options);
    if (model == nullptr)
        return {};
    // The islands hand each model one channel pointer each way.
    if (model->NumInputChannels() != 1 || model->NumOutputChannels() != 1)
        throw std::runtime_error ("the amp stage plays models of one input and one output channel, not "
                                  + std::to_string (model->NumInputChannels()) + " and "
                                  + std::to_string (model->NumOutputChannels()));

    if (auto* slimmable = dynamic_cast<neural::SlimmableModel*> (model.get()))
        slimmable->SetSlimmableSize (0.0);
    model->SetPrewarmOnReset (false);
    if (hostRate > 0.0 && hostBlock > 0)
    {
        model->Reset (ampModelRate, modelBlockFor (hostRate, hostBlock));
        // A model fresh from its file holds zeros where its layers would hold their response to
        // silence, and would start with a loud transient; settle it here, off the audio thread.
        model->prewarm();
    }
    return model;
}

std::shared_ptr<AmpModelWindow> buildAmpModelWindow (const WindowRequest& request,
                                                     const std::shared_ptr<const AmpModelWindow>& previous,
                                                     const AssetOpener& open)
{
    auto window = std::make_shared<AmpModelWindow>();
    window->centre = std::clamp (request.centre, 1, 9);
    window->bank = request.bank;
    window->boost = request.boost;

    const auto positions = ampWindowIndicesForCenter (window->centre);
    for (size_t i = 0; i < window->slots.size(); ++i)
    {
        auto& slot = window->slots[i];
        slot.position = positions[i];

        // The same position names a different asset in another bank or boost setting, so models
        // carry over only within one variant. Moving from centre 5 to 6 turns positions 4, 5, 6
        // into 5, 6, 7: two slots are reused and only 7 is loaded.
        if (previous != nullptr && previous->bank == request.bank && previous->boost == request.boost)
            for (const auto& old : previous->slots)
                if (old.position == slot.position)
                {
                    slot.left = old.left;
                    slot.right = old.right;
                    break;
                }

        const auto assetName = ampModelAssetName (slot.position, request.bank, request.boost);
        if (slot.left == nullptr)
        {
            // The left model may already be set when the right one throws, so the whole slot is
            // emptied and the check below rejects the window.
            if (! loadSlotModels (slot, true, request.loadRight, assetName, request, open))
                slot = AmpModelSlot { slot.position, {}, {} };
        }
        else if (request.loadRight && slot.right == nullptr)
        {
            if (! loadSlotModels (slot, false, true, assetName, request, open))
                slot.right = nullptr;
        }

        if (slot.left == nullptr || (request.loadRight && slot.right == nullptr))
        {
            juce::Logger::writeToLog ("KAV AMP amp window load failed for " + juce::String (assetName));
            return {};
        }
    }
    // The generation is still 0 here. syncPublishedAmpWindow tells windows apart by it, so it must
    // be distinct by the time a window is published.
    return window;
}
} // namespace ampModelLoading
