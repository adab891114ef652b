/*
 * Feeds the same signal to processCascade and to a row of JUCE filters that share its
 * coefficients, and requires exactly equal samples. Filter states carry over from span to span, so
 * a mismatch in one span can come from a state left by an earlier one.
 */
#include "core/chain/IirSection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// The framework's own filter, section after section, is the reference: cascades of every length
// up to the voicing's thirteen, spans of changing lengths, and a tail into silence where the
// states fall through 1e-8.
TEST (IirSection, CascadeMatchesTheFrameworksFilterSampleForSample)
{
    constexpr double rate = 48000.0;
    for (int count = 1; count <= 13; ++count)
    {
        SCOPED_TRACE (count);
        std::vector<IirCoefficients::Ptr> designs;
        for (int k = 0; k < count; ++k)
        {
            // Frequencies rise by 1.6 from 60 Hz; the thirteenth is about 16.9 kHz, and a
            // fourteenth would pass the 24 kHz Nyquist limit.
            const float f = 60.0f * std::pow (1.6f, static_cast<float> (k));
            const auto design = k % 4 == 0   ? IirDesign::makePeakFilter (rate, f, 0.8f, 2.5f)
                                : k % 4 == 1 ? IirDesign::makeLowShelf (rate, f, 0.7f, 0.5f)
                                : k % 4 == 2 ? IirDesign::makeHighPass (rate, f, 0.7f)
                                             : IirDesign::makeHighShelf (rate, f, 0.707f, 1.8f);
            designs.push_back (new IirCoefficients (design));
        }
        std::vector<IirSection> ours (static_cast<size_t> (count));
        // Holds pointers into ours, which must not be resized once they are taken.
        std::vector<IirSection*> chain;
        std::vector<juce::dsp::IIR::Filter<float>> theirs (static_cast<size_t> (count));
        for (size_t k = 0; k < static_cast<size_t> (count); ++k)
        {
            ours[k].coefficients = designs[k];
            theirs[k].coefficients = designs[k];
            theirs[k].reset();
            chain.push_back (&ours[k]);
        }

        juce::Random random (count);
        std::vector<float> a (300), b (300);
        for (int span = 0; span < 80; ++span)
        {
            // Lengths run 1, 38, 75 and so on, and the modulo keeps them within the 300-sample
            // buffers.
            const int n = 1 + (span * 37) % 300;
            for (int i = 0; i < n; ++i)
                a[static_cast<size_t> (i)] = span < 50 ? random.nextFloat() - 0.5f : 0.0f;
            // Copied before the cascade runs, since it overwrites a in place and the reference
            // needs the unfiltered input.
            b = a;
            processCascade (chain.data(), count, a.data(), n);
            float* channels[] { b.data() };
            juce::dsp::AudioBlock<float> block (channels, 1, static_cast<size_t> (n));
            for (auto& filter : theirs)
                filter.process (juce::dsp::ProcessContextReplacing<float> (block));
            for (int i = 0; i < n; ++i)
                ASSERT_EQ (a[static_cast<size_t> (i)], b[static_cast<size_t> (i)]) << span << " " << i;
        }
    }
}
} // namespace
