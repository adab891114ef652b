/*
 * Checks the channel count and sizes the two scratch vectors that apply reuses for each column.
 */
#include "neural/gating_activation.h"

#include <stdexcept>

namespace neural::gating_activations
{

GatingActivation::GatingActivation (std::shared_ptr<activations::Activation> primary,
                                    std::shared_ptr<activations::Activation> secondary, const int channels)
    : _primary (std::move (primary)), _secondary (std::move (secondary)), _channels (channels)
{
    if (channels <= 0)
        throw std::invalid_argument ("GatingActivation: number of input channels must be positive");
    // Each holds one half column, so apply can assign into them without allocating.
    _first.setZero (channels);
    _second.setZero (channels);
}

} // namespace neural::gating_activations
