/*
 * Multiplies each sample by the gain the trigger computed for it and writes to the stage's own
 * buffers, leaving the input unchanged.
 */
#include "core/chain/NoiseGateGain.h"

#include <algorithm>
#include <cmath>

namespace dsp::noise_gate
{
float** Gain::Process (float** inputs, size_t numChannels, size_t numFrames)
{
    _PrepareBuffers (numChannels, numFrames);

    // Reductions of another shape, or none at all, are not applied; the input is then copied
    // through.
    const bool matches = _gainReductions != nullptr && _numReductionChannels == numChannels && numChannels > 0
                         && (*_gainReductions)[0].size() == numFrames;

    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        auto& output = _outputs[ch];
        if (matches)
        {
            const auto& reduction = (*_gainReductions)[ch];
            // Dividing by 10 makes -20 dB a factor of 0.01 on the sample.
            for (size_t s = 0; s < numFrames; ++s)
                output[s] = static_cast<float> (inputs[ch][s] * std::pow (10.0, reduction[s] / 10.0));
        }
        else
        {
            std::copy (inputs[ch], inputs[ch] + numFrames, output.begin());
        }
    }
    return _GetPointers();
}
} // namespace dsp::noise_gate
