/*
 * Runs the plug-in's signal chain and connects it to the host. The constructor binds raw parameter
 * pointers once, prepareToPlay sizes the stages and sets their starting gains, and processBlock
 * hands spans of the host's block to processAudioBlock. There the signal passes input gain,
 * transposer, gate, pedals, amp, cabinet, effects and output gain, with early exits for the tuner
 * and the bypass. Gains of the previous span are kept in members so that the next one can ramp
 * from them; meters, tempo and tuner frequency leave the audio thread through atomics.
 */
#include "core/PluginProcessor.h"

#include "assets/AssetStreams.h"
#include "core/BlockDriver.h"
#include "core/chain/GainRamp.h"
#include "core/chain/LevelMeter.h"
#include "core/parameters/BoardParameters.h"
#include "dsp/common/SampleGuard.h"
#include "editor/PluginEditor.h"

#include <cmath>
#include <optional>
#include <utility>

namespace
{
using CoreField = KAVAMPAudioProcessor::RawValue* KAVAMPAudioProcessor::CoreValues::*;

// Ties each parameter ID to the member of CoreValues that receives its value pointer, so
// bindRawValues can fill them in a loop. An ID that is not in the parameter layout would leave a
// null pointer in its member.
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

// The parameters whose changes rebuild the amp model window.
constexpr const char* ampListenedIds[] { "ampProfile", "ampBank", "ampBoost", "stereo" };

// The tempo the host reports, when it reports one.
std::optional<double> reportedTempo (juce::AudioPlayHead* playHead) noexcept
{
    // Three things can be missing: the play head, its position, or the tempo within that position.
    // Each gives an empty result, while a reported tempo is returned unchecked;
    // pushBoardParameters sorts out unusable ones.
    if (playHead == nullptr)
        return std::nullopt;
    const auto position = playHead->getPosition();
    if (! position.hasValue())
        return std::nullopt;
    const auto bpm = position->getBpm();
    if (! bpm.hasValue())
        return std::nullopt;
    return *bpm;
}

// A disabled bus has an empty channel set, equals neither layout and is therefore refused.
bool isMonoOrStereo (const juce::AudioChannelSet& set)
{
    return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo();
}
} // namespace

// cabinetIrs and cabinetStage take value pointers out of parameters, so parameters has to be
// constructed before them. The order of declaration in the class decides that, not the order of
// this list.
KAVAMPAudioProcessor::KAVAMPAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "PARAMS", createParameterLayout()),
      cabinetIrs (cabMicResponse, parameters.getRawParameterValue ("irChoice"),
                  [] { return std::make_unique<zorvamp::CabMicIrDesigner>(); }),
      cabinetStage (cabinetIrs, cabMicResponse, parameters.getRawParameterValue ("irChoice"),
                    parameters.getRawParameterValue ("irenable"))
{
    cabMicResponse.bind (parameters);
    expansion.bind (parameters);

    // Takes a normalised value, where 1.0 means on for a switch.
    for (const auto* id : { "fxStereo", "fxEchoStereo", "fxChamberStereo" })
        parameters.getParameter (id)->setValueNotifyingHost (1.0f);

    bindRawValues();
    transposer = std::make_unique<dunmor::pitch::Transpose>();

    ampModelAssets = [] (const juce::String& name) { return createAssetInputStream (name); };
    // Registered last, when the value pointers and the asset source are already in place for a
    // change that arrives right away.
    for (const auto* id : ampListenedIds)
        parameters.addParameterListener (id, this);
}

// Sources of new work are stopped before the queue is emptied. While a listener is still attached,
// a parameter change could post another update, so cancelPendingUpdate comes after the listeners
// are removed.
KAVAMPAudioProcessor::~KAVAMPAudioProcessor()
{
    cabinetIrs.stopDelivery();
    stopTimer();
    for (const auto* id : ampListenedIds)
        parameters.removeParameterListener (id, this);
    cancelPendingUpdate();
}

// The pointers belong to the parameter tree and stay valid as long as it does, so the audio thread
// can read values without looking up IDs.
void KAVAMPAudioProcessor::bindRawValues()
{
    fxEchoStereo = parameters.getRawParameterValue ("fxEchoStereo");
    fxChamberStereo = parameters.getRawParameterValue ("fxChamberStereo");

    midiControlMap.initialise (getParameters(), parameters.getRawParameterValue ("pedalChain"));

    for (const auto& [id, field] : coreValueIds)
        core.*field = parameters.getRawParameterValue (id);

    // A null ID marks a control the pedal does not have; its pointer keeps its initial value.
    for (size_t pedal = 0; pedal < pedalControls.size(); ++pedal)
        for (size_t slot = 0; slot < 8; ++slot)
            if (const auto* id = pedalControlIds[pedal][slot])
                pedalControls[pedal][slot] = parameters.getRawParameterValue (id);

    effects.fx1On = parameters.getRawParameterValue ("fx1On");
    effects.fx1Time = parameters.getRawParameterValue ("fx1Time");
    effects.fx1Feedback = parameters.getRawParameterValue ("fx1Feedback");
    effects.fx1Tone = parameters.getRawParameterValue ("fx1Tone");
    effects.fx1Mix = parameters.getRawParameterValue ("fx1Mix");
    effects.fx1Sync = parameters.getRawParameterValue ("fx1Sync");
    effects.fx1PingPong = parameters.getRawParameterValue ("fx1PingPong");
    effects.fx1Width = parameters.getRawParameterValue ("fx1Width");
    effects.fx2On = parameters.getRawParameterValue ("fx2On");
    effects.fx2Decay = parameters.getRawParameterValue ("fx2Decay");
    effects.fx2Tone = parameters.getRawParameterValue ("fx2Tone");
    effects.fx2Blend = parameters.getRawParameterValue ("fx2Blend");
    effects.fx2Type = parameters.getRawParameterValue ("fx2Type");
    effects.fx2Shimmer = parameters.getRawParameterValue ("fx2Shimmer");
    effects.fx3On = parameters.getRawParameterValue ("fx3On");
    effects.eqHighPass = parameters.getRawParameterValue ("eqHighPass");
    effects.eqLowPass = parameters.getRawParameterValue ("eqLowPass");
    for (size_t band = 0; band < effects.fx3Bands.size(); ++band)
        effects.fx3Bands[band] = parameters.getRawParameterValue (grisal::dsp::ids::fx3Band[band]);
}

//==============================================================================
void KAVAMPAudioProcessor::prepareToPlay (double newSampleRate, int samplesPerBlock)
{
    cabinetIrs.stopDelivery();
    {
        // A window being built on the message thread reads both.
        const std::lock_guard<std::mutex> lock (ampBuildMutex);
        // Only these two writes need the lock. The block size is held at 1 or more, so later
        // lengths are never zero.
        sampleRate = newSampleRate;
        blockSize = juce::jmax (1, samplesPerBlock);
    }
    inputLearn.prepare (sampleRate);

    pedalBoard.prepare (sampleRate, blockSize);
    fxBoard.echo.prepare (sampleRate, blockSize);
    fxBoard.chamber.prepare (sampleRate, blockSize);
    fxBoard.contour.prepare (sampleRate, blockSize);
    fxBoard.postDynamics.prepare (sampleRate);

    boardGate.prepare (sampleRate, blockSize);

    // The transposer gets its shift and switch before prepare, so that it is prepared in the state
    // it will play in. The parameter is a float; lround turns it into whole semitones.
    transposer->setSemitones (static_cast<int> (std::lround (valueOf (core.transpose))));
    transposer->setEnabled (isOn (core.transposeon));
    transposer->prepare (sampleRate, blockSize, 2);

    resetPedalsAndEffects();

    noiseGate.prepare (sampleRate, blockSize, valueOf (core.gate));
    toneFilters.forgetSampleRate();

    const float position = juce::jlimit (1.0f, 9.0f, valueOf (core.ampProfile));
    // Set before prepareAmpStage and used again below for the variant, so amp, voicing and cabinet
    // all start from the same bank and boost.
    requestedBank = isOn (core.ampBank);
    requestedBoost = isOn (core.ampBoost);
    prepareAmpStage (position);

    // Denormals cost far more than they are worth in the filters; the audio thread sets this
    // again for every span.
    juce::FloatVectorOperations::disableDenormalisedNumberSupport (true);

    toneFilters.prepare();
    // The variant number is bank plus twice boost: bank on and boost off is 1, both on is 3. The
    // sum for the cabinet below and those in processAudioBlock have to use the same code, since it
    // selects table rows and the boost stages.
    voicingFilters.prepare (sampleRate, static_cast<std::uint64_t> (requestedBank) + 2u * requestedBoost, position);

    boost.prepare (sampleRate, blockSize);

    cabinetIrs.prepare (sampleRate, getTotalNumOutputChannels());
    const int requestedVariant = (requestedBank ? 1 : 0) + (requestedBoost ? 2 : 0);
    // Comes after cabinetIrs.prepare, because the stage fetches its convolver here, and after
    // prepareAmpStage, because the starting level depends on whether an amp window is active.
    cabinetStage.prepare (blockSize, { position, requestedVariant, ! isOn (core.ampbypass) && hasActiveAmpWindow() });

    tuner.prepare (sampleRate);
    detectedFrequency.exchange (0.0f);

    // The first span starts at the current gains instead of ramping from stale ones.
    currentInputGain = inputGainCache.gainFor (valueOf (core.input));
    currentPreGain = preGainCache.gainFor (valueOf (core.pre));
    currentOutputGain = outputGainCache.gainFor (valueOf (core.output) + outputOffsetDb);

    // Gives the pedal and effect boards their current settings before the first span arrives.
    pushBoardParameters();
}

void KAVAMPAudioProcessor::releaseResources()
{
    releaseAmpStage();
    cabinetIrs.release();
    resetPedalsAndEffects();
}

void KAVAMPAudioProcessor::resetPedalsAndEffects() noexcept
{
    for (int index = 0; index < grisal::dsp::PedalBoard::numPedals; ++index)
        pedalBoard.pedal (index).reset();
    fxBoard.reset();
    boardGate.reset();
}

// Called for each span ahead of the tuner, bypass and pedal branches, because the pedal section
// reads the playing flags and the echo setup reads its ping-pong flag.
void KAVAMPAudioProcessor::pushBoardParameters() noexcept
{
    // Without a play head or a tempo the last one stays in use; 1 bpm or less is no tempo.
    if (const auto bpm = reportedTempo (getPlayHead()); bpm.has_value() && *bpm > 1.0)
        hostTempo.store (*bpm, std::memory_order_relaxed);

    boardPush.push ({ pedalControls, effects, expansion, core.pedalChain, core.irenable }, pedalBoard, fxBoard,
                    hostTempo.load (std::memory_order_relaxed));
    // Read back from the echo after the push, so the readout shows the tempo the echo holds rather
    // than the one reported by the host.
    tempoReadout.store (static_cast<float> (fxBoard.echo.tempo), std::memory_order_relaxed);
}

// Works in the tuner's own search state and difference buffer, so it must run on the thread that
// feeds the tuner and not twice at the same time.
float KAVAMPAudioProcessor::detectPitchMPM (const float* window, int count) noexcept
{
    return dunmor::pitch::detectPitchMpm (window, count, tuner.search(), tuner.differenceBuffer(),
                                          tuner.differenceSize());
}

void KAVAMPAudioProcessor::updateEqFilters (float low, float mid, float high, float tight, float tame, float presence,
                                            float depth) noexcept
{
    // The seven values are matched by position and are all floats, so two swapped arguments would
    // still compile.
    toneFilters.update (sampleRate, { low, mid, high, tight, tame, presence, depth });
}

void KAVAMPAudioProcessor::updateVoicingFilters (std::uint64_t variant, float position, bool force) noexcept
{
    voicingFilters.update (sampleRate, variant, position, force);
}

void KAVAMPAudioProcessor::updateGateTriggerParamsIfNeeded (float thresholdDb) noexcept
{
    noiseGate.updateTriggerParamsIfNeeded (thresholdDb, sampleRate);
}

// Answers from the bus layout alone: the first input and the first output bus must both exist and
// have at least two channels. Mono in with stereo out gives false.
bool KAVAMPAudioProcessor::isStereoParamOn() const noexcept
{
    const auto* in = getBus (true, 0);
    const auto* out = getBus (false, 0);
    return in != nullptr && out != nullptr && in->getNumberOfChannels() >= 2 && out->getNumberOfChannels() >= 2;
}

//==============================================================================
void KAVAMPAudioProcessor::processBlock (juce::AudioBuffer<float>& block, juce::MidiBuffer& midi)
{
    // Input learn hears the host's input before anything touches or splits it.
    inputLearn.process (block.getArrayOfReadPointers(),
                        juce::jmin (getTotalNumInputChannels(), block.getNumChannels(), 2), block.getNumSamples());

    // At most two channels are processed; the pointer array in the callback below has room for
    // exactly that many.
    const int numChannels = juce::jmin (block.getNumChannels(), 2);
    auto* const* channels = block.getArrayOfWritePointers();

    driveBlock (
        midi, block.getNumSamples(), blockSize,
        [this] (const juce::MidiMessage& message) { return midiControlMap.relevant (message); },
        [this] (const juce::MidiMessage& message) { midiControlMap.process (message); },
        [&] (int start, int length)
        {
            // The pointers are moved on by start, so a span that begins at sample 128 is seen by
            // every stage as beginning at 0. Channels the host does not supply stay null and are
            // not counted in numChannels.
            float* spanChannels[2] {};
            for (int ch = 0; ch < numChannels; ++ch)
                spanChannels[ch] = channels[ch] + start;

            // Refers to the host's memory; two pointers fit the buffer's own storage, so nothing is allocated.
            juce::AudioBuffer<float> span (spanChannels, numChannels, length);
            processAudioBlock (span);
        });

    // Incoming messages end here; none is handed back to the host as output.
    midi.clear();
}

void KAVAMPAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& block, juce::MidiBuffer& midi)
{
    // The base class silences outputs that have no matching input, so with a mono input the second
    // channel is empty until the copy at the end.
    juce::AudioProcessor::processBlockBypassed (block, midi);

    // Passed through as it came, but never a sample that is not finite.
    for (int ch = 0; ch < block.getNumChannels(); ++ch)
        grisal::dsp::sampleGuard::makeFiniteAndBounded (block.getWritePointer (ch), block.getNumSamples(),
                                                        grisal::dsp::sampleGuard::entryLimit);

    // Done after the guard above, so the second channel receives samples that are already finite
    // and bounded. A buffer marked as cleared is silent in both channels and needs no copy.
    if (getTotalNumInputChannels() == 1 && block.getNumChannels() >= 2 && block.getNumSamples() >= 1
        && ! block.hasBeenCleared())
        block.copyFrom (1, 0, block, 0, 0, block.getNumSamples());
}

void KAVAMPAudioProcessor::processAudioBlock (juce::AudioBuffer<float>& span) noexcept
{
    const juce::ScopedNoDenormals noDenormals;
    // Read once, so a switch from the editor cannot change the path in the middle of a span.
    const bool tunerOn = tunerActive.load (std::memory_order_relaxed);
    cabinetIrs.applyPendingCabIrs();

    const int n = span.getNumSamples();
    const int c = span.getNumChannels();
    const int totalIn = getTotalNumInputChannels();
    // A layout that reports no inputs counts the span's own channels as inputs, so numIn is 0 only
    // if the span has no channels at all.
    const int numIn = juce::jmin (c, totalIn > 0 ? totalIn : c);

    // Output channels without an input may hold leftover data when the host hands them over.
    for (int ch = numIn; ch < juce::jmin (c, getTotalNumOutputChannels()); ++ch)
        span.clear (ch, 0, n);

    // Whatever a host or a plug-in before us hands over, no stage with memory (nor the meters and
    // the tuner) sees a sample that is not finite or beyond all reason.
    for (int ch = 0; ch < numIn; ++ch)
        grisal::dsp::sampleGuard::makeFiniteAndBounded (span.getWritePointer (ch), n,
                                                        grisal::dsp::sampleGuard::entryLimit);

    const bool pluginBypass = isOn (core.bypass);
    const float gateDb = valueOf (core.gate);

    if (numIn == 0)
    {
        span.clear();
        // With no channel to measure, the meters are set straight to 0 instead of falling to it.
        inputMeterLeft.store (0.0f, std::memory_order_relaxed);
        inputMeterRight.store (0.0f, std::memory_order_relaxed);
        outputMeterLeft.store (0.0f, std::memory_order_relaxed);
        outputMeterRight.store (0.0f, std::memory_order_relaxed);
        return;
    }

    // While the models are bypassed a new window can be taken at once, without a crossfade.
    const float x = juce::jlimit (1.0f, 9.0f, valueOf (core.ampProfile));
    syncPublishedAmpWindow (x, pluginBypass || isOn (core.ampbypass) || tunerOn);

    // With a window the gain stays within its positions and the variant is the window's;
    // without one the span plays at the requested gain and variant.
    const auto* window = ampStage.adoption.active();
    // x is the requested position, e the one that can be played. Later stages are given e, so that
    // level tables and voicing agree with the models in the window.
    const float e = window != nullptr ? window->limitToPositions (x) : x;
    const int variant =
        window != nullptr ? window->variant() : (isOn (core.ampBank) ? 1 : 0) + (isOn (core.ampBoost) ? 2 : 0);

    const float inputGain = inputGainCache.gainFor (valueOf (core.input));
    const float outputGain = outputGainCache.gainFor (valueOf (core.output) + outputOffsetDb);

    const float gateBypass = valueOf (core.gatebypass);
    pushBoardParameters();

    // The tuner replaces the whole chain and leaves silence. The board settings have already been
    // pushed, so they stay current while tuning.
    if (tunerOn)
    {
        runTunerPath (span, n, c, numIn);
        markActiveAmpWindowCompleted();
        return;
    }
    // With the tuner off, the frequency is reset in every span so that no old reading remains for
    // a reader.
    tuner.stop();
    detectedFrequency.exchange (0.0f);

    // Ramps from the gain at the end of the previous span to the new one; a jump at the span
    // border would click.
    applyGainRamp (span, numIn, n, currentInputGain, inputGain);
    currentInputGain = inputGain;

    if (transposer != nullptr)
    {
        transposer->setSemitones (static_cast<int> (std::lround (valueOf (core.transpose))));
        transposer->setEnabled (isOn (core.transposeon));
        transposer->process (span.getArrayOfWritePointers(), numIn, n);
    }

    // Measured after input gain and transposer but before the gate, so the meter still shows what
    // the gate is about to suppress.
    updateInputMeters (span, n, c);

    // The gate's bypass counts as on from 0.5.
    if (gateBypass < 0.5f)
    {
        updateGateTriggerParamsIfNeeded (gateDb);
        noiseGate.process (span, numIn, n);
    }

    // Input gain, transposer and gate have already run at this point. The bypass leaves out
    // everything from the pedals to the output gain, and a mono input is copied to the second
    // channel here because the later copy is not reached.
    if (pluginBypass)
    {
        if (numIn == 1 && c >= 2 && n >= 1)
            span.copyFrom (1, 0, span, 0, 0, n);
        finishSpan (span, n, c);
        return;
    }

    processPedalSection (span, n, gateDb, gateBypass);

    // True while channel 0 alone carries the signal and channel 1 still has to be filled from it.
    // The amp section sets it anew, and a stereo cabinet clears it; the copy before the effects
    // acts on what is left.
    bool spread = numIn == 1 && c >= 2;
    // Without an active window the amp counts as bypassed even if its switch is on, and the
    // cabinet stage is told so, because it uses other level trims then.
    const bool ampPlaying = ! isOn (core.ampbypass) && hasActiveAmpWindow();
    if (ampPlaying)
        processAmpSection (span, n, c, numIn, e, variant, ampStage.canPlayTrueStereo (isStereoParamOn(), c, numIn),
                           spread);
    else
        ampStage.clearAlignment();

    // A stereo cabinet turns a spread mono chain into two channels.
    if (cabinetStage.process (span, spread ? 1 : c, { e, variant, ampPlaying }).stereo)
        spread = false;

    // Placed after the board push, so for this span it overrides what the push set for the two
    // effects. The board itself still runs.
    if (isOn (core.fxbypass))
    {
        fxBoard.echo.enabled = false;
        fxBoard.chamber.enabled = false;
    }

    // Has to follow the cabinet, which may have produced a second channel of its own, and precede
    // the effects, which work on the full span.
    if (spread && c >= 2 && n >= 1)
        span.copyFrom (1, 0, span, 0, 0, n);

    // The stereo modes need two channels, whatever the switches say, and ping-pong also needs the
    // echo to be in stereo.
    auto& echo = fxBoard.echo;
    echo.stereo = c >= 2 && isOn (fxEchoStereo);
    echo.setPingPongTarget (echo.stereo && echo.pingPong ? 1.0f : 0.0f);
    fxBoard.chamber.setStereoTarget (c >= 2 && isOn (fxChamberStereo) ? 1.0f : 0.0f);

    fxBoard.process (span);

    applyGainRamp (span, c, n, currentOutputGain, outputGain);
    currentOutputGain = outputGain;

    finishSpan (span, n, c);
}

// The common end of the played and the bypassed path. The check comes before the meters, so they
// measure what the host really gets and never a value that is not finite.
void KAVAMPAudioProcessor::finishSpan (juce::AudioBuffer<float>& span, int n, int c) noexcept
{
    // The stages recover from bad values by themselves; until they have, the host hears silence.
    if (! grisal::dsp::sampleGuard::allFinite (span, c, n))
        span.clear();

    updateOutputMeters (span, n, c);
    markActiveAmpWindowCompleted();
}

void KAVAMPAudioProcessor::runTunerPath (juce::AudioBuffer<float>& span, int n, int c, int numIn) noexcept
{
    // feed returns a window only when one is ready for analysis; in other spans the last frequency
    // stays.
    if (const auto* window = tuner.feed (span, numIn, n))
    {
        const float frequency = detectPitchMPM (window, tuner.windowLength());
        // Zero stands for no pitch. A negative result or one that is not a number fails the
        // comparison and becomes 0 too.
        detectedFrequency.exchange (frequency > 0.0f ? frequency : 0.0f);
    }

    // The raw input, before any gain.
    updateInputMeters (span, n, c);

    // The output is silent, so the meters glide towards 0 from their last value instead of
    // dropping at once.
    outputMeterLeft.store (levelMeter::smoothedOutputMeter (outputMeterLeft.load (std::memory_order_relaxed), 0.0f),
                           std::memory_order_relaxed);
    outputMeterRight.store (levelMeter::smoothedOutputMeter (outputMeterRight.load (std::memory_order_relaxed), 0.0f),
                            std::memory_order_relaxed);

    // Comes last, because the tuner and the input meters read the same span.
    span.clear();
}

void KAVAMPAudioProcessor::processPedalSection (juce::AudioBuffer<float>& span, int n, float gateDb,
                                                float gateBypass) noexcept
{
    const bool pedalBypass = isOn (core.pedalbypass);
    bool anyPedal = false;
    for (int index = 0; index < grisal::dsp::PedalBoard::numPedals; ++index)
    {
        auto& pedal = pedalBoard.pedal (index);
        // A bypassed section marks every pedal as not playing, which also keeps anyPedal false and
        // the board gate inactive.
        if (pedalBypass)
            pedal.playing = false;
        anyPedal = anyPedal || pedal.playing;
    }

    // The cache turns -100 dB and below into silence; the board gate keeps a -100 dB threshold there.
    const float thresholdGain = boardGateThresholdCache.gainFor (juce::jmin (gateDb, 0.0f));
    // 0.00001 is -100 dB as a gain. Without this floor a zero threshold would also make the
    // closing threshold zero.
    const float openThreshold = thresholdGain > 0.0f ? thresholdGain : 0.00001f;
    boardGate.openThreshold = openThreshold;
    // The gate closes about 8 dB below the level at which it opens, so a signal hovering around
    // one threshold does not make it chatter. Example: a gate setting of -66.6 dB opens at about
    // 0.00047 and closes at about 0.00019.
    boardGate.closeThreshold = 0.4f * openThreshold;
    boardGate.active = gateBypass < 0.5f && ! pedalBypass && anyPedal;

    // The gains are computed from the span before the pedals change it and applied to their output
    // afterwards. The gate thus follows the level of the playing, not noise the pedals have
    // amplified; swapping the two calls would lose that.
    boardGate.computeGains (span, n);
    pedalBoard.process (span);

    // A span longer than the gate was prepared for keeps the board's output as it is.
    if (n <= static_cast<int> (boardGate.gains.size()))
        for (int ch = 0; ch < span.getNumChannels(); ++ch)
            juce::FloatVectorOperations::multiply (span.getWritePointer (ch), boardGate.gains.data(), n);
}

// Applies pre gain, the first boost stage, the models, the second boost stage, voicing, tone
// filters, their level compensation and finally the model level with its crossfade. Called only
// with an active window, and it decides through spread whether later stages handle one channel or
// two.
void KAVAMPAudioProcessor::processAmpSection (juce::AudioBuffer<float>& span, int n, int c, int numIn, float e,
                                              int variant, bool trueStereo, bool& spread) noexcept
{
    const float preGain = preGainCache.gainFor (valueOf (core.pre));
    applyGainRamp (span, numIn, n, currentPreGain, preGain);
    currentPreGain = preGain;

    // The boost stages play only with the second bank's boosted models.
    const bool boostOn = variant == 3;
    // The result says whether the first half of the boost ran; the second half after the models
    // must run in exactly those spans.
    const bool boosted = boost.processBeforeAmp (span, n, numIn, boostOn, trueStereo);

    // In mono the models leave one signal in every channel.
    ampStage.processModels (span, n, numIn, e, trueStereo);
    spread = ! trueStereo;

    if (boosted)
        boost.processAfterAmp (span, n, c, trueStereo, spread);

    updateEqFilters (valueOf (core.eqLow), valueOf (core.eqMid), valueOf (core.eqHigh), valueOf (core.tight),
                     valueOf (core.tame), valueOf (core.presence), valueOf (core.depth));

    // A spread signal is filtered in channel 0 only, since channel 1 is overwritten or filled
    // later anyway.
    const bool bothChannels = c >= 2 && ! spread;

    // The voicing glides from the position it was last designed for to e, redesigned every 32 samples.
    const float start = voicingFilters.designedPosition() < 0.0f || voicingFilters.designedVariant() != variant
                            ? e
                            : voicingFilters.designedPosition();
    // With 80 samples, start 5 and e = 6 the pieces of 32, 32 and 16 samples use positions 5.4,
    // 5.8 and 6. q + m equals n in the last piece, so the glide ends on e. A first design or a
    // change of variant has no usable starting point and begins at e directly.
    for (int q = 0; q < n; q += 32)
    {
        const int m = juce::jmin (32, n - q);
        const float position = start + static_cast<float> (q + m) * (e - start) / static_cast<float> (n);
        updateVoicingFilters (static_cast<std::uint64_t> (variant), position, false);
        voicingFilters.process (0, span.getWritePointer (0) + q, m);
        if (bothChannels)
            voicingFilters.process (1, span.getWritePointer (1) + q, m);
    }

    toneFilters.process (0, span.getWritePointer (0), n);
    if (bothChannels)
        toneFilters.process (1, span.getWritePointer (1), n);

    // Read after updateEqFilters, so the compensation belongs to the tone settings of this span.
    // The ramp starts from the value the last span ended on.
    const float compensation =
        isOn (core.irenable) ? toneFilters.compensationWithCabinet() : toneFilters.compensationWithoutCabinet();
    applyGainRamp (span, spread ? 1 : c, n, toneFilters.currentCompensation, compensation);
    toneFilters.currentCompensation = compensation;

    ampStage.processLevelAndCrossfade (span, n, spread ? 1 : c, e,
                                       juce::jlimit (1.0f, 9.0f, valueOf (core.ampProfile)));
}

void KAVAMPAudioProcessor::updateInputMeters (const juce::AudioBuffer<float>& span, int n, int c) noexcept
{
    // The time this span lasts, 0.01 s for 480 samples at 48 kHz, so that the fall of the peaks
    // can follow time instead of the number of spans. The lower limit keeps the division valid if
    // no sample rate is set.
    const double seconds = n / juce::jmax (sampleRate, 1.0);
    const float peaks[] { levelMeter::peakOf (span.getReadPointer (0), n),
                          c >= 2 ? levelMeter::peakOf (span.getReadPointer (1), n) : 0.0f };

    const float left = levelMeter::fallingPeakDb (inputPeakLeft.load (std::memory_order_relaxed), peaks[0], seconds);
    const float right = levelMeter::fallingPeakDb (inputPeakRight.load (std::memory_order_relaxed), peaks[1], seconds);
    // Two values are kept per channel: the falling peak in dB, which the next span continues from,
    // and the meter value derived from it.
    inputPeakLeft.store (left, std::memory_order_relaxed);
    inputPeakRight.store (right, std::memory_order_relaxed);
    inputMeterLeft.store (levelMeter::inputMeterValue (left), std::memory_order_relaxed);
    inputMeterRight.store (levelMeter::inputMeterValue (right), std::memory_order_relaxed);
}

void KAVAMPAudioProcessor::updateOutputMeters (const juce::AudioBuffer<float>& span, int n, int c) noexcept
{
    // Unlike the input meters these keep no separate peak: the stored meter value itself is
    // smoothed towards the new target once per span. A mono span lets the right meter fall to 0.
    const float left = levelMeter::outputMeterTarget (levelMeter::peakOf (span.getReadPointer (0), n));
    const float right = c >= 2 ? levelMeter::outputMeterTarget (levelMeter::peakOf (span.getReadPointer (1), n)) : 0.0f;
    outputMeterLeft.store (levelMeter::smoothedOutputMeter (outputMeterLeft.load (std::memory_order_relaxed), left),
                           std::memory_order_relaxed);
    outputMeterRight.store (levelMeter::smoothedOutputMeter (outputMeterRight.load (std::memory_order_relaxed), right),
                            std::memory_order_relaxed);
}

//==============================================================================
double KAVAMPAudioProcessor::getTailLengthSeconds() const
{
    if (isOn (core.fxbypass))
        return 0.15;

    // A base value that applies even without effects. The echo replaces it, and the reverb only
    // raises it.
    double tail = 0.15;

    if (isOn (effects.fx1On) && valueOf (effects.fx1Mix) > 0.0f)
    {
        const double delay =
            grisal::dsp::FxEcho::delaySeconds (juce::jlimit (0.0f, 1.0f, valueOf (effects.fx1Time)),
                                               isOn (effects.fx1Sync), hostTempo.load (std::memory_order_relaxed));

        // The factor 0.99 keeps f below 1 even at full feedback; at 1 the logarithm would be 0 and
        // the repeat count would have no limit.
        const double f = 0.99f * juce::jlimit (0.0f, 1.0f, valueOf (effects.fx1Feedback));
        // Ping-pong scales a repeat by the feedback only once per round trip of two delays.
        const bool pingPong = getTotalNumOutputChannels() >= 2 && isOn (fxEchoStereo) && isOn (effects.fx1PingPong);
        // Example: feedback 0.5 gives f = 0.495, which needs 10 repeats for 60 dB. A 0.4 s delay
        // then rings for 0.4 * (10 + 1) = 4.4 s, or for 0.4 * (20 + 1) = 8.4 s in ping-pong. With
        // almost no feedback, one delay is enough.
        const double delaysPerRepeat = pingPong ? 2.0 : 1.0;
        // Repeats until the echo has fallen by 60 dB, plus the first one.
        tail = f > 0.0001 ? delay * (delaysPerRepeat * std::ceil (-6.907755278982137 / std::log (f)) + 1.0) : delay;
    }

    // The longer of the two tails counts; they are not added.
    if (isOn (effects.fx2On) && valueOf (effects.fx2Blend) > 0.0f)
        tail = juce::jmax (tail, isOn (effects.fx2Shimmer) ? 20.0 : 12.0);

    // Long echoes do reach this limit: full feedback needs 688 repeats, which at 0.4 s comes to
    // 275.6 s and is reported as 240.
    return juce::jmin (tail, 240.0);
}

bool KAVAMPAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();
    if (! isMonoOrStereo (out) || ! isMonoOrStereo (in))
        return false;
    // That leaves mono to mono, mono to stereo and stereo to stereo. Stereo to mono is refused, as
    // the chain has no step that mixes two channels down to one.
    return ! (in == juce::AudioChannelSet::stereo() && out == juce::AudioChannelSet::mono());
}

juce::AudioProcessorEditor* KAVAMPAudioProcessor::createEditor()
{
    // The caller takes ownership of the editor, which holds a reference to this processor and must
    // not outlive it.
    return new KAVAMPAudioProcessorEditor (*this);
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The plug-in wrapper calls this once per instance and owns the result.
    return new KAVAMPAudioProcessor();
}
