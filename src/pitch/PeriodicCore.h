#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace dunmor::pitch::detail
{
// One input or output frame of one or two channels.
struct Frame
{
    float first = 0.0f;
    float second = 0.0f;
};

// State and analysis of the whole-semitone shifter. A full-rate history of the input is read by
// two heads moving at the pitch ratio; a low band decimated to about 4 kHz tracks the fundamental
// period (how far a head may jump without breaking the waveform) and a high band finds attacks
// (where a jump should land so that transients are neither doubled nor swallowed). The
// two-channel form analyses both channels together and shares one pair of heads, so both are
// shifted alike. Only `prepare` allocates.
struct PeriodicCore
{
    // Sizes and designs everything for the rate (clamped to 8 kHz … 768 kHz) and channel count
    // (clamped to 1 … 2), then clears. A rate that is not a positive finite number clears and
    // leaves the core unprepared.
    void prepare (double rate, int channelCount);

    // Clears the signal state; keeps sizes, tables, coefficients and the prepared state.
    void clear() noexcept;

    // One input frame in, one shifted frame out; C is the prepared channel count. The one-channel
    // form ignores the second input and gives a silent second output.
    template <int C> Frame step (Frame input, int semitones) noexcept;
    Frame step (Frame input, int semitones) noexcept
    {
        return channels == 2 ? step<2> (input, semitones) : step<1> (input, semitones);
    }

    // The step over n samples of up to two buffers, in place; a null buffer reads as silence and
    // is not written.
    void shiftInPlace (float* first, float* second, int n, int semitones) noexcept;

    // Analysis of the frame just written to the history.
    template <int C> void analyse (float x0, float x1) noexcept;
    void markAttack (std::int32_t ago) noexcept;
    template <int C> void estimatePeriod() noexcept;
    template <int C> double refineRawPeriod (double lag, bool tracking) noexcept;
    static double correlationDot (const double* a, const double* b) noexcept;

    static constexpr int decimatedLength = 1024;
    static constexpr int correlationLength = 128;
    static constexpr int largestLag = 300;
    static constexpr double lowestRate = 8000.0;
    static constexpr double highestRate = 768000.0;
    static constexpr int largestDecimation = 192; // round (highestRate / 4000)

    std::vector<float> ring0, ring1;
    std::array<float, decimatedLength> decimated0 {}, decimated1 {};
    float lowState[2][4] {};
    std::array<float, 2049> fadeTable {};
    std::vector<float> crossfadeCurve;
    std::array<double, 25> ratioTable {};
    double readPosition[2] {};
    float highState[2] {};
    float highCoeff = 0.0f;
    float highFastCoeff = 0.0f, highSlowCoeff = 0.0f;
    float highEnergySum = 0.0f;
    float highFast = 0.0f, highSlow = 0.0f;
    std::int32_t highHold = 0;
    bool highRising = false;
    std::uint64_t highRiseStart = 0;
    std::uint64_t markCount = 0;
    std::uint64_t lastMarkPosition = 0;
    std::uint64_t ringMask = 0;
    std::uint64_t writeIndex = 0;
    double sampleRate = 0.0;
    double decimatedRate = 0.0;
    double defaultPeriod = 0.0;
    double maxJump = 0.0;
    double period = 0.0;
    double candidatePeriod = 0.0;
    double ratio = 1.0;
    double refineConfidence = 0.0;
    float lowCoeff = 0.0f;
    float lowFastCoeff = 0.0f, lowSlowCoeff = 0.0f;
    float lowFast = 0.0f, lowSlow = 0.0f;
    std::int32_t channels = 1;
    std::int32_t decimation = 1;
    std::int32_t decimationCounter = 0;
    std::int32_t decimatedWrite = 0;
    std::int32_t decimatedFill = 0;
    std::int32_t minLag = 2, maxLag = 2;
    std::int32_t hop = 8, hopCounter = 0;
    std::int32_t lowHold = 0;
    std::int32_t stableCount = 0;
    std::int32_t appliedSemitones = 99;
    std::int32_t activeHead = 0;
    std::int32_t crossfadeLength = 8;
    std::int32_t guard = 12;
    std::int32_t crossfadePosition = 0;
    std::int32_t trackHold = 0;
    std::int32_t weakHoldCount = 0;
    bool locked = false;
    bool edgeHit = false;
    bool spliceRequest = false;
    bool lowRising = false;
    std::int32_t lowRiseCount = 0;
    std::int32_t spliceAge = 0;
    std::uint64_t sampleCount = 0;
    std::uint64_t lowAttackCount = 0;
    bool prepared = false;
    bool headsPending = true;
    bool crossfading = false;

private:
    double distance (int head) const noexcept;
    double wrap (double position) const noexcept;
    static float read (const std::vector<float>& ring, std::uint64_t mask, double position) noexcept;
};

extern template Frame PeriodicCore::step<1> (Frame, int) noexcept;
extern template Frame PeriodicCore::step<2> (Frame, int) noexcept;
extern template void PeriodicCore::analyse<1> (float, float) noexcept;
extern template void PeriodicCore::analyse<2> (float, float) noexcept;
extern template void PeriodicCore::estimatePeriod<1>() noexcept;
extern template void PeriodicCore::estimatePeriod<2>() noexcept;
extern template double PeriodicCore::refineRawPeriod<1> (double, bool) noexcept;
extern template double PeriodicCore::refineRawPeriod<2> (double, bool) noexcept;
} // namespace dunmor::pitch::detail
