// The chain of one span as the host sees it: gains, ramps, bypass paths, channel handling, the
// tuner path and the meters. The cabinet is switched off, leaving its final-path level of
// -6.5 dB; the amp and effects pass audio unchanged for now and no pedal plays unless a test
// switches one on, so every expected value is a product of the chain's own gains.
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using kavtest::setParameter;

constexpr double rate = 48000.0;
constexpr int block = 256;
const float outputOffsetGain = std::pow (10.0f, 4.667f / 20.0f);
const float noCabinetGain = std::pow (10.0f, -6.5f / 20.0f);
const float chainGain = outputOffsetGain * noCabinetGain;

float dbToGain (float dB)
{
    return std::pow (10.0f, dB / 20.0f);
}

// "output" moves in steps, so the tests read back the value it took.
float outputGainOf (KAVAMPAudioProcessor& processor)
{
    return dbToGain (kavtest::rawValue (processor, "output") + 4.667f - 6.5f);
}

using Settings = std::vector<std::pair<const char*, float>>;

// A prepared processor with the noise gate out of the way (it starts closed after preparation).
struct Chain
{
    explicit Chain (int inputs = 2, int outputs = 2, Settings settings = {})
    {
        EXPECT_TRUE (kavtest::setLayout (processor, inputs, outputs));
        setParameter (processor, "gatebypass", 1.0f);
        setParameter (processor, "irenable", 0.0f);
        for (const auto& [id, value] : settings)
            setParameter (processor, id, value);
        processor.prepareToPlay (rate, block);
    }

    // One span of a constant value on channel 0 and half of it on channel 1.
    juce::AudioBuffer<float> play (float value, int n = block)
    {
        juce::AudioBuffer<float> buffer (2, n);
        for (int i = 0; i < n; ++i)
        {
            buffer.setSample (0, i, value);
            buffer.setSample (1, i, 0.5f * value);
        }
        processor.processAudioBlock (buffer);
        return buffer;
    }

    KAVAMPAudioProcessor processor;
};

TEST (SignalChain, DefaultOutputPlaysFourPointSixSevenDecibelsUp)
{
    EXPECT_NEAR (outputOffsetGain, 1.7114f, 0.0001f);
}

TEST (SignalChain, ExactGainOfEveryPath)
{
    struct Case
    {
        const char* what;
        Settings settings;
        float gain;
    };
    const Case cases[] {
        { "all defaults", {}, chainGain },
        { "output -6 dB", { { "output", -6.0f } }, dbToGain (-6.0f + 4.667f - 6.5f) },
        { "input +6 dB, output +3 dB",
          { { "input", 6.0f }, { "output", 3.0f } },
          dbToGain (6.0f + 3.0f + 4.667f - 6.5f) },
        // The plug-in bypass ends the chain after the gate: no output gain.
        { "bypass with input +6 dB", { { "bypass", 1.0f }, { "input", 6.0f } }, dbToGain (6.0f) },
        { "amp bypass", { { "ampbypass", 1.0f } }, chainGain },
        { "pedal bypass", { { "pedalbypass", 1.0f } }, chainGain },
        { "effects bypass", { { "fxbypass", 1.0f } }, chainGain },
        { "pre gain without amp models", { { "pre", 12.0f } }, chainGain },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Chain chain (2, 2, c.settings);
        for (int span = 0; span < 3; ++span)
        {
            const auto out = chain.play (0.25f);
            for (const int i : { 0, block / 2, block - 1 })
            {
                ASSERT_NEAR (out.getSample (0, i), 0.25f * c.gain, 1e-5f) << "span " << span << " sample " << i;
                ASSERT_NEAR (out.getSample (1, i), 0.125f * c.gain, 1e-5f) << "span " << span << " sample " << i;
            }
        }
    }
}

// A pedal switched on plays; switched off it fades out, and the chain is again bit for bit the
// chain that never had a pedal on: the board gate, closed by a pause while the pedal played,
// comes back to exactly unity.
TEST (SignalChain, APedalSwitchedOffLeavesTheChainAsItWas)
{
    Chain chain (2, 2, { { "p1On", 1.0f }, { "gatebypass", 0.0f }, { "gate", -30.0f } });
    Chain reference (2, 2, { { "gatebypass", 0.0f }, { "gate", -30.0f } });
    float moved = 0.0f;
    for (int span = 0; span < 10; ++span)
        moved = std::max (moved, std::abs (chain.play (0.25f).getSample (0, block - 1)
                                           - reference.play (0.25f).getSample (0, block - 1)));
    EXPECT_GT (moved, 0.01f);
    for (int span = 0; span < 40; ++span)
    {
        chain.play (0.0f);
        reference.play (0.0f);
    }
    EXPECT_LT (chain.processor.boardGate.smoothedGain, 0.5f);

    setParameter (chain.processor, "p1On", 0.0f);
    for (int span = 0; span < 30; ++span)
    {
        chain.play (0.25f);
        reference.play (0.25f);
    }
    const auto out = chain.play (0.25f);
    const auto expected = reference.play (0.25f);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < block; ++i)
            ASSERT_EQ (out.getSample (ch, i), expected.getSample (ch, i)) << i;
}

TEST (SignalChain, GainChangeRampsAcrossOneSpan)
{
    Chain chain;
    chain.play (0.25f);
    setParameter (chain.processor, "input", 6.0f);

    const float target = std::pow (10.0f, 0.3f);
    const auto ramped = chain.play (0.25f);
    for (const int i : { 0, 1, block / 2, block - 1 })
    {
        const float expected = 0.25f * (1.0f + static_cast<float> (i) / block * (target - 1.0f)) * chainGain;
        EXPECT_NEAR (ramped.getSample (0, i), expected, 1e-5f) << i;
    }

    const auto steady = chain.play (0.25f);
    for (const int i : { 0, block - 1 })
        EXPECT_NEAR (steady.getSample (0, i), 0.25f * target * chainGain, 1e-5f) << i;

    // A span of one sample plays the start value and leaves the target for the next span.
    setParameter (chain.processor, "output", -6.0f);
    EXPECT_NEAR (chain.play (0.25f, 1).getSample (0, 0), 0.25f * target * chainGain, 1e-5f);
    EXPECT_NEAR (chain.play (0.25f, 1).getSample (0, 0), 0.25f * target * outputGainOf (chain.processor), 1e-5f);
}

TEST (SignalChain, MonoInputFillsBothOutputs)
{
    for (const float bypass : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (bypass);
        Chain chain (1, 2, { { "bypass", bypass } });
        juce::AudioBuffer<float> buffer (2, block);
        for (int i = 0; i < block; ++i)
        {
            buffer.setSample (0, i, 0.1f * std::sin (0.05f * i));
            buffer.setSample (1, i, 0.9f); // whatever the host left in the output channel
        }
        chain.processor.processAudioBlock (buffer);
        for (int i = 0; i < block; ++i)
            ASSERT_EQ (buffer.getSample (1, i), buffer.getSample (0, i)) << i;
        EXPECT_NE (buffer.getSample (0, 20), 0.0f);
    }
}

TEST (SignalChain, ASpanWithoutChannelsZeroesTheMeters)
{
    Chain chain;
    chain.play (0.5f);
    ASSERT_GT (chain.processor.outputMeterLeft.load(), 0.0f);

    juce::AudioBuffer<float> empty (0, block);
    chain.processor.processAudioBlock (empty);
    for (const auto* meter : { &chain.processor.inputMeterLeft, &chain.processor.inputMeterRight,
                               &chain.processor.outputMeterLeft, &chain.processor.outputMeterRight })
        EXPECT_EQ (meter->load(), 0.0f);
}

TEST (SignalChain, NoiseGateSilencesAQuietInputAndPassesALoudOne)
{
    Chain chain (2, 2, { { "gatebypass", 0.0f }, { "gate", -40.0f } });
    // Fully closed after preparation, then open on a loud input within a few milliseconds.
    for (int span = 0; span < 20; ++span)
        chain.play (0.5f);
    EXPECT_NEAR (chain.play (0.5f).getSample (0, block - 1), 0.5f * chainGain, 1e-6f);

    // -70.5 dB, 30.5 dB below the threshold: the curve asks for about -93 dB once the detector
    // has decayed (3 dB every 10 ms) and the hold has passed.
    for (int span = 0; span < 100; ++span)
        chain.play (0.0003f);
    EXPECT_LT (std::abs (chain.play (0.0003f).getSample (0, block - 1)), 0.0003f * 1e-4f);
}

TEST (SignalChain, BoardGateFollowsTheGateAndThePedals)
{
    struct Case
    {
        const char* what;
        Settings settings;
        float open;
        bool active;
    };
    const Case cases[] {
        { "gate -30 dB, pedal 1 playing",
          { { "gate", -30.0f }, { "gatebypass", 0.0f }, { "p1On", 1.0f } },
          std::pow (10.0f, -1.5f),
          true },
        { "gate at 0 dB", { { "gate", 0.0f }, { "gatebypass", 0.0f }, { "p1On", 1.0f } }, 1.0f, true },
        { "gate -100 dB", { { "gate", -100.0f }, { "gatebypass", 0.0f }, { "p1On", 1.0f } }, 0.00001f, true },
        { "no pedal playing", { { "gatebypass", 0.0f } }, std::pow (10.0f, -66.6f / 20.0f), false },
        { "gate bypassed", { { "gatebypass", 1.0f }, { "p1On", 1.0f } }, std::pow (10.0f, -66.6f / 20.0f), false },
        { "pedal bypass",
          { { "gatebypass", 0.0f }, { "p1On", 1.0f }, { "pedalbypass", 1.0f } },
          std::pow (10.0f, -66.6f / 20.0f),
          false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Chain chain (2, 2, c.settings);
        chain.play (0.25f);
        const auto& gate = chain.processor.boardGate;
        EXPECT_NEAR (gate.openThreshold, c.open, c.open * 1e-5f);
        EXPECT_NEAR (gate.closeThreshold, 0.4f * c.open, c.open * 1e-5f);
        EXPECT_EQ (gate.active, c.active);
    }
}

TEST (SignalChain, PedalAndEffectsBypassSwitchOffWhatThePushSwitchedOn)
{
    Chain chain (2, 2, { { "p1On", 1.0f }, { "fx1On", 1.0f }, { "fx2On", 1.0f } });
    chain.play (0.25f);
    EXPECT_TRUE (chain.processor.pedalBoard.scream.playing);
    EXPECT_TRUE (chain.processor.fxBoard.echo.enabled);
    EXPECT_TRUE (chain.processor.fxBoard.chamber.enabled);
    EXPECT_TRUE (chain.processor.fxBoard.echo.stereo);
    EXPECT_EQ (chain.processor.fxBoard.chamber.stereoTarget(), 1.0f);

    setParameter (chain.processor, "pedalbypass", 1.0f);
    setParameter (chain.processor, "fxbypass", 1.0f);
    chain.play (0.25f);
    EXPECT_FALSE (chain.processor.pedalBoard.scream.playing);
    EXPECT_FALSE (chain.processor.fxBoard.echo.enabled);
    EXPECT_FALSE (chain.processor.fxBoard.chamber.enabled);
}

TEST (SignalChain, StereoEffectsStartAtTheirTargets)
{
    Chain chain (2, 2, { { "fx1PingPong", 1.0f } });
    chain.play (0.25f);
    const auto& fx = chain.processor.fxBoard;
    EXPECT_EQ (fx.echo.pingPongTarget(), 1.0f);
    EXPECT_EQ (fx.echo.pingPongAmount(), 1.0f);
    EXPECT_EQ (fx.chamber.stereoAmount(), 1.0f);
}

TEST (SignalChain, MetersReadKnownLevels)
{
    Chain chain;
    const float minus12 = dbToGain (-12.0f);
    chain.play (minus12 * 2.0f); // channel 1 carries half, so -12 dB on the right

    EXPECT_NEAR (chain.processor.inputPeakRight.load(), -12.0f, 1e-3f);
    EXPECT_NEAR (chain.processor.inputMeterRight.load(), 0.54555f, 1e-4f);

    // Full scale in. An output peak p reads (20 log10 p + 36) / 36, -36 dBFS reading 0 and 0 dBFS 1,
    // approached at 45 % a span.
    Chain full;
    full.play (1.0f);
    const auto reading = [] (float peak) { return (20.0f * std::log10 (peak) + 36.0f) / 36.0f; };
    const float left = reading (chainGain);
    EXPECT_NEAR (full.processor.inputMeterLeft.load(), 1.0f, 1e-6f);
    EXPECT_NEAR (full.processor.outputMeterLeft.load(), 0.45f * left, 1e-5f);
    EXPECT_NEAR (full.processor.outputMeterRight.load(), 0.45f * reading (0.5f * chainGain), 1e-5f);
    full.play (1.0f);
    EXPECT_NEAR (full.processor.outputMeterLeft.load(), 0.6975f * left, 1e-5f);

    // Silence: the output meter falls by a tenth per span, the input peak by 40 dB a second.
    full.play (0.0f, 480);
    EXPECT_NEAR (full.processor.outputMeterLeft.load(), 0.6975f * left * 0.9f, 1e-5f);
    EXPECT_NEAR (full.processor.inputPeakLeft.load(), -0.4f, 1e-4f);
}

TEST (SignalChain, TunerSilencesTheOutputAndFindsThePitch)
{
    Chain chain;
    chain.play (1.0f);
    auto& processor = chain.processor;
    processor.tunerActive = true;

    // 440 Hz, spans of 10 ms.
    const int n = 480;
    double phase = 0.0;
    float lastOutputMeter = processor.outputMeterLeft.load();
    for (int span = 0; span < 20; ++span)
    {
        juce::AudioBuffer<float> buffer (2, n);
        for (int i = 0; i < n; ++i)
        {
            const auto v = 0.5f * static_cast<float> (std::sin (phase));
            phase += 2.0 * juce::MathConstants<double>::pi * 440.0 / rate;
            buffer.setSample (0, i, v);
            buffer.setSample (1, i, v);
        }
        processor.processAudioBlock (buffer);

        EXPECT_EQ (buffer.getMagnitude (0, n), 0.0f) << span;
        EXPECT_LT (processor.outputMeterLeft.load(), lastOutputMeter) << span;
        lastOutputMeter = processor.outputMeterLeft.load();
        // Nothing until 60 ms of input have been gathered.
        if (span < 5)
        {
            EXPECT_EQ (processor.detectedFrequency.load(), 0.0f) << span;
        }
    }
    EXPECT_NEAR (processor.detectedFrequency.load(), 440.0f, 1.5f);
    // The raw input, before any gain; the peak fell from 0 dB by 0.4 dB a span.
    EXPECT_NEAR (processor.inputPeakLeft.load(), 20.0f * std::log10 (0.5f), 0.01f);

    processor.tunerActive = false;
    chain.play (0.25f);
    EXPECT_EQ (processor.detectedFrequency.load(), 0.0f);
}

TEST (SignalChain, PreparesAtAnyRateAndBlockSize)
{
    struct Shape
    {
        int inputs, outputs;
    };
    for (const double sampleRate : { 8000.0, 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 })
        for (const int samplesPerBlock : { 0, 1, 64, 509, 8192 })
            for (const auto shape : { Shape { 1, 1 }, Shape { 1, 2 }, Shape { 2, 2 } })
            {
                SCOPED_TRACE (testing::Message() << sampleRate << " Hz, " << samplesPerBlock << " samples, "
                                                 << shape.inputs << " in " << shape.outputs << " out");
                KAVAMPAudioProcessor processor;
                ASSERT_TRUE (kavtest::setLayout (processor, shape.inputs, shape.outputs));
                for (int again = 0; again < 2; ++again)
                {
                    processor.prepareToPlay (sampleRate, samplesPerBlock);
                    juce::AudioBuffer<float> buffer (shape.outputs, 2 * juce::jmax (1, samplesPerBlock) + 3);
                    for (int i = 0; i < buffer.getNumSamples(); ++i)
                        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                            buffer.setSample (ch, i, 0.3f * std::sin (0.01f * i));
                    juce::MidiBuffer midi;
                    processor.processBlock (buffer, midi);
                    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                        for (int i = 0; i < buffer.getNumSamples(); ++i)
                            ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
                    if (again == 0)
                        processor.releaseResources();
                }
            }
}

TEST (SignalChain, PreparationDerivesTheRateDependentValues)
{
    struct Case
    {
        double rate;
        int decimation;
        double analysisRate;
        double cutoff;
        int shortestLag, longestLag, window, hop, boardGateHold;
    };
    const Case cases[] {
        { 48000.0, 4, 12000.0, 1800.0, 12, 315, 720, 240, 2400 },
        { 44100.0, 3, 14700.0, 1800.0, 14, 386, 882, 294, 2205 },
        { 8000.0, 1, 8000.0, 1600.0, 8, 210, 480, 160, 400 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        KAVAMPAudioProcessor processor;
        processor.prepareToPlay (c.rate, 128);
        const auto& tuner = processor.tuner;
        EXPECT_EQ (tuner.decimationFactor(), c.decimation);
        EXPECT_DOUBLE_EQ (tuner.rate(), c.analysisRate);
        EXPECT_NEAR (tuner.cutoff(), c.cutoff, 1e-9);
        EXPECT_EQ (tuner.minimumLag(), c.shortestLag);
        EXPECT_EQ (tuner.maximumLag(), c.longestLag);
        EXPECT_EQ (tuner.windowLength(), c.window);
        EXPECT_EQ (tuner.hopLength(), c.hop);
        EXPECT_EQ (tuner.differenceSize(), c.longestLag + 2);
        EXPECT_EQ (processor.boardGate.holdLength, c.boardGateHold);
        EXPECT_EQ (processor.boardGate.gains.size(), 128u);
        EXPECT_EQ (processor.noiseGate.trigger().GetParams().sampleRate, c.rate);
    }
}
} // namespace
