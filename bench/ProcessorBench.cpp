// Real-time factor of the whole processor (seconds of audio per second of CPU) at 48 kHz in
// stereo blocks of 128 samples, for named configurations. Add a configuration for every stage
// that brings a heavy way of playing.
#include "core/PluginProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <cmath>
#include <utility>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 128;

using Settings = std::vector<std::pair<const char*, float>>;

void playConfiguration (benchmark::State& state, const Settings& settings)
{
    KAVAMPAudioProcessor processor;
    for (const auto& [id, value] : settings)
        if (auto* parameter = processor.parameters.getParameter (id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    processor.prepareToPlay (sampleRate, blockSize);

    // A decaying 110 Hz pluck with a little noise, one second long, played in a loop.
    juce::AudioBuffer<float> source (2, static_cast<int> (sampleRate));
    juce::Random random (7);
    for (int i = 0; i < source.getNumSamples(); ++i)
    {
        const auto t = i / sampleRate;
        const auto pluck = static_cast<float> (0.5 * std::exp (-3.0 * t)
                                               * std::sin (2.0 * juce::MathConstants<double>::pi * 110.0 * t));
        for (int ch = 0; ch < 2; ++ch)
            source.setSample (ch, i, pluck + 0.001f * (random.nextFloat() - 0.5f));
    }

    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    int position = 0;
    for (auto _ : state)
    {
        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, source, ch, position, blockSize);
        position = (position + blockSize) % (source.getNumSamples() - blockSize);
        processor.processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }

    // As a rate over CPU time: seconds of audio per second of processing.
    state.counters["realtime_factor"] = benchmark::Counter (
        static_cast<double> (state.iterations()) * blockSize / sampleRate, benchmark::Counter::kIsRate);
    processor.releaseResources();
}

const Settings allBypassed {
    { "bypass", 1.0f }, { "ampbypass", 1.0f }, { "pedalbypass", 1.0f }, { "fxbypass", 1.0f }, { "gatebypass", 1.0f }
};
const Settings defaultPreset {};
} // namespace

BENCHMARK_CAPTURE (playConfiguration, all_bypassed, allBypassed);
BENCHMARK_CAPTURE (playConfiguration, default_preset, defaultPreset);

// The parameter trees expect the framework's message manager.
int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI framework;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
