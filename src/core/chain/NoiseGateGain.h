#pragma once

#include "core/chain/Dsp.h"

#include <vector>

namespace dsp::noise_gate
{
// Applies the gain reductions its trigger computed for the same span: output = input * 10^(dB / 10).
class Gain : public DSP
{
public:
    void SetGainReductions (const std::vector<std::vector<double>>* reductions, size_t numChannels) noexcept
    {
        _gainReductions = reductions;
        _numReductionChannels = numChannels;
    }

    float** Process (float** inputs, size_t numChannels, size_t numFrames) override;

private:
    const std::vector<std::vector<double>>* _gainReductions = nullptr;
    size_t _numReductionChannels = 0;
};
} // namespace dsp::noise_gate
