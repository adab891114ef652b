#pragma once

#include "dsp/pedals/PedalBase.h"

#include <algorithm>
#include <vector>

namespace pedaltest
{
// Plays a signal through a pedal in blocks, the same signal in both channels, with flush-to-zero
// on as the processor plays; returns channel 0.
inline std::vector<float> playThrough (grisal::dsp::PedalBase& pedal, const std::vector<float>& input, int block)
{
    const juce::ScopedNoDenormals noDenormals;
    std::vector<float> output (input.size());
    juce::AudioBuffer<float> buffer (2, block);
    for (size_t start = 0; start < input.size(); start += static_cast<size_t> (block))
    {
        const int n = static_cast<int> (std::min<size_t> (static_cast<size_t> (block), input.size() - start));
        juce::AudioBuffer<float> span (buffer.getArrayOfWritePointers(), 2, n);
        for (int ch = 0; ch < 2; ++ch)
            span.copyFrom (ch, 0, input.data() + start, n);
        pedal.process (span);
        std::copy_n (span.getReadPointer (0), n, output.begin() + static_cast<std::ptrdiff_t> (start));
    }
    return output;
}
} // namespace pedaltest
