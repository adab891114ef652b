#pragma once

#include "neural/conv1x1.h"
#include "neural/weights.h"

#include <Eigen/Dense>

namespace neural
{

// Column views into the engine's column-major signal matrices.
using SignalView = Eigen::Ref<Eigen::MatrixXf, 0, Eigen::OuterStride<>>;
using ConstSignalView = Eigen::Ref<const Eigen::MatrixXf, 0, Eigen::OuterStride<>>;

// Feature-wise modulation of an N-channel signal by a scale (and optionally a shift) computed
// from the condition signal by a pointwise convolution.
class FiLM
{
public:
    FiLM (int condition_channels, int modulated_channels, bool shift, int groups);

    // The modulated signal into this object's output buffer; the signal is left unchanged.
    void Process (const ConstSignalView& signal, const ConstSignalView& condition, int num_frames);
    // The same, written back over the signal.
    void Process_ (SignalView signal, const ConstSignalView& condition, int num_frames);

    void SetMaxBufferSize (int max_buffer_size);
    void set_weights_ (weights_it& weights) { _modulation.set_weights_ (weights); }
    long get_num_weights() const { return _modulation.get_num_weights(); }

    const Eigen::MatrixXf& GetOutput() const { return _output; }

private:
    Conv1x1 _modulation;
    Eigen::MatrixXf _output;
    bool _shift;
};

} // namespace neural
