// Real-time factors (seconds of audio per second of one core) of the effects board's members,
// each alone and all together, in stereo blocks of 128 samples at 48 kHz, every option that
// costs something switched on.
#include "../BlockLoop.h"
#include "dsp/fx/FxBoard.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>

namespace
{
using grisal::dsp::FxBoard;

constexpr double sampleRate = 48000.0;
// The prepare calls and the playback loop both use this size, so no block is longer than the
// members were prepared for.
constexpr int blockSize = 128;

void echoOn (FxBoard& fx)
{
    auto& echo = fx.echo;
    echo.enabled = true;
    echo.modulation = true;
    echo.lofi = true;
    echo.stereo = true;
    echo.setPingPongTarget (1.0f);
    echo.feedback = 0.8f;
    echo.mix = 0.5f;
    // The delay is counted in samples: 0.35 s at 48 kHz gives 16800.
    echo.delay = 0.35f * static_cast<float> (sampleRate);
}

void chamberOn (FxBoard& fx)
{
    auto& chamber = fx.chamber;
    chamber.enabled = true;
    chamber.dark = true;
    chamber.reverse = true;
    chamber.shimmer = 0.7f;
    chamber.updateGains();
    chamber.setParams (0.7f, 0.5f, 0.6f, grisal::dsp::FxChamber::hall);
    chamber.setStereoTarget (1.0f);
}

void contourOn (FxBoard& fx)
{
    auto& contour = fx.contour;
    contour.enabled = true;
    // Even bands get 4 and odd ones -3, so none is left at a gain of zero.
    for (int band = 0; band < grisal::dsp::FxContour::numBands; ++band)
        contour.setBandGain (band, band % 2 == 0 ? 4.0f : -3.0f);
    contour.highPassHz = 80.0f;
    contour.lowPassHz = 9000.0f;
}

void postDynamicsOn (FxBoard& fx)
{
    auto& post = fx.postDynamics;
    post.dechugActive = true;
    post.dechugDepthDb = -30.0f;
    post.deharshActive = true;
    post.deharshAmount = 0.8f;
}

// Each helper touches only its own member, so their order does not matter.
void everythingOn (FxBoard& fx)
{
    echoOn (fx);
    chamberOn (fx);
    contourOn (fx);
    postDynamicsOn (fx);
}

void playBoard (benchmark::State& state, const std::function<void (FxBoard&)>& switchOn)
{
    FxBoard fx;
    fx.echo.prepare (sampleRate, blockSize);
    fx.chamber.prepare (sampleRate, blockSize);
    fx.contour.prepare (sampleRate, blockSize);
    fx.postDynamics.prepare (sampleRate);
    fx.reset();
    // Switching on comes last, so that neither prepare nor reset can overwrite the chosen
    // settings.
    switchOn (fx);

    // A decaying pluck with a few harmonics, different on each side, one second in a loop.
    juce::AudioBuffer<float> source (2, static_cast<int> (sampleRate));
    for (int i = 0; i < source.getNumSamples(); ++i)
    {
        const double t = i / sampleRate;
        for (int ch = 0; ch < 2; ++ch)
        {
            double v = 0.0;
            // Harmonics weighted 1/h: 110, 220, 330 and 440 Hz on the left, 111, 222, 333 and 444
            // Hz on the right. The sum stays below 2.09, so the scaled peak stays below 0.63.
            for (int h = 1; h <= 4; ++h)
                v += std::sin (2.0 * juce::MathConstants<double>::pi * (110.0 + ch) * h * t) / h;
            source.setSample (ch, i, static_cast<float> (0.3 * std::exp (-3.0 * t) * v));
        }
    }

    // The position wraps at 48000 - 128 = 47872, which is 374 whole blocks, so the source's last
    // 128 samples are not played. The board is not reset at the wrap, and its state carries over.
    playInBlocks (state, source, blockSize, sampleRate, [&] (juce::AudioBuffer<float>& block) { fx.process (block); });
}
} // namespace

// The baseline: the board as reset leaves it, with no settings applied.
BENCHMARK_CAPTURE (playBoard, all_off, [] (FxBoard&) {});
BENCHMARK_CAPTURE (playBoard, echo, echoOn);
BENCHMARK_CAPTURE (playBoard, chamber, chamberOn);
BENCHMARK_CAPTURE (playBoard, contour, contourOn);
BENCHMARK_CAPTURE (playBoard, post_dynamics, postDynamicsOn);
// To compare with the single members, add reciprocals, not factors: factors of 100 and 50 mean 1%
// and 2% of a core, together 3%.
BENCHMARK_CAPTURE (playBoard, whole_board, everythingOn);

BENCHMARK_MAIN();
