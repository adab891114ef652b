#pragma once

#include "core/AmpModelLoader.h"
#include "core/AmpStage.h"
#include "core/AmpWindowStore.h"
#include "core/BoardParameterPush.h"
#include "core/BoostSection.h"
#include "core/CabMicResponse.h"
#include "core/CabinetIrs.h"
#include "core/CabinetStage.h"
#include "core/DecibelGainCache.h"
#include "core/ExpansionParameters.h"
#include "core/InputLearn.h"
#include "core/MidiControlMap.h"
#include "core/NoiseGate.h"
#include "core/ToneFilters.h"
#include "core/TunerPath.h"
#include "core/VoicingFilters.h"
#include "dsp/BoardGate.h"
#include "dsp/FxBoard.h"
#include "dsp/PedalBoard.h"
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
    using NamRateIsland = ::NamRateIsland;

    using RawValue = std::atomic<float>;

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
    static void ensurePedalSlotsInState (juce::ValueTree& state);
    static void ensureFxModeInState (juce::ValueTree& state);

    // Message thread: takes a readable audio file as the user impulse response and stores its
    // path; on failure (the result says why) the previous response and path stay.
    zorvamp::UserIrLoadResult loadCustomIrFile (const juce::File& file) { return cabinetIrs.loadCustomIrFile (file); }

    // Any thread: the bank and boost the next amp window is built for; flags the rebuild.
    void setAmpChannelBEnabled (bool enabled) noexcept;
    void setAmpBoostEnabled (bool enabled) noexcept;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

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
    RawValue* fx1Sync = nullptr;
    RawValue* fx1PingPong = nullptr;

    zorvamp::ExpansionParameters expansion;

    RawValue* fx1Width = nullptr;
    RawValue* eqHighPass = nullptr;
    RawValue* eqLowPass = nullptr;
    RawValue* fx2Shimmer = nullptr;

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

    // Per pedal number 1..10: on switch, five knob slots (slot 5 the mix where there is one),
    // two switch slots; empty slots hold null.
    using PedalControlRow = std::array<RawValue*, 8>;
    std::array<PedalControlRow, grisal::dsp::PedalBoard::numPedals> pedalControls {};

    struct EffectValues
    {
        RawValue* fx1On = nullptr;
        RawValue* fx1Time = nullptr;
        RawValue* fx1Feedback = nullptr;
        RawValue* fx1Tone = nullptr;
        RawValue* fx1Mix = nullptr;
        RawValue* fx2On = nullptr;
        RawValue* fx2Decay = nullptr;
        RawValue* fx2Tone = nullptr;
        RawValue* fx2Blend = nullptr;
        RawValue* fx2Type = nullptr;
        RawValue* fx3On = nullptr;
        std::array<RawValue*, grisal::dsp::FxContour::numBands> fx3Bands {};
    };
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

    // A null pointer reads as 0; a switch is on above 0.5.
    static float valueOf (const RawValue* value) noexcept
    {
        return value != nullptr ? value->load (std::memory_order_relaxed) : 0.0f;
    }
    static bool isOn (const RawValue* value) noexcept { return valueOf (value) > 0.5f; }

private:
    void bindRawValues();

    void prepareBoardGate();
    void resetBoardGate() noexcept;
    void resetPedalsAndEffects() noexcept;

    void runTunerPath (juce::AudioBuffer<float>& span, int n, int c, int numIn) noexcept;
    void processPedalSection (juce::AudioBuffer<float>& span, int n, float gateDb, float gateBypass) noexcept;
    void processAmpSection (juce::AudioBuffer<float>& span, int n, int c, int numIn, float e, int variant,
                            bool trueStereo, bool& spread) noexcept;
    void updateInputMeters (const juce::AudioBuffer<float>& span, int n, int c) noexcept;
    void updateOutputMeters (const juce::AudioBuffer<float>& span, int n, int c) noexcept;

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
