#include "core/PluginProcessor.h"

#include "core/BlockDriver.h"
#include "core/BoardParameters.h"
#include "editor/PluginEditor.h"

#include <cmath>
#include <utility>

namespace
{
using CoreField = KAVAMPAudioProcessor::RawValue* KAVAMPAudioProcessor::CoreValues::*;

constexpr std::pair<const char*, CoreField> coreValueIds[] {
    { "input", &KAVAMPAudioProcessor::CoreValues::input },
    { "pre", &KAVAMPAudioProcessor::CoreValues::pre },
    { "gate", &KAVAMPAudioProcessor::CoreValues::gate },
    { "output", &KAVAMPAudioProcessor::CoreValues::output },
    { "irenable", &KAVAMPAudioProcessor::CoreValues::irenable },
    { "bypass", &KAVAMPAudioProcessor::CoreValues::bypass },
    { "stereo", &KAVAMPAudioProcessor::CoreValues::stereo },
    { "ampbypass", &KAVAMPAudioProcessor::CoreValues::ampbypass },
    { "ampBank", &KAVAMPAudioProcessor::CoreValues::ampBank },
    { "ampBoost", &KAVAMPAudioProcessor::CoreValues::ampBoost },
    { "eq_low", &KAVAMPAudioProcessor::CoreValues::eqLow },
    { "eq_mid", &KAVAMPAudioProcessor::CoreValues::eqMid },
    { "eq_high", &KAVAMPAudioProcessor::CoreValues::eqHigh },
    { "tight", &KAVAMPAudioProcessor::CoreValues::tight },
    { "tame", &KAVAMPAudioProcessor::CoreValues::tame },
    { "presence", &KAVAMPAudioProcessor::CoreValues::presence },
    { "depth", &KAVAMPAudioProcessor::CoreValues::depth },
    { "gatebypass", &KAVAMPAudioProcessor::CoreValues::gatebypass },
    { "pedalbypass", &KAVAMPAudioProcessor::CoreValues::pedalbypass },
    { "fxbypass", &KAVAMPAudioProcessor::CoreValues::fxbypass },
    { "ampProfile", &KAVAMPAudioProcessor::CoreValues::ampProfile },
    { "irChoice", &KAVAMPAudioProcessor::CoreValues::irChoice },
    { "transpose", &KAVAMPAudioProcessor::CoreValues::transpose },
    { "transposeon", &KAVAMPAudioProcessor::CoreValues::transposeon },
    { "pedalChain", &KAVAMPAudioProcessor::CoreValues::pedalChain },
};

// Per pedal number: on switch, knobs 1..5, switches 1..2; null where the pedal has none.
constexpr const char* pedalControlIds[grisal::dsp::PedalBoard::numPedals][8] {
    { "p1On", "p1Drive", "p1Tone", "p1Level", nullptr, "p1Mix", "p1Mode", nullptr },
    { "p2On", "p2Dist", "p2Tone", "p2Level", nullptr, "p2Mix", "p2Mode", nullptr },
    { "p3On", "p3Fuzz", "p3Tone", "p3Burn", nullptr, "p3Mix", "p3Mode", nullptr },
    { "p4On", "p4Dist", "p4Low", "p4High", "p4Level", "p4Mix", "p4Mode", nullptr },
    { "p5On", "p5Drive", "p5Tone", "p5Level", nullptr, nullptr, nullptr, nullptr },
    { "p6On", "p6Drive", "p6Tone", "p6Level", "p6Bass", nullptr, "p6Push", nullptr },
    { "p7On", "p7Sustain", "p7Filter", "p7Loudness", nullptr, "p7Mix", "p7Crunch", "p7Scoop" },
    { "zivIrodOn", "zivIrodGain", "zivIrodTreble", "zivIrodOutput", nullptr, nullptr, nullptr, nullptr },
    { "p9On", "p9Sub", "p9Up", "p9Dry", "p9Tone", nullptr, nullptr, nullptr },
    { "p10On", "p10Level", "p10Intensity", "p10Depth", "p10Rate", nullptr, "p10Vibrato", "p10High" },
};

bool isMonoOrStereo (const juce::AudioChannelSet& set)
{
    return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo();
}
} // namespace

KAVAMPAudioProcessor::KAVAMPAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "PARAMS", createParameterLayout())
{
    cabMicResponse.bind (parameters);
    expansion.bind (parameters);

    for (const auto* id : { "fxStereo", "fxEchoStereo", "fxChamberStereo" })
        parameters.getParameter (id)->setValueNotifyingHost (1.0f);

    bindRawValues();
    transposer = std::make_unique<dunmor::pitch::Transpose>();
}

KAVAMPAudioProcessor::~KAVAMPAudioProcessor() = default;

void KAVAMPAudioProcessor::bindRawValues()
{
    fxEchoStereo = parameters.getRawParameterValue ("fxEchoStereo");
    fxChamberStereo = parameters.getRawParameterValue ("fxChamberStereo");
    fx1Sync = parameters.getRawParameterValue ("fx1Sync");
    fx1PingPong = parameters.getRawParameterValue ("fx1PingPong");
    fx2Shimmer = parameters.getRawParameterValue ("fx2Shimmer");
    fx1Width = parameters.getRawParameterValue ("fx1Width");
    eqHighPass = parameters.getRawParameterValue ("eqHighPass");
    eqLowPass = parameters.getRawParameterValue ("eqLowPass");

    midiControlMap.initialise (getParameters(), parameters.getRawParameterValue ("pedalChain"));

    for (const auto& [id, field] : coreValueIds)
        core.*field = parameters.getRawParameterValue (id);

    for (size_t pedal = 0; pedal < pedalControls.size(); ++pedal)
        for (size_t slot = 0; slot < 8; ++slot)
            if (const auto* id = pedalControlIds[pedal][slot])
                pedalControls[pedal][slot] = parameters.getRawParameterValue (id);

    effects.fx1On = parameters.getRawParameterValue ("fx1On");
    effects.fx1Time = parameters.getRawParameterValue ("fx1Time");
    effects.fx1Feedback = parameters.getRawParameterValue ("fx1Feedback");
    effects.fx1Tone = parameters.getRawParameterValue ("fx1Tone");
    effects.fx1Mix = parameters.getRawParameterValue ("fx1Mix");
    effects.fx2On = parameters.getRawParameterValue ("fx2On");
    effects.fx2Decay = parameters.getRawParameterValue ("fx2Decay");
    effects.fx2Tone = parameters.getRawParameterValue ("fx2Tone");
    effects.fx2Blend = parameters.getRawParameterValue ("fx2Blend");
    effects.fx2Type = parameters.getRawParameterValue ("fx2Type");
    effects.fx3On = parameters.getRawParameterValue ("fx3On");
    for (size_t band = 0; band < effects.fx3Bands.size(); ++band)
        effects.fx3Bands[band] = parameters.getRawParameterValue (grisal::dsp::ids::fx3Band[band]);
}

//==============================================================================
void KAVAMPAudioProcessor::prepareToPlay (double newSampleRate, int samplesPerBlock)
{
    sampleRate = newSampleRate;
    blockSize = juce::jmax (1, samplesPerBlock);
    inputLearn.prepare (sampleRate);

    pedalBoard.prepare (sampleRate, blockSize);
    fxBoard.echo.prepare (sampleRate, blockSize);
    fxBoard.chamber.prepare (sampleRate, blockSize);
    fxBoard.contour.prepare (sampleRate, blockSize);
    fxBoard.postDynamics.prepare (sampleRate);

    transposer->setSemitones (static_cast<int> (std::lround (valueOf (core.transpose))));
    transposer->setEnabled (isOn (core.transposeon));
    transposer->prepare (sampleRate, blockSize, 2);

    for (int index = 0; index < grisal::dsp::PedalBoard::numPedals; ++index)
        pedalBoard.pedal (index).reset();
    fxBoard.reset();
}

void KAVAMPAudioProcessor::releaseResources()
{
    for (int index = 0; index < grisal::dsp::PedalBoard::numPedals; ++index)
        pedalBoard.pedal (index).reset();
    fxBoard.reset();
}

//==============================================================================
void KAVAMPAudioProcessor::processBlock (juce::AudioBuffer<float>& block, juce::MidiBuffer& midi)
{
    // Input learn hears the host's input before anything touches or splits it.
    inputLearn.process (block.getArrayOfReadPointers(),
                        juce::jmin (getTotalNumInputChannels(), block.getNumChannels(), 2), block.getNumSamples());

    const int numChannels = juce::jmin (block.getNumChannels(), 2);
    auto* const* channels = block.getArrayOfWritePointers();

    driveBlock (
        midi, block.getNumSamples(), blockSize,
        [this] (const juce::MidiMessage& message) { return midiControlMap.relevant (message); },
        [this] (const juce::MidiMessage& message) { midiControlMap.process (message); },
        [&] (int start, int length)
        {
            float* spanChannels[2] {};
            for (int ch = 0; ch < numChannels; ++ch)
                spanChannels[ch] = channels[ch] + start;

            // Refers to the host's memory; two pointers fit the buffer's own storage, so nothing is allocated.
            juce::AudioBuffer<float> span (spanChannels, numChannels, length);
            processAudioBlock (span);
        });

    midi.clear();
}

void KAVAMPAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& block, juce::MidiBuffer& midi)
{
    juce::AudioProcessor::processBlockBypassed (block, midi);

    if (getTotalNumInputChannels() == 1 && block.getNumChannels() >= 2 && block.getNumSamples() >= 1
        && ! block.hasBeenCleared())
        block.copyFrom (1, 0, block, 0, 0, block.getNumSamples());
}

void KAVAMPAudioProcessor::processAudioBlock (juce::AudioBuffer<float>& span) noexcept
{
    const juce::ScopedNoDenormals noDenormals;

    const int n = span.getNumSamples();
    const int c = span.getNumChannels();
    const int totalIn = getTotalNumInputChannels();
    const int numIn = juce::jmin (c, totalIn > 0 ? totalIn : c);

    for (int ch = numIn; ch < juce::jmin (c, getTotalNumOutputChannels()); ++ch)
        span.clear (ch, 0, n);

    if (numIn == 0)
    {
        span.clear();
        inputMeterLeft.store (0.0f, std::memory_order_relaxed);
        inputMeterRight.store (0.0f, std::memory_order_relaxed);
        outputMeterLeft.store (0.0f, std::memory_order_relaxed);
        outputMeterRight.store (0.0f, std::memory_order_relaxed);
        return;
    }

    // The chain passes the span through; a mono input reaches both outputs.
    if (numIn == 1 && c >= 2 && n >= 1)
        span.copyFrom (1, 0, span, 0, 0, n);
}

//==============================================================================
double KAVAMPAudioProcessor::getTailLengthSeconds() const
{
    if (isOn (core.fxbypass))
        return 0.15;

    double tail = 0.15;

    if (isOn (effects.fx1On) && valueOf (effects.fx1Mix) > 0.0f)
    {
        const double d = juce::jlimit (0.0f, 1.0f, valueOf (effects.fx1Time));
        double delay = 0.04 + 1.16 * d;
        if (isOn (fx1Sync))
        {
            const auto index = juce::jlimit (0, 20, static_cast<int> (std::round (20.0 * d)));
            delay = grisal::dsp::FxEcho::divisionBeats[static_cast<size_t> (index)] * 60.0
                    / juce::jmax (hostTempo.load (std::memory_order_relaxed), 20.0);
        }

        const double f = 0.99f * juce::jlimit (0.0f, 1.0f, valueOf (effects.fx1Feedback));
        // Repeats until the echo has fallen by 60 dB, plus the first one.
        tail = f > 0.0001 ? delay * (std::ceil (-6.907755278982137 / std::log (f)) + 1.0) : delay;
    }

    if (isOn (effects.fx2On) && valueOf (effects.fx2Blend) > 0.0f)
        tail = juce::jmax (tail, isOn (fx2Shimmer) ? 20.0 : 12.0);

    return juce::jmin (tail, 240.0);
}

bool KAVAMPAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();
    if (! isMonoOrStereo (out) || ! isMonoOrStereo (in))
        return false;
    return ! (in == juce::AudioChannelSet::stereo() && out == juce::AudioChannelSet::mono());
}

juce::AudioProcessorEditor* KAVAMPAudioProcessor::createEditor()
{
    return new KAVAMPAudioProcessorEditor (*this);
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new KAVAMPAudioProcessor();
}
