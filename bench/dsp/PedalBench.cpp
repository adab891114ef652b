// Real-time factors (seconds of audio per second of one core) of the pedals at 48 kHz in stereo
// blocks of 128 samples at their default knobs: each pedal alone in each voicing, and boards of
// four. The share of one core is 1 / realtime_factor.
#include "../BlockLoop.h"
#include "dsp/board/PedalBoard.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

namespace
{
using grisal::dsp::PedalBoard;

constexpr double rate = 48000.0;
constexpr int blockSize = 128;

// The knobs' defaults of the parameter layout; `mode` selects the pedal's other voicing.
void setDefaults (PedalBoard& board, int index, bool mode)
{
    switch (index)
    {
        case 0:
            board.scream.setParams (0.5f, 0.5f, 0.75f, 0.66f, mode);
            break;
        case 1:
            board.snarl.setParams (0.5f, 0.5f, 0.75f, 0.66f, mode);
            break;
        case 2:
            board.hyper.setParams (0.5f, 0.5f, 0.0f, 0.66f, mode);
            break;
        case 3:
            board.chaos.setParams (0.5f, 0.5f, 0.5f, 0.75f, 0.66f, mode);
            break;
        case 4:
            board.merciless.setParams (0.5f, 0.5f, 0.75f, 1.0f, false);
            break;
        case 5:
            board.odx.setParams (0.5f, 0.5f, 0.75f, 0.5f, mode);
            break;
        case 6:
            board.swole.setParams (0.75f, 0.5f, 0.5f, 0.66f, mode, true);
            break;
        case 7:
            board.zivIrod.setParams (0.5f, 0.5f, 0.5f);
            break;
        case 8:
            board.pog.designFilters();
            break;
        case 9:
            board.zorvChorus.target.vibrato = mode ? 1.0f : 0.0f;
            board.zorvChorus.smoothed = board.zorvChorus.target;
            board.zorvChorus.snap = false;
            break;
        default:
            break;
    }
}

// Plays the board with the pedals of `chainCode` on, from a looped stereo pluck.
void playBoard (benchmark::State& state, int chainCode, bool mode)
{
    PedalBoard board;
    board.prepare (rate, blockSize);
    const auto slots = PedalBoard::decodeChainCode (chainCode);
    for (int k = 0; k < PedalBoard::numPedals; ++k)
    {
        board.pedal (k).reset();
        setDefaults (board, k, mode);
        board.pedal (k).playing = std::find (slots.begin(), slots.end(), k) != slots.end();
    }
    board.chainCode = chainCode;

    juce::AudioBuffer<float> source (2, static_cast<int> (rate));
    for (int i = 0; i < source.getNumSamples(); ++i)
    {
        const double t = i / rate;
        const auto pluck =
            static_cast<float> (0.3 * std::exp (-3.0 * t) * std::sin (2.0 * 3.141592653589793 * 110.0 * t));
        source.setSample (0, i, pluck);
        source.setSample (1, i, 0.9f * pluck);
    }

    const juce::ScopedNoDenormals noDenormals;
    playInBlocks (state, source, blockSize, rate, [&] (juce::AudioBuffer<float>& block) { board.process (block); });
}

// One pedal alone: range 0 the board index, range 1 the voicing.
void pedalAlone (benchmark::State& state)
{
    playBoard (state, static_cast<int> (state.range (0)) + 1, state.range (1) != 0);
}

// Pedals in a row: range 0 the chain code, range 1 the voicing of all of them.
void board (benchmark::State& state)
{
    playBoard (state, static_cast<int> (state.range (0)), state.range (1) != 0);
}
} // namespace

// Scream, Snarl, Hyper, Chaos, Merciless, OD-X, Swole, Ziv Irod, VOR, ZORV Chorus (vibrato as its
// mode).
BENCHMARK (pedalAlone)->ArgNames ({ "pedal", "mode" })->ArgsProduct ({ { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }, { 0, 1 } });
// Every pedal off (the board's own cost); the four heaviest, Snarl, Chaos, Swole and Ziv Irod
// (0x8742); Scream, Snarl, Hyper and Chaos (0x4321); the Ziv Irod, VOR, ZORV Chorus and Chaos
// (0x4A98).
BENCHMARK (board)->ArgNames ({ "chain", "mode" })->ArgsProduct ({ { 0, 0x8742, 0x4321, 0x4A98 }, { 0, 1 } });

BENCHMARK_MAIN();
