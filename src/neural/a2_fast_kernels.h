#pragma once

namespace neural::wavenet::a2_fast
{

// What one layer's inner loop needs. Frames are stored as `lanes` floats, channel c in lane c and
// spare lanes zero; weight columns use the same layout.
struct A2LayerView
{
    const float* conv;  // K × C columns: tap t, input channel j at (t × C + j) × lanes
    const float* bias;  // one column
    const float* mixin; // one column
    const float* u;     // C columns: input channel j at j × lanes
    const float* ubias; // one column
    const float* ring;  // history of the layer's input, already holding the current block
    int ring_pos;       // slot of the block's first frame
    int ring_mask;
    int dilation;
};

// Runs one layer over n frames: reads the ring, adds the activations to head and the 1×1 residual
// to stream (both n frames), and takes the input mixin from x.
using A2LayerKernel = void (*) (const A2LayerView& layer, float* stream, float* head, const float* x, int n);

struct A2Kernels
{
    A2LayerKernel channels8_kernel6;
    A2LayerKernel channels8_kernel15;
    A2LayerKernel channels3_kernel6;
    A2LayerKernel channels3_kernel15;
};

enum class KernelIsa
{
    Portable, // SSE2, every x86-64 processor
    Avx2Fma
};

bool kernel_isa_available (KernelIsa isa);
// The fastest set this processor runs, chosen once per process.
KernelIsa best_kernel_isa();
const A2Kernels& kernels_for (KernelIsa isa);

// Defined by the separately compiled translation units of each instruction set.
const A2Kernels& a2_fast_kernels_portable();
const A2Kernels& a2_fast_kernels_avx2();

} // namespace neural::wavenet::a2_fast
