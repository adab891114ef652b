#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace dsp
{
// Base of the block processors the noise gate is made of: it owns one output buffer per channel.
//
// Storage only grows. A shape with fewer channels or frames than the largest one prepared uses
// the front of what is there, so a processor prepared for two channels of a block switches
// between mono and stereo spans without touching the heap.
class DSP
{
public:
    virtual ~DSP() = default;

    // Processes numFrames frames of numChannels channels; returns the channels holding the result.
    virtual float** Process (float** inputs, size_t numChannels, size_t numFrames) = 0;

    // Sizes the buffers for spans of this shape; allocates only beyond the largest shape so far.
    virtual void _PrepareBuffers (size_t numChannels, size_t numFrames);

    // Throws std::runtime_error when the buffers were never prepared.
    float** _GetPointers();

protected:
    std::vector<std::vector<float>> _outputs;
    std::unique_ptr<float*[]> _outputPointers;
    size_t _outputPointersSize = 0;

private:
    size_t _numChannels = 0;
    size_t _numFrames = 0;
};
} // namespace dsp
