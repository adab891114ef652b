/*
 * Runs two oversamplers in lockstep on one signal and demands exactly equal floats for the
 * latency, after the way up and after the way down. Both objects live through all 60 spans of a
 * combination, so filter state carried from one span to the next is compared too. Down is handed
 * only a destination, so the shaped samples reach it through the block that up returned.
 */
#include "dsp/pedals/Oversampler.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using grisal::dsp::Oversampler;

// The framework's oversampler of the same designs is the reference: every order, mono and
// stereo, spans of changing lengths, and a nonlinearity between up and down as a pedal has.
TEST (Oversampler, MatchesTheFrameworksSampleForSample)
{
    constexpr int maxBlock = 48;
    for (int order = 0; order <= 3; ++order)
        for (int numChannels = 1; numChannels <= 2; ++numChannels)
        {
            SCOPED_TRACE (testing::Message() << "order " << order << ", channels " << numChannels);
            Oversampler ours;
            ours.prepare (numChannels, maxBlock, order);
            // The order is an exponent, so 3 means eight times the rate. The last two arguments
            // ask for the maximum quality filters and leave the latency fractional instead of
            // padding it to whole samples.
            juce::dsp::Oversampling<float> theirs (static_cast<size_t> (numChannels), static_cast<size_t> (order),
                                                   juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true,
                                                   false);
            theirs.initProcessing (maxBlock);
            EXPECT_EQ (ours.latencyInSamples(), theirs.getLatencyInSamples());

            juce::AudioBuffer<float> input (numChannels, maxBlock), a (numChannels, maxBlock),
                b (numChannels, maxBlock);
            juce::Random random (order * 10 + numChannels);
            int phase = 0;
            for (int span = 0; span < 60; ++span)
            {
                // Since 17 and 48 share no factor, the first 48 spans take every length from 1 to
                // 48 once: 1, 18, 35, 4 and so on.
                const int n = 1 + (span * 17) % maxBlock;
                // The phase runs on from one channel into the next, so in stereo the sides differ
                // and swapped channels would show.
                for (int ch = 0; ch < numChannels; ++ch)
                    for (int i = 0; i < n; ++i, ++phase)
                        input.setSample (ch, i,
                                         0.8f * std::sin (0.05f * static_cast<float> (phase))
                                             + 0.2f * (random.nextFloat() - 0.5f));
                const juce::dsp::AudioBlock<const float> in =
                    juce::dsp::AudioBlock<const float> (input).getSubBlock (0, static_cast<size_t> (n));
                auto upOurs = ours.up (in);
                auto upTheirs = theirs.processSamplesUp (in);
                const int m = n << order;
                for (int ch = 0; ch < numChannels; ++ch)
                    for (int i = 0; i < m; ++i)
                    {
                        const auto c = static_cast<size_t> (ch);
                        const auto j = static_cast<size_t> (i);
                        ASSERT_EQ (upOurs.getSample (ch, i), upTheirs.getSample (ch, i)) << span << " " << i;
                        // Shaped once and written to both blocks, so a later mismatch comes from
                        // the way down.
                        const float shaped = std::tanh (3.0f * upOurs.getSample (ch, i));
                        upOurs.getChannelPointer (c)[j] = shaped;
                        upTheirs.getChannelPointer (c)[j] = shaped;
                    }
                auto outOurs = juce::dsp::AudioBlock<float> (a).getSubBlock (0, static_cast<size_t> (n));
                auto outTheirs = juce::dsp::AudioBlock<float> (b).getSubBlock (0, static_cast<size_t> (n));
                ours.down (outOurs);
                theirs.processSamplesDown (outTheirs);
                for (int ch = 0; ch < numChannels; ++ch)
                    for (int i = 0; i < n; ++i)
                        ASSERT_EQ (a.getSample (ch, i), b.getSample (ch, i)) << span << " " << i;
            }
        }
}
} // namespace
