#pragma once

#include "dsp/common/Ce1CircuitFilter.h"
#include "dsp/pedals/PedalBase.h"

#include <array>
#include <vector>

namespace grisal::dsp
{
// Pedal 10, a bucket-brigade chorus and vibrato: a drive stage, the analogue input filter, a
// 256-stage delay whose clock a triangle (chorus) or sine (vibrato) sweeps, the analogue output
// filter, and a dry/wet blend normalised for the correlation of the two. 2x oversampled, with the
// frame's ceiling at 4; the processor writes the settings directly.
class PedalZorvChorus : public PedalBase
{
public:
    struct Settings
    {
        float level = 1.0f;
        float intensity = 0.4f;
        float depth = 0.5f;
        float rate = 0.3f;
        float vibrato = 0.0f;
        float highSensitivity = 1.0f;
        float dryGain = 1.0f;
        float wetGain = 1.0f;
        float correlation = 0.0f;
    };

    // The line's stages and its clock at rest; depth sweeps the clock by up to this much.
    static constexpr double stages = 256.0;
    static constexpr double restClock = 130000.0;
    static constexpr double clockSweep = 70000.0;

    // Allocates.
    void prepare (double newSampleRate, int newBlockSize);
    void reset() noexcept override;

    Settings target;
    Settings smoothed;
    // Set by a reset: the processor copies the targets into the smoothed values and clears it.
    bool snap = true;

protected:
    void processCore (juce::dsp::AudioBlock<float>& block, int numSamples, int numChannels) noexcept override;

private:
    struct Channel
    {
        std::vector<float> line;
        Ce1CircuitFilter<3> input;
        Ce1CircuitFilter<4> output;
    };

    void advanceSettings() noexcept;

    std::array<Channel, 2> channels;
    double lineRate = 96000.0;
    float settingsCoeff = 0.0f;
    int writeIndex = 0;
    int lineLength = 1;
    double phase = 0.0;
};
} // namespace grisal::dsp
