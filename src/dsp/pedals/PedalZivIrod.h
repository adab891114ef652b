#pragma once

#include "dsp/common/Biquad.h"
#include "dsp/pedals/FeedForward2WDF.h"
#include "dsp/pedals/PedalBase.h"
#include "dsp/pedals/PreAmpWDF.h"
#include "dsp/pedals/wdf/ExactDiodePair.h"

#include <array>
#include <memory>

namespace grisal::dsp
{
// Pedal 8, a circuit model: per channel a pre-amp network, a clipping network rooted in an
// antiparallel diode pair and a clean feed-forward network (wave digital filters), joined by five
// analogue stages discretised by the bilinear transform and three rail clamps. Gain, Treble and
// Output move element values and stage coefficients along 25 ms linear ramps, applied every 32
// samples. 4x oversampled, in the frame's linear-fade mode; the Output knob sets the level.
class PedalZivIrod : public PedalBase
{
public:
    // The five analogue stages, in signal order.
    struct Stages
    {
        DoubleBiquadCoefficients input, gain, summing, treble, output;
    };

    // The two legs of the 100 k gain potentiometer: `first` the pre-amp's leg and leg A of the
    // feed-forward network, `second` leg B. Never below 1 ohm.
    struct GainLegs
    {
        double first, second;
    };

    struct Knobs
    {
        double gain, treble, output;
    };

    // The circuit's swing at the output reaches about 11 (23 on a sudden reversal); a soft
    // ceiling there keeps it within this, as loud as any pedal of the board may get.
    static constexpr float outputCeiling = 4.0f;

    static Stages designStages (double gain, double treble, double output, double oversampledRate) noexcept;
    static GainLegs gainLegs (double gain) noexcept;

    PedalZivIrod();
    ~PedalZivIrod() override;

    // Builds the two channels' networks for the oversampled rate. Allocates.
    void prepare (double newSampleRate, int newBlockSize);
    void reset() noexcept override;
    // Knob values 0..1; a changed one starts its ramp from where it is, an unchanged one leaves
    // a running ramp alone.
    void setParams (float newGain, float newTreble, float newOutput) noexcept;

    // What the circuit runs with now, and whether a knob is still on its way.
    Knobs rampedKnobs() const noexcept;
    bool rampsMoving() const noexcept;
    GainLegs appliedGainLegs() const noexcept;

protected:
    void processCore (juce::dsp::AudioBlock<float>& block, int numSamples, int numChannels) noexcept override;

private:
    class Channel;
    using Ramp = juce::SmoothedValue<double, juce::ValueSmoothingTypes::Linear>;

    void applyKnobs (double g, double t, double o) noexcept;

    std::array<std::unique_ptr<Channel>, 2> channels;
    Ramp gainRamp, trebleRamp, outputRamp;
    float gain = 0.5f, treble = 0.5f, output = 0.5f;
    int controlCountdown = 0;
    bool coefficientsValid = false;
};
} // namespace grisal::dsp
