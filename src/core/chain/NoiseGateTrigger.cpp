#include "core/chain/NoiseGateTrigger.h"

#include "core/chain/NoiseGateGain.h"

#include <algorithm>
#include <cmath>

namespace dsp::noise_gate
{
namespace
{
constexpr double minLevel = 1e-12;
constexpr double maxLevel = 1000.0;

// The opening glide halves the remaining distance every frame and would only reach 0 dB by
// underflow; this close it is open (a gain within 3e-7 of unity) and may start holding.
constexpr double openEnough = -1e-6;

// Grows a per-channel vector to at least n entries; never shrinks, so a channel that comes
// back finds its storage.
template <typename T> void ensureSize (std::vector<T>& values, size_t n)
{
    if (values.size() < n)
        values.resize (n);
}
} // namespace

void Trigger::SetParams (const TriggerParams& params) noexcept
{
    _params = params;
}

double Trigger::_GetMaxGainReduction() const noexcept
{
    const double threshold = _params.threshold;
    return threshold > -120.0 ? -_params.ratio * (-120.0 - threshold) * (-120.0 - threshold) : 0.0;
}

void Trigger::_PrepareBuffers (size_t numChannels, size_t numFrames)
{
    if (numChannels == _lastNumChannels && numFrames == _lastNumFrames)
        return;

    const bool channelsChanged = numChannels != _lastNumChannels;
    _lastNumChannels = numChannels;
    _lastNumFrames = numFrames;

    const double maxReduction = _GetMaxGainReduction();

    if (channelsChanged)
    {
        ensureSize (_gainReduction, numChannels);
        ensureSize (_lastGainReduction, numChannels);
        ensureSize (_state, numChannels);
        ensureSize (_level, numChannels);
        ensureSize (_timeHeld, numChannels);

        // A new shape starts fully closed and has to open through the moving state.
        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            _lastGainReduction[ch] = maxReduction;
            _state[ch] = State::MOVING;
            _level[ch] = minLevel;
            _timeHeld[ch] = 0.0;
        }
    }

    for (size_t ch = 0; ch < numChannels; ++ch)
        _gainReduction[ch].assign (numFrames, maxReduction);
}

float** Trigger::Process (float** inputs, size_t numChannels, size_t numFrames)
{
    _PrepareBuffers (numChannels, numFrames);

    const double sampleRate = _params.sampleRate;
    const double threshold = _params.threshold;
    const double ratio = _params.ratio;
    const double alpha = std::pow (2.0, -1.0 / (_params.time * sampleRate));
    const double maxReduction = _GetMaxGainReduction();
    const double maxOpenStep = -maxReduction / _params.openTime / sampleRate;
    const double maxCloseStep = maxReduction / _params.closeTime / sampleRate;
    const double secondsPerFrame = 1.0 / sampleRate;

    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        auto& level = _level[ch];
        auto& last = _lastGainReduction[ch];
        auto& state = _state[ch];
        auto& timeHeld = _timeHeld[ch];
        auto& reduction = _gainReduction[ch];

        for (size_t s = 0; s < numFrames; ++s)
        {
            const double x = inputs[ch][s];
            // A sample that is not a number says nothing about the level; letting it into the
            // detector would leave the level undefined and the gate stuck for good.
            if (! std::isnan (x))
                level = std::clamp (alpha * level + (1.0 - alpha) * x * x, minLevel, maxLevel);
            const double levelDb = 10.0 * std::log10 (level);

            if (state == State::HOLDING)
            {
                reduction[s] = 0.0;
                last = 0.0;
                if (levelDb < threshold)
                {
                    timeHeld += secondsPerFrame;
                    if (timeHeld >= _params.holdTime)
                        state = State::MOVING;
                }
                else
                {
                    timeHeld = 0.0;
                }
                continue;
            }

            const double difference = levelDb - threshold;
            const double target = levelDb < threshold ? -ratio * difference * difference : 0.0;
            const double halfWay = 0.5 * (target - last);

            if (target > last)
            {
                last += std::max (0.0, std::min (halfWay, maxOpenStep));
                if (last >= openEnough)
                {
                    last = 0.0;
                    state = State::HOLDING;
                    timeHeld = 0.0;
                }
            }
            else if (target < last)
            {
                last += std::max (std::min (halfWay, 0.0), maxCloseStep);
                last = std::max (last, maxReduction);
            }
            reduction[s] = last;
        }
    }

    if (_gain != nullptr)
        _gain->SetGainReductions (&_gainReduction, numChannels);

    return inputs;
}
} // namespace dsp::noise_gate
