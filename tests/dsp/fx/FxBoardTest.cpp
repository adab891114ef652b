#include "FxTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <random>

namespace
{
using grisal::dsp::FxBoard;

constexpr double rate = 48000.0;
constexpr int block = 128;

juce::AudioBuffer<float> noiseBlock (std::mt19937& random, int channels = 2)
{
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    juce::AudioBuffer<float> buffer (channels, block);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < block; ++i)
            buffer.setSample (c, i, noise (random));
    return buffer;
}

bool sameBits (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int c = 0; c < a.getNumChannels(); ++c)
        if (std::memcmp (a.getReadPointer (c), b.getReadPointer (c), sizeof (float) * static_cast<size_t> (block)) != 0)
            return false;
    return true;
}

// Each member switched on, then off again.
const std::vector<std::pair<const char*, std::function<void (FxBoard&, bool)>>> switches {
    { "echo", [] (FxBoard& fx, bool on) { fx.echo.enabled = on; } },
    { "chamber", [] (FxBoard& fx, bool on) { fx.chamber.enabled = on; } },
    { "contour", [] (FxBoard& fx, bool on) { fx.contour.enabled = on; } },
    { "dechugger", [] (FxBoard& fx, bool on) { fx.postDynamics.dechugActive = on; } },
    { "deharsher", [] (FxBoard& fx, bool on) { fx.postDynamics.deharshActive = on; } },
};

void configureAudibly (FxBoard& fx)
{
    fx.echo.feedback = 0.6f;
    fx.echo.mix = 0.7f;
    fx.echo.delay = 2000.0f;
    fx.chamber.shimmer = 0.5f;
    fx.chamber.updateGains();
    fx.chamber.setParams (0.6f, 0.5f, 0.8f, 2);
    fx.contour.setBandGain (4, 6.0f);
    fx.contour.lowPassHz = 8000.0f;
    fx.postDynamics.dechugDepthDb = -40.0f;
    fx.postDynamics.deharshAmount = 0.8f;
}

TEST (FxBoard, EveryMemberOffLeavesTheSpanUntouched)
{
    std::mt19937 random (3);
    FxBoard fx;
    fxtest::prepare (fx, rate, block);
    configureAudibly (fx);
    const auto playsThrough = [&]
    {
        auto buffer = noiseBlock (random);
        const auto input = buffer;
        fx.process (buffer);
        return sameBits (buffer, input);
    };
    EXPECT_TRUE (playsThrough());

    // After playing, each member fades out (8 ms a step of e, 0.1 s to the end) and then leaves
    // the bits alone again.
    for (const auto& [name, setOn] : switches)
    {
        SCOPED_TRACE (name);
        setOn (fx, true);
        bool changed = false;
        for (int i = 0; i < 40; ++i)
            changed = ! playsThrough() || changed;
        EXPECT_TRUE (changed);
        setOn (fx, false);
        for (int i = 0; i < 40; ++i)
            playsThrough();
        EXPECT_TRUE (playsThrough());
    }
}

TEST (FxBoard, DechuggerSwitchedOffPublishesNoReductionAndRestartsEmpty)
{
    FxBoard fx;
    fxtest::prepare (fx, rate, block);
    fx.postDynamics.dechugDepthDb = -48.0f;
    juce::AudioBuffer<float> tone (2, block);
    const auto play = [&] (int blocks)
    {
        for (int b = 0; b < blocks; ++b)
        {
            fxtest::fillSine (tone, 200.0, rate, 0.5f, static_cast<long long> (b) * block);
            fx.process (tone);
        }
        return fx.postDynamics.gainReductionReadout.load();
    };

    fx.postDynamics.dechugActive = true;
    const float first = play (1);
    EXPECT_GT (play (100), 10.0f);

    fx.postDynamics.dechugActive = false;
    EXPECT_EQ (play (1), 0.0f);

    // Back on, it starts from silence as a fresh one does.
    fx.postDynamics.dechugActive = true;
    EXPECT_EQ (play (1), first);
}

// A non-finite sample in the span poisons delay lines and filter states; each member notices it
// in its output and starts afresh instead of playing garbage for ever.
TEST (FxBoard, MembersRecoverFromNonFiniteInput)
{
    std::mt19937 random (5);
    for (const auto& [name, setOn] : switches)
    {
        SCOPED_TRACE (name);
        FxBoard fx;
        fxtest::prepare (fx, rate, block);
        configureAudibly (fx);
        setOn (fx, true);
        for (int i = 0; i < 40; ++i)
        {
            auto buffer = noiseBlock (random);
            fx.process (buffer);
        }

        auto poisoned = noiseBlock (random);
        poisoned.setSample (0, 17, std::numeric_limits<float>::quiet_NaN());
        poisoned.setSample (1, 90, std::numeric_limits<float>::infinity());
        fx.process (poisoned);

        // Once the poison has had time to come round the longest path (the chamber's lines and
        // shimmer ring, under 0.6 s), every span is finite again.
        for (int i = 0; i < 250; ++i)
        {
            auto buffer = noiseBlock (random);
            fx.process (buffer);
        }
        bool finite = true;
        for (int i = 0; i < 250; ++i)
        {
            auto buffer = noiseBlock (random);
            fx.process (buffer);
            finite = fxtest::allFinite (buffer) && finite;
        }
        EXPECT_TRUE (finite);
    }
}
} // namespace
