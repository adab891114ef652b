#include "core/cabinet/CabinetConvolver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// A decaying noise response of `length` taps in `channels` channels.
juce::AudioBuffer<float> response (int channels, int length, int seed)
{
    juce::AudioBuffer<float> ir (channels, length);
    juce::Random random (seed);
    for (int c = 0; c < channels; ++c)
        for (int k = 0; k < length; ++k)
            ir.setSample (c, k,
                          (random.nextFloat() - 0.5f)
                              * std::exp (-3.0f * static_cast<float> (k) / static_cast<float> (length)));
    return ir;
}

// The convolution summed directly in double, channel c with the response's channel min(c, last).
std::vector<double> directSum (const juce::AudioBuffer<float>& ir, const std::vector<float>& input, int c)
{
    const int taps = ir.getNumSamples();
    const int channel = std::min (c, ir.getNumChannels() - 1);
    std::vector<double> out (input.size());
    for (size_t t = 0; t < input.size(); ++t)
        for (int k = 0; k < taps && k <= static_cast<int> (t); ++k)
            out[t] += static_cast<double> (ir.getSample (channel, k)) * input[t - static_cast<size_t> (k)];
    return out;
}

// Plays two channels of input through the convolver in spans of changing lengths, from 1 up.
std::array<std::vector<float>, 2> play (CabinetConvolver& convolver, const std::array<std::vector<float>, 2>& input)
{
    auto output = input;
    for (size_t start = 0, length = 1; start < input[0].size(); start += length, length = length % 700 + 37)
    {
        const auto n = std::min (length, input[0].size() - start);
        float* channels[] { output[0].data() + start, output[1].data() + start };
        juce::dsp::AudioBlock<float> block (channels, 2, n);
        convolver.process (juce::dsp::ProcessContextReplacing<float> (block));
    }
    return output;
}

std::array<std::vector<float>, 2> noise (size_t length)
{
    std::array<std::vector<float>, 2> input { std::vector<float> (length), std::vector<float> (length) };
    juce::Random random (3);
    for (auto& channel : input)
        for (auto& x : channel)
            x = random.nextFloat() - 0.5f;
    return input;
}

TEST (CabinetConvolver, PlaysTheDirectSumWithoutLatency)
{
    struct Case
    {
        int channels, length;
    };
    // Within the head, at its edge, one tap into the blocks, the designed lengths at 44.1 and
    // 48 kHz, and a mono response in both channels.
    for (const auto& c :
         { Case { 2, 100 }, Case { 2, 512 }, Case { 2, 513 }, Case { 2, 3763 }, Case { 2, 4096 }, Case { 1, 2000 } })
    {
        SCOPED_TRACE (testing::Message() << c.channels << " x " << c.length);
        const auto ir = response (c.channels, c.length, c.length);
        CabinetConvolver convolver (48000.0);
        convolver.play (CabinetConvolver::build (ir, 48000.0, 48000.0));
        EXPECT_EQ (convolver.getCurrentIRSize(), c.length);
        EXPECT_EQ (convolver.getLatency(), 0);

        const auto input = noise (9000);
        const auto output = play (convolver, input);
        for (int ch = 0; ch < 2; ++ch)
        {
            const auto expected = directSum (ir, input[static_cast<size_t> (ch)], ch);
            double error = 0.0, power = 0.0;
            for (size_t t = 0; t < expected.size(); ++t)
            {
                error += std::pow (output[static_cast<size_t> (ch)][t] - expected[t], 2.0);
                power += expected[t] * expected[t];
            }
            EXPECT_LT (10.0 * std::log10 (error / power), -120.0) << ch;
        }
    }
}

TEST (CabinetConvolver, CrossfadesToANewResponseAndHandsTheOldOneBack)
{
    const double rate = 48000.0;
    const auto first = response (2, 3000, 1), second = response (2, 1500, 2);
    CabinetConvolver convolver (rate);
    convolver.play (CabinetConvolver::build (first, rate, rate));

    auto input = noise (24000);
    auto engine = CabinetConvolver::build (second, rate, rate);
    // The first 4000 samples play the first response; the second takes over within 50 ms.
    std::array<std::vector<float>, 2> head { std::vector<float> (input[0].begin(), input[0].begin() + 4000),
                                             std::vector<float> (input[1].begin(), input[1].begin() + 4000) };
    const auto before = play (convolver, head);
    convolver.install (engine);
    EXPECT_EQ (engine, nullptr);
    std::array<std::vector<float>, 2> rest { std::vector<float> (input[0].begin() + 4000, input[0].end()),
                                             std::vector<float> (input[1].begin() + 4000, input[1].end()) };
    const auto after = play (convolver, rest);
    EXPECT_EQ (convolver.getCurrentIRSize(), 1500);

    const auto expectedFirst = directSum (first, input[0], 0);
    const auto expectedSecond = directSum (second, rest[0], 0);
    for (size_t t = 0; t < 4000; ++t)
        ASSERT_NEAR (before[0][t], expectedFirst[t], 1e-4) << t;
    // Once the crossfade is over, the new response alone, from the input it has seen since.
    for (size_t t = static_cast<size_t> (rate * CabinetConvolver::crossfadeSeconds) + 1; t < rest[0].size(); ++t)
        ASSERT_NEAR (after[0][t], expectedSecond[t], 1e-4) << t;
    convolver.freeRetired();
}
} // namespace
