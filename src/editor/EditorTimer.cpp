// The editor's clock: it polls the processor's readings and the parameters and brings every
// display up to date, repainting only what changed, and drives the slide and the tuner's drop.
#include "editor/PluginEditor.h"

#include "core/PluginProcessor.h"
#include "editor/PageTable.h"

void KAVAMPAudioProcessorEditor::timerCallback()
{
    // The exchange reads and clears the flag in one atomic step, so a binding change that arrives
    // during the host notification stays set for the next tick.
    if (processor.midiControlMap.bindingsChanged.exchange (false))
        processor.updateHostDisplay (juce::AudioProcessor::ChangeDetails().withNonParameterStateChanged (true));

    const bool learning = processor.midiControlMap.learnTarget.load() >= 0;
    if (learning != lastLearnActive)
    {
        lastLearnActive = learning;
        // No notification is sent, because this only mirrors the learn state and must not act like
        // a click.
        midiButton->setToggleState (learning, juce::dontSendNotification);
        midiButton->setTooltip (learning ? "MIDI Learn is active. Open MIDI assignments." : "Open MIDI assignments");
        midiButton->repaint();
    }
    // A closing editor still reports binding changes and the learn state above, but touches none
    // of the displays below.
    if (closing)
        return;

    refreshCabButtonsAndLEDs();
    syncPedalSlotsFromParam();
    if (currentPage != pageTable::amp)
        refreshRevisionControls();
    refreshPageButtons();
    syncTransposeControls();
    refreshGainLeds();
    pageSlide->advance();
    refreshTunerVisibility();
    refreshMeters();
}

void KAVAMPAudioProcessorEditor::refreshGainLeds()
{
    if (polled.ampProfile == nullptr || gainLeds->frameCount <= 1)
        return;
    const auto p = FilmStripImageComponent::positionFor (polled.ampProfile->load(), gainLeds->frameCount);
    // On a nine-row strip, position 5.3 gives row 4 and blend 0.3. The comparison is with the
    // values last shown, so a slow drift adds up until it reaches 0.02 and is drawn.
    if (p.frame == gainLeds->frameIndex && std::abs (p.blend - gainLeds->blend) < 0.02f)
        return;
    gainLeds->frameIndex = p.frame;
    gainLeds->blend = p.blend;
    gainLeds->repaint();
}

void KAVAMPAudioProcessorEditor::refreshMeters()
{
    // The order must match that of the meters, which are indexed in parallel and may not outnumber
    // these four entries.
    const std::atomic<float>* levels[] { &processor.inputMeterLeft, &processor.inputMeterRight,
                                         &processor.outputMeterLeft, &processor.outputMeterRight };
    const double now = juce::Time::getMillisecondCounterHiRes();
    for (size_t i = 0; i < meters.size(); ++i)
    {
        auto& m = *meters[i];
        const float level = juce::jlimit (0.0f, 1.0f, levels[i]->load());
        float peak = m.peak;
        // A level at or above the peak restarts the 1.2 second hold. After the hold the peak drops
        // by 0.012 a tick, so its speed follows the timer rate, and it stops at the current level.
        if (level >= m.peak)
        {
            m.peakHoldUntil = now + 1200.0;
            peak = level;
        }
        else if (now > m.peakHoldUntil)
            peak = juce::jmax (m.peak - 0.012f, level);
        if (std::abs (level - m.level) < 0.002f && std::abs (peak - m.peak) < 0.0005f)
            continue;
        m.level = level;
        m.peak = peak;
        m.repaint();
    }
}
