#pragma once

#include "core/chain/Dsp.h"

#include <vector>

namespace dsp::noise_gate
{
class Gain;

// The defaults are the settings the processor plays with, at the "gate" parameter's default.
struct TriggerParams
{
    double time = 0.01;       // detector time constant, seconds
    double threshold = -66.6; // dB; the gate closes below it
    double ratio = 0.1;       // depth of the gain-reduction curve
    double openTime = 0.005;  // seconds from full reduction to open
    double holdTime = 0.01;   // seconds the gate stays open once the level has fallen
    double closeTime = 0.05;  // seconds from open to full reduction
    double sampleRate = 48000.0;
};

// Level detector with an open/hold/close state machine. It computes a gain reduction in dB
// (of power) for every frame of every channel, hands the arrays to its gain stage and leaves
// the audio untouched.
class Trigger : public DSP
{
public:
    enum class State
    {
        MOVING = 0,
        HOLDING = 1
    };

    void SetParams (const TriggerParams& params) noexcept;
    const TriggerParams& GetParams() const noexcept { return _params; }

    void SetGainStage (Gain* gain) noexcept { _gain = gain; }

    float** Process (float** inputs, size_t numChannels, size_t numFrames) override;
    void _PrepareBuffers (size_t numChannels, size_t numFrames) override;

private:
    double _GetMaxGainReduction() const noexcept;

    TriggerParams _params;
    std::vector<State> _state;
    std::vector<double> _level;
    std::vector<std::vector<double>> _gainReduction;
    std::vector<double> _lastGainReduction;
    std::vector<double> _timeHeld;
    size_t _lastNumChannels = 0;
    size_t _lastNumFrames = 0;
    Gain* _gain = nullptr;
};
} // namespace dsp::noise_gate
