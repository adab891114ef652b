#pragma once

#include <array>
#include <cstdint>

// The fixed thirteen-band voicing curve after the amp models, by host rate, amp variant
// (bank + 2 * boost) and whole gain position.
constexpr int kVoicingRateCount = 6;
constexpr int kVoicingVariantCount = 4;
constexpr int kVoicingPositionCount = 9;
constexpr int kVoicingSectionCount = 13;
constexpr int kVoicingGainCount =
    kVoicingRateCount * kVoicingVariantCount * kVoicingPositionCount * kVoicingSectionCount;

// The host rates the curve was made for.
constexpr std::array<float, kVoicingRateCount> kVoicingRates { 44100.0f, 48000.0f,  88200.0f,
                                                               96000.0f, 176400.0f, 192000.0f };

struct VoicingSection
{
    enum Kind : std::int32_t
    {
        lowShelf = 0,
        peak = 1,
        highShelf = 2
    };

    std::int32_t kind;
    float frequency;
    float q;
};

constexpr std::array<VoicingSection, kVoicingSectionCount> kVoicingSections { {
    { VoicingSection::lowShelf, 90.0f, 0.707f },
    { VoicingSection::peak, 125.0f, 1.3f },
    { VoicingSection::peak, 200.0f, 1.3f },
    { VoicingSection::peak, 315.0f, 1.3f },
    { VoicingSection::peak, 500.0f, 1.3f },
    { VoicingSection::peak, 800.0f, 1.3f },
    { VoicingSection::peak, 1250.0f, 1.3f },
    { VoicingSection::peak, 2000.0f, 1.3f },
    { VoicingSection::peak, 3150.0f, 1.3f },
    { VoicingSection::peak, 5000.0f, 1.3f },
    { VoicingSection::peak, 8000.0f, 1.2f },
    { VoicingSection::peak, 11000.0f, 1.2f },
    { VoicingSection::highShelf, 12000.0f, 0.707f },
} };

// Gains in dB, [rate][variant][position 1..9 as 0..8][section], the section fastest.
extern const std::array<float, kVoicingGainCount> kVoicingGainDb;

constexpr int voicingGainIndex (int rate, int variant, int position, int section) noexcept
{
    return ((rate * kVoicingVariantCount + variant) * kVoicingPositionCount + position) * kVoicingSectionCount
           + section;
}
