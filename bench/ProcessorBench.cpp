// Real-time factor of the whole processor (seconds of audio per second of CPU) in blocks of 128
// samples, for named configurations, with the amp models of the archive the build ships. Add a
// configuration for every stage that brings a heavy way of playing.
#include "assets/AssetArchive.h"
#include "core/PluginProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <cmath>
#include <utility>
#include <vector>

namespace
{
constexpr int blockSize = 128;

using Settings = std::vector<std::pair<const char*, float>>;

// The benchmark has no bundle around it: the models come straight from the built archive.
std::unique_ptr<juce::InputStream> shippedModel (const juce::String& name)
{
    static const auto archive = AssetArchive::open (juce::File (KAV_ASSET_ARCHIVE));
    const auto& block = archive->get ("legacy/" + name);
    return block.getSize() > 0 ? std::make_unique<juce::MemoryInputStream> (block, false) : nullptr;
}

struct Layout
{
    double sampleRate = 48000.0;
    int inputs = 2;
    int outputs = 2;
};

void playConfiguration (benchmark::State& state, const Settings& settings, const Layout layout)
{
    const double sampleRate = layout.sampleRate;
    KAVAMPAudioProcessor processor;
    const auto set = [] (int channels)
    { return channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo(); };
    juce::AudioProcessor::BusesLayout buses;
    buses.inputBuses.add (set (layout.inputs));
    buses.outputBuses.add (set (layout.outputs));
    if (! processor.setBusesLayout (buses))
    {
        state.SkipWithError ("layout refused");
        return;
    }
    processor.ampModelAssets = shippedModel;
    for (const auto& [id, value] : settings)
        if (auto* parameter = processor.parameters.getParameter (id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    processor.prepareToPlay (sampleRate, blockSize);

    // A decaying 110 Hz pluck with a little noise of its own in each channel (so a stereo input
    // plays in true stereo), one second long, played in a loop.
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
    // What played: an amp window, and the amp stage in true stereo at the end.
    state.counters["amp_window"] = processor.ampWindows.published() != nullptr ? 1.0 : 0.0;
    state.counters["true_stereo"] = processor.ampStage.stereo.mode == 2 ? 1.0 : 0.0;
    processor.releaseResources();
}

const Settings allBypassed {
    { "bypass", 1.0f }, { "ampbypass", 1.0f }, { "pedalbypass", 1.0f }, { "fxbypass", 1.0f }, { "gatebypass", 1.0f }
};
const Settings defaultPreset {};
// The amp stage with its models playing, everything else as the default preset has it.
const Settings ampActive { { "ampbypass", 0.0f }, { "stereo", 1.0f } };
} // namespace

BENCHMARK_CAPTURE (playConfiguration, all_bypassed, allBypassed, Layout {});
BENCHMARK_CAPTURE (playConfiguration, default_preset, defaultPreset, Layout {});
BENCHMARK_CAPTURE (playConfiguration, amp_mono_44k1, ampActive, Layout { 44100.0, 1, 2 });
BENCHMARK_CAPTURE (playConfiguration, amp_mono_48k, ampActive, Layout { 48000.0, 1, 2 });
BENCHMARK_CAPTURE (playConfiguration, amp_true_stereo_44k1, ampActive, Layout { 44100.0, 2, 2 });
BENCHMARK_CAPTURE (playConfiguration, amp_true_stereo_48k, ampActive, Layout { 48000.0, 2, 2 });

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
