// The processor's amp model windows: building and publication on the message thread, the
// listener that asks for rebuilds, the reclaim timer, and preparation's part of the amp stage.
#include "core/PluginProcessor.h"

#include "neural/activations.h"

namespace
{
constexpr int reclaimIntervalMs = 25;
} // namespace

std::shared_ptr<AmpModelWindow>
KAVAMPAudioProcessor::buildAmpModelWindow (int centre, bool bank, bool boost, bool loadRight,
                                           const std::shared_ptr<const AmpModelWindow>& previous)
{
    return ampModelLoading::buildAmpModelWindow ({ centre, bank, boost, loadRight, sampleRate, blockSize }, previous,
                                                 ampModelAssets);
}

void KAVAMPAudioProcessor::publishAmpModelWindow (std::shared_ptr<AmpModelWindow> window)
{
    if (ampWindows.publish (std::move (window)))
        startTimer (reclaimIntervalMs);
}

// Frees the retired windows the audio thread has moved past; with none left the timer rests
// until the next publication.
void KAVAMPAudioProcessor::timerCallback()
{
    if (ampWindows.reclaim())
        stopTimer();
}

void KAVAMPAudioProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (parameterID == "ampProfile")
    {
        // Only a move to another whole position needs another window.
        const int centre = ampWindowCenterForValue (newValue);
        if (lastGainPosition.exchange (centre) == centre)
            return;
        ampUpdatePending = true;
    }
    else if (parameterID == "ampBank" || parameterID == "ampBoost")
    {
        ampUpdatePending = true;
    }
    else if (parameterID == "stereo")
    {
        stereoUpdateRequested = true;
    }
    else
    {
        return;
    }
    triggerAsyncUpdate();
}

void KAVAMPAudioProcessor::handleAsyncUpdate()
{
    const std::lock_guard<std::mutex> lock (ampBuildMutex);

    if (ampUpdatePending.exchange (false))
    {
        const bool bank = isOn (core.ampBank);
        const bool boost = isOn (core.ampBoost);
        requestedBank = bank;
        requestedBoost = boost;
        const int centre = ampWindowCenterForValue (valueOf (core.ampProfile));

        const auto current = ampWindows.published();
        const bool stereoBuses = isStereoParamOn();
        if (current == nullptr || current->bank != bank || current->boost != boost || current->centre != centre
            || (stereoBuses && ! current->hasAllRightModels()))
            publishAmpModelWindow (buildAmpModelWindow (centre, bank, boost, stereoBuses, current));
    }

    if (stereoUpdateRequested.exchange (false) && isOn (core.stereo))
        ensureRightModelsLoaded();
}

void KAVAMPAudioProcessor::ensureRightModelsLoaded()
{
    const auto current = ampWindows.published();
    if (! isStereoParamOn() || current == nullptr || current->hasAllRightModels())
        return;
    publishAmpModelWindow (buildAmpModelWindow (current->centre, current->bank, current->boost, true, current));
}

void KAVAMPAudioProcessor::prepareAmpStage (float gainValue)
{
    // A rebuild asked for before this preparation would race it; preparation builds from the
    // current settings anyway.
    cancelPendingUpdate();
    const std::lock_guard<std::mutex> lock (ampBuildMutex);

    ampStage.prepare (sampleRate, blockSize, (requestedBank ? 1 : 0) + (requestedBoost ? 2 : 0), gainValue);
    setLatencySamples (ampStage.latency());

    const int centre = ampWindowCenterForValue (gainValue);
    lastGainPosition = centre;

    stopTimer();
    ampWindows.clear();

    // Before the first model is built, so that every window plays the same tanh.
    neural::activations::Activation::enable_fast_tanh();

    if (auto window = buildAmpModelWindow (centre, requestedBank, requestedBoost, isStereoParamOn(), nullptr))
    {
        ampWindows.install (window);
        ampStage.adoption.install (window, gainValue);
    }
}

void KAVAMPAudioProcessor::releaseAmpStage()
{
    stopTimer();
    const std::lock_guard<std::mutex> lock (ampBuildMutex);
    ampStage.release();
    ampWindows.clear();
}

void KAVAMPAudioProcessor::syncPublishedAmpWindow (float gainValue, bool immediate) noexcept
{
    // Reading the published window takes the shared pointer's lock: only when a newer one exists.
    if (const auto* active = ampStage.adoption.active();
        active != nullptr && active->generation == ampWindows.latestGeneration())
        return;
    ampStage.adoption.syncPublishedAmpWindow (ampWindows.published(), gainValue, immediate);
}

void KAVAMPAudioProcessor::markActiveAmpWindowCompleted() noexcept
{
    if (const auto* window = ampStage.adoption.active())
        ampWindows.markCompleted (window->generation);
}
