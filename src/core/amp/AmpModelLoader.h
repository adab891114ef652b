#pragma once

#include "core/amp/AmpModelWindow.h"

#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>

namespace neural
{
class DSP;
}

namespace ampModelLoading
{
// Opens a model file by asset name; null when there is none.
using AssetOpener = std::function<std::unique_ptr<juce::InputStream> (const juce::String& assetName)>;

// What a window is built for, and the host settings its models are reset for.
struct WindowRequest
{
    int centre = 1;
    bool bank = false;
    bool boost = false;
    bool loadRight = false;
    double hostRate = 0.0;
    int hostBlock = 0;
};

// A container model file becomes its smallest submodel (with the container's sample rate and
// metadata where the submodel has none); any other document is returned unchanged.
nlohmann::json forceLiteNeuralModel (nlohmann::json root);

// A model running at 48 kHz for host blocks of hostBlock samples at hostRate, at its smallest
// size and without prewarm; null when the engine builds none. Throws what the engine throws.
std::shared_ptr<neural::DSP> loadNeuralModelFromJson (const nlohmann::json& document, double hostRate, int hostBlock);

// The largest block a model sees for host blocks of hostBlock samples at hostRate.
int modelBlockFor (double hostRate, int hostBlock) noexcept;

// Builds a window, reusing the previous window's models for the positions they share when bank
// and boost match. Every load failure is logged; a window missing a model is abandoned (null).
std::shared_ptr<AmpModelWindow> buildAmpModelWindow (const WindowRequest& request,
                                                     const std::shared_ptr<const AmpModelWindow>& previous,
                                                     const AssetOpener& open);
} // namespace ampModelLoading
