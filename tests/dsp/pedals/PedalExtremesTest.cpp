// Every modelled pedal at the ends of its knobs and beyond, in each voicing, with a clipping input:
// finite output near the ceiling, silence after silence, and recovery from a value that is not
// finite.
#include "dsp/board/PedalBoard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace
{
using grisal::dsp::PedalBoard;

constexpr double rate = 48000.0;
constexpr int block = 128;

// Every knob of pedal `index` at `value`, every switch at `mode`.
void setAll (PedalBoard& board, int index, float value, bool mode)
{
    switch (index)
    {
        case 0:
            board.scream.setParams (value, value, value, value, mode);
            break;
        case 1:
            board.snarl.setParams (value, value, value, value, mode);
            break;
        case 2:
            board.hyper.setParams (value, value, value, value, mode);
            break;
        case 3:
            board.chaos.setParams (value, value, value, value, value, mode);
            break;
        case 5:
            board.odx.setParams (value, value, value, value, mode);
            break;
        case 6:
            board.swole.setParams (value, value, value, value, mode, ! mode);
            break;
        case 7:
            board.zivIrod.setParams (value, value, value);
            break;
        case 8:
        {
            // As the processor converts the knobs.
            const float x = grisal::dsp::clampUnit (value);
            auto& vor = board.pog;
            vor.subGain = vor.upGain = vor.dryGain = 2.0f * x * x;
            vor.tone = x;
            vor.designFilters();
            break;
        }
        case 9:
        {
            const float x = grisal::dsp::clampUnit (value);
            auto& chorus = board.zorvChorus;
            chorus.target = {
                x * x, x, x, x, mode ? 1.0f : 0.0f, mode ? 10.0f : 1.0f, mode ? 0.19f : 1.0f, mode ? 0.31f : 1.0f, -0.2f
            };
            chorus.smoothed = chorus.target;
            chorus.snap = false;
            break;
        }
        default:
            break;
    }
}

// The soft ceiling each pedal's output stays under.
float ceilingOf (int index)
{
    return index == 7 ? grisal::dsp::PedalZivIrod::outputCeiling : index == 8 ? 1.41f : index == 9 ? 4.0f : 1.0f;
}

const char* nameOf (int index)
{
    static const char* names[] { "Scream", "Snarl", "Hyper",    "Chaos", "Merciless",
                                 "OD-X",   "Swole", "Ziv Irod", "VOR",   "ZORV Chorus" };
    return names[index];
}

constexpr int modelled[] { 0, 1, 2, 3, 5, 6, 7, 8, 9 };

struct Player
{
    Player (int index, float value, bool mode) : index (index)
    {
        board.prepare (rate, block);
        for (int k = 0; k < PedalBoard::numPedals; ++k)
            board.pedal (k).reset();
        board.chainCode = index + 1;
        board.pedal (index).playing = true;
        setAll (board, index, value, mode);
    }

    // Spans of a guitar-like tone (110 Hz with a few odd partials and a little noise) at a peak of
    // about 1.2 times `level`, or silence. Flush-to-zero on, as the processor plays.
    float play (int spans, float level, float& peakIn)
    {
        const juce::ScopedNoDenormals noDenormals;
        std::uniform_real_distribution<float> noise (-0.01f, 0.01f);
        float peak = 0.0f;
        juce::AudioBuffer<float> buffer (2, block);
        for (int span = 0; span < spans; ++span, position += block)
        {
            for (int i = 0; i < block; ++i)
                for (int ch = 0; ch < 2; ++ch)
                {
                    const double w = 0.0144 * (position + i);
                    const double tone = 0.8 * std::sin (w) + 0.3 * std::sin (3.0 * w) + 0.2 * std::sin (7.0 * w)
                                        + 0.1 * std::sin (13.0 * w);
                    buffer.setSample (ch, i, level * (static_cast<float> (tone) + noise (random)));
                }
            peakIn = std::max (peakIn, buffer.getMagnitude (0, block));
            board.process (buffer);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < block; ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        return std::numeric_limits<float>::infinity();
            peak = std::max (peak, buffer.getMagnitude (0, block));
        }
        return peak;
    }

    int index;
    PedalBoard board;
    std::mt19937 random { 5 };
    int position = 0;
};

TEST (PedalExtremes, ClippingInputAtTheEndsOfEveryKnob)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const int index : modelled)
        for (const float value : { 0.0f, 1.0f, -1.0f, 2.0f, nan })
            for (const bool mode : { false, true })
            {
                SCOPED_TRACE (testing::Message() << nameOf (index) << " knobs " << value << " mode " << mode);
                Player player (index, value, mode);
                float peakIn = 0.0f;
                const float peak = player.play (100, 1.0f, peakIn);
                ASSERT_TRUE (std::isfinite (peak));
                // The wet path stays under the ceiling but for the down-sampler's ringing; the dry
                // share of a partial mix is the input.
                EXPECT_LT (peak, std::max (ceilingOf (index), peakIn) * 1.25f);

                // Silence in: silence out once the tails have died away. (Resonant low sections at
                // the oversampled rate may keep a residue some 340 dB down, from the flushing of
                // their states.)
                if (! (value == 0.0f || value == 1.0f))
                    continue; // the others act as their limits
                // The Ziv Irod's input coupling has a time constant of 0.1 s.
                float unused = 0.0f;
                player.play (static_cast<int> ((index == 7 ? 3.0 : 2.0) * rate / block), 0.0f, unused);
                EXPECT_LT (player.play (1, 0.0f, unused), 1e-12f);
            }
}

TEST (PedalExtremes, AValueThatIsNotFiniteDoesNotLatchAPedal)
{
    for (const int index : modelled)
        for (const bool mode : { false, true })
        {
            SCOPED_TRACE (testing::Message() << nameOf (index) << " mode " << mode);
            Player player (index, 0.5f, mode);
            float peakIn = 0.0f;
            player.play (20, 0.3f, peakIn);

            juce::AudioBuffer<float> poisoned (2, block);
            poisoned.clear();
            poisoned.setSample (0, 7, std::numeric_limits<float>::quiet_NaN());
            poisoned.setSample (1, 9, std::numeric_limits<float>::infinity());
            player.board.process (poisoned);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < block; ++i)
                    ASSERT_TRUE (std::isfinite (poisoned.getSample (ch, i)));

            const float peak = player.play (40, 0.3f, peakIn);
            ASSERT_TRUE (std::isfinite (peak));
            EXPECT_GT (peak, 0.01f);
        }
}
} // namespace
