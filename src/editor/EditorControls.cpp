// The editor's own controls and what they are bound to: knobs through attachments, switches and
// buttons through click actions that write parameters inside one change gesture each.
#include "editor/PluginEditor.h"

#include "assets/PackedBinaryData.h"
#include "core/PluginProcessor.h"
#include "editor/PageTable.h"
#include "widgets/ArtworkImages.h"
#include "widgets/DesignRounding.h"
#include "widgets/DesignTypefaces.h"
#include "widgets/InputLearnPopup.h"
#include "widgets/ModalOverlay.h"
#include "widgets/ZorvFigmaDrawables.h"
#include "widgets/ZorvFigmaPageButton.h"
#include "widgets/ZorvFigmaRoundToggle.h"

// The listener every slider of the editor registers (EditorValuePopups.cpp).
std::unique_ptr<juce::Slider::Listener> makeSliderValueListener (KAVAMPAudioProcessorEditor& editor);

namespace
{
// The lookup fills in the size of the embedded bytes, and the image cache decodes them once and
// hands the same picture to later requests. An unknown name gives a null image, so callers test
// isValid() before they rely on the result.
juce::Image namedImage (const char* resource)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (resource, size);
    return data != nullptr ? juce::ImageCache::getFromMemory (data, size) : juce::Image();
}

// A design drawable on a square transparent picture, centred in its own proportions, so that a
// button stretching the picture over its square bounds keeps the drawing's shape.
juce::Image drawableImage (const char* name, int size)
{
    juce::Image image (juce::Image::ARGB, size, size, true);
    const auto& d = ZorvFigma::svg (name, false);
    // The longer side of the drawing takes 64 percent of the square and the rest stays clear. At
    // size 140 that is 89.6, so a drawing of 20 by 10 gets k = 4.48, is drawn 89.6 by 44.8 and
    // leaves 25.2 free at the left and right.
    const float inner = (float) size * 0.64f;
    const float k = inner / juce::jmax (d.width, d.height);
    juce::Graphics g (image);
    d.draw (g, juce::Rectangle<float> (d.width * k, d.height * k).withCentre ({ size * 0.5f, size * 0.5f }), 1.0f);
    return image;
}

// Normal, hover and pressed at the given opacities; a missing picture leaves the button bare.
void setButtonImages (juce::ImageButton& button, const juce::Image& normal, const juce::Image& over,
                      const juce::Image& down, float normalOpacity, float overOpacity, float downOpacity)
{
    // Returning before setImages means that a button which already has pictures keeps them.
    if (! normal.isValid())
        return;
    // The three flags keep the button's own size, rescale the picture when that size changes and
    // ignore the picture's proportions, so the layout alone decides the shape. Without a hover or
    // pressed picture the normal one stands in at that state's opacity, which lets one drawing
    // serve all three states.
    button.setImages (false, true, false, normal, normalOpacity, {}, over.isValid() ? over : normal, overOpacity, {},
                      down.isValid() ? down : normal, downOpacity, {});
}

// Suits pictures that carry the state themselves: the caller swaps the picture when the state
// changes, and hovering or pressing alters nothing.
void setSameImages (juce::ImageButton& button, const juce::Image& image)
{
    setButtonImages (button, image, image, image, 1.0f, 1.0f, 1.0f);
}

// The position in this table is the index in ampKnobs. createControls builds the knobs by it and
// layoutRevisionControls places them by it, so a new order here has to be matched there.
const char* const ampKnobIds[] { "pre",   "ampProfile", "eq_low",   "eq_mid", "eq_high",
                                 "tight", "tame",       "presence", "depth" };
// The index matters: createControls gives 0 to 2 a cabinet choice, 3 the impulse response chooser
// and 4 the off action, and layoutControls spaces the row between 0 and 4. The caption resources
// below keep the same order.
const char* const cabButtonNames[] { "CAB A", "CAB B", "CAB C", "IR", "CAB OFF" };
const char* const cabCaptionResources[] { "CAB_A_png", "CAB_B_png", "CAB_C_png", "IR_png", "CAB_OFF_png" };
} // namespace

// Has to run before createControls, which passes these pictures to the switches and the cabinet
// row; setButtonImages does nothing with an image that is still null.
void KAVAMPAudioProcessorEditor::loadImages()
{
    ampKnobLook.strip = namedImage ("Knob02_129_png");
    // A strip that failed to load gets a count of 0, so the look is not told of 129 frames that do
    // not exist.
    ampKnobLook.frameCount = ampKnobLook.strip.isValid() ? 129 : 0;
    switchOn = namedImage ("Switch_on_png");
    switchOff = namedImage ("Switch_off_png");
    switchOnLed = namedImage ("Switch_on_led_png");
    switchOffLed = namedImage ("Switch_off_led_png");
    cabOn = namedImage ("cab_button_on_png");
    cabOff = namedImage ("cab_button_off_png");
}

// Builds a rotary slider and ties it to the parameter of the same id. The caller owns the knob,
// while its attachment goes into the shared list and refers to the knob, so the attachments have
// to be destroyed before the knobs. The look is held by pointer and must outlive the knob as well.
std::unique_ptr<KAVAMPAudioProcessorEditor::Knob> KAVAMPAudioProcessorEditor::makeKnob (const juce::String& id,
                                                                                        juce::LookAndFeel& look)
{
    auto knob = std::make_unique<Knob> (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    knob->setComponentID (id);
    // This range without steps is what a knob keeps when its id has no parameter; an attachment
    // replaces it with the parameter's own range.
    knob->setRange (0.0, 1.0, 0.0);
    knob->setLookAndFeel (&look);
    // The raw pointer is registered as it is, so sliderListener has to be created before the first
    // call and must not be replaced while knobs still use it.
    knob->addListener (sliderListener.get());
    addAndMakeVisible (*knob);
    // An unknown id skips the attachment but still returns a visible knob, so callers can use the
    // result without a null check.
    if (processor.parameters.getParameter (id) != nullptr)
        attachments.push_back (
            std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (processor.parameters, id, *knob));
    return knob;
}

// A switch gets no attachment, unlike a knob. Its click action writes the parameter, and a change
// from elsewhere has to be carried to the toggle state by separate code, as syncTransposeControls
// does for transposition.
std::unique_ptr<KAVAMPAudioProcessorEditor::Switch> KAVAMPAudioProcessorEditor::makeSwitch (const juce::String& id,
                                                                                            bool visible)
{
    auto s = std::make_unique<Switch>();
    s->setComponentID (id);
    // The toggle state flips before onClick runs, so a click action reads the new state, not the
    // one before the click.
    s->setClickingTogglesState (true);
    if (visible)
        addAndMakeVisible (*s);
    else
        addChildComponent (*s);
    return s;
}

// Creation order matters in several places: the slider listener precedes the knobs, the transpose
// knob and both round switches precede the first transpose sync, and each control exists before
// the buffering loops near the end dereference it. Sizes and positions come later from the layout
// methods.
void KAVAMPAudioProcessorEditor::createControls()
{
    valueLabel = std::make_unique<ZorvRevision::ValueLabel>();
    valueLabel->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    valueLabel->setColour (juce::Label::textColourId, juce::Colours::white);
    valueLabel->setJustificationType (juce::Justification::centred);
    valueLabel->setFont (DesignTypefaces::font (14.0f, false));
    // The label can lie over a control, so mouse events pass through it. It is added hidden.
    valueLabel->setInterceptsMouseClicks (false, false);
    addChildComponent (*valueLabel);
    // makeKnob registers this object, so it has to exist before the first knob below.
    sliderListener = makeSliderValueListener (*this);

    // Stores drawing hints as properties on the slider itself. Format 0 writes no figmaFormat, so
    // the gate and transpose knobs carry the ring size alone.
    const auto ring = [] (juce::Slider& s, int size, int format)
    {
        s.getProperties().set ("figmaRing", size);
        if (format != 0)
            s.getProperties().set ("figmaFormat", format);
    };
    inputKnob = makeKnob ("input", ringKnobLook);
    ring (*inputKnob, 99, 1);
    gateKnob = makeKnob ("gate", ringKnobLook);
    ring (*gateKnob, 65, 0);
    outputKnob = makeKnob ("output", ringKnobLook);
    ring (*outputKnob, 99, 1);

    learnButton = std::make_unique<InputLearnButton> ("LEARN");
    learnButton->setComponentID ("LEARN");
    learnButton->setTooltip ("Measure five seconds of playing and set input gain once");
    learnButton->onClick = [this] { showInputLearnPopup(); };
    addAndMakeVisible (*learnButton);

    transposeKnob = makeKnob ("transpose", ringKnobLook);
    ring (*transposeKnob, 65, 0);
    // The attachment made inside makeKnob sets a double-click value from the parameter's default,
    // so this call has to come after it for 0 to hold.
    transposeKnob->setDoubleClickReturnValue (true, 0.0);

    // The bound comes from ampKnobs, so ampKnobIds needs at least as many entries.
    for (size_t i = 0; i < ampKnobs.size(); ++i)
        ampKnobs[i] = makeKnob (ampKnobIds[i], ampKnobLook);

    logoButton = std::make_unique<juce::ImageButton> ("logo");
    logoButton->setComponentID ("logo");
    logoButton->onClick = [this] { onLogoClicked(); };
    addAndMakeVisible (*logoButton);

    // A click writes the switch's new state; the switches' and cabinet row's pictures follow.
    const auto writesItsParameter = [this] (Switch& s)
    {
        // The reference stays good because the switch lives on the heap and owns this action, so
        // the action cannot outlast it.
        s.onClick = [this, &s]
        {
            setBoolParam (s.getComponentID(), s.getToggleState());
            // Cleared before the refresh, so that the refresh finds no valid signature.
            cabSignatureValid = false;
            refreshCabButtonsAndLEDs();
        };
    };
    // Created hidden, yet with its pictures and click action, and layoutRevisionControls gives it
    // a place like the visible boost switch.
    ampBankSwitch = makeSwitch ("ampBank", false);
    // An image button draws its pressed picture while it is toggled on too, so switchOn in the
    // last place also serves as the lasting on state.
    setButtonImages (*ampBankSwitch, switchOff, switchOff, switchOn, 1.0f, 1.0f, 1.0f);
    writesItsParameter (*ampBankSwitch);
    boostSwitch = makeSwitch ("ampBoost", true);
    setButtonImages (*boostSwitch, switchOffLed, switchOffLed, switchOnLed, 1.0f, 1.0f, 1.0f);
    writesItsParameter (*boostSwitch);
    // The toggle state goes into the parameter unchanged, so toggled means bypassed. No picture is
    // set here, because showRoundToggles draws it to the switch's width.
    gateSwitch = makeSwitch ("gatebypass", true);
    gateSwitch->setTooltip ("Noise gate on or off");
    writesItsParameter (*gateSwitch);

    transposeSwitch = makeSwitch ("transposeon", true);
    transposeSwitch->setTooltip ("Transpose on or off");
    transposeSwitch->onClick = [this]
    {
        // The toggle is the inverse of the parameter. With transposition on the toggle is false; a
        // click makes it true, false is written, and the sync then finds both in agreement.
        setBoolParam ("transposeon", ! transposeSwitch->getToggleState());
        syncTransposeControls();
    };
    // Brings the new controls in line with the parameter. If transposition is off, the fresh
    // toggle (false) equals it and is set to true, and the knob is marked inactive; if it is on,
    // nothing needs to change.
    syncTransposeControls();

    // Indexed by page number, as are pageTable::pages and pageButtons, so the order has to follow
    // the page table and not the order on screen, which layoutFigmaChrome sets.
    const int kinds[] { ZorvFigma::pedalPage, ZorvFigma::ampPage, ZorvFigma::fxPage, ZorvFigma::cabPage,
                        ZorvFigma::postPage };
    for (int page = 0; page < pageTable::numPages; ++page)
    {
        auto& b = pageButtons[(size_t) page];
        b = std::make_unique<PageButton>();
        b->kind = kinds[page];
        b->text = pageTable::pages[(size_t) page].name;
        b->setComponentID (b->text);
        b->setTooltip (page == pageTable::cab    ? "Select cabinet page; right-click to bypass cabinet"
                       : page == pageTable::post ? "Select POST page. Right-click to bypass the post rack."
                                                 : "Select page; right-click to bypass this section");
        // The page number is captured by value, because the loop variable is gone by the time of a
        // click.
        b->onClick = [this, page] { setPage (page); };
        b->onPopup = [this, page] { toggleSectionBypass (page); };
        addAndMakeVisible (*b);
    }
    tunerButton = std::make_unique<PageButton>();
    tunerButton->kind = ZorvFigma::tunerButton;
    tunerButton->text = "TUNER";
    tunerButton->setComponentID ("TUNER");
    tunerButton->setTooltip ("Toggle tuner");
    tunerButton->onClick = [this] { toggleTuner(); };
    addAndMakeVisible (*tunerButton);
    midiButton = std::make_unique<PageButton>();
    midiButton->kind = ZorvFigma::midiButton;
    midiButton->text = "MIDI";
    midiButton->setComponentID ("MIDI");
    midiButton->setTooltip ("Open MIDI assignments");
    midiButton->onClick = [this] { showMidiOverview (midiButton.get()); };
    addAndMakeVisible (*midiButton);

    for (size_t k = 0; k < cabButtons.size(); ++k)
    {
        auto& b = cabButtons[k];
        b = std::make_unique<juce::ImageButton> (cabButtonNames[k]);
        b->setComponentID (cabButtonNames[k]);
        // The row starts unlit; refreshCabButtonsAndLEDs at the end of this method brings it up to
        // date.
        showCabButtonLit (*b, false);
        addAndMakeVisible (*b);
    }
    for (int k = 0; k < 3; ++k)
        cabButtons[(size_t) k]->onClick = [this, k]
        {
            // The parameter counts from 1, so CAB A writes 1 and CAB C writes 3. The choice is
            // written before the cabinet is enabled, so enabling it does not start from the
            // earlier choice.
            setIntParam ("irChoice", k + 1);
            setBoolParam ("irenable", true);
            refreshCabButtonsAndLEDs();
        };
    cabButtons[3]->onClick = [this] { chooseImpulseResponse(); };
    cabButtons[4]->onClick = [this]
    {
        // irChoice is left alone, so switching off does not lose the chosen cabinet number.
        setBoolParam ("irenable", false);
        refreshCabButtonsAndLEDs();
    };

    // The dimmer is added before the tuner and therefore lies beneath it. Both start hidden, and
    // layoutControls calls refreshTunerVisibility after placing them.
    tunerDimmer = std::make_unique<TunerDimmerComponent>();
    addChildComponent (*tunerDimmer);
    rackTuner = std::make_unique<RackTunerComponent> (processor.tunerActive, processor.detectedFrequency);
    addChildComponent (*rackTuner);

    for (auto& meter : meters)
    {
        meter = std::make_unique<CleanTopUI::LevelMeter>();
        meter->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*meter);
    }

    gainLeds = std::make_unique<FilmStripImageComponent>();
    gainLeds->image = ZorvRevision::image ("common/original_gain_leds.png");
    gainLeds->frameCount = 9;
    gainLeds->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*gainLeds);

    presetOpen = std::make_unique<PresetFieldButton>();
    presetOpen->setComponentID ("preset open");
    presetOpen->setTooltip ("Choose a preset");
    presetOpen->onClick = [this] { onPresetOpenClicked(); };
    addAndMakeVisible (*presetOpen);
    // Fills the member passed by reference. The preset buttons get their pictures later, in
    // createRevisionControls.
    const auto makeButton =
        [this] (std::unique_ptr<juce::ImageButton>& b, const char* id, const char* tip, std::function<void()> action)
    {
        b = std::make_unique<juce::ImageButton> (id);
        b->setComponentID (id);
        b->setTooltip (tip);
        b->onClick = std::move (action);
        addAndMakeVisible (*b);
    };
    makeButton (presetPrevious, "preset previous", "Previous preset", [this] { onPresetLeftClicked(); });
    makeButton (presetNext, "preset next", "Next preset", [this] { onPresetRightClicked(); });
    makeButton (presetSave, "preset save", "Save preset", [this] { onPresetSaveClicked(); });
    makeButton (presetRemove, "preset remove", "Remove preset", [this] { onPresetRemoveClicked(); });
    makeButton (settingsButton, "settings", "Audio/MIDI settings", [this] { showAudioSettings(); });
    setButtonImages (*settingsButton, namedImage ("settings_png"), namedImage ("settingsHover_png"),
                     namedImage ("settingsClicked_png"), 1.0f, 1.0f, 1.0f);
    // A JUCE application object exists when the program runs as its own application, not when a
    // host loads it as a plug-in, so the button is hidden there. The call has to follow
    // makeButton, which makes the button visible.
    settingsButton->setVisible (juce::JUCEApplicationBase::getInstance() != nullptr);

    presetLabel = std::make_unique<juce::Label>();
    presetLabel->setJustificationType (juce::Justification::centred);
    presetLabel->setColour (juce::Label::textColourId, juce::Colours::white.withAlpha (0.81f));
    // The label shares its rectangle with presetOpen and lies above it, so clicks have to fall
    // through to open the preset list.
    presetLabel->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*presetLabel);

    for (size_t k = 0; k < cabCaptions.size(); ++k)
    {
        auto& caption = cabCaptions[k];
        caption = std::make_unique<juce::ImageComponent>();
        caption->setImage (namedImage (cabCaptionResources[k]), juce::RectanglePlacement::stretchToFit);
        caption->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*caption);
    }

    // The chrome stays above a slide and is painted on every frame of it: from pictures of itself,
    // redrawn only when the control changes.
    for (juce::Component* c : std::initializer_list<juce::Component*> {
             inputKnob.get(), gateKnob.get(), outputKnob.get(), transposeKnob.get(), learnButton.get(),
             logoButton.get(), gateSwitch.get(), transposeSwitch.get(), tunerButton.get(), midiButton.get(),
             presetOpen.get(), presetPrevious.get(), presetNext.get(), presetSave.get(), presetRemove.get(),
             settingsButton.get(), presetLabel.get() })
        c->setBufferedToImage (true);
    // Page buttons are buffered for the same reason as the controls in the list above.
    for (auto& b : pageButtons)
        b->setBufferedToImage (true);

    refreshCabButtonsAndLEDs();
    userPresets.ensureUserPresetDirExists();
    // Detection runs before the label is refreshed, so the label does not show the state from
    // before it.
    detectCurrentPreset();
    refreshPresetLabel();
}

// Needs the buttons and meters that createControls makes, since it dereferences them at once. The
// empty hover and pressed images make setButtonImages reuse the normal picture, so the three
// opacities alone tell the states apart.
void KAVAMPAudioProcessorEditor::createRevisionControls()
{
    // The preset strip and the logo take the design pictures: dim at rest, brighter under the
    // mouse, full when pressed.
    setButtonImages (*presetPrevious, drawableImage ("preset_prev.svg", 140), {}, {}, 0.45f, 0.8f, 1.0f);
    setButtonImages (*presetNext, drawableImage ("preset_next.svg", 140), {}, {}, 0.45f, 0.8f, 1.0f);
    setButtonImages (*presetSave, ZorvFigma::designImage ("save.png"), {}, {}, 0.45f, 0.8f, 1.0f);
    setButtonImages (*presetRemove, ZorvFigma::designImage ("trash.png"), {}, {}, 0.45f, 0.8f, 1.0f);
    setButtonImages (*logoButton, ZorvFigma::designImage ("dunmor_logo.png"), {}, {}, 0.5f, 0.8f, 1.0f);
    presetOpen->arrow = ZorvFigma::designImage ("dropdown_arrow.png");
    meters[0]->clipThreshold = meters[1]->clipThreshold = 0.995f;
    // The devices come first and applyPedalOrder last, when the pedals exist.
    createDevices();
    createCabPostPanels();
    userPresets.loadFavouritePresets();
    applyPedalOrder();
}

// A lit button looks the same under the mouse, while an unlit one previews the lit picture on
// hover and press. If the lit picture is missing, both cases fall back to cabOff. The toggle state
// plays no part.
void KAVAMPAudioProcessorEditor::showCabButtonLit (juce::ImageButton& button, bool lit)
{
    if (lit && cabOn.isValid())
        setSameImages (button, cabOn);
    else
        setButtonImages (button, cabOff, cabOn, cabOn, 1.0f, 1.0f, 1.0f);
}

// The parameter is read as a float, so 0.5 separates off from on. Without a polled value the
// answer is false.
bool KAVAMPAudioProcessorEditor::isTovinBankSelected() const
{
    return polled.ampBank != nullptr && polled.ampBank->load() > 0.5f;
}

// Converts the plain value to the 0 to 1 scale that hosts use, through the parameter's own range:
// on a linear range of 0 to 4, for example, 2 would become 0.5. An unknown id is ignored.
void KAVAMPAudioProcessorEditor::setIntParam (const juce::String& id, int value)
{
    if (auto* parameter = processor.parameters.getParameter (id))
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) value));
        parameter->endChangeGesture();
    }
}

void KAVAMPAudioProcessorEditor::setBoolParam (const juce::String& id, bool value)
{
    if (auto* parameter = processor.parameters.getParameter (id))
    {
        // The begin and end calls have to stay paired around the write, so that the host sees one
        // complete edit.
        parameter->beginChangeGesture();
        // Off and on are already the two ends of the 0 to 1 scale, so no range conversion is
        // needed as in setIntParam.
        parameter->setValueNotifyingHost (value ? 1.0f : 0.0f);
        parameter->endChangeGesture();
    }
}

// Carries the parameter to the switch and the knob. The toggle is set without notification, as a
// notification would run the click action and write the parameter again.
void KAVAMPAudioProcessorEditor::syncTransposeControls()
{
    const bool on = polled.transposeon != nullptr && polled.transposeon->load() > 0.5f;
    // The switch is down while transposition is off.
    if (transposeSwitch->getToggleState() == on)
        transposeSwitch->setToggleState (! on, juce::dontSendNotification);
    auto& props = transposeKnob->getProperties();
    // The property holds the inverse of on, so equal values mean that it is out of date.
    // Repainting and redrawing the toggles is thus left out on calls where nothing changed.
    if ((bool) props.getWithDefault ("cleanInactive", false) == on)
    {
        props.set ("cleanInactive", ! on);
        transposeKnob->repaint();
        // Comes after the toggle state is set, because the pictures are chosen from it.
        showRoundToggles();
    }
}

// The pictures are made at twice the switch's width, so a switch 40 wide gets one of 80. They
// depend on the current bounds and have to be made again after each resize, which
// layoutFigmaChrome does.
void KAVAMPAudioProcessorEditor::showRoundToggles()
{
    // Both switches are down while their section is off.
    setSameImages (*gateSwitch,
                   ZorvFigma::roundToggleImage (! gateSwitch->getToggleState(), 2 * gateSwitch->getWidth()));
    setSameImages (*transposeSwitch,
                   ZorvFigma::roundToggleImage (! transposeSwitch->getToggleState(), 2 * transposeSwitch->getWidth()));
}

void KAVAMPAudioProcessorEditor::showInputLearnPopup()
{
    if (closing)
        return;
    // The pointer turns null when the box deletes itself, so a box the user has already closed is
    // skipped here.
    if (auto* box = inputLearnBox.getComponent())
        box->dismiss();
    // A measurement still running for the earlier popup ends before a new popup takes over the
    // same inputLearn object.
    processor.inputLearn.cancel();
    auto popup =
        std::make_unique<InputLearnPopup> (processor.inputLearn, processor.parameters.getParameter ("input"), this);
    // The box takes ownership of the popup and deletes itself when dismissed, so the editor keeps
    // just a weak pointer to it. The button's area is converted to editor coordinates because the
    // editor is the box's parent.
    auto& box = juce::CallOutBox::launchAsynchronously (
        std::move (popup), getLocalArea (learnButton.get(), learnButton->getLocalBounds()), this);
    box.setLookAndFeel (&windowLook);
    inputLearnBox = &box;
}

void KAVAMPAudioProcessorEditor::showAudioSettings()
{
    // This build has no standalone application, so its audio settings live in the host.
    ZorvRevision::ModalOverlay::showNotice (*this, "Settings",
                                            "Audio/MIDI settings are available in the standalone application only.");
}
