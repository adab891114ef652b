#pragma once

#include "neural/a2_fast_config.h"
#include "neural/a2_fast_kernels.h"
#include "neural/aligned_vector.h"
#include "neural/dsp.h"

#include <array>
#include <vector>

namespace neural::wavenet::a2_fast
{

// The fixed 23-layer WaveNet with C channels (3 or 8). Every layer keeps its input history in its
// own power-of-two ring whose first block of slots is mirrored past its end, so each tap reads one
// contiguous run; the inner loops are specialised for the two kernel sizes of the topology.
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
    // Frames hold `lanes` floats: 8 channels fill a 256-bit register, 3 channels use 4 lanes.
    static constexpr int lanes = C == 8 ? 8 : 4;

    struct Ring
    {
        AlignedFloats storage; // (size + largest block) frames
        int size = 0;
        int mask = 0;
        int position = 0;
        int lookback = 0;

        void reset (int max_buffer_size);
        // Writes n frames at the position, mirrors the first slots past the end, returns the slot
        // of the first frame written.
        int write (const float* frames, int n) noexcept;
    };

    struct Layer
    {
        int kernel_size = 0;
        int dilation = 0;
        AlignedFloats conv, bias, mixin, u, ubias;
        Ring ring;
    };

    void process_block (const float* x, float* y, int n) noexcept;

    std::array<Layer, kNumLayers> _layers;
    std::array<float, C> _rechannel {};
    AlignedFloats _head_weights; // tap-major: tap t, channel j at t × lanes + j
    float _head_bias = 0.0f;
    float _head_scale = 1.0f;
    Ring _head_ring;
    AlignedFloats _stream, _head_sum;
    std::vector<float> _input_copy;
    const A2Kernels* _kernels;
    int _prewarm_samples = 0;
};

// Copies the whole history of one fast model into another of the same shape, built from the same
// file and sized for the same block; false (nothing changed) otherwise.
bool copy_state (DSP& destination, const DSP& source);

} // namespace neural::wavenet::a2_fast
