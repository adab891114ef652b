/*
 * Convolves the part of a long filter behind its head, one block of input at a time. The
 * constructor cuts the taps into partitions and keeps their spectra; run_block then transforms the
 * latest input block, multiplies past input spectra with the partitions and adds the inverse
 * transform to the channel's output ring. Channels share the transform and the scratch buffers, so
 * their blocks must run one after another. The caller fills the input blocks, advances the frame
 * counter and clears ring slots as it reads them.
 */
#include "neural/linear_fft_state.h"

#include <algorithm>

namespace neural
{

namespace
{
// Longer filters get larger blocks, which holds the partition count down: 2048 taps need 7
// partitions of 256, 2049 need 4 of 512.
int block_size_for (const int receptive_field)
{
    if (receptive_field <= 2048)
        return 256;
    return receptive_field <= 8192 ? 512 : 1024;
}

// Splits the first stride bins of a spectrum into real parts, then imaginary parts.
void split (const std::vector<std::complex<float>>& spectrum, const int bins, const int stride, float* target)
{
    for (int k = 0; k < bins; ++k)
    {
        target[k] = spectrum[static_cast<size_t> (k)].real();
        target[stride + k] = spectrum[static_cast<size_t> (k)].imag();
    }
}
} // namespace

LinearFFTState::LinearFFTState (const std::vector<float>& taps, const int channels)
{
    const int rf = static_cast<int> (taps.size());
    block_size = block_size_for (rf);
    fft_size = 2 * block_size;
    head_length = std::min (block_size, rf);
    // Rounds up the taps left after the head: 300 taps leave 44, so one partition; 256 or fewer
    // leave none.
    partition_count = rf > block_size ? (rf - 1) / block_size : 0;
    ring_length = 4 * block_size;
    const int bins = fft_size / 2 + 1;
    // 257 bins round up to a stride of 264, so the vector loop needs no remainder step.
    spectrum_stride = (bins + linear::kSpectrumStep - 1) / linear::kSpectrumStep * linear::kSpectrumStep;
    const auto n = static_cast<size_t> (fft_size);
    const auto spectrum_floats = 2 * static_cast<size_t> (spectrum_stride);

    std::vector<float> padded (n);
    spectrum.assign (n, {});
    partition_spectra.assign (static_cast<size_t> (partition_count) * spectrum_floats, 0.0f);
    for (int i = 0; i < partition_count; ++i)
    {
        const int first = head_length + block_size * i;
        const int length = std::min (block_size, rf - first);
        std::fill (padded.begin(), padded.end(), 0.0f);
        std::copy (taps.begin() + first, taps.begin() + first + length, padded.begin());
        // Zero padding to twice the block length keeps the circular convolution from wrapping, as
        // block and partition together give at most 2B - 1 samples.
        transform.fwd (spectrum.data(), padded.data(), fft_size);
        split (spectrum, bins, spectrum_stride, partition_spectra.data() + static_cast<size_t> (i) * spectrum_floats);
    }

    ChannelState state;
    state.input_block.assign (n, 0.0f);
    state.input_spectra.assign (static_cast<size_t> (partition_count) * spectrum_floats, 0.0f);
    state.output_ring.assign (static_cast<size_t> (ring_length), 0.0f);
    channel_states.assign (static_cast<size_t> (channels), state);
    accumulator.assign (spectrum_floats, 0.0f);
    time_scratch.assign (n, 0.0f);

    if (partition_count > 0)
    {
        std::fill (padded.begin(), padded.end(), 0.0f);
        transform.fwd (spectrum.data(), padded.data(), fft_size);
        transform.inv (time_scratch.data(), spectrum.data(), fft_size);
    }
}

// Needs at least one partition, because the ring position is taken modulo their count.
void LinearFFTState::run_block (const int channel, const std::int64_t counter, const linear::LinearKernels& kernels)
{
    auto& state = channel_states[static_cast<size_t> (channel)];
    const int p = state.ring_position;
    const int bins = fft_size / 2 + 1;
    const int stride = spectrum_stride;
    const auto spectrum_floats = 2 * static_cast<size_t> (stride);
    transform.fwd (spectrum.data(), state.input_block.data(), fft_size);
    split (spectrum, bins, stride, state.input_spectra.data() + static_cast<size_t> (p) * spectrum_floats);

    std::fill (accumulator.begin(), accumulator.end(), 0.0f);
    for (int i = 0; i < partition_count; ++i)
    {
        const float* partition = partition_spectra.data() + static_cast<size_t> (i) * spectrum_floats;
        // Partition i pairs with the input i blocks back; adding the count keeps the index
        // non-negative: with 3 partitions, position 0 and i = 1 give slot 2.
        const float* input = state.input_spectra.data()
                             + static_cast<size_t> ((p - i + partition_count) % partition_count) * spectrum_floats;
        kernels.spectral_mac (accumulator.data(), accumulator.data() + stride, partition, partition + stride, input,
                              input + stride, stride);
    }
    // A real signal's inverse transform reads bins 0 … N/2 only; the mirrored half is not filled.
    for (int k = 0; k < bins; ++k)
        spectrum[static_cast<size_t> (k)] = { accumulator[static_cast<size_t> (k)],
                                              accumulator[static_cast<size_t> (stride + k)] };
    transform.inv (time_scratch.data(), spectrum.data(), fft_size);

    // Every partition starts at least H = B taps late, so all of it lands after this frame.
    const std::int64_t first = counter + head_length - block_size + 1;
    const int mask = ring_length - 1;
    // Adds rather than stores, since results of neighbouring blocks overlap. The last of the N
    // samples is left out, as the convolution ends one earlier.
    for (int k = 0; k + 1 < fft_size; ++k)
        state.output_ring[static_cast<size_t> ((first + k) & mask)] += time_scratch[static_cast<size_t> (k)];

    std::fill (state.input_block.begin(), state.input_block.begin() + block_size, 0.0f);
    state.ring_position = (p + 1) % partition_count;
}

} // namespace neural
