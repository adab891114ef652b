// The board runs the slot pedals in slot order, lets every other pedal finish its fade-out and is
// bit-transparent once no pedal plays; every one of the ten plays in every slot.
#include "dsp/board/PedalBoard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{
using grisal::dsp::PedalBoard;

constexpr double rate = 48000.0;
constexpr int block = 128;

juce::AudioBuffer<float> guitarSpan (int index)
{
    juce::AudioBuffer<float> buffer (2, block);
    std::mt19937 random (static_cast<unsigned> (index));
    std::uniform_real_distribution<float> noise (-0.01f, 0.01f);
    for (int i = 0; i < block; ++i)
    {
        const double t = (index * block + i) / rate;
        const auto x =
            static_cast<float> (0.4 * std::sin (6.283185307179586 * 146.8 * t) * std::exp (-2.0 * std::fmod (t, 1.0)));
        buffer.setSample (0, i, x + noise (random));
        buffer.setSample (1, i, 0.8f * x + noise (random));
    }
    return buffer;
}

struct Board
{
    Board()
    {
        board.prepare (rate, block);
        for (int k = 0; k < PedalBoard::numPedals; ++k)
            board.pedal (k).reset();
        board.scream.setParams (0.5f, 0.5f, 0.75f, 0.66f, false);
        board.snarl.setParams (0.5f, 0.5f, 0.75f, 0.66f, false);
        board.chaos.setParams (0.5f, 0.5f, 0.5f, 0.75f, 0.66f, false);
    }

    // Plays the slot pedals the way the processor switches them: on and in the chain.
    void play (int chainCode, juce::AudioBuffer<float>& buffer)
    {
        board.chainCode = chainCode;
        const auto slots = PedalBoard::decodeChainCode (chainCode);
        for (int k = 0; k < PedalBoard::numPedals; ++k)
            board.pedal (k).playing = std::find (slots.begin(), slots.end(), k) != slots.end();
        board.process (buffer);
    }

    PedalBoard board;
};

bool identical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (a.getSample (ch, i) != b.getSample (ch, i))
                return false;
    return true;
}

// Pedals taken off the board (or switched off) finish their fade-out on the passing signal; then
// the board leaves every bit alone.
TEST (PedalBoard, WithNoPedalPlayingTheBoardIsBitTransparent)
{
    Board board;
    for (int span = 0; span < 20; ++span)
    {
        auto buffer = guitarSpan (span);
        const auto input = buffer;
        board.play (0, buffer);
        ASSERT_TRUE (identical (buffer, input)) << span;
    }

    for (int span = 0; span < 20; ++span)
    {
        auto buffer = guitarSpan (span);
        board.play (0x421, buffer);
    }
    // The 8 ms one-pole fade settles within 1e-5.
    const int fadeSpans = static_cast<int> (std::ceil (0.008 * rate * std::log (1e5) / block));
    for (int span = 0; span <= fadeSpans + 1; ++span)
    {
        auto buffer = guitarSpan (span);
        const auto input = buffer;
        board.play (0, buffer);
        if (span == 0)
        {
            EXPECT_FALSE (identical (buffer, input)) << "the pedals fade out";
        }
        else if (span > fadeSpans)
        {
            EXPECT_TRUE (identical (buffer, input)) << span;
        }
    }
}

// The slot order is the signal's order: the board equals boards of one slot each played one after
// the other; the reversed order sounds different; a pedal repeated in later slots plays once.
TEST (PedalBoard, RunsTheSlotsInOrder)
{
    Board both, first, second, reversed, repeated, screamOnly;
    float difference = 0.0f;
    for (int span = 0; span < 40; ++span)
    {
        auto board = guitarSpan (span);
        both.play (0x21, board);

        auto chained = guitarSpan (span);
        first.play (0x1, chained);
        second.play (0x2, chained);
        ASSERT_TRUE (identical (board, chained)) << span;

        auto other = guitarSpan (span);
        reversed.play (0x12, other);
        for (int i = 0; i < block; ++i)
            difference = std::max (difference, std::abs (other.getSample (0, i) - board.getSample (0, i)));

        auto once = guitarSpan (span);
        repeated.play (0x1111, once);
        auto single = guitarSpan (span);
        screamOnly.play (0x1, single);
        ASSERT_TRUE (identical (once, single)) << span;
    }
    EXPECT_GT (difference, 1e-3f);
}

// Each pedal in each of the four slots, its neighbours rotating through the other nine: the board
// plays like single-slot boards in a row, and every pedal changes the signal.
TEST (PedalBoard, EveryPedalPlaysInEverySlot)
{
    // Past the octave's start span, so that its voices play too.
    const int spans = static_cast<int> (0.1 * rate / block);
    for (int first = 0; first < PedalBoard::numPedals; ++first)
    {
        PedalBoard::Slots slots {};
        for (int slot = 0; slot < PedalBoard::numSlots; ++slot)
            slots[static_cast<size_t> (slot)] = (first + slot) % PedalBoard::numPedals;
        const int chainCode = PedalBoard::encodeChainCode (slots);
        SCOPED_TRACE (testing::Message() << "chain " << std::hex << chainCode);

        Board board;
        std::array<Board, PedalBoard::numSlots> singles;
        std::array<float, PedalBoard::numSlots> change {};
        for (int span = 0; span < spans; ++span)
        {
            auto played = guitarSpan (span);
            board.play (chainCode, played);

            auto chained = guitarSpan (span);
            for (int slot = 0; slot < PedalBoard::numSlots; ++slot)
            {
                const auto before = chained;
                singles[static_cast<size_t> (slot)].play (slots[static_cast<size_t> (slot)] + 1, chained);
                for (int i = 0; i < block; ++i)
                    change[static_cast<size_t> (slot)] =
                        std::max (change[static_cast<size_t> (slot)],
                                  std::abs (chained.getSample (0, i) - before.getSample (0, i)));
            }
            ASSERT_TRUE (identical (played, chained)) << span;
            for (int i = 0; i < block; ++i)
                ASSERT_TRUE (std::isfinite (played.getSample (0, i)) && std::isfinite (played.getSample (1, i)));
        }
        for (int slot = 0; slot < PedalBoard::numSlots; ++slot)
            EXPECT_GT (change[static_cast<size_t> (slot)], 1e-3f) << "slot " << slot + 1;
    }
}
} // namespace
