#pragma once

#include "neural/a2_fast_config.h"
#include "neural/a2_fast_layer_stack.h"
#include "neural/a2_fast_output_head.h"
#include "neural/aligned_vector.h"
#include "neural/dsp.h"
#include "neural/kernel_isa.h"

#include <array>
#include <vector>

namespace neural::wavenet::a2_fast
{

// The fixed 23-layer WaveNet with C channels (3 or 8): a rechannel of the input, the layers on the
// fast loops and a 16-tap output convolution of their summed activations.
template <int C> class A2FastModel : public DSP
{
public:
    // Reads the weights in file order; throws when the list is too short or too long.
    A2FastModel (const std::vector<float>& weights, double expected_sample_rate);

    void process (float** input, float** output, int num_frames) noexcept override;
    int GetPrewarmSamples() override { return _prewarm_samples; }
    void SetMaxBufferSize (int max_buffer_size) override;

    // The instruction set of the inner loops; the best available one unless changed.
    void SetKernelIsa (KernelIsa isa);

    // Slots of layer l's history ring; l = kNumLayers names the head ring.
    int get_ring_size (int layer) const;

    // Takes over the source's history when both were built from one file and sized alike.
    bool copy_state_from (const A2FastModel& source) noexcept;

private:
    void process_block (const float* x, float* y, int n) noexcept;

    A2LayerStack _layers;
    std::array<float, C> _rechannel {};
    A2OutputHead _head;
    int _prewarm_samples = 0;
};

// Copies the whole history of one fast model into another of the same shape, built from the same
// file and sized for the same block; false (nothing changed) otherwise.
bool copy_state (DSP& destination, const DSP& source);

} // namespace neural::wavenet::a2_fast
