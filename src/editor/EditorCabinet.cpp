// The cabinet buttons and the switches whose pictures follow their parameters.
#include "editor/PluginEditor.h"

#include "core/PluginProcessor.h"
#include "editor/PageTable.h"
#include "widgets/DesignRounding.h"
#include "widgets/ZorvFigmaRoundToggle.h"

void KAVAMPAudioProcessorEditor::refreshCabButtonsAndLEDs()
{
    const auto flag = [] (PolledValues::Value raw) -> int { return raw == nullptr ? -1 : raw->load() > 0.5f ? 1 : 0; };
    const bool on = flag (polled.irenable) == 1;
    const int choice =
        polled.irChoice == nullptr ? 1 : juce::jlimit (1, 4, designRound::nearest (polled.irChoice->load()));
    const int gateBypass = flag (polled.gatebypass), bank = flag (polled.ampBank), boost = flag (polled.ampBoost);

    const std::array<int, 9> signature { on ? 1 : 0,
                                         choice,
                                         gateBypass,
                                         bank,
                                         boost,
                                         flag (polled.stereo),
                                         flag (polled.bypass),
                                         processor.tunerActive.load() ? 1 : 0,
                                         currentPage };
    if (cabSignatureValid && signature == cabSignature)
        return;
    cabSignature = signature;
    cabSignatureValid = true;

    for (int k = 0; k < 5; ++k)
    {
        const bool lit = k < 4 ? on && choice == k + 1 : ! on;
        auto& b = *cabButtons[(size_t) k];
        showCabButtonLit (b, lit);
        b.setToggleState (lit, juce::dontSendNotification);
    }
    if (currentPage == pageTable::amp || currentPage == pageTable::cab)
        repaint(); // the page's cabinet layer and the head follow the choice and the bank

    if (gateBypass >= 0)
    {
        const bool bypassed = gateBypass == 1;
        const auto image = ZorvFigma::roundToggleImage (! bypassed);
        gateSwitch->setImages (false, true, false, image, 1.0f, {}, image, 1.0f, {}, image, 1.0f, {});
        gateSwitch->setToggleState (bypassed, juce::dontSendNotification);
        auto& props = gateKnob->getProperties();
        if ((bool) props.getWithDefault ("cleanInactive", false) != bypassed)
        {
            props.set ("cleanInactive", bypassed);
            gateKnob->repaint();
        }
    }
    if (bank >= 0)
        ampBankSwitch->setToggleState (bank == 1, juce::dontSendNotification);
    if (boost >= 0)
        boostSwitch->setToggleState (boost == 1, juce::dontSendNotification);

    refreshPageButtons();
}
