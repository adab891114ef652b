#pragma once

#include "neural/wavenet_config.h"

#include <vector>

namespace neural::slimmable_wavenet
{

// A forward-moving read position that refuses to pass the end of the weight list.
class WeightCursor
{
public:
    explicit WeightCursor (const std::vector<float>& weights) : _weights (weights) {}
    float next();
    void skip (long count);
    size_t remaining() const { return _weights.size() - _position; }

private:
    const std::vector<float>& _weights;
    size_t _position = 0;
};

// Copies the kept part of one pointwise convolution's weights (the leading inputs of the leading
// rows, and the leading biases).
void extract_conv1x1 (WeightCursor& cursor, int full_in, int full_out, int kept_in, int kept_out, bool bias,
                      std::vector<float>& destination);

struct CutNetwork
{
    std::vector<wavenet::LayerArrayParams> layers;
    std::vector<float> weights;
};

// The narrower network that keeps the leading channels of every weight matrix: array v keeps
// channels[v] channels. Throws runtime_error for layouts the cut does not cover.
CutNetwork cut_network (const std::vector<wavenet::LayerArrayParams>& full, const std::vector<int>& channels,
                        const std::vector<float>& weights);

} // namespace neural::slimmable_wavenet
