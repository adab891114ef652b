#pragma once

#include "core/DecibelGainCache.h"

#include <cstdint>

class KAVAMPAudioProcessor;

// Copies the pedal and effect parameters of the span into the pedal board, its pedals and the
// effects board, and decides which pedals play. The setters notice unchanged values themselves;
// the Merciless and VOR conversions run here only when their knobs or the pedal's reset count
// moved.
class BoardParameterPush
{
public:
    void push (KAVAMPAudioProcessor& processor) noexcept;

private:
    struct MercilessCache
    {
        float drive = 0.0f, tone = 0.0f, level = 0.0f;
        std::int64_t resetCount = 0;
        bool valid = false;
    };

    struct VorCache
    {
        float sub = 0.0f, up = 0.0f, dry = 0.0f, tone = 0.0f;
        std::int64_t resetCount = 0;
        bool valid = false;
    };

    MercilessCache merciless;
    VorCache vor;
    // The chorus's calibrated levels change only with its switches.
    DecibelGainCache chorusDryGain;
    DecibelGainCache chorusWetGain;
};
