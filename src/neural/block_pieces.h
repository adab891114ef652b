#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

namespace neural
{
// Channel pointers into a block at a frame offset, for models that run a long block in pieces
// their buffers hold. Sized once at construction; pointing them never allocates.
class BlockPieces
{
public:
    BlockPieces (int input_channels, int output_channels)
        : _inputs (static_cast<size_t> (input_channels)), _outputs (static_cast<size_t> (output_channels))
    {
    }

    void point_at (float** input, float** output, const int offset) noexcept
    {
        for (size_t k = 0; k < _inputs.size(); ++k)
            _inputs[k] = input[k] + offset;
        for (size_t k = 0; k < _outputs.size(); ++k)
            _outputs[k] = output[k] + offset;
    }

    float** inputs() noexcept { return _inputs.data(); }
    float** outputs() noexcept { return _outputs.data(); }

private:
    std::vector<float*> _inputs, _outputs;
};

// Runs piece (offset, count) over pieces of at most max_block frames, the history intact between
// them. A model never sized writes silence instead: sizing here would allocate on the audio thread.
template <typename Piece>
void process_in_pieces (float** output, const int output_channels, const int num_frames, const int max_block,
                        Piece&& piece) noexcept
{
    if (num_frames <= 0)
        return;
    if (max_block <= 0)
    {
        for (int k = 0; k < output_channels; ++k)
            std::memset (output[k], 0, static_cast<size_t> (num_frames) * sizeof (float));
        return;
    }
    for (int done = 0; done < num_frames; done += max_block)
        piece (done, std::min (num_frames - done, max_block));
}
} // namespace neural
