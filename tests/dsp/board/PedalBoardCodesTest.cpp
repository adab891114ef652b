/*
 * Pins down the conversions between four pedal slots and their integer codes, older forms
 * included. The older board codes are limited to their range and read one digit per slot from the
 * lowest up; a pedal that already appeared leaves its slot empty, and later pedals do not move up.
 * The order table is used both ways: a row becomes a chain code, and a slot list is reduced to a
 * row index.
 */
#include "dsp/board/PedalBoard.h"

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
    const Case cases[] {
        { 0, { E, E, E, E } },      { 1, { 0, E, E, E } },    { 0x1111, { 0, E, E, E } },
        { 0x4321, { 0, 1, 2, 3 } }, { 0xA9, { 8, 9, E, E } }, { 0xB1, { 0, E, E, E } },
        { 70000, { E, E, E, E } },  { -5, { E, E, E, E } },   { 0x0A05, { 4, E, 9, E } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (PedalBoard::decodeChainCode (c.code), c.slots) << c.code;
}

// The three older board codes and the order index written for them.
TEST (PedalBoardCodes, LegacyCodes)
{
    // The oldest boards chained pedals 1 to 4 in a row of the order table.
    const auto orderRow = [] (int row)
    {
        const auto& order = PedalBoard::kPedalOrders[static_cast<size_t> (row)];
        // Encoding adds one to each pedal index: row 12 holds 2, 0, 1, 3, so the digits from the
        // lowest up are 3, 1, 2, 4, which reads 0x4213.
        return PedalBoard::encodeChainCode ({ order[0], order[1], order[2], order[3] });
    };
    struct Case
    {
        const char* what;
        int converted, expected;
    };
    // A repeat leaves a gap: 5 + 5 * 49 + 2 * 343 = 936 has the base 7 digits 5, 0, 5, 2, the
    // second 5 turns into 0 and the 2 stays in the fourth place, hence 0x2005.
    const Case cases[] {
        { "pedalBoard 2400: digits 6, 6, 6, 6", PedalBoard::chainCodeFromBoardCode (2400), 0x0006 },
        { "pedalBoard 2401 is limited to 2400", PedalBoard::chainCodeFromBoardCode (2401), 0x0006 },
        { "pedalBoard -5 is limited to 0", PedalBoard::chainCodeFromBoardCode (-5), 0 },
        { "pedalBoard 1", PedalBoard::chainCodeFromBoardCode (1), 1 },
        { "pedalBoard digits 3, 2, 1", PedalBoard::chainCodeFromBoardCode (3 + 2 * 7 + 1 * 49), 0x123 },
        { "pedalBoard digits 5, 0, 5, 2", PedalBoard::chainCodeFromBoardCode (5 + 5 * 49 + 2 * 343), 0x2005 },
        { "pedalSlots 1", PedalBoard::chainCodeFromSlotsCode (1), 1 },
        { "pedalSlots 624: digits 4, 4, 4, 4", PedalBoard::chainCodeFromSlotsCode (624), 4 },
        { "pedalSlots 625 is limited to 624", PedalBoard::chainCodeFromSlotsCode (625), 4 },
        { "pedalSlots digits 2, 0, 4, 1", PedalBoard::chainCodeFromSlotsCode (2 + 4 * 25 + 1 * 125), 0x1402 },
        { "pedalOrder 0", orderRow (0), 0x4321 },
        { "pedalOrder 12: 2, 0, 1, 3", orderRow (12), 0x4213 },
        { "pedalOrder 23", orderRow (23), 0x1234 },
        { "order of an empty board", PedalBoard::legacyOrderIndexFor ({ E, E, E, E }), 0 },
        { "order of 3, 2, 1, 0", PedalBoard::legacyOrderIndexFor ({ 3, 2, 1, 0 }), 23 },
        { "order of 1, 1, 9, 0: list 1, 0, 2, 3", PedalBoard::legacyOrderIndexFor ({ 1, 1, 9, 0 }), 6 },
        { "order of 2, -, 0, 7: list 2, 0, 1, 3", PedalBoard::legacyOrderIndexFor ({ 2, E, 0, 7 }), 12 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.converted, c.expected) << c.what;

    // A full permutation has nothing to drop or append, so its index must lead back to the row it
    // came from.
    for (int row = 0; row < 24; ++row)
    {
        const auto& order = PedalBoard::kPedalOrders[static_cast<size_t> (row)];
        EXPECT_EQ (PedalBoard::legacyOrderIndexFor ({ order[0], order[1], order[2], order[3] }), row);
    }
}

TEST (PedalBoardCodes, OrderTableIsEveryPermutationInLexicographicOrder)
{
    EXPECT_EQ (PedalBoard::kPedalOrders.front(), (std::array<std::int32_t, 4> { 0, 1, 2, 3 }));
    EXPECT_EQ (PedalBoard::kPedalOrders[1], (std::array<std::int32_t, 4> { 0, 1, 3, 2 }));
    EXPECT_EQ (PedalBoard::kPedalOrders[6], (std::array<std::int32_t, 4> { 1, 0, 2, 3 }));
    EXPECT_EQ (PedalBoard::kPedalOrders.back(), (std::array<std::int32_t, 4> { 3, 2, 1, 0 }));
    EXPECT_TRUE (std::is_sorted (PedalBoard::kPedalOrders.begin(), PedalBoard::kPedalOrders.end()));
    // Sorted order still allows equal neighbours; finding none makes the rows strictly ascending
    // and so all different.
    EXPECT_EQ (std::adjacent_find (PedalBoard::kPedalOrders.begin(), PedalBoard::kPedalOrders.end()),
               PedalBoard::kPedalOrders.end());
}

TEST (PedalBoardCodes, EncodersKeepOnlyWhatEachCodeCanHold)
{
    const PedalBoard::Slots board { 8, 5, 2, E }; // VOR, OD-X, Hyper
    EXPECT_EQ (PedalBoard::encodeChainCode (board), 0x369);
    EXPECT_EQ (PedalBoard::encodeBoardCode (board), 6 * 7 + 3 * 49);
    // Base 5 holds digits up to 4: pedals 8 and 5 would need 9 and 6 and become 0, while pedal 2
    // keeps digit 3 in the third place, worth 25.
    EXPECT_EQ (PedalBoard::encodeSlotsCode (board), 3 * 25);
    EXPECT_EQ (PedalBoard::decodeChainCode (PedalBoard::encodeChainCode (board)), board);
}
} // namespace
