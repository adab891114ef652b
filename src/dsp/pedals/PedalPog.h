#pragma once

#include "dsp/common/Biquad.h"
#include "dsp/common/OnePole.h"
#include "dsp/pedals/PedalBase.h"
#include "pitch/Voice.h"

#include <array>
#include <vector>

namespace grisal::dsp
{
// Pedal 9, the VOR polyphonic octave: the input summed to mono feeds a voice an octave down and
// one an octave up; the voices, filtered and weighted, join the weighted dry signal and the sum
// runs through a tilt equaliser. No oversampling; the processor writes the gains and the tone
// directly and calls designFilters.
class PedalPog : public PedalBase
{
public:
    // The voices' own latency plus this much of silence at switch-on, while their heads settle.
    static constexpr double startSeconds = 0.06;

    // Allocates.
    void prepare (double newSampleRate, int newBlockSize);
    void reset() noexcept override;

    // The tilt shelves, the sub low-pass and the up high-pass from the rate and the tone.
    void designFilters() noexcept;

    // Samples the voices stay silent for after switch-on.
    int startSilence() const noexcept { return muteLength; }

    // Set by the processor: linear voice and dry gains and the tone 0..1 (0.5 is flat).
    float subGain = 0.5f, upGain = 0.5f, dryGain = 1.0f, tone = 0.5f;

protected:
    void processCore (juce::dsp::AudioBlock<float>& block, int numSamples, int numChannels) noexcept override;

private:
    void restartVoices() noexcept;

    dunmor::pitch::Voice sub, up;
    std::vector<float> mono, subBuffer, upBuffer;
    OnePoleSmoother subSmoothed, upSmoothed, drySmoothed;
    float envelopeCoeff = 0.0f, envelope = 0.0f;
    int muteLength = 0, muteRemaining = 0;
    Biquad subLowPass, upHighPass;
    std::array<Biquad, 2> tiltLow, tiltHigh;
};
} // namespace grisal::dsp
