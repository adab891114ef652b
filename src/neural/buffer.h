#pragma once

#include "neural/dsp.h"

#include <cstdint>
#include <vector>

namespace neural
{

// A model whose output sample depends on a window of past input: keeps a per-channel input
// history that is written block by block and rewound when the next block would not fit.
class Buffer : public DSP
{
public:
    Buffer (int input_channels, int output_channels, int receptive_field, double expected_sample_rate);

protected:
    virtual void _update_buffers_ (float** input, int num_frames);
    virtual void _rewind_buffers_();

    void _set_receptive_field (int receptive_field);
    void _set_receptive_field (int receptive_field, int input_buffer_size);
    void _reset_input_buffer();
    void _advance_input_buffer_ (int num_frames);
    // Grows the histories for blocks of num_frames (clearing them when they grow).
    void _grow_input_buffers_ (int num_frames);
    // Sizes histories and output buffers for blocks up to max_buffer_size, so that processing
    // such blocks never allocates.
    void _prepare_buffers_ (int max_buffer_size);

    int _receptive_field = 0;
    std::int64_t _input_buffer_offset = 0;
    std::vector<std::vector<float>> _input_buffers;
    std::vector<std::vector<float>> _output_buffers;
};

} // namespace neural
