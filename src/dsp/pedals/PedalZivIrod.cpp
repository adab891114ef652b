#include "dsp/pedals/PedalZivIrod.h"

#include <algorithm>
#include <cmath>

namespace grisal::dsp
{
namespace
{
constexpr int controlInterval = 32;

float rounded (double value) noexcept
{
    return static_cast<float> (value);
}

double clampRails (double value) noexcept
{
    return std::clamp (value, -13.1, 11.7);
}
} // namespace

// One audio channel: the three networks, the clipping network's elements and the five stages.
class PedalZivIrod::Channel
{
public:
    explicit Channel (double rate) noexcept
        : preAmp (rate), feedForward (rate), clipCap (1e-6, rate), clipLoadCap (1e-6, rate)
    {
    }

    // The channel step in two halves around the diode pair, so that the pairs of both channels
    // can be solved side by side. The first runs up to the clipping network's root and returns
    // the wave the pair receives.
    double rise (float input) noexcept
    {
        u = rounded (inputStage.process (input));

        // The gain stage amplifies what the pre-amp held after the previous sample: the load and
        // the gain leg reflect nothing, so their voltages change only in the downward pass.
        const float vPre = rounded (preAmp.gainStageInput());
        preAmp.setInput (u);
        preAmp.process();

        clipSource.setVoltage (rounded (std::clamp (gainStage.process (vPre), -4.5, 4.5)));
        return diodes.rise();
    }

    // The rest, given the pair's reflected wave; returns the output sample.
    float fall (double diodeWave) noexcept
    {
        diodes.fall (diodeWave);

        feedForward.setInput (u);
        feedForward.process();

        const float current =
            (rounded (preAmp.sinkCurrent()) + rounded (clipLoadCap.current())) + rounded (feedForward.outputCurrent());
        const double summed = clampRails (summingStage.process (current));
        const double shaped = clampRails (trebleStage.process (summed));
        return rounded (outputStage.process (shaped));
    }

    double diodePort() const noexcept { return diodes.portResistance(); }

    void setStages (const Stages& stages) noexcept
    {
        inputStage.c = stages.input;
        gainStage.c = stages.gain;
        summingStage.c = stages.summing;
        trebleStage.c = stages.treble;
        outputStage.c = stages.output;
    }

    void setGainLegs (const GainLegs& legs) noexcept
    {
        preAmp.setGainLeg (legs.first);
        feedForward.setGainLegs (legs.first, legs.second);
    }

    GainLegs gainLegs() const noexcept
    {
        return { feedForward.gainLegAResistance(), feedForward.gainLegBResistance() };
    }

    // Memories, zero-volt sources and stage states to zero. Every wave goes too, so that nothing
    // a fault left behind (a wave that is not finite) survives a reset.
    void clear() noexcept
    {
        preAmp.clear();
        feedForward.clear();
        clipLoad.setVoltage (0.0);
        wdf::clearWaves (clipSource, clipCap, clipResistor, clipLoadCap, clipLoad, clipInverter, clipDrive, clipFeed,
                         clipLoadLeg, clipNode, diodes);
        for (auto* stage : { &inputStage, &gainStage, &summingStage, &trebleStage, &outputStage })
            stage->reset();
        u = 0.0f;
    }

private:
    using Source = wdf::ResistiveVoltageSource;

    DunmorCentaur::PreAmpWDF preAmp;
    DunmorCentaur::FeedForward2WDF feedForward;

    // ExactDiodePair -> Parallel( Series( Series( inverter( source ), 1 uF ), 1 k ),
    // Series( 1 uF load, 47 k to earth ) ).
    Source clipSource { 1e-9 };
    wdf::Capacitor clipCap;
    wdf::Resistor clipResistor { 1e3 };
    wdf::Capacitor clipLoadCap;
    Source clipLoad { 47e3 };
    wdf::PolarityInverter<Source> clipInverter { clipSource };
    wdf::Series<decltype (clipInverter), wdf::Capacitor> clipDrive { clipInverter, clipCap };
    wdf::Series<decltype (clipDrive), wdf::Resistor> clipFeed { clipDrive, clipResistor };
    wdf::Series<wdf::Capacitor, Source> clipLoadLeg { clipLoadCap, clipLoad };
    wdf::Parallel<decltype (clipFeed), decltype (clipLoadLeg)> clipNode { clipFeed, clipLoadLeg };

public:
    using Diodes = DunmorCentaur::ExactDiodePair<decltype (clipNode)>;

private:
    Diodes diodes { clipNode };

    DoubleBiquad inputStage, gainStage, summingStage, trebleStage, outputStage;
    // The input stage's output of this sample, for both networks it drives.
    float u = 0.0f;
};

PedalZivIrod::PedalZivIrod() = default;
PedalZivIrod::~PedalZivIrod() = default;

PedalZivIrod::GainLegs PedalZivIrod::gainLegs (double g) noexcept
{
    const double gf = static_cast<float> (g);
    return { std::max (100000.0 * gf, 1.0), std::max (100000.0 * (1.0 - gf), 1.0) };
}

PedalZivIrod::Stages PedalZivIrod::designStages (double g, double t, double o, double rate) noexcept
{
    const double k = 2.0 * rate;
    Stages stages;

    // The input buffer's coupling: 0.1 s / (1 + 0.101 s).
    {
        const double b0 = 0.1 * k / (1.0 + 0.101 * k);
        stages.input = { b0, -b0, 0.0, (1.0 - 0.101 * k) / (1.0 + 0.101 * k), 0.0 };
    }

    // The clipping amplifier, its gain set by the potentiometer's second leg.
    {
        const double rx = 100000.0 * (1.0 - g) + 2000.0;
        const double d0 = rx + 15000.0;
        const double e0 = d0 + 422000.0;
        const double a = 8.2e-8 * 15000.0 * rx + 1.6458e-4 * d0;
        const double f = 3.198e-17 * rx * 15000.0 * 422000.0;
        const double b = 519.06 + a;
        const double fk2 = f * k * k;
        const double j = d0 + a * k + fk2;
        stages.gain = { (e0 + b * k + fk2) / j, 2.0 * (e0 - fk2) / j, (e0 - b * k + fk2) / j, 2.0 * (d0 - fk2) / j,
                        (d0 - a * k + fk2) / j };
    }

    // The summing amplifier turns the three currents into a voltage: 392 k across 820 pF.
    {
        const double b0 = 392000.0 / (1.0 + 3.2144e-4 * k);
        stages.summing = { b0, b0, 0.0, (1.0 - 3.2144e-4 * k) / (1.0 + 3.2144e-4 * k), 0.0 };
    }

    // The treble control, prewarped at its 408 Hz corner.
    {
        constexpr double w0 = 2564.102564102564;
        const double kw = w0 / std::tan (w0 / k);
        const double g1 = 1.0 / (4700.0 + 10000.0 * t);
        const double g2 = 1.0 / (1800.0 + 10000.0 * (1.0 - t));
        constexpr double gx = 1e-5, c = 3.9e-9;
        const double p = gx * (g1 + g2);
        const double q = p + (g1 - gx) * c * kw;
        stages.treble = { -(p + (g2 + gx) * c * kw) / q, -(p - (g2 + gx) * c * kw) / q, 0.0,
                          (p - (g1 - gx) * c * kw) / q, 0.0 };
    }

    // The output coupling into the volume potentiometer.
    {
        const double b0 = o * 4.7e-6 * 10000.0 * k / (1.0 + 0.049632 * k);
        stages.output = { b0, -b0, 0.0, (1.0 - 0.049632 * k) / (1.0 + 0.049632 * k), 0.0 };
    }
    return stages;
}

void PedalZivIrod::prepare (double newSampleRate, int newBlockSize)
{
    prepareBase (newSampleRate, newBlockSize, 2);
    linearFades = true;
    for (auto& channel : channels)
        channel = std::make_unique<Channel> (oversampledRate());

    const int updates = static_cast<int> (std::floor (oversampledRate() * 0.03125 * 0.025));
    for (auto* ramp : { &gainRamp, &trebleRamp, &outputRamp })
        ramp->reset (updates);
    reset();
}

void PedalZivIrod::reset() noexcept
{
    PedalBase::reset();
    gainRamp.setCurrentAndTargetValue (gain);
    trebleRamp.setCurrentAndTargetValue (treble);
    outputRamp.setCurrentAndTargetValue (output);
    controlCountdown = 0;
    coefficientsValid = false;
    for (auto& channel : channels)
        if (channel != nullptr)
            channel->clear();
}

void PedalZivIrod::setParams (float newGain, float newTreble, float newOutput) noexcept
{
    gain = clampUnit (newGain);
    treble = clampUnit (newTreble);
    output = clampUnit (newOutput);
    gainRamp.setTargetValue (gain);
    trebleRamp.setTargetValue (treble);
    outputRamp.setTargetValue (output);
    mixTarget = 1.0f;
    levelTarget = 1.0f;
}

PedalZivIrod::Knobs PedalZivIrod::rampedKnobs() const noexcept
{
    return { gainRamp.getCurrentValue(), trebleRamp.getCurrentValue(), outputRamp.getCurrentValue() };
}

bool PedalZivIrod::rampsMoving() const noexcept
{
    return gainRamp.isSmoothing() || trebleRamp.isSmoothing() || outputRamp.isSmoothing();
}

PedalZivIrod::GainLegs PedalZivIrod::appliedGainLegs() const noexcept
{
    return channels[0] != nullptr ? channels[0]->gainLegs() : GainLegs { 50e3, 50e3 };
}

void PedalZivIrod::applyKnobs (double g, double t, double o) noexcept
{
    const auto legs = gainLegs (g);
    const auto stages = designStages (g, t, o, oversampledRate());
    for (auto& channel : channels)
    {
        channel->setGainLegs (legs);
        channel->setStages (stages);
    }
    coefficientsValid = true;
}

void PedalZivIrod::processCore (juce::dsp::AudioBlock<float>& block, int numSamples, int numChannels) noexcept
{
    using Diodes = Channel::Diodes;
    if (channels[0] == nullptr)
        return;

    std::array<float*, 2> samples { block.getChannelPointer (0),
                                    numChannels > 1 ? block.getChannelPointer (1) : nullptr };
    const float inverseCeiling = 1.0f / outputCeiling;
    for (int i = 0; i < numSamples; ++i)
    {
        if (controlCountdown-- <= 0)
        {
            controlCountdown = controlInterval - 1;
            if (! coefficientsValid || rampsMoving())
                applyKnobs (gainRamp.getNextValue(), trebleRamp.getNextValue(), outputRamp.getNextValue());
        }
        if (numChannels > 1)
        {
            auto& left = *channels[0];
            auto& right = *channels[1];
            const auto b = Diodes::reflect (std::array { left.rise (samples[0][i]), right.rise (samples[1][i]) },
                                            std::array { left.diodePort(), right.diodePort() });
            samples[0][i] = softCeiling (left.fall (b[0]), inverseCeiling);
            samples[1][i] = softCeiling (right.fall (b[1]), inverseCeiling);
        }
        else
        {
            auto& mono = *channels[0];
            const auto b = Diodes::reflect (std::array { mono.rise (samples[0][i]) }, std::array { mono.diodePort() });
            samples[0][i] = softCeiling (mono.fall (b[0]), inverseCeiling);
        }
    }
}
} // namespace grisal::dsp
