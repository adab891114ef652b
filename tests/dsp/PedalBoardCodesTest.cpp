/*
 * Checks the integer codes that store which pedal sits in which of four slots. A chain code has
 * one hexadecimal digit per slot, lowest digit first, holding 0 for empty or the pedal index plus
 * one. Older codes in base 7 and base 5 are converted to it, and an order index picks a row of the
 * permutation table. The functions are called without a board object, so the tests share no state.
 */
#include "dsp/PedalBoard.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using grisal::dsp::PedalBoard;
constexpr int E = PedalBoard::emptySlot;

TEST (PedalBoardCodes, DecodesChainCodeWithFirstOccurrenceWinning)
{
    struct Case
    {
        int code;
        PedalBoard::Slots slots;
    };
    // 0xA9 gives slot digits 9 and 10, hence pedals 8 and 9; digit 11 in 0xB1 names no pedal and
    // leaves its slot empty. 70000 does not fit four hexadecimal digits and empties the board
    // instead of being cut to its low ones.
    const Case cases[] {
        { 0, { E, E, E, E } },      { 1, { 0, E, E, E } },    { 0x1111, { 0, E, E, E } },
        { 0x4321, { 0, 1, 2, 3 } }, { 0xA9, { 8, 9, E, E } }, { 0xB1, { 0, E, E, E } },
        { 70000, { E, E, E, E } },  { -5, { E, E, E, E } },   { 0x0A05, { 4, E, 9, E } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (PedalBoard::decodeChainCode (c.code), c.slots) << c.code;
}

TEST (PedalBoardCodes, ConvertsOlderCodes)
{
    struct Case
    {
        int (*convert) (int) noexcept;
        int code;
        int chain;
    };
    const Case cases[] {
        { PedalBoard::chainCodeFromBoardCode, 2400, 0x0006 },
        { PedalBoard::chainCodeFromBoardCode, 2401, 0x0006 },
        { PedalBoard::chainCodeFromBoardCode, -5, 0 },
        { PedalBoard::chainCodeFromBoardCode, 1, 1 },
        // digits 3, 2, 1 (lowest first): pedal 3, then 2, then 1
        { PedalBoard::chainCodeFromBoardCode, 3 + 2 * 7 + 1 * 49, 0x123 },
        { PedalBoard::chainCodeFromSlotsCode, 1, 1 },
        { PedalBoard::chainCodeFromSlotsCode, 624, 4 },
        { PedalBoard::chainCodeFromSlotsCode, 2 + 0 * 5 + 4 * 25 + 1 * 125, 0x1402 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.convert (c.code), c.chain) << c.code;
}

TEST (PedalBoardCodes, OrderTableIsEveryPermutationInLexicographicOrder)
{
    EXPECT_EQ (PedalBoard::kPedalOrders.front(), (std::array<std::int32_t, 4> { 0, 1, 2, 3 }));
    EXPECT_EQ (PedalBoard::kPedalOrders[1], (std::array<std::int32_t, 4> { 0, 1, 3, 2 }));
    EXPECT_EQ (PedalBoard::kPedalOrders[6], (std::array<std::int32_t, 4> { 1, 0, 2, 3 }));
    EXPECT_EQ (PedalBoard::kPedalOrders.back(), (std::array<std::int32_t, 4> { 3, 2, 1, 0 }));
    EXPECT_TRUE (std::is_sorted (PedalBoard::kPedalOrders.begin(), PedalBoard::kPedalOrders.end()));
    EXPECT_EQ (std::adjacent_find (PedalBoard::kPedalOrders.begin(), PedalBoard::kPedalOrders.end()),
               PedalBoard::kPedalOrders.end());
}

TEST (PedalBoardCodes, LegacyOrderIndex)
{
    EXPECT_EQ (PedalBoard::legacyOrderIndexFor ({ E, E, E, E }), 0);
    EXPECT_EQ (PedalBoard::legacyOrderIndexFor ({ 3, 2, 1, 0 }), 23);
    // Pedals 1 and 0 count once each, 9 is outside the table's 0 to 3, and the absent 2 and 3
    // follow in ascending order: row 1, 0, 2, 3.
    EXPECT_EQ (PedalBoard::legacyOrderIndexFor ({ 1, 1, 9, 0 }), 6);
    EXPECT_EQ (PedalBoard::legacyOrderIndexFor ({ 2, E, 0, 7 }), 12);
}

TEST (PedalBoardCodes, EncodersKeepOnlyWhatEachCodeCanHold)
{
    const PedalBoard::Slots board { 8, 5, 2, E }; // VOR, OD-X, Hyper
    EXPECT_EQ (PedalBoard::encodeChainCode (board), 0x369);
    // Pedal 8 would need digit 9, too big for base 7, so its place stays 0.
    EXPECT_EQ (PedalBoard::encodeBoardCode (board), 6 * 7 + 3 * 49);
    EXPECT_EQ (PedalBoard::encodeSlotsCode (board), 3 * 25);
    EXPECT_EQ (PedalBoard::decodeChainCode (PedalBoard::encodeChainCode (board)), board);
}
} // namespace
