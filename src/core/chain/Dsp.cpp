/*
 * Keeps one output buffer per channel and hands out an array of pointers to them. _PrepareBuffers
 * must run before _GetPointers.
 */
#include "core/chain/Dsp.h"

#include <stdexcept>

namespace dsp
{
void DSP::_PrepareBuffers (size_t numChannels, size_t numFrames)
{
    if (numChannels > _outputs.size())
        _outputs.resize (numChannels);

    // The pointer array is replaced only when it is too small, so a return to fewer channels
    // reuses it.
    if (numChannels > _outputPointersSize)
    {
        _outputPointers = std::make_unique<float*[]> (numChannels);
        _outputPointersSize = numChannels;
    }

    if (numChannels == _numChannels && numFrames == _numFrames)
        return;

    _numChannels = numChannels;
    if (numChannels == 0)
        return;

    _numFrames = numFrames;
    // resize() keeps the capacity, so shrinking and growing back within it never allocates.
    for (size_t ch = 0; ch < numChannels; ++ch)
        _outputs[ch].resize (numFrames, 0.0f);
}

float** DSP::_GetPointers()
{
    if (_outputPointers == nullptr)
        throw std::runtime_error ("Output pointers not allocated!");

    // The pointers are refreshed on each call, because a resize may have moved a buffer's storage.
    for (size_t ch = 0; ch < _numChannels; ++ch)
    {
        if (_outputs[ch].empty())
            throw std::runtime_error ("Output buffer not allocated!");
        _outputPointers[ch] = _outputs[ch].data();
    }
    return _outputPointers.get();
}
} // namespace dsp
