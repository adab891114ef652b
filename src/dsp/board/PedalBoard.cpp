/*
 * Runs the pedals and converts slot layouts to and from packed integers. In each code a digit
 * holds the pedal index plus one, lowest digit first, with zero for an empty slot; the older bases
 * are read into slots and written out again as a chain code. process() decodes chainCode on every
 * call, so a changed code applies from the next span.
 */
#include "dsp/board/PedalBoard.h"

#include <algorithm>

namespace grisal::dsp
{
namespace
{
// Reads `numSlots` digits of `base`, lowest first, each a pedal number 1..maxPedal.
int chainCodeFromDigits (int code, int base, int maxPedal) noexcept
{
    PedalBoard::Slots slots;
    std::array<bool, PedalBoard::numPedals> taken {};
    for (auto& slot : slots)
    {
        // In base 7, code 15 gives the digits 1, 2, 0, 0: slots 0 and 1 hold pedals 0 and 1, and
        // the chain code is 1 + 2 * 16 = 33.
        const int digit = code % base;
        code /= base;
        slot = PedalBoard::emptySlot;
        if (digit >= 1 && digit <= maxPedal && ! taken[static_cast<size_t> (digit - 1)])
        {
            slot = digit - 1;
            taken[static_cast<size_t> (slot)] = true;
        }
    }
    return PedalBoard::encodeChainCode (slots);
}

int encodeDigits (const PedalBoard::Slots& slots, int base, int pedalLimit) noexcept
{
    int code = 0;
    int weight = 1;
    for (const int slot : slots)
    {
        if (slot >= 0 && slot < pedalLimit)
            code += (slot + 1) * weight;
        // The weight advances for skipped slots too, so later pedals keep their place: slots { 6,
        // 0, -1, -1 } become board code 7, as pedal 6 does not fit.
        weight *= base;
    }
    return code;
}

constexpr std::array<std::array<std::int32_t, 4>, 24> makePedalOrders()
{
    std::array<std::array<std::int32_t, 4>, 24> rows {};
    size_t row = 0;
    for (std::int32_t a = 0; a < 4; ++a)
        for (std::int32_t b = 0; b < 4; ++b)
            for (std::int32_t c = 0; c < 4; ++c)
            {
                if (a == b || a == c || b == c)
                    continue;
                // The four indices sum to 6, so the last follows from the others. Rows come out in
                // ascending order, and their position is the order code, so the loops must keep
                // their nesting.
                rows[row++] = { a, b, c, 6 - a - b - c };
            }
    return rows;
}
} // namespace

const std::array<std::array<std::int32_t, 4>, 24> PedalBoard::kPedalOrders = makePedalOrders();

void PedalBoard::prepare (double sampleRate, int blockSize)
{
    scream.prepare (sampleRate, blockSize);
    snarl.prepare (sampleRate, blockSize);
    hyper.prepare (sampleRate, blockSize);
    chaos.prepare (sampleRate, blockSize);
    merciless.prepare (sampleRate, blockSize);
    odx.prepare (sampleRate, blockSize);
    swole.prepare (sampleRate, blockSize);
    zivIrod.prepare (sampleRate, blockSize);
    pog.prepare (sampleRate, blockSize);
    zorvChorus.prepare (sampleRate, blockSize);
}

PedalBase& PedalBoard::pedal (int index) noexcept
{
    // These numbers are the chain code digits minus one; renumbering would make existing codes
    // select other pedals. An index outside 0..8 lands on the last pedal.
    switch (index)
    {
        case 0:
            return scream;
        case 1:
            return snarl;
        case 2:
            return hyper;
        case 3:
            return chaos;
        case 4:
            return merciless;
        case 5:
            return odx;
        case 6:
            return swole;
        case 7:
            return zivIrod;
        case 8:
            return pog;
        default:
            return zorvChorus;
    }
}

void PedalBoard::process (juce::AudioBuffer<float>& buffer) noexcept
{
    // Decoding never repeats a pedal, so with the second loop each one processes the buffer
    // exactly once per call.
    const auto slots = decodeChainCode (chainCode);
    std::array<bool, numPedals> onBoard {};

    for (const int slot : slots)
    {
        if (slot == emptySlot)
            continue;
        onBoard[static_cast<size_t> (slot)] = true;
        pedal (slot).process (buffer);
    }

    for (int index = 0; index < numPedals; ++index)
        if (! onBoard[static_cast<size_t> (index)])
            pedal (index).process (buffer);
}

PedalBoard::Slots PedalBoard::decodeChainCode (int code) noexcept
{
    // The limit is four digits of 15. Digits 11 to 15 name no pedal and decode as empty, and a
    // negative code becomes an empty board.
    code = std::clamp (code, 0, 65535);
    Slots slots;
    std::array<bool, numPedals> taken {};
    for (auto& slot : slots)
    {
        const int index = (code & 0xF) - 1;
        code >>= 4;
        slot = emptySlot;
        if (index >= 0 && index < numPedals && ! taken[static_cast<size_t> (index)])
        {
            slot = index;
            taken[static_cast<size_t> (index)] = true;
        }
    }
    return slots;
}

int PedalBoard::chainCodeFromBoardCode (int boardCode) noexcept
{
    // 2400 is 7^4 - 1, the largest four-digit code. Anything above it reads as 6, 6, 6, 6, which
    // leaves pedal 5 in the first slot only.
    return chainCodeFromDigits (std::clamp (boardCode, 0, 2400), 7, 6);
}

int PedalBoard::chainCodeFromSlotsCode (int slotsCode) noexcept
{
    return chainCodeFromDigits (std::clamp (slotsCode, 0, 624), 5, 4);
}

int PedalBoard::legacyOrderIndexFor (const Slots& slots) noexcept
{
    std::array<std::int32_t, 4> order {};
    size_t length = 0;
    const auto contains = [&] (int value)
    {
        // Searches just the filled part; the zeros behind it would otherwise count as pedal 0.
        return std::find (order.begin(), order.begin() + static_cast<long> (length), value)
               != order.begin() + static_cast<long> (length);
    };

    for (const int slot : slots)
        if (slot >= 0 && slot <= 3 && ! contains (slot))
            order[length++] = slot;

    // Missing pedals follow in ascending order, so the result is a full permutation and the search
    // below finds its row. Slots { 2, -1, 7, 0 } give 2, 0, 1, 3, which is row 12.
    for (int value = 0; value <= 3; ++value)
        if (! contains (value))
            order[length++] = value;

    const auto row = std::find (kPedalOrders.begin(), kPedalOrders.end(), order);
    return static_cast<int> (row - kPedalOrders.begin());
}

int PedalBoard::encodeChainCode (const Slots& slots) noexcept
{
    return encodeDigits (slots, 16, numPedals);
}

int PedalBoard::encodeBoardCode (const Slots& slots) noexcept
{
    return encodeDigits (slots, 7, 6);
}

int PedalBoard::encodeSlotsCode (const Slots& slots) noexcept
{
    return encodeDigits (slots, 5, 4);
}
} // namespace grisal::dsp
