#pragma once

#include "core/chain/IirSection.h"

#include <array>

// The amp head's tone controls after the models: low shelf, mid peak (with depth), high shelf,
// presence peak, the "tight" high-pass and the "tame" low-pass, and the two gains that make up
// part of the level change the shaping sections cause (with and without a cabinet).
class ToneFilters
{
public:
    enum Section
    {
        lowShelf,
        midPeak,
        highShelf,
        tightHighPass,
        tameLowPass,
        presencePeak,
        numSections
    };

    // Raw values of "eq_low", "eq_mid", "eq_high", "tight", "tame", "presence", "depth".
    struct Controls
    {
        float low = 0.0f;
        float mid = 0.0f;
        float high = 0.0f;
        float tight = 0.0f;
        float tame = 0.0f;
        float presence = 0.0f;
        float depth = 0.5f;
    };

    ToneFilters();

    // Clears the filter states and lets the right channel share the left channel's designs.
    void prepare();

    // Makes the next update design every section.
    void forgetSampleRate() noexcept { lastSampleRate = 0.0; }

    // Redesigns, in place, the sections whose controls moved by 0.0001 or more (all of them when
    // the rate changed), and the compensation gains when a shaping section changed.
    void update (double sampleRate, const Controls& controls) noexcept;

    // In play order: tight, low, mid, presence, high, tame. One channel at a time.
    void process (int channel, float* samples, int n) noexcept;

    float compensationWithCabinet() const noexcept { return gainWithCabinet; }
    float compensationWithoutCabinet() const noexcept { return gainWithoutCabinet; }

    const IirCoefficients& design (Section section) const noexcept { return *designs[section]; }

    // Where the chain's compensation ramp starts in the next span.
    float currentCompensation = 1.0f;

private:
    void updateCompensation (double sampleRate) noexcept;

    std::array<IirCoefficients::Ptr, numSections> designs;
    std::array<std::array<IirSection, numSections>, 2> sections;

    double lastSampleRate = 0.0;
    // Values no control takes, so the first update designs every section.
    float lastLow = 1.0e9f, lastMid = 1.0e9f, lastHigh = 1.0e9f, lastTight = 1.0e9f, lastTame = 1.0e9f,
          lastPresence = 1.0e9f, lastDepth = 1.0e9f;

    float gainWithCabinet = 1.0f;
    float gainWithoutCabinet = 1.0f;
};
