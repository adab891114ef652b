#pragma once

#include "neural/aligned_vector.h"
#include "neural/linear_kernels.h"

#include <unsupported/Eigen/FFT>

#include <complex>
#include <cstdint>
#include <vector>

namespace neural
{

// Uniformly partitioned FFT convolution of a long filter's tail; the first H taps are computed
// directly by the model, so the tail adds no latency. Spectra are kept as real parts followed by
// imaginary parts, `spectrum_stride` floats each, for the vector loops.
struct LinearFFTState
{
    struct ChannelState
    {
        std::vector<float> input_block; // N floats; the first B receive samples
        AlignedFloats input_spectra;    // P spectra, a ring
        std::vector<float> output_ring; // R floats
        int ring_position = 0;
    };

    // Builds the partitions of the taps and warms the transform's tables for size N, so that no
    // audio block builds them.
    LinearFFTState (const std::vector<float>& taps, int channels);

    // Called once B samples of channel c are in its input block; counter is the frame of the last.
    void run_block (int channel, std::int64_t counter, const linear::LinearKernels& kernels);

    Eigen::FFT<float> transform;
    int block_size = 0;      // B
    int fft_size = 0;        // N
    int head_length = 0;     // H
    int partition_count = 0; // P
    int ring_length = 0;     // R, a power of two
    int spectrum_stride = 0; // the N / 2 + 1 bins a real signal's inverse transform reads, rounded up
    int block_fill = 0;      // samples in every channel's input block
    std::int64_t sample_counter = 0;
    AlignedFloats partition_spectra; // P spectra
    std::vector<ChannelState> channel_states;
    AlignedFloats accumulator; // one spectrum
    std::vector<std::complex<float>> spectrum;
    std::vector<float> time_scratch;
};

} // namespace neural
