#pragma once

#include "neural/activations.h"

#include <Eigen/Dense>

#include <memory>

namespace neural::gating_activations
{

// Turns 2C' channels into C': the secondary activation of the second half, alpha, blends the
// primary activation of the first half with the first half as it stands.
class BlendingActivation
{
public:
    BlendingActivation (std::shared_ptr<activations::Activation> primary,
                        std::shared_ptr<activations::Activation> secondary, int channels);

    // output may be the first C' rows of input: each column is read before it is written.
    template <typename Input, typename Output> void apply (const Input& input, Output&& output)
    {
        for (Eigen::Index j = 0; j < input.cols(); ++j)
        {
            _raw = input.col (j).head (_channels);
            _activated = _raw;
            _primary->apply (_activated.data(), _channels);
            _alpha = input.col (j).segment (_channels, _channels);
            _secondary->apply (_alpha.data(), _channels);
            output.col (j) = (_activated.array() * _alpha.array() + (1.0f - _alpha.array()) * _raw.array()).matrix();
        }
    }

private:
    std::shared_ptr<activations::Activation> _primary, _secondary;
    int _channels;
    Eigen::VectorXf _raw, _activated, _alpha;
};

} // namespace neural::gating_activations
