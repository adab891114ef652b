#pragma once

#include "dsp/pedals/PedalChaos.h"
#include "dsp/pedals/PedalHyper.h"
#include "dsp/pedals/PedalMerciless.h"
#include "dsp/pedals/PedalOdx.h"
#include "dsp/pedals/PedalPog.h"
#include "dsp/pedals/PedalScream.h"
#include "dsp/pedals/PedalSnarl.h"
#include "dsp/pedals/PedalSwole.h"
#include "dsp/pedals/PedalZivIrod.h"
#include "dsp/pedals/PedalZorvChorus.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>

namespace grisal::dsp
{
// The ten pedals in board order and the four slots that chain them.
//
// Chain code ("pedalChain"): four 4-bit fields, lowest = slot 1, each a pedal number 1..10 or 0.
// Older encodings: board code (base 7, pedals 1..6), slots code (base 5, pedals 1..4) and the
// order code (a row of kPedalOrders).
class PedalBoard
{
public:
    static constexpr int numPedals = 10;
    static constexpr int numSlots = 4;
    static constexpr int emptySlot = -1;

    static constexpr std::int32_t kDefaultChainCode = 1;
    static constexpr std::int32_t kDefaultBoardCode = 1;
    static constexpr std::int32_t kDefaultSlotsCode = 1;

    static const std::array<std::array<std::int32_t, 4>, 24> kPedalOrders;

    // Pedal index 0..9 (or emptySlot) per slot; a repeated pedal leaves the later slot empty.
    using Slots = std::array<int, numSlots>;

    PedalBoard() = default;

    // Prepares the ten pedals in board order; the processor resets them afterwards. Allocates.
    void prepare (double sampleRate, int blockSize);

    // Slot pedals first in slot order, then every other pedal so that one just switched off or
    // taken off the board can fade out.
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    PedalBase& pedal (int index) noexcept;

    static Slots decodeChainCode (int chainCode) noexcept;
    static int chainCodeFromBoardCode (int boardCode) noexcept;
    static int chainCodeFromSlotsCode (int slotsCode) noexcept;
    static int legacyOrderIndexFor (const Slots& slots) noexcept;

    static int encodeChainCode (const Slots& slots) noexcept;
    static int encodeBoardCode (const Slots& slots) noexcept;
    static int encodeSlotsCode (const Slots& slots) noexcept;

    PedalScream scream;
    PedalSnarl snarl;
    PedalHyper hyper;
    PedalChaos chaos;
    PedalMerciless merciless;
    PedalOdx odx;
    PedalSwole swole;
    PedalZivIrod zivIrod;
    PedalPog pog;
    PedalZorvChorus zorvChorus;

    std::int32_t chainCode = kDefaultChainCode;
};
} // namespace grisal::dsp
