// Real-time factor of the whole processor (seconds of audio per second of CPU) in stereo blocks
// of 128 samples, at 48 kHz unless named, for named configurations, with the amp models of the
// archive the build ships. Add a configuration for every stage that brings a heavy way of playing.
#include "BlockLoop.h"
#include "assets/AssetArchive.h"
#include "core/PluginProcessor.h"
#include "core/cabinet/CabMicIrDesigner.h"
#include "dsp/common/SampleGuard.h"

#include <benchmark/benchmark.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <cmath>
#include <utility>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 128;

using Settings = std::vector<std::pair<const char*, float>>;

// The benchmark has no bundle around it: the models come straight from the built archive.
std::unique_ptr<juce::InputStream> shippedModel (const juce::String& name)
{
    static const auto archive = AssetArchive::open (juce::File (KAV_ASSET_ARCHIVE));
    const auto& block = archive->get ("legacy/" + name);
    return block.getSize() > 0 ? std::make_unique<juce::MemoryInputStream> (block, false) : nullptr;
}

// A stereo user impulse response of the given length: a decaying noise tail.
juce::File writeUserIr (double seconds)
{
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("kav-bench-ir.wav");
    file.deleteFile();
    juce::AudioBuffer<float> ir (2, static_cast<int> (seconds * sampleRate));
    juce::Random random (11);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < ir.getNumSamples(); ++i)
            ir.setSample (ch, i, (random.nextFloat() - 0.5f) * std::exp (-4.0f * i / ir.getNumSamples()));
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (new juce::FileOutputStream (file), sampleRate, 2, 24, {}, 0));
    writer->writeFromAudioSampleBuffer (ir, 0, ir.getNumSamples());
    return file;
}

// inputs 1 plays a mono guitar into the stereo output, the chain carrying one signal.
void playConfiguration (benchmark::State& state, const Settings& settings, int inputs = 2, double userIrSeconds = 0.0,
                        double rate = sampleRate, int block = blockSize)
{
    KAVAMPAudioProcessor processor;
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (inputs == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    processor.setBusesLayout (layout);
    processor.ampModelAssets = shippedModel;
    for (const auto& [id, value] : settings)
        if (auto* parameter = processor.parameters.getParameter (id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    if (userIrSeconds > 0.0 && ! processor.cabinetIrs.loadCustomIrFile (writeUserIr (userIrSeconds)))
        state.SkipWithError ("the user impulse response did not load");
    processor.prepareToPlay (rate, block);

    // A decaying 110 Hz pluck with a little noise of its own in each channel (so a stereo input
    // plays in true stereo), one second long, played in a loop.
    juce::AudioBuffer<float> source (2, static_cast<int> (rate));
    juce::Random random (7);
    for (int i = 0; i < source.getNumSamples(); ++i)
    {
        const auto t = i / rate;
        const auto pluck = static_cast<float> (0.5 * std::exp (-3.0 * t)
                                               * std::sin (2.0 * juce::MathConstants<double>::pi * 110.0 * t));
        for (int ch = 0; ch < 2; ++ch)
            source.setSample (ch, i, pluck + 0.001f * (random.nextFloat() - 0.5f));
    }

    juce::MidiBuffer midi;
    playInBlocks (state, source, block, rate,
                  [&] (juce::AudioBuffer<float>& buffer) { processor.processBlock (buffer, midi); });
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
const Settings cabinetOff { { "irenable", 0.0f } };
const Settings cabinetMono { { "irenable", 1.0f }, { "irChoice", 1.0f } };
const Settings cabinetStereo {
    { "irenable", 1.0f }, { "irChoice", 1.0f }, { "cabMic2Enabled", 1.0f }, { "cabMicStereo", 1.0f }
};
const Settings cabinetUserFile { { "irenable", 1.0f }, { "irChoice", 4.0f } };
// The heaviest way to play: the four costliest pedals in the chain (Ziv Irod, Swole in Crunch,
// Chaos and Snarl), the amp in true stereo, a stereo pair of microphones and every effect with
// every option that costs something.
const Settings worstCase {
    { "pedalChain", 8.0f + 7.0f * 16.0f + 4.0f * 256.0f + 2.0f * 4096.0f },
    { "zivIrodOn", 1.0f },
    { "p7On", 1.0f },
    { "p7Crunch", 1.0f },
    { "p4On", 1.0f },
    { "p2On", 1.0f },
    { "ampbypass", 0.0f },
    { "stereo", 1.0f },
    { "irenable", 1.0f },
    { "irChoice", 1.0f },
    { "cabMic2Enabled", 1.0f },
    { "cabMicStereo", 1.0f },
    { "fx1On", 1.0f },
    { "fx1Mod", 1.0f },
    { "fx1Lofi", 1.0f },
    { "fx1Feedback", 0.8f },
    { "fx2On", 1.0f },
    { "fx2Shimmer", 1.0f },
    { "fx2Reverse", 1.0f },
    { "fx2Dark", 1.0f },
    { "fx2Type", 2.0f },
    { "fx3On", 1.0f },
    { "fx3b125", 4.0f },
    { "fx3b500", -3.0f },
    { "fx3b2k", 2.0f },
    { "fx3b8k", -4.0f },
    { "eqHighPass", 80.0f },
    { "eqLowPass", 9000.0f },
    { "dechugOn", 1.0f },
    { "dechugAmount", 0.6f },
    { "deharshOn", 1.0f },
    { "deharshAmount", 0.8f },
};

// Designing the three cabinets after a microphone change: what the worker spends before a knob
// turn is heard.
void designThreeCabinets (benchmark::State& state)
{
    const zorvamp::CabMicIrDesigner designer;
    zorvamp::CabMicResponse::Settings settings;
    // 0: one microphone, 1: two blended, 2: two as a stereo pair.
    settings.mic2Enabled = state.range (0) != 0;
    settings.stereo = state.range (0) == 2;
    settings.distance = { 60.0f, 20.0f };
    for (auto _ : state)
        for (int cabinet = 0; cabinet < 3; ++cabinet)
            benchmark::DoNotOptimize (designer.design (cabinet, settings, true, true));
}

void buildDesigner (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (std::make_unique<zorvamp::CabMicIrDesigner>());
}

// The chain's entry and exit guards on one stereo block of 128 samples, to set beside the default
// chain's time per block: what keeping bad host samples out costs every block.
void sampleGuards (benchmark::State& state)
{
    juce::AudioBuffer<float> block (2, 128);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < block.getNumSamples(); ++i)
            block.setSample (ch, i, 0.25f * std::sin (0.01f * static_cast<float> (i + 64 * ch)));
    for (auto _ : state)
    {
        for (int ch = 0; ch < 2; ++ch)
            grisal::dsp::sampleGuard::makeFiniteAndBounded (block.getWritePointer (ch), block.getNumSamples(),
                                                            grisal::dsp::sampleGuard::entryLimit);
        benchmark::DoNotOptimize (grisal::dsp::sampleGuard::allFinite (block, 2, block.getNumSamples()));
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK_CAPTURE (playConfiguration, all_bypassed, allBypassed);
BENCHMARK_CAPTURE (playConfiguration, default_preset, defaultPreset);
BENCHMARK_CAPTURE (playConfiguration, worst_case, worstCase);
// The amp stage in mono (a mono guitar) and in true stereo, at the two common rates.
BENCHMARK_CAPTURE (playConfiguration, amp_mono_44k1, ampActive, 1, 0.0, 44100.0);
BENCHMARK_CAPTURE (playConfiguration, amp_mono_48k, ampActive, 1, 0.0, 48000.0);
BENCHMARK_CAPTURE (playConfiguration, amp_true_stereo_44k1, ampActive, 2, 0.0, 44100.0);
BENCHMARK_CAPTURE (playConfiguration, amp_true_stereo_48k, ampActive, 2, 0.0, 48000.0);
// The cabinet's own cost, from a mono guitar: off, one convolved channel, two (a stereo pair of
// microphones), and a one-second user file.
BENCHMARK_CAPTURE (playConfiguration, mono_in_cabinet_off, cabinetOff, 1);
BENCHMARK_CAPTURE (playConfiguration, mono_in_cabinet_designed_mono, cabinetMono, 1);
BENCHMARK_CAPTURE (playConfiguration, mono_in_cabinet_designed_stereo, cabinetStereo, 1);
BENCHMARK_CAPTURE (playConfiguration, mono_in_cabinet_user_file_1s, cabinetUserFile, 1, 1.0);
BENCHMARK_CAPTURE (playConfiguration, stereo_in_cabinet_designed, cabinetMono, 2);
// Tiny host blocks, in which every span is tiny (the block driver cuts such spans too wherever
// MIDI events are dense): with the amp and the cabinet playing, well within real time.
BENCHMARK_CAPTURE (playConfiguration, default_preset_block_1, defaultPreset, 2, 0.0, sampleRate, 1);
BENCHMARK_CAPTURE (playConfiguration, default_preset_block_16, defaultPreset, 2, 0.0, sampleRate, 16);
BENCHMARK_CAPTURE (playConfiguration, mono_in_cabinet_user_file_1s_block_16, cabinetUserFile, 1, 1.0, sampleRate, 16);
BENCHMARK (designThreeCabinets)->ArgName ("mics")->Arg (0)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (buildDesigner)->Unit (benchmark::kMillisecond);
BENCHMARK (sampleGuards);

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
