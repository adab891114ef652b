#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

using IirCoefficients = juce::dsp::IIR::Coefficients<float>;
using IirDesign = juce::dsp::IIR::ArrayCoefficients<float>;

// One second-order section of the tone and voicing filters: a framework design and the two
// states of the framework's second-order filter. Its coefficient object may be shared between
// the two channels, so one design reaches both.
struct IirSection
{
    IirCoefficients::Ptr coefficients;
    float s1 = 0.0f, s2 = 0.0f;

    void reset() noexcept { s1 = s2 = 0.0f; }
};

// Sections in a row over a run, in place, with the framework's second-order arithmetic, each
// section's states left at 0 when within 1e-8 afterwards as the framework's filter leaves them.
// Up to four sections run in one pass, so that their recursions overlap.
void processCascade (IirSection* const* sections, int count, float* samples, int n) noexcept;

// A new coefficient object that passes the signal unchanged; second order, like every design
// written into it later, which is what the cascade reads.
inline IirCoefficients::Ptr makePassThroughSection()
{
    return new IirCoefficients (1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
}

inline std::array<float, 6> passThroughDesign() noexcept
{
    return { 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f };
}
