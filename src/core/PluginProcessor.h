#pragma once

#include "core/ParameterLayout.h"
#include "core/amp/AmpModelLoader.h"
#include "core/amp/AmpStage.h"
#include "core/amp/AmpWindowStore.h"
#include "core/cabinet/CabMicResponse.h"
#include "core/cabinet/CabinetIrs.h"
#include "core/cabinet/CabinetStage.h"
#include "core/chain/BoardParameterPush.h"
#include "core/chain/BoostSection.h"
#include "core/chain/DecibelGainCache.h"
#include "core/chain/NoiseGate.h"
#include "core/chain/ToneFilters.h"
#include "core/chain/TunerPath.h"
#include "core/chain/VoicingFilters.h"
#include "core/parameters/ExpansionParameters.h"
#include "core/state/InputLearn.h"
#include "core/state/MidiControlMap.h"
#include "core/state/StateMigrations.h"
#include "dsp/board/BoardGate.h"
#include "dsp/board/PedalBoard.h"
#include "dsp/fx/FxBoard.h"
#include "pitch/Transpose.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

// The plug-in's audio processor: one per plug-in slot in the host.
class KAVAMPAudioProcessor : public juce::AudioProcessor,
                             public juce::AudioProcessorValueTreeState::Listener,
                             public juce::AsyncUpdater,
                             public juce::Timer
{
public:
    using AmpModelSlot = ::AmpModelSlot;
    using AmpModelWindow = ::AmpModelWindow;
    using RetiredAmpWindow = ::RetiredAmpWindow;
    using ModelRateIsland = ::ModelRateIsland;

    using RawValue = ::RawValue;

    KAVAMPAudioProcessor();
    ~KAVAMPAudioProcessor() override;

    const juce::String getName() const override { return "KAV AMP"; }

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;

    void processBlock (juce::AudioBuffer<float>& block, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& block, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override;

    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    // A program without a name is refused by the format's own validator and shows blank in hosts.
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    // Repairs of states written before later parameters existed; the preset loader runs them too.
    static void ensurePedalSlotsInState (juce::ValueTree& state) { kavamp::state::ensurePedalSlotsInState (state); }
    static void ensureFxModeInState (juce::ValueTree& state) { kavamp::state::ensureFxModeInState (state); }

    // Message thread: takes a readable audio file as the user impulse response and stores its
    // path; on failure (the result says why) the previous response and path stay.
    zorvamp::UserIrLoadResult loadCustomIrFile (const juce::File& file) { return cabinetIrs.loadCustomIrFile (file); }

    // Any thread: the bank and boost the next amp window is built for; flags the rebuild.
    void setAmpChannelBEnabled (bool enabled) noexcept;
    void setAmpBoostEnabled (bool enabled) noexcept;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
    {
        return kavamp::createParameterLayout();
    }

    // One span of the chain: at most the prepared block size and at most two channels.
    void processAudioBlock (juce::AudioBuffer<float>& span) noexcept;

    // Whether the main input and output buses both carry two or more channels.
    bool isStereoParamOn() const noexcept;

    // Hands the span's pedal and effect parameters and the host tempo to the boards.
    void pushBoardParameters() noexcept;

    // The tuner's pitch of one analysis window, in Hz, or 0 for none.
    float detectPitchMPM (const float* window, int count) noexcept;

    void updateEqFilters (float low, float mid, float high, float tight, float tame, float presence,
                          float depth) noexcept;
    void updateVoicingFilters (std::uint64_t variant, float position, bool force) noexcept;

    // Gives the noise gate's trigger the "gate" threshold when it or the sample rate moved.
    void updateGateTriggerParamsIfNeeded (float thresholdDb) noexcept;

    //==============================================================================
    // Amp model windows (PluginProcessorAmp.cpp). Built on the message thread (and by
    // preparation), published to the audio thread, reclaimed by the 25 ms timer.
    std::shared_ptr<AmpModelWindow> buildAmpModelWindow (int centre, bool bank, bool boost, bool loadRight,
                                                         const std::shared_ptr<const AmpModelWindow>& previous);
    void publishAmpModelWindow (std::shared_ptr<AmpModelWindow> window);
    void ensureRightModelsLoaded();

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void handleAsyncUpdate() override;
    void timerCallback() override;

    // Where the model files come from; the shipped asset archive unless replaced before preparation.
    ampModelLoading::AssetOpener ampModelAssets;

    AmpWindowStore ampWindows;
    AmpStage ampStage;

    //==============================================================================
    // Readings shared with the editor; plain atomics, written on the audio thread.
    std::atomic<float> detectedFrequency { 0.0f };
    TunerPath tuner;
    std::atomic<bool> tunerActive { false };
    std::atomic<float> inputMeterLeft { 0.0f };
    std::atomic<float> inputPeakLeft { -120.0f };
    std::atomic<float> inputPeakRight { -120.0f };
    std::atomic<float> inputMeterRight { 0.0f };
    std::atomic<float> outputMeterLeft { 0.0f };
    std::atomic<float> outputMeterRight { 0.0f };

    MidiControlMap midiControlMap;

    RawValue* fxEchoStereo = nullptr;
    RawValue* fxChamberStereo = nullptr;

    zorvamp::ExpansionParameters expansion;

    std::atomic<double> hostTempo { 120.0 };
    std::atomic<float> tempoReadout { 120.0f };
    std::atomic<bool> ampUpdatePending { false };

    juce::AudioProcessorValueTreeState parameters;

    // Raw values the chain reads every span, taken once at construction.
    struct CoreValues
    {
        RawValue* input = nullptr;
        RawValue* pre = nullptr;
        RawValue* gate = nullptr;
        RawValue* output = nullptr;
        RawValue* irenable = nullptr;
        RawValue* bypass = nullptr;
        RawValue* stereo = nullptr;
        RawValue* ampbypass = nullptr;
        RawValue* ampBank = nullptr;
        RawValue* ampBoost = nullptr;
        RawValue* eqLow = nullptr;
        RawValue* eqMid = nullptr;
        RawValue* eqHigh = nullptr;
        RawValue* tight = nullptr;
        RawValue* tame = nullptr;
        RawValue* presence = nullptr;
        RawValue* depth = nullptr;
        RawValue* gatebypass = nullptr;
        RawValue* pedalbypass = nullptr;
        RawValue* fxbypass = nullptr;
        RawValue* ampProfile = nullptr;
        RawValue* irChoice = nullptr;
        RawValue* transpose = nullptr;
        RawValue* transposeon = nullptr;
        RawValue* pedalChain = nullptr;
    };
    CoreValues core;

    std::unique_ptr<dunmor::pitch::Transpose> transposer;
    grisal::dsp::PedalBoard pedalBoard;
    grisal::dsp::FxBoard fxBoard;
    grisal::dsp::BoardGate boardGate;

    using PedalControlRow = BoardParameterPush::PedalControlRow;
    BoardParameterPush::PedalControls pedalControls {};
    using EffectValues = BoardParameterPush::EffectValues;
    EffectValues effects;

    zorvamp::InputLearn inputLearn;

    float currentInputGain = 1.0f;
    float currentPreGain = 1.0f;
    float currentOutputGain = 1.0f;
    DecibelGainCache inputGainCache;
    DecibelGainCache preGainCache;
    DecibelGainCache outputGainCache;
    DecibelGainCache boardGateThresholdCache;

    NoiseGate noiseGate;
    ToneFilters toneFilters;
    VoicingFilters voicingFilters;
    BoostSection boost;

    // Written by preparation, the asynchronous update and the setters, from any of their threads.
    std::atomic<bool> requestedBank { false };
    std::atomic<bool> requestedBoost { false };

    zorvamp::CabMicResponse cabMicResponse;
    // The cabinet's designed and user impulse responses, their convolvers and the designer's
    // worker thread; the stage plays them in the chain.
    CabinetIrs cabinetIrs;
    CabinetStage cabinetStage;

    double sampleRate = 44100.0;
    int blockSize = 512;

    BoardParameterPush boardPush;

    // "output" 0 dB plays at this level.
    static constexpr float outputOffsetDb = 4.667f;

    static float valueOf (const RawValue* value) noexcept { return rawValue::valueOf (value); }
    static bool isOn (const RawValue* value) noexcept { return rawValue::isOn (value); }

private:
    void bindRawValues();

    void resetPedalsAndEffects() noexcept;

    void runTunerPath (juce::AudioBuffer<float>& span, int n, int c, int numIn) noexcept;
    void processPedalSection (juce::AudioBuffer<float>& span, int n, float gateDb, float gateBypass) noexcept;
    void processAmpSection (juce::AudioBuffer<float>& span, int n, int c, int numIn, float e, int variant,
                            bool trueStereo, bool& spread) noexcept;
    void updateInputMeters (const juce::AudioBuffer<float>& span, int n, int c) noexcept;
    void updateOutputMeters (const juce::AudioBuffer<float>& span, int n, int c) noexcept;
    // The chain's exit: never a sample that is not finite for the host, then the output meters.
    void finishSpan (juce::AudioBuffer<float>& span, int n, int c) noexcept;

    bool hasActiveAmpWindow() const noexcept { return ampStage.adoption.active() != nullptr; }

    // Preparation's part of the amp stage: islands, latency, the first window.
    void prepareAmpStage (float gainValue);
    void releaseAmpStage();
    void syncPublishedAmpWindow (float gainValue, bool immediate) noexcept;
    void markActiveAmpWindowCompleted() noexcept;

    // Preparation and window building never overlap: the activation registry they both use has
    // no lock of its own.
    std::mutex ampBuildMutex;
    std::atomic<bool> stereoUpdateRequested { false };
    std::atomic<int> lastGainPosition { 1 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KAVAMPAudioProcessor)
};
