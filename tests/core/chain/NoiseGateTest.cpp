#include "core/chain/NoiseGate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using dsp::noise_gate::Gain;
using dsp::noise_gate::Trigger;
using dsp::noise_gate::TriggerParams;

// Drives a trigger and its gain stage with the processor's settings, one channel, a block at a
// time, and records the gain the stage applied to every sample.
class GateRig
{
public:
    GateRig (double rate, double thresholdDb) : sampleRate (rate)
    {
        trigger.SetGainStage (&gain);
        setThreshold (thresholdDb);
    }

    void setThreshold (double thresholdDb)
    {
        TriggerParams params;
        params.threshold = thresholdDb;
        params.sampleRate = sampleRate;
        trigger.SetParams (params);
    }

    // Returns output / input for every sample of a constant input.
    std::vector<double> run (float value, int samples, int block = 64)
    {
        std::vector<double> gains;
        std::vector<float> in (static_cast<size_t> (block));
        for (int done = 0; done < samples; done += block)
        {
            const int n = std::min (block, samples - done);
            std::fill (in.begin(), in.end(), value);
            float* channels[] { in.data() };
            trigger.Process (channels, 1, static_cast<size_t> (n));
            float** out = gain.Process (channels, 1, static_cast<size_t> (n));
            for (int i = 0; i < n; ++i)
                gains.push_back (static_cast<double> (out[0][i]) / value);
        }
        return gains;
    }

    double sampleRate;
    Trigger trigger;
    Gain gain;
};

double maxReduction (double thresholdDb)
{
    return -0.1 * (-120.0 - thresholdDb) * (-120.0 - thresholdDb);
}

size_t firstIndex (const std::vector<double>& values, size_t from, bool (*pred) (double))
{
    for (size_t i = from; i < values.size(); ++i)
        if (pred (values[i]))
            return i;
    return values.size();
}

TEST (NoiseGate, OpensHoldsAndClosesInTheSetTimes)
{
    for (const double rate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (rate);
        // -40 dB of power, well above the default threshold of -66.6 dB.
        const float level = 0.01f;
        GateRig rig (rate, -66.6);

        // Opening from full reduction R is limited to |R| / (0.005 s) per second.
        const double opening = -maxReduction (-66.6) / (0.005 * rate);
        const auto open = rig.run (level, static_cast<int> (0.3 * rate));
        const auto withinOneDb = firstIndex (open, 0, [] (double g) { return 10.0 * std::log10 (g) >= -1.0; });
        EXPECT_NEAR (static_cast<double> (withinOneDb), std::ceil ((-maxReduction (-66.6) - 1.0) / opening) - 1.0, 1.0);
        EXPECT_DOUBLE_EQ (open.back(), 1.0);

        // Raising the threshold above the level: fully open for the 10 ms hold, then closing
        // towards -0.1 * 20^2 = -40 dB at |R| / (0.05 s) per second.
        rig.setThreshold (-20.0);
        const auto closing = rig.run (level, static_cast<int> (0.1 * rate));
        const auto holdSamples = static_cast<size_t> (0.01 * rate);
        const auto firstClosed = firstIndex (closing, 0, [] (double g) { return g < 1.0; });
        EXPECT_NEAR (static_cast<double> (firstClosed), static_cast<double> (holdSamples), 1.0);

        const double closingStep = -maxReduction (-20.0) / (0.05 * rate);
        const auto at39Db = firstIndex (closing, 0, [] (double g) { return 10.0 * std::log10 (g) <= -39.0; });
        EXPECT_NEAR (static_cast<double> (at39Db - firstClosed), std::ceil (39.0 / closingStep) - 1.0, 1.0);
        // A level 20 dB below the threshold settles at -0.1 * 20^2 dB of power.
        EXPECT_NEAR (10.0 * std::log10 (closing.back()), -40.0, 0.01);
    }
}

TEST (NoiseGate, SettlesOnTheCurveBelowTheThreshold)
{
    // 10 dB below the threshold: -10 dB, an amplitude factor of 0.1.
    GateRig rig (48000.0, -30.0);
    const auto gains = rig.run (0.01f, 48000);
    EXPECT_NEAR (gains.back(), 0.1, 1e-4);
}

TEST (NoiseGate, ABadSampleDoesNotLatchTheGate)
{
    struct Case
    {
        const char* what;
        float bad;
    };
    const Case cases[] {
        { "NaN", std::numeric_limits<float>::quiet_NaN() },
        { "infinity", std::numeric_limits<float>::infinity() },
        { "minus infinity", -std::numeric_limits<float>::infinity() },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        GateRig rig (48000.0, -66.6);
        rig.run (0.01f, 4800);
        rig.run (c.bad, 1);

        // Still opens on a loud signal and still closes on a quiet one.
        EXPECT_DOUBLE_EQ (rig.run (0.01f, 4800).back(), 1.0);
        EXPECT_LT (rig.run (0.00001f, 48000).back(), 0.01);
        EXPECT_DOUBLE_EQ (rig.run (0.01f, 4800).back(), 1.0);
    }
}

TEST (NoiseGate, StartsClosedWhenTheChannelCountChanges)
{
    GateRig rig (48000.0, -66.6);
    rig.run (0.5f, 4800);

    std::vector<float> left (64, 0.5f), right (64, 0.5f);
    float* channels[] { left.data(), right.data() };
    rig.trigger.Process (channels, 2, 64);
    float** out = rig.gain.Process (channels, 2, 64);
    // Full reduction at the default threshold: -285.156 dB, opening by at most 1.18815 dB a sample.
    EXPECT_NEAR (10.0 * std::log10 (out[1][0] / 0.5), -285.156 + 1.18815, 0.001);
    EXPECT_NEAR (10.0 * std::log10 (out[0][0] / 0.5), -285.156 + 1.18815, 0.001);
}

TEST (NoiseGate, GainStagePassesAudioWithoutMatchingReductions)
{
    Gain gain;
    std::vector<float> in { 0.25f, -0.5f, 1.0f };
    float* channels[] { in.data() };
    float** out = gain.Process (channels, 1, 3);
    for (size_t i = 0; i < in.size(); ++i)
        EXPECT_EQ (out[0][i], in[i]);
}

TEST (NoiseGate, UnpreparedOutputsAreReported)
{
    struct Unprepared : dsp::DSP
    {
        float** Process (float**, size_t, size_t) override { return _GetPointers(); }
    };
    const auto messageOf = [] (size_t channels)
    {
        Unprepared stage;
        if (channels > 0)
            stage._PrepareBuffers (channels, 0);
        try
        {
            stage.Process (nullptr, channels, 0);
        }
        catch (const std::runtime_error& e)
        {
            return std::string (e.what());
        }
        return std::string ("nothing thrown");
    };
    EXPECT_EQ (messageOf (0), "Output pointers not allocated!");
    EXPECT_EQ (messageOf (1), "Output buffer not allocated!");
}

TEST (NoiseGate, ReconfiguresOnlyForARealChange)
{
    struct Case
    {
        const char* what;
        float threshold;
        double rate;
        bool reconfigured;
    };
    const Case cases[] {
        { "threshold moved by less than 0.0001 dB", -40.00005f, 48000.0, false },
        { "threshold moved by 0.001 dB", -40.001f, 48000.0, true },
        { "another sample rate", -40.0f, 44100.0, true },
    };
    for (const auto& c : cases)
    {
        NoiseGate gate;
        gate.prepare (48000.0, 64, -40.0f);
        gate.updateTriggerParamsIfNeeded (c.threshold, c.rate);
        const auto& params = gate.trigger().GetParams();
        EXPECT_EQ (params.threshold != -40.0 || params.sampleRate != 48000.0, c.reconfigured) << c.what;
    }
}
} // namespace
