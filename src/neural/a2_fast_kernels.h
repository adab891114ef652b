#pragma once

namespace neural::wavenet::a2_fast
{

// Signals are stored channel by channel: channel c's frames are contiguous, and its row starts
// `stride` floats after channel c − 1's. The loops run whole vectors, so every row they read or
// write holds kPadFrames frames past the block.
inline constexpr int kPadFrames = 32;

// One residual layer with C channels: dilated convolution with bias, the condition mixed in,
// LeakyReLU, activations summed into the head, 1×1 with bias added to the residual stream.
struct A2LayerView
{
    const float* conv;  // tap t, input channel j, output channel i at (t × C + j) × C + i
    const float* bias;  // C
    const float* mixin; // C
    const float* u;     // input channel j, output channel i at j × C + i
    const float* ubias; // C
    const float* ring;  // history of the layer's input, already holding the current block
    int ring_stride;    // floats between channel rows of the ring
    int ring_pos;       // slot of the block's first frame
    int ring_mask;
    int dilation;
    int kernel_size;
    float slope;
};

// Runs one layer over n frames of stream and head (rows `stride` apart) with the condition x.
using A2LayerKernel = void (*) (const A2LayerView& layer, float* stream, float* head, int stride, const float* x,
                                int n);

// The output convolution of the head sum: one channel out, unit dilation.
struct A2HeadView
{
    const float* weights; // tap t, channel j at t × C + j
    const float* ring;    // history of the head sum, already holding the current block
    int ring_stride;
    int ring_pos;
    int ring_mask;
    int kernel_size;
    float bias;
    float scale; // multiplies the sum with its bias
};

// Writes n frames to y.
using A2HeadKernel = void (*) (const A2HeadView& head, float* y, int n);

struct A2ChannelKernels
{
    A2LayerKernel layer;
    A2HeadKernel head;
};

// The channel counts with their own loops.
inline constexpr int kA2ChannelCounts[] = { 2, 3, 4, 8 };

struct A2Kernels
{
    A2ChannelKernels channels[4]; // in the order of kA2ChannelCounts

    // Null when C has no loops of its own.
    const A2ChannelKernels* for_channels (const int c) const
    {
        for (int k = 0; k < 4; ++k)
            if (kA2ChannelCounts[k] == c)
                return &channels[k];
        return nullptr;
    }
};

} // namespace neural::wavenet::a2_fast
