// The cabinet buttons and the switches whose pictures follow their parameters, the CAB page's
// microphones and their panels, the user's impulse-response file, and the POST page's analyser
// screens.
#include "editor/PluginEditor.h"

#include "core/PluginProcessor.h"
#include "editor/PageTable.h"
#include "editor/PostRackScreens.h"
#include "widgets/DesignRounding.h"
#include "widgets/ModalOverlay.h"
#include "widgets/ZorvFigmaRoundToggle.h"

void KAVAMPAudioProcessorEditor::refreshCabButtonsAndLEDs()
{
    // Gives -1 for a parameter that is not available, so the switches below can be left as they
    // are instead of being shown as off.
    const auto flag = [] (PolledValues::Value raw) -> int { return raw == nullptr ? -1 : raw->load() > 0.5f ? 1 : 0; };
    const bool on = flag (polled.irenable) == 1;
    // Clamped to 1 to 4 so that, with the cabinet on, one of the first four buttons is lit.
    const int choice =
        polled.irChoice == nullptr ? 1 : juce::jlimit (1, 4, designRound::nearest (polled.irChoice->load()));
    const int gateBypass = flag (polled.gatebypass), bank = flag (polled.ampBank), boost = flag (polled.ampBoost);

    // Holds the values this refresh depends on. Tuner, stereo and bypass are not used directly
    // below, but a change in them must still get through to refreshPageButtons. A new dependency
    // has to be added here, or its changes are skipped.
    const std::array<int, 9> signature { on ? 1 : 0,
                                         choice,
                                         gateBypass,
                                         bank,
                                         boost,
                                         flag (polled.stereo),
                                         flag (polled.bypass),
                                         processor.tunerActive.load() ? 1 : 0,
                                         currentPage };
    // The valid flag lets a refresh through even when the stored signature happens to match.
    if (cabSignatureValid && signature == cabSignature)
        return;
    cabSignature = signature;
    cabSignatureValid = true;

    for (int k = 0; k < 5; ++k)
    {
        // Buttons 0 to 3 stand for choices 1 to 4 and the last one for off. With the cabinet on
        // and choice 2, only button 1 is lit; with it off, only button 4.
        const bool lit = k < 4 ? on && choice == k + 1 : ! on;
        auto& b = *cabButtons[(size_t) k];
        showCabButtonLit (b, lit);
        // The button follows the parameter here, so it must not notify its listeners as if the
        // user had clicked it.
        b.setToggleState (lit, juce::dontSendNotification);
    }
    if (currentPage == pageTable::amp || currentPage == pageTable::cab)
        repaint(); // the page's cabinet layer and the head follow the choice and the bank

    if (gateBypass >= 0)
    {
        const bool bypassed = gateBypass == 1;
        gateSwitch->setToggleState (bypassed, juce::dontSendNotification);
        showRoundToggles();
        auto& props = gateKnob->getProperties();
        // The knob is repainted only when its inactive look really changes.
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

void KAVAMPAudioProcessorEditor::createCabPostPanels()
{
    for (int m = 0; m < 2; ++m)
    {
        auto& sprite = cabMicSprites[(size_t) m];
        sprite = std::make_unique<ZorvRevision::CabMicSprite> (processor.parameters, m);
        addChildComponent (*sprite);

        auto& panel = cabMicPanels[(size_t) m];
        panel = std::make_unique<ZorvRevision::CabMicPanel> (
            processor.parameters, m, [this] (const juce::String& id) { showMidiMenu (id); }, sliderListener.get());
        panel->onChanged = [this]
        {
            // On another page the microphones are not shown, so a change needs no refresh there.
            if (currentPage == pageTable::cab)
                refreshRevisionControls();
        };
        panel->onTypeMenu = [this] (int mic) { showMicTypeDropdown (mic); };
        addChildComponent (*panel);
    }

    const auto& dynamics = processor.fxBoard.postDynamics;
    for (int stage = 0; stage < 2; ++stage)
    {
        auto& panel = postRackPanels[(size_t) stage];
        panel = std::make_unique<ZorvRevision::PostRackPanel> (processor.parameters, dynamics, stage == 1);
        addChildComponent (*panel);
    }
    // postScreens keeps its earlier state when there is no rack device, and the analysers stay
    // hidden if it is empty.
    if (auto* rack = fxDevice (2))
        postScreens = postRackScreens::panelBounds (rack->pageBounds, rack->screenRects());
}

void KAVAMPAudioProcessorEditor::layoutCabPostPanels()
{
    // Layout can run before createCabPostPanels. The first panel stands for all of them, since
    // they are created together.
    if (cabMicPanels[0] == nullptr)
        return;
    cabMicPanels[0]->setBounds (toScaled ({ 152, 213, 394, 1000 }));
    cabMicPanels[1]->setBounds (toScaled ({ 1654, 213, 394, 1000 }));
    for (size_t stage = 0; stage < postRackPanels.size(); ++stage)
        postRackPanels[stage]->setBounds (postScreens ? toScaled ((*postScreens)[stage]) : juce::Rectangle<int>());
}

void KAVAMPAudioProcessorEditor::refreshCabPostPanels()
{
    if (cabMicPanels[0] == nullptr)
        return;
    const int choice = polled.irChoice != nullptr ? designRound::nearest (polled.irChoice->load()) : 1;
    // Choice 4 is the user's own file, so the microphones count as active only for choices 1 to 3
    // with the cabinet switched on. The choice is not clamped here, so a value out of range also
    // counts as off.
    const bool cabOn = choice >= 1 && choice <= 3 && polled.irenable != nullptr && polled.irenable->load() > 0.5f;
    const bool cabPage = currentPage == pageTable::cab;
    const juce::Point<int> origin (transform.offsetX, transform.offsetY);
    for (size_t m = 0; m < cabMicPanels.size(); ++m)
    {
        cabMicSprites[m]->refresh (transform.scale, origin, cabPage, cabOn);
        cabMicPanels[m]->setVisible (cabPage);
        cabMicPanels[m]->refresh (cabOn);
    }

    // Without both screens there is nowhere sound to put the analysers.
    const bool postPage = currentPage == pageTable::post && postScreens.has_value();
    for (auto& panel : postRackPanels)
    {
        panel->setVisible (postPage);
        // Hidden analysers are not refreshed.
        if (postPage)
            panel->refresh();
    }
}

void KAVAMPAudioProcessorEditor::showMicTypeDropdown (int mic)
{
    mic = juce::jlimit (0, 1, mic);
    const int selected = cabMicPanels[(size_t) mic]->typeBox().getSelectedId();
    std::vector<ZorvFigma::DropdownItem> items;
    const auto& names = ZorvRevision::CabMicPanel::typeNames;
    for (int i = 0; i < (int) names.size(); ++i)
    {
        ZorvFigma::DropdownItem item;
        // Identifiers start at 1 because a JUCE combo box uses 0 for no selection; they match the
        // type box's ids, which the callback sets.
        item.identifier = i + 1;
        item.label = names[(size_t) i];
        item.current = item.identifier == selected;
        items.push_back (item);
    }

    ZorvFigma::DropdownStyle style;
    style.centreLabels = true;
    style.textTop = 24.0f;
    style.tint = juce::Colour (0x9e2b2b2b);
    style.border = juce::Colour (0xff6a6a6a);
    style.lines = juce::Colour (0xff363636);
    style.maxVisibleRows = (int) names.size();

    // Has the same left edge and width as the microphone's panel in layoutCabPostPanels, 43 units
    // below its top.
    const juce::Rectangle<int> anchor =
        mic == 0 ? juce::Rectangle<int> { 152, 256, 394, 77 } : juce::Rectangle<int> { 1654, 256, 394, 77 };
    // The list may still be open when the panel goes away, so the callback holds a weak pointer.
    juce::Component::SafePointer<ZorvRevision::CabMicPanel> panel (cabMicPanels[(size_t) mic].get());
    showFigmaDropdown (std::move (items), anchor, style,
                       [panel] (int identifier)
                       {
                           // Through the type box, so its attachment writes the parameter as one gesture.
                           if (panel != nullptr)
                               panel->typeBox().setSelectedId (identifier, juce::sendNotificationSync);
                       },
                       {});
}

void KAVAMPAudioProcessorEditor::chooseImpulseResponse()
{
    const bool userChosen = polled.irChoice != nullptr && designRound::nearest (polled.irChoice->load()) == 4;
    const bool on = polled.irenable != nullptr && polled.irenable->load() > 0.5f;
    // A loaded file that is not in use is only switched on by this call. The file dialog opens
    // when no file is loaded or when the user's file is already the active choice.
    if (processor.cabinetIrs.loadUserConvolver() != nullptr && ! (on && userChosen))
    {
        setIntParam ("irChoice", 4);
        setBoolParam ("irenable", true);
        refreshCabButtonsAndLEDs();
        return;
    }
    const juce::File stored (processor.cabinetIrs.getCustomIrPath());
    // The editor owns the chooser, so closing it takes the dialog and its callback along; the
    // weak pointer covers a result delivered while the editor is going away.
    irChooser = std::make_unique<juce::FileChooser> ("Load impulse response", stored.getParentDirectory(),
                                                     "*.wav;*.aif;*.aiff;*.flac");
    irChooser->launchAsync (
        juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
        [editor = juce::Component::SafePointer<KAVAMPAudioProcessorEditor> (this)] (const juce::FileChooser& chooser)
        {
            if (editor == nullptr || editor->closing)
                return;
            const auto file = chooser.getResult();
            // A cancelled dialog returns an empty file, and the current response then stays
            // loaded.
            if (file != juce::File())
                editor->loadUserImpulseResponse (file);
            editor->refreshCabButtonsAndLEDs();
        });
}

bool KAVAMPAudioProcessorEditor::loadUserImpulseResponse (const juce::File& file)
{
    // The file is loaded before the parameters change, so a failure leaves the cabinet choice and
    // its switch as they were and only shows the notice.
    const auto result = processor.loadCustomIrFile (file);
    if (! result)
    {
        ZorvRevision::ModalOverlay::showNotice (*this, "Impulse response",
                                                result.message() + ":\n" + file.getFileName());
        return false;
    }
    setIntParam ("irChoice", 4);
    setBoolParam ("irenable", true);
    refreshCabButtonsAndLEDs();
    return true;
}
