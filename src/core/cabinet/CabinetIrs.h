#pragma once

#include "core/cabinet/CabMicIrDesigner.h"
#include "core/cabinet/CabMicResponse.h"
#include "core/cabinet/CabinetConvolver.h"
#include "core/cabinet/UserImpulseResponse.h"

#include <juce_dsp/juce_dsp.h>
#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// The cabinet's impulse responses and the convolvers that play them: three designed cabinets,
// kept current by a worker thread that redesigns them when the microphones change and hands
// them, ready to play, to the audio thread through a four-slot lock-free queue, and the user's
// own file.
class CabinetIrs : private juce::Timer
{
public:
    using Convolution = juce::dsp::Convolution;
    using DesignerFactory = std::function<std::unique_ptr<zorvamp::CabMicIrDesigner>()>;

    static constexpr int numDesigned = zorvamp::CabMicIrDesigner::numCabinets;

    // A designed response on its way to the audio thread, built for the host rate.
    struct PendingCabIr
    {
        std::unique_ptr<CabinetConvolver::Engine> engine;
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
    };

    // The user convolver plays in pieces of at most this many samples, whatever the host's
    // block. The framework's engine transforms a whole piece at every call, so a piece this
    // short keeps a span of one sample (the block driver cuts them at dense MIDI events) cheap,
    // and the latency stays zero.
    static constexpr int convolutionPiece = 16;

    // The designer is built by the factory at the first preparation.
    CabinetIrs (const zorvamp::CabMicResponse& mics, const std::atomic<float>* irChoice, DesignerFactory makeDesigner);
    ~CabinetIrs() override;

    //==============================================================================
    // Control thread, with the audio thread stopped.

    // Stops the worker (waiting for it) and drops responses still on their way.
    void stopDelivery();
    // New designed convolvers loaded with the current design, the worker running, the user
    // convolver rebuilt (or its file read again when no response is held).
    void prepare (double rate, int numOutputChannels);
    // Stops the worker and drops the designed convolvers; designer and user response stay.
    void release();

    // The part of a user response played in pieces; the rest runs in blocks of this length
    // behind it, so that a long response costs per sample about what it would at a large block.
    static int headSizeFor (double lengthAtHostRate) noexcept;

    //==============================================================================
    // Worker (forced false) or preparation (forced true): designs the three cabinets, current first.
    void refreshCabIrs (bool forced);
    void clearPendingCabIrs();

    //==============================================================================
    // Audio thread.
    void applyPendingCabIrs() noexcept;
    CabinetConvolver* designedConvolver (int cabinet) const noexcept;
    std::shared_ptr<Convolution> loadUserConvolver() const noexcept;
    // Moves on whenever the user convolver is replaced, so the audio thread reloads it only then.
    int getUserConvolverGeneration() const noexcept { return userGeneration.load (std::memory_order_acquire); }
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

    std::array<std::unique_ptr<CabinetConvolver>, numDesigned> designed;
    double hostRate = 48000.0;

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
