/*
 * Binds one cabinet microphone's controls to its parameters and paints their faces. The switches
 * and the click area draw nothing themselves, so paint() draws their labels and symbols from the
 * parameter values, in the same design coordinates that resized() uses to lay the controls out. A
 * user's click passes through HorizontalGateSwitch, which sets its own state first, lets the
 * attachment write the parameter, and then calls back into the panel. Changes from elsewhere come
 * in through the attachments and through refresh(), which has to be called repeatedly with the
 * current active state.
 */
#include "widgets/CabMicPanel.h"

#include "widgets/PopupClick.h"
#include "widgets/ZorvFigmaDrawables.h"
#include "widgets/ZorvFigmaFont.h"

#include <cmath>

namespace ZorvRevision
{
// The order is the numbering of the microphone types: entry i becomes combo box item i + 1, and
// paint() looks the name up again with the selected ID minus one.
const std::array<const char*, 6> CabMicPanel::typeNames { "57", "MD421", "121", "M160", "U87", "KM84" };

namespace
{
// Text centred on `centreX` in a band that never cuts it short.
void drawCentred (juce::Graphics& g, const juce::String& text, float centreX, float top, float height,
                  const juce::Font& font, float alpha)
{
    g.setColour (juce::Colours::white.withAlpha (alpha));
    g.setFont (font);
    g.drawText (text, juce::Rectangle<float> (centreX - 1500.0f, top, 3000.0f, height), juce::Justification::centred,
                false);
}

// Position and size are rounded separately, so a scaled right or bottom edge can miss the rounded
// design edge by a pixel. At k = 0.5, y = 43 becomes 22 and h = 77 becomes 39, so the bottom is 61
// while 120 alone would give 60.
juce::Rectangle<int> scaled (float k, int x, int y, int w, int h)
{
    const auto r = [k] (int v) { return (int) std::lround ((float) v * k); };
    return { r (x), r (y), r (w), r (h) };
}
} // namespace

//==============================================================================
HorizontalGateSwitch::HorizontalGateSwitch() : juce::Button ("Switch") {}

void HorizontalGateSwitch::syncState (bool on)
{
    // Takes effect while disabled too, and repaints only on a change.
    setToggleState (on, juce::dontSendNotification);
}

void HorizontalGateSwitch::mouseDown (const juce::MouseEvent& e)
{
    // Remembered until the release, so the drag and release of a popup press stay away from the
    // base class too, which never saw the press.
    popupPress = isPopupClick (e);
    if (popupPress)
    {
        if (onMidiLearn)
            onMidiLearn();
        return;
    }
    pressX = e.x;
    juce::Button::mouseDown (e);
}

void HorizontalGateSwitch::mouseDrag (const juce::MouseEvent& e)
{
    if (! popupPress)
        juce::Button::mouseDrag (e);
}

void HorizontalGateSwitch::mouseUp (const juce::MouseEvent& e)
{
    // The flag is copied and cleared before any return, so the next gesture starts clean.
    const bool popup = popupPress;
    popupPress = false;
    if (popup)
        return;
    // Replaces the press position: for a two-sided switch, the half under the pointer at release
    // decides.
    pressX = e.x;
    // The base class calls clicked() from inside its mouseUp, and only when the release counts as
    // a click. The two flags let clicked() tell that call from one caused by the attachment, and
    // let this method see afterwards whether a click took place, so a release outside the switch
    // calls nothing.
    inUserClick = true;
    userClicked = false;
    juce::Button::mouseUp (e);
    inUserClick = false;
    if (userClicked && onUserClick)
        onUserClick();
}

// Runs before the listeners (the parameter attachment among them), which read the new state.
// The attachment's own updates arrive here too, and must not flip anything.
void HorizontalGateSwitch::clicked (const juce::ModifierKeys&)
{
    if (! inUserClick)
        return;
    // Set even when the state ends up unchanged, so onUserClick also runs after a click on the
    // half already chosen.
    userClicked = true;
    bool next = ! getToggleState();
    if (mode != plainToggle)
    {
        // In a switch 314 pixels wide, a release at x = 100 is in the left half: that means on for
        // axisSwitch and off for monoStereo.
        const bool leftHalf = pressX < getWidth() / 2;
        const bool halfMeansOn = mode == axisSwitch ? leftHalf : ! leftHalf;
        next = halfMeansOn;
    }
    // No notification is needed here, because the listeners are called for this same click right
    // after clicked() returns.
    if (next != getToggleState())
        setToggleState (next, juce::dontSendNotification);
}

//==============================================================================
double CabMicPanel::MicKnob::valueToProportionOfLength (double value)
{
    // This and proportionOfLengthToValue() must mirror in the same way to stay inverses, or the
    // knob would jump when dragged. Reversed, on a plain range of 0 to 1, value 0.9 sits at
    // proportion 0.1, and proportion 0.1 gives back 0.9.
    const double p = juce::Slider::valueToProportionOfLength (value);
    return reversed ? 1.0 - p : p;
}

double CabMicPanel::MicKnob::proportionOfLengthToValue (double proportion)
{
    return juce::Slider::proportionOfLengthToValue (reversed ? 1.0 - proportion : proportion);
}

//==============================================================================
CabMicPanel::CabMicPanel (juce::AudioProcessorValueTreeState& t, int micIndex,
                          std::function<void (const juce::String&)> midiLearn, juce::Slider::Listener* sliderListener)
    : mic (juce::jlimit (0, 1, micIndex)), tree (t)
{
    using Attachments = juce::AudioProcessorValueTreeState;

    // IDs start at 1 because a combo box uses 0 for "nothing selected". The items must exist
    // before the attachment is made, since it turns the parameter value into an item index using
    // the number of items.
    for (int i = 0; i < (int) typeNames.size(); ++i)
        type.addItem (typeNames[(size_t) i], i + 1);
    // Added without being made visible: the box holds the selection and its link to the parameter,
    // while paint() shows the name and clickArea takes the clicks.
    addChildComponent (type);
    if (tree.getParameter (paramId ("Type")) != nullptr)
        typeAttachment = std::make_unique<Attachments::ComboBoxAttachment> (tree, paramId ("Type"), type);
    type.onChange = [this] { repaint(); };

    clickArea.setTooltip ("Real close-mic capture of this cab. The common phase basis keeps normal-polarity blends "
                          "coherent; Phase deliberately allows cancellation.");
    // onTypeMenu is looked up at the click, so the owner may set it after construction.
    clickArea.onClick = [this]
    {
        if (onTypeMenu)
            onTypeMenu (mic);
    };
    addAndMakeVisible (clickArea);

    // One row per knob: `start` is the value a double-click returns to, which for the position
    // differs between the two microphones.
    const struct
    {
        MicKnob& knob;
        const char* field;
        double start;
        int format;
        const char* tip;
    } knobs[] {
        { distance, "Distance", 0.0, 2,
          "Distance: 0 is close, 100 is far. A very subtle room sound appears at longer distances." },
        { position, "Position", mic == 0 ? 0.9 : 0.5, 4,
          "Position: 0 is the bright cap, 100 the darker speaker edge. Centre keeps the original position response." },
        { level, "Level", 0.0, 3, "Microphone level in dB before blending or stereo routing. Double-click for 0 dB." },
    };
    for (const auto& k : knobs)
    {
        const auto id = paramId (k.field);
        auto& knob = k.knob;
        knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        knob.setLookAndFeel (&knobLook);
        knob.getProperties().set ("revisionParam", id);
        knob.getProperties().set ("figmaRing", 149);
        knob.getProperties().set ("figmaFormat", k.format);
        knob.setTooltip (k.tip);
        knob.setComponentID (id);
        if (sliderListener != nullptr)
            knob.addListener (sliderListener);
        // Runs for values arriving through the attachment as well as for the user's drags. That is
        // why refresh() can leave the knob values out of its own change check.
        knob.onValueChange = [this]
        {
            repaint();
            if (onChanged)
                onChanged();
        };
        if (midiLearn)
            knob.onPopup = [midiLearn, id] { midiLearn (id); };
        if (tree.getParameter (id) != nullptr)
            sliderAttachments.push_back (std::make_unique<Attachments::SliderAttachment> (tree, id, knob));
        // After the attachment, which sets the parameter's range on the knob.
        knob.setDoubleClickReturnValue (true, k.start);
        addAndMakeVisible (knob);
    }
    // The parameter runs from the edge at 0 to the cap at 1, as the sprite's placement has it,
    // while the tooltip counts from the cap. Mirroring the knob joins the two without touching the
    // stored value.
    position.reversed = true;

    // The accessors hide that the enable and stereo switches sit in different array places for the
    // two microphones. Code that indexes `switches` directly has to make that distinction itself.
    auto& axis = axisSwitch();
    auto& phase = phaseSwitch();
    auto& stereo = stereoSwitch();
    auto& enable = enableSwitch();
    axis.mode = HorizontalGateSwitch::axisSwitch;
    stereo.mode = HorizontalGateSwitch::monoStereo;
    // The stereo ID carries no microphone number, so both panels control the same parameter and
    // each follows a change made on the other.
    const struct
    {
        HorizontalGateSwitch& button;
        juce::String id;
        juce::String tip;
    } bound[] {
        { axis, paramId ("OffAxis"), "Off-axis or on-axis response" },
        { phase, paramId ("Phase"), "Invert this microphone's polarity before blending or stereo routing." },
        { stereo, "cabMicStereo",
          "Mono: both microphones mixed on both outputs. Stereo: mic 1 left, mic 2 right on stereo channels." },
        { enable, paramId ("Enabled"), "Enable or disable microphone " + juce::String (mic + 1) },
    };
    for (const auto& b : bound)
    {
        b.button.setTooltip (b.tip);
        b.button.setComponentID (b.id);
        b.button.setClickingTogglesState (false); // each switch decides in clicked()
        // The ID is copied into the callback because `bound` ends with the constructor.
        if (midiLearn)
            b.button.onMidiLearn = [midiLearn, id = b.id] { midiLearn (id); };
        if (tree.getParameter (b.id) != nullptr)
            buttonAttachments.push_back (std::make_unique<Attachments::ButtonAttachment> (tree, b.id, b.button));
        addAndMakeVisible (b.button);
    }
    axis.onUserClick = [this] { repaint(); };
    phase.onUserClick = [this] { repaint(); };
    stereo.onUserClick = [this]
    {
        repaint();
        if (onChanged)
            onChanged();
    };
    // By now the attachment has written the new value, so keepOneMicrophoneOn() sees the
    // switch-off. The refresh after it brings micOn and the enabled controls up to date before the
    // owner hears of the change.
    enable.onUserClick = [this]
    {
        keepOneMicrophoneOn();
        refresh (active);
        repaint();
        if (onChanged)
            onChanged();
    };
}

CabMicPanel::~CabMicPanel()
{
    // knobLook is declared after the knobs and so is destroyed before them; they must let go of it
    // first.
    for (auto* knob : { &distance, &position, &level })
        knob->setLookAndFeel (nullptr);
    // Attachments refer to the controls and listen to them, so they go while the controls still
    // exist, in the reverse of the order they were made in.
    while (! buttonAttachments.empty())
        buttonAttachments.pop_back();
    while (! sliderAttachments.empty())
        sliderAttachments.pop_back();
    typeAttachment.reset();
}

// The number in an ID counts from 1 while `mic` counts from 0: for mic 0, "Phase" gives
// "cabMic1Phase".
juce::String CabMicPanel::paramId (const char* field) const
{
    return "cabMic" + juce::String (mic + 1) + field;
}

// Gives the parameter's value in its own range, not normalised, or the fallback when the tree has
// no such parameter.
float CabMicPanel::raw (const juce::String& id, float fallback) const
{
    const auto* value = tree.getRawParameterValue (id);
    return value != nullptr ? value->load() : fallback;
}

// Acts only when both enable parameters exist and both are off. Each panel turns on the opposite
// microphone, not its own, so the user's switch-off stands: switching off microphone 1 last turns
// microphone 2 on.
void CabMicPanel::keepOneMicrophoneOn()
{
    auto* first = tree.getParameter ("cabMic1Enabled");
    auto* second = tree.getParameter ("cabMic2Enabled");
    if (first == nullptr || second == nullptr)
        return;
    if (raw ("cabMic1Enabled", 0.0f) > 0.5f || raw ("cabMic2Enabled", 0.0f) > 0.5f)
        return;
    auto* other = mic == 0 ? second : first;
    // The gesture lets the host take this as a complete edit, as it would a click on the other
    // switch.
    other->beginChangeGesture();
    other->setValueNotifyingHost (1.0f);
    other->endChangeGesture();
}

void CabMicPanel::refresh (bool nowActive)
{
    // The switches are synced first because the signature below is built from their toggle states.
    // Place 2 holds the stereo switch for mic 0 and the enable switch for mic 1.
    switches[0].syncState (raw (paramId ("OffAxis"), 0.0f) > 0.5f);
    switches[1].syncState (raw (paramId ("Phase"), 0.0f) > 0.5f);
    switches[2].syncState (raw (mic == 0 ? "cabMicStereo" : paramId ("Enabled"), 0.0f) > 0.5f);
    if (mic == 0)
        switches[4].syncState (raw (paramId ("Enabled"), 1.0f) > 0.5f);
    else
        switches[3].syncState (raw ("cabMicStereo", 0.0f) > 0.5f);

    // micOn needs both an active cabinet and an enabled microphone, so it cannot be true while
    // active is false. The members start in just that combination, which makes the first call pass
    // the test below and set the enabled states.
    const bool nowOn = nowActive && raw (paramId ("Enabled"), mic == 0 ? 1.0f : 0.0f) > 0.5f;
    if (nowActive != active || nowOn != micOn)
    {
        active = nowActive;
        micOn = nowOn;
        for (juce::Component* c :
             { (juce::Component*) &clickArea, (juce::Component*) &distance, (juce::Component*) &position,
               (juce::Component*) &level, (juce::Component*) &axisSwitch(), (juce::Component*) &phaseSwitch() })
            c->setEnabled (micOn);
        // These two follow `active` rather than micOn; otherwise a microphone that was switched
        // off could not be switched on again from its own panel.
        stereoSwitch().setEnabled (active);
        enableSwitch().setEnabled (active);
        repaint();
        if (onChanged)
            onChanged();
    }

    // Packs what paint() shows into one number, so a repaint happens only on a change. For mic 0
    // with off-axis on, phase off, mono, enabled and type ID 3, this is 1 + 16 + 96 = 113. The
    // initial -1 matches no result.
    const int next = (switches[0].getToggleState() ? 1 : 0) + 2 * (switches[1].getToggleState() ? 1 : 0)
                     + 4 * (switches[2].getToggleState() ? 1 : 0) + 8 * (raw ("cabMicStereo", 0.0f) > 0.5f ? 1 : 0)
                     + 16 * (switches[4].getToggleState() ? 1 : 0) + 32 * type.getSelectedId();
    if (next != signature)
    {
        signature = next;
        repaint();
    }
}

void CabMicPanel::resized()
{
    // The scale comes from the width alone. The rectangles below repeat the positions drawn in
    // paint(), such as the 44-unit enable symbol at (175, 192), so moving one means moving the
    // other.
    const float k = (float) getWidth() / designWidth;
    clickArea.setBounds (scaled (k, 0, 43, 394, 77));
    type.setBounds (scaled (k, 0, 43, 394, 77));
    axisSwitch().setBounds (scaled (k, 40, 151, 314, 40));
    enableSwitch().setBounds (scaled (k, 175, 192, 44, 44));
    distance.setBounds (scaled (k, 122, 294, 149, 149));
    position.setBounds (scaled (k, 122, 503, 149, 149));
    level.setBounds (scaled (k, 122, 712, 149, 149));
    phaseSwitch().setBounds (scaled (k, 175, 891, 44, 44));
    stereoSwitch().setBounds (scaled (k, 40, 936, 314, 42));
    switches[mic == 0 ? 3 : 4].setVisible (false);
}

// Draws both labels and a pill around the chosen one; the other label is dimmed. `enabled` lowers
// the opacities but does not change which side is chosen.
void CabMicPanel::paintSwitchFace (juce::Graphics& g, const char* left, float leftCentre, float leftWidth,
                                   const char* right, float rightCentre, float rightWidth, float top, bool leftChosen,
                                   bool enabled) const
{
    const float h = enabled ? 0.9f : 0.4f, r = enabled ? 0.4f : 0.18f;
    const float centre = leftChosen ? leftCentre : rightCentre;
    // The outline is 1.8 wide and centred on the pill's edge, so taking 1.8 off makes the outer
    // width match the given one: 111 gives a 109.2 body plus 0.9 on each side.
    const float width = juce::jmax (0.0f, (leftChosen ? leftWidth : rightWidth) - 1.8f);
    const juce::Rectangle<float> pill (centre - width * 0.5f, top - 9.0f + 0.9f, width, 37.2f);
    g.setColour (juce::Colours::white.withAlpha (0.03f * h));
    g.fillRoundedRectangle (pill, 4.5f);
    g.setColour (juce::Colours::white.withAlpha (h));
    g.drawRoundedRectangle (pill, 4.5f, 1.8f);
    const auto font = ZorvFigma::font (17.0f, false, 1.7f, 1.0f);
    drawCentred (g, left, leftCentre, top + 0.28f, 18.99f, font, leftChosen ? h : r);
    drawCentred (g, right, rightCentre, top + 0.28f, 18.99f, font, leftChosen ? r : h);
}

void CabMicPanel::paint (juce::Graphics& g)
{
    // From here on, coordinates are design units, whatever the panel's real width.
    g.addTransform (juce::AffineTransform::scale ((float) getWidth() / designWidth));
    const float f = micOn ? 1.0f : 0.44f, c = micOn ? 0.26f : 0.11f;

    drawCentred (g, "MIC " + juce::String (mic + 1), 197.0f, 10.33f, 22.34f, ZorvFigma::font (20.0f, true, 2.0f, 1.0f),
                 micOn ? 0.81f : 0.36f);

    const juce::Rectangle<float> bar (0.0f, 43.0f, 394.0f, 77.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.8f * c), 0.0f, 43.0f,
                                             juce::Colours::black.withAlpha (c), 0.0f, 120.0f, false));
    g.fillRoundedRectangle (bar, 15.0f);
    // With nothing selected the ID is 0, which the limit turns into the first type instead of an
    // index of -1.
    const int id = juce::jlimit (1, (int) typeNames.size(), type.getSelectedId());
    drawCentred (g, typeNames[(size_t) id - 1], 198.0f, 70.8f, 22.34f, ZorvFigma::font (20.0f, false, 2.0f, 1.0f),
                 micOn ? 0.63f : 0.28f);
    if (const auto arrow = ZorvFigma::designImage ("dropdown_arrow.png"); arrow.isValid())
    {
        g.setOpacity (micOn ? 0.3f : 0.13f);
        g.drawImage (arrow, { 345.0f, 66.47f, 30.0f, 30.0f }, juce::RectanglePlacement::stretchToFit);
    }

    g.setColour (juce::Colour (0xff3f3f3f).withAlpha (c));
    g.fillRoundedRectangle ({ 0.0f, 138.0f, 394.0f, 858.0f }, 15.0f);

    paintSwitchFace (g, "OFF AXIS", 105.5f, 111.0f, "ON AXIS", 288.5f, 103.0f, 162.0f,
                     raw (paramId ("OffAxis"), 0.0f) > 0.5f, micOn);

    const juce::Rectangle<float> enableBox (175.0f, 192.0f, 44.0f, 44.0f);
    // Dimmed by `active`, not micOn, in line with the switch itself, which stays usable while the
    // microphone is off.
    const float enableAlpha = active ? 1.0f : 0.44f;
    if (micOn)
        ZorvFigma::svg ("mic_on.svg", false).draw (g, enableBox, enableAlpha);
    else
    {
        juce::Path circle;
        circle.addEllipse (enableBox);
        ZorvFigma::drawSvgInside (g, "mic_off.svg", circle, enableBox, enableAlpha);
        drawCentred (g, "OFF", 197.3f, 207.68f, 12.15f, ZorvFigma::font (10.88f, false, 0.544f, 1.0f),
                     active ? 0.6f : 0.26f);
    }

    ZorvFigma::svg ("mic_frame.svg", false).draw (g, { 19.0f, 212.0f, 356.0f, 705.0f }, f);

    const struct
    {
        const char* text;
        float top, tracking;
    } captions[] { { "DISTANCE", 264.28f, 0.85f }, { "POSITION", 473.28f, 0.85f }, { "LEVEL", 682.28f, 1.7f } };
    for (const auto& caption : captions)
        drawCentred (g, caption.text, 197.0f, caption.top, 18.99f,
                     ZorvFigma::font (17.0f, true, caption.tracking, 1.0f), micOn ? 0.9f : 0.4f);

    const bool phaseOn = raw (paramId ("Phase"), 0.0f) > 0.5f;
    if (phaseOn)
    {
        g.setColour (juce::Colours::white.withAlpha (0.3f * f));
        g.fillEllipse (176.6f, 892.6f, 40.8f, 40.8f);
    }
    // The boost for inverted phase shows only on a dimmed panel, where 0.44 rises to 0.704; on a
    // lit one the opacity is already 1.
    ZorvFigma::svg ("phase.svg", false)
        .draw (g, { 175.0f, 891.0f, 44.0f, 44.0f }, phaseOn ? juce::jmin (1.6f * f, 1.0f) : f);

    // The left label is chosen when the parameter is off, the opposite of the axis face above,
    // which matches the monoStereo mode of the switch.
    paintSwitchFace (g, "MONO", 105.5f, 99.0f, "STEREO", 292.5f, 111.0f, 946.0f, raw ("cabMicStereo", 0.0f) <= 0.5f,
                     active);
}
} // namespace ZorvRevision
