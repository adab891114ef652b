#include "neural/blending_activation.h"

#include <algorithm>

namespace neural::gating_activations
{

BlendingActivation::BlendingActivation (std::shared_ptr<activations::Activation> primary,
                                        std::shared_ptr<activations::Activation> secondary, const int channels)
    : _primary (std::move (primary)), _secondary (std::move (secondary)), _channels (channels)
{
    // No check here: an empty blend is harmless, it simply has no channels.
    const int size = std::max (channels, 0);
    _raw.setZero (size);
    _activated.setZero (size);
    _alpha.setZero (size);
}

} // namespace neural::gating_activations
