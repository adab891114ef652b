#pragma once

#include "core/CabMicIrDesigner.h"
#include "core/CabMicResponse.h"
#include "core/UserImpulseResponse.h"

#include <juce_dsp/juce_dsp.h>
#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// The cabinet's impulse responses and the convolvers that play them: three designed cabinets,
// kept current by a worker thread that redesigns them when the microphones change and hands
// them to the audio thread through a four-slot lock-free queue, and the user's own file.
class CabinetIrs : private juce::Timer
{
public:
    using Convolution = juce::dsp::Convolution;
    using DesignerFactory = std::function<std::unique_ptr<zorvamp::CabMicIrDesigner>()>;

    static constexpr int numDesigned = zorvamp::CabMicIrDesigner::numCabinets;

    // A designed response on its way to the audio thread.
    struct PendingCabIr
    {
        juce::AudioBuffer<float> buffer;
        int cabinet = 0;
    };

    // Polls the microphone settings every 15 ms and redesigns on a change.
    class CabIrWorker : public juce::Thread
    {
    public:
        explicit CabIrWorker (CabinetIrs& owner);
        void run() override;

    private:
        CabinetIrs& owner;
    };

    // What the user convolver is prepared with.
    struct UserConvolverSettings
    {
        double sampleRate = 44100.0;
        int maximumBlock = 512;
        int numChannels = 2;
        int block = 512;
    };

    // The designer is built by the factory at the first preparation.
    CabinetIrs (const zorvamp::CabMicResponse& mics, const std::atomic<float>* irChoice, DesignerFactory makeDesigner);
    ~CabinetIrs() override;

    //==============================================================================
    // Control thread, with the audio thread stopped.

    // Stops the worker (waiting for it) and drops responses still on their way.
    void stopDelivery();
    // New designed convolvers loaded with the current design, the worker running, the user
    // convolver rebuilt (or its file read again when no response is held).
    void prepare (double rate, int hostBlock, int numOutputChannels);
    // Stops the worker and drops the designed convolvers; designer and user response stay.
    void release();

    static int convolutionBlockSizeFor (double rate, int hostBlock) noexcept;
    // Head of the user convolver's non-uniform partitioning; 0 for uniform.
    static int userHeadSizeFor (double lengthAtHostRate, int hostBlock) noexcept;

    //==============================================================================
    // Worker (forced false) or preparation (forced true): designs the three cabinets, current first.
    void refreshCabIrs (bool forced);
    void clearPendingCabIrs();

    //==============================================================================
    // Audio thread.
    void applyPendingCabIrs() noexcept;
    Convolution* designedConvolver (int cabinet) const noexcept;
    std::shared_ptr<Convolution> loadUserConvolver() const noexcept;
    // Moves on whenever the user convolver is replaced, so the audio thread reloads it only then.
    int getUserConvolverGeneration() const noexcept { return userGeneration.load (std::memory_order_acquire); }
    int getConvolutionBlockSize() const noexcept { return convolutionBlockSize; }
    bool hasStereoOutput() const noexcept { return stereoOutput.load(); }

    //==============================================================================
    // Message thread (and preparation, state restore).
    zorvamp::UserIrLoadResult loadCustomIrFile (const juce::File& file);
    // A restored state's path: loads it; when that fails the path is kept anyway, and a
    // response loaded from another file is dropped.
    void restoreCustomIrPath (const juce::String& path);
    juce::String getCustomIrPath() const;
    zorvamp::UserIrLoadResult getLastCustomIrResult() const;
    bool hasUserResponse() const;

    // Designed responses waiting for the audio thread, oldest first.
    int numPendingCabIrs() const noexcept { return pending.getNumReady(); }
    int pendingCabinet (int index) const noexcept;

    bool isWorkerRunning() const noexcept { return worker != nullptr && worker->isThreadRunning(); }
    int getNumRetiredUserConvolvers() const;
    // Frees replaced user convolvers the audio thread has let go of.
    void reclaimRetiredUserConvolvers();

private:
    void rebuildCustomConvolution();
    void publishUserConvolver (std::shared_ptr<Convolution> next);
    void retireUserConvolver (std::shared_ptr<Convolution> replaced);
    void timerCallback() override;

    const zorvamp::CabMicResponse& mics;
    const std::atomic<float>* irChoice;
    DesignerFactory makeDesigner;

    // Shared by the designed convolvers, which only the audio thread (or preparation) feeds;
    // declared before them so that it outlives them.
    juce::dsp::ConvolutionMessageQueue messageQueue;
    std::array<std::shared_ptr<Convolution>, numDesigned> designed;
    int convolutionBlockSize = 512;

    std::unique_ptr<zorvamp::CabMicIrDesigner> designer;
    juce::CriticalSection lock;
    zorvamp::CabMicResponse::Settings lastDesigned;
    bool lastDesignStereo = true;
    bool designedOnce = false;
    std::atomic<bool> stereoOutput { true };

    juce::AbstractFifo pending { 4 };
    std::array<PendingCabIr, 4> pendingEntries;

    // Each user convolver owns its message queue: the message thread feeds a new one while
    // the audio thread's processing of the previous one feeds its own.
    zorvamp::UserImpulseResponse userResponse;
    UserConvolverSettings userSettings;
    std::shared_ptr<Convolution> userConvolver; // only through std::atomic_load / std::atomic_store
    std::atomic<int> userGeneration { 0 };
    std::vector<std::shared_ptr<Convolution>> retiredUserConvolvers;
    juce::String userPath;
    zorvamp::UserIrLoadResult lastUserResult;

    // Declared last: destroyed (and so stopped) before everything it uses.
    std::unique_ptr<CabIrWorker> worker;

    JUCE_DECLARE_NON_COPYABLE (CabinetIrs)
};
