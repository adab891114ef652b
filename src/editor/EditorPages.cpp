// The five pages: choosing one with its slide, their section bypass, and the tuner panel that
// drops in over whatever page is shown.
#include "editor/PluginEditor.h"

#include "core/PluginProcessor.h"
#include "editor/PageTable.h"
#include "widgets/DesignRounding.h"
#include "widgets/EditorComponentIds.h"

#include <cmath>

int pageTable::tunerPanelTop (double elapsedMs) noexcept
{
    const double u = juce::jlimit (0.0, 1.0, elapsedMs / tunerDropMs);
    return designRound::nearest ((1.0 - std::pow (1.0 - u, 4.0)) * (tunerRestingY + 180) - 180.0);
}

void KAVAMPAudioProcessorEditor::setPage (int page)
{
    closeFigmaDropdown();
    page = juce::jlimit (0, pageTable::numPages - 1, page);
    if (page == currentPage)
        return;

    // The tuner goes first, so the panel is no part of the old page's picture.
    processor.tunerActive.store (false);
    refreshTunerVisibility();
    auto oldPage = snapshotPageSurface();
    pageSlide->stop();

    currentPage = page;
    if (page <= pageTable::fx)
        setIntParam ("uiPage", page);
    refreshPageButtons();
    applyPageVisibility();
    refreshTunerVisibility();

    const auto& entry = pageTable::pages[(size_t) page];
    pageSlide->begin (std::move (oldPage), snapshotPageSurface(), entry.dx, entry.dy);
    pageSlide->toFront (false);
    // The chrome stays above the slide, in its former order.
    const auto children = getChildren();
    for (auto* child : children)
        if (child != pageSlide.get() && child->isVisible() && isPinnedPageChild (*child))
            child->toFront (false);

    refreshTunerVisibility(); // the slide runs the timer at 60 Hz
    tunerButton->setVisible (true);
    tunerButton->toFront (false);
    repaint();
}

bool KAVAMPAudioProcessorEditor::isSectionBypassed (int page) const
{
    if (page < 0 || page >= pageTable::numPages)
        return false;
    const auto* raw = polled.sectionBypass[(size_t) page];
    if (raw == nullptr)
        return false;
    return pageTable::pages[(size_t) page].bypassedWhenOn ? raw->load() > 0.5f : raw->load() < 0.5f;
}

void KAVAMPAudioProcessorEditor::toggleSectionBypass (int page)
{
    if (page < 0 || page >= pageTable::numPages)
        return;
    const auto* raw = polled.sectionBypass[(size_t) page];
    if (raw == nullptr)
        return;
    setBoolParam (pageTable::pages[(size_t) page].bypassId, raw->load() < 0.5f);
    if (page == pageTable::cab)
        refreshCabButtonsAndLEDs();
    refreshPageButtons();
}

void KAVAMPAudioProcessorEditor::toggleTuner()
{
    pageSlide->stop();
    processor.tunerActive.store (! processor.tunerActive.load());
    refreshTunerVisibility();
    refreshPageButtons();
}

void KAVAMPAudioProcessorEditor::refreshPageButtons()
{
    const auto show = [] (PageButton& b, bool selected, bool bypassed)
    {
        const int state = (bypassed ? 2 : 0) + (selected ? 1 : 0);
        if (state == b.shownState)
            return;
        b.shownState = state;
        b.selected = selected;
        b.bypassed = bypassed;
        b.setToggleState (selected, juce::dontSendNotification);
        b.repaint();
    };
    for (int page = 0; page < pageTable::numPages; ++page)
        show (*pageButtons[(size_t) page], currentPage == page, isSectionBypassed (page));
    show (*tunerButton, processor.tunerActive.load(), false);
}

void KAVAMPAudioProcessorEditor::applyPageVisibility()
{
    const bool amp = currentPage == pageTable::amp;
    const bool cabinet = amp || currentPage == pageTable::cab;
    gainLeds->setVisible (amp);
    for (auto& knob : ampKnobs)
        knob->setVisible (amp);
    ampBankSwitch->setVisible (amp);
    boostSwitch->setVisible (amp);
    for (auto& b : cabButtons)
        b->setVisible (cabinet);
    for (auto& caption : cabCaptions)
        caption->setVisible (cabinet);
    logoButton->setVisible (true);
    logoButton->toFront (false);

    cabSignatureValid = false;
    refreshRevisionControls();
    refreshMeterBackdrops();
    refreshTunerVisibility();
    if (cabinet)
        refreshCabButtonsAndLEDs();
}

bool KAVAMPAudioProcessorEditor::tunerStackedOnTop() const
{
    const juce::Component* top = nullptr;
    for (int i = getNumChildComponents(); --i >= 0 && top == nullptr;)
    {
        auto* c = getChildComponent (i);
        const bool floating = c == &tips || c == midiButton.get() || c == tunerButton.get() || c == valueLabel.get()
                              || c == dropdown.get() || c->isCurrentlyModal (false)
                              || c->getComponentID() == editorComponentIds::windowOverlay;
        if (! floating)
            top = c;
    }
    const int panel = getIndexOfChildComponent (rackTuner.get());
    return panel >= getIndexOfChildComponent (top) && getIndexOfChildComponent (tunerDimmer.get()) == panel - 1;
}

void KAVAMPAudioProcessorEditor::refreshTunerVisibility()
{
    const bool on = processor.tunerActive.load();
    const double now = juce::Time::getMillisecondCounterHiRes();
    if (on != lastTunerFlag)
    {
        if (resizableCorner != nullptr)
            resizableCorner->setAlwaysOnTop (! on);
        lastTunerFlag = on;
        tunerAnimating = on;
        tunerStart = now;
    }
    if (on)
    {
        const int y = pageTable::tunerPanelTop (now - tunerStart);
        rackTuner->setBounds (toScaled ({ 200, y, 1800, 180 }));
        tunerAnimating = now - tunerStart < pageTable::tunerDropMs;
    }

    const int period = 1000 / (tunerAnimating || pageSlide->isVisible() ? 60 : 30);
    if (getTimerInterval() != period)
        startTimer (period);

    tunerDimmer->setVisible (on);
    rackTuner->setVisible (on);
    if (! on || tunerStackedOnTop())
        return;
    tunerDimmer->toFront (false);
    rackTuner->toFront (false);
    tunerButton->toFront (false);
    midiButton->toFront (false);
    const auto children = getChildren();
    for (auto* child : children)
        if (child->getComponentID() == editorComponentIds::windowOverlay || child->isCurrentlyModal (false))
            child->toFront (false);
    if (tips.isVisible())
        tips.toFront (false);
}
