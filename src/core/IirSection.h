#pragma once

#include <juce_dsp/juce_dsp.h>

// One second-order section of the tone and voicing filters: the framework's filter, run in place.
// Its coefficient object may be shared between the two channels, so one design reaches both.
using IirSection = juce::dsp::IIR::Filter<float>;
using IirCoefficients = juce::dsp::IIR::Coefficients<float>;
using IirDesign = juce::dsp::IIR::ArrayCoefficients<float>;

// A new coefficient object that passes the signal unchanged; second order, like every design
// written into it later, so the filter never resizes its state on the audio thread.
inline IirCoefficients::Ptr makePassThroughSection()
{
    return new IirCoefficients (1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
}

inline std::array<float, 6> passThroughDesign() noexcept
{
    return { 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f };
}

// The framework's filter leaves state values of magnitude 1e-8 or less at 0 afterwards.
inline void processInPlace (IirSection& section, float* samples, int n) noexcept
{
    if (n <= 0)
        return;
    float* channels[] { samples };
    juce::dsp::AudioBlock<float> block (channels, 1, static_cast<size_t> (n));
    section.process (juce::dsp::ProcessContextReplacing<float> (block));
}
