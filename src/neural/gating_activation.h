#pragma once

#include "neural/activations.h"

#include <Eigen/Dense>

#include <memory>

namespace neural::gating_activations
{

// Turns 2C' channels into C': the primary activation of the first half times the secondary
// activation of the second half, column by column.
class GatingActivation
{
public:
    // Throws invalid_argument for a channel count below 1.
    GatingActivation (std::shared_ptr<activations::Activation> primary,
                      std::shared_ptr<activations::Activation> secondary, int channels);

    // output may be the first C' rows of input: each column is read before it is written.
    template <typename Input, typename Output> void apply (const Input& input, Output&& output)
    {
        for (Eigen::Index j = 0; j < input.cols(); ++j)
        {
            _first = input.col (j).head (_channels);
            _primary->apply (_first.data(), _channels);
            _second = input.col (j).segment (_channels, _channels);
            _secondary->apply (_second.data(), _channels);
            output.col (j) = _first.cwiseProduct (_second);
        }
    }

    int get_channels() const { return _channels; }

private:
    std::shared_ptr<activations::Activation> _primary, _secondary;
    int _channels;
    Eigen::VectorXf _first, _second;
};

} // namespace neural::gating_activations
