#pragma once

#include "core/chain/DecibelGainCache.h"
#include "core/chain/RawValue.h"
#include "core/parameters/ExpansionParameters.h"
#include "dsp/board/PedalBoard.h"
#include "dsp/fx/FxBoard.h"

#include <array>
#include <cstdint>

// Copies the pedal and effect parameters of the span into the pedal board, its pedals and the
// effects board, and decides which pedals play. The setters notice unchanged values themselves;
// the Merciless and VOR conversions run here only when their knobs or the pedal's reset count
// moved.
class BoardParameterPush
{
public:
    using RawValue = ::RawValue;

    // Per pedal number 1..10: on switch, five knob slots (slot 5 the mix where there is one),
    // two switch slots; empty slots hold null.
    using PedalControlRow = std::array<RawValue*, 8>;
    using PedalControls = std::array<PedalControlRow, grisal::dsp::PedalBoard::numPedals>;

    struct EffectValues
    {
        RawValue* fx1On = nullptr;
        RawValue* fx1Time = nullptr;
        RawValue* fx1Feedback = nullptr;
        RawValue* fx1Tone = nullptr;
        RawValue* fx1Mix = nullptr;
        RawValue* fx1Sync = nullptr;
        RawValue* fx1PingPong = nullptr;
        RawValue* fx1Width = nullptr;
        RawValue* fx2On = nullptr;
        RawValue* fx2Decay = nullptr;
        RawValue* fx2Tone = nullptr;
        RawValue* fx2Blend = nullptr;
        RawValue* fx2Type = nullptr;
        RawValue* fx2Shimmer = nullptr;
        RawValue* fx3On = nullptr;
        RawValue* eqHighPass = nullptr;
        RawValue* eqLowPass = nullptr;
        std::array<RawValue*, grisal::dsp::FxContour::numBands> fx3Bands {};
    };

    // What one push reads; the pointers are the parameter tree's raw values.
    struct Sources
    {
        const PedalControls& pedals;
        const EffectValues& effects;
        const zorvamp::ExpansionParameters& expansion;
        const RawValue* pedalChain;
        const RawValue* irenable;
    };

    // hostTempo: the tempo in bpm the echo follows when synced (the processor keeps the last
    // one the host reported).
    void push (const Sources& sources, grisal::dsp::PedalBoard& board, grisal::dsp::FxBoard& fxBoard,
               double hostTempo) noexcept;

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
