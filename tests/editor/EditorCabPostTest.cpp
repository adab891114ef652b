// The CAB and POST pages on the real processor: the microphone controls and sprites write their
// parameters one gesture per drag and the sprites stand where the placement puts them; the type
// dropdown; the switches; the post rack's readouts following the processor; a user impulse
// response chosen from the page, a refused one, and the editor closed under an open chooser; and
// pictures of both pages for people to look at.
#include "EditorHarness.h"
#include "support/ProcessorHarness.h"

#include "editor/PageTable.h"
#include "widgets/EditorComponentIds.h"
#include "widgets/ModalOverlay.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace editortest;

namespace
{
// Counts the change gestures a parameter receives.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    // Registers itself here and leaves in the destructor, so the parameter must outlive the
    // counter. Tests build it after they have set their starting values, so that only the mouse
    // action under test is counted.
    explicit GestureCounter (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~GestureCounter() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override {}
    // A begin and an end are counted apart, so a gesture that opens twice or is left open shows as
    // unequal or wrong numbers.
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }

    juce::AudioProcessorParameter& parameter;
    int begins = 0, ends = 0;
};

// The reference points into the processor's own parameter, so it is good for as long as the
// processor lives.
juce::RangedAudioParameter& parameter (KAVAMPAudioProcessor& processor, const juce::String& id)
{
    auto* p = processor.parameters.getParameter (id);
    EXPECT_NE (p, nullptr) << id;
    return *p;
}

// Brings a page to rest before a test reads or clicks on it. The slide is stopped because
// positions taken while the page is still moving would be wrong by the time the mouse event lands,
// and the messages are pumped so that the page can catch up with the parameters.
void showPage (KAVAMPAudioProcessorEditor& editor, int page)
{
    editor.setPage (page);
    editor.pageSlideComponent()->stop();
    pumpMessages (80);
}

juce::Image pictureOf (KAVAMPAudioProcessorEditor& editor)
{
    return editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
}

// Where the sprite's pickup stands, back in design units.
juce::Point<float> pickupInDesign (KAVAMPAudioProcessorEditor& editor, int mic)
{
    const auto& t = editor.designTransform();
    // Undoes the design-to-window mapping: the offset comes off first, then the scale. At half
    // scale with an offset of 100, a pickup at pixel 540.556 gives (540.556 - 100) / 0.5 = 881.11
    // design units. The expected numbers can therefore stay the same at every window size.
    return (editor.cabMicSprite (mic).pickupInParent() - juce::Point<float> ((float) t.offsetX, (float) t.offsetY))
           / t.scale;
}

// A mono impulse response: a decaying burst, as a short cabinet response might look.
juce::File writeImpulseResponse (const juce::File& folder)
{
    auto file = folder.getChildFile ("cab.wav");
    // A JUCE file output stream appends to a file that already exists, so an old one has to go
    // first or the new header would land behind the old data.
    file.deleteFile();
    // 2400 samples at 48 kHz are 50 ms. The envelope falls by a factor of e every 300 samples, so
    // it ends near exp(-8), about 0.0003, and the response does not break off audibly.
    juce::AudioBuffer<float> ir (1, 2400);
    // The fixed seed gives the same response on every run.
    juce::Random random (7);
    for (int i = 0; i < ir.getNumSamples(); ++i)
        ir.setSample (0, i, (random.nextFloat() * 2.0f - 1.0f) * std::exp (-(float) i / 300.0f));
    juce::WavAudioFormat wav;
    // The writer takes over the stream and completes the WAV header when it is destroyed, which
    // happens on return, before the caller can open the file.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (new juce::FileOutputStream (file), 48000.0, 1, 24, {}, 0));
    EXPECT_NE (writer, nullptr);
    if (writer != nullptr)
        writer->writeFromAudioSampleBuffer (ir, 0, ir.getNumSamples());
    return file;
}

// Looks through the editor's direct children only and returns the first overlay, or null when no
// notice is up. Tests use the null result to show that a load raised no complaint.
ZorvRevision::ModalOverlay* openNotice (KAVAMPAudioProcessorEditor& editor)
{
    for (auto* child : editor.getChildren())
        if (auto* overlay = dynamic_cast<ZorvRevision::ModalOverlay*> (child))
            return overlay;
    return nullptr;
}
} // namespace

TEST (EditorCabinet, MicrophoneKnobsWriteTheirParametersOneGesturePerDrag)
{
    KAVAMPAudioProcessor processor;
    kavtest::setParameter (processor, "cabMic2Enabled", 1.0f);
    EditorWindow window (processor);
    showPage (*window, pageTable::cab);

    for (int mic = 0; mic < 2; ++mic)
    {
        auto& panel = window->cabMicPanel (mic);
        ASSERT_TRUE (panel.isShowing());
        // The knob is held by reference, so the cases act on the panel's live controls.
        struct Case
        {
            juce::Slider& knob;
            const char* field;
            bool risesWhenDraggedUp; // the position knob runs backwards
        };
        for (const auto& c :
             { Case { panel.distanceKnob(), "Distance", true }, Case { panel.positionKnob(), "Position", false },
               Case { panel.levelKnob(), "Level", true } })
        {
            // The loop counts microphones from 0 while the parameter names count from 1, so index
            // 0 gives cabMic1Distance.
            const auto id = "cabMic" + juce::String (mic + 1) + c.field;
            auto& p = parameter (processor, id);
            // From the middle of the range, so both directions can move.
            kavtest::setParameter (processor, id.toRawUTF8(), p.convertFrom0to1 (0.5f));
            pumpMessages (40);
            // Read after the pump and before the drag, so the comparison sees only what the drag
            // changed.
            const float before = p.getValue();
            GestureCounter gestures (p);
            window.drag (c.knob, { 0.0f, -40.0f });
            EXPECT_EQ (gestures.begins, 1) << id;
            EXPECT_EQ (gestures.ends, 1) << id;
            EXPECT_EQ (p.getValue() > before, c.risesWhenDraggedUp) << id << " " << before << " " << p.getValue();
            // The direction check alone is not enough for the position knob: it expects "not
            // greater", which a knob that never moved would satisfy too.
            EXPECT_NE (p.getValue(), before) << id;
        }
    }
}

// Parameters go in and sprite positions come out, then the reverse: a drag on the sprite must come
// back as parameter values. The cases are compared in design units, so the window's size does not
// enter into them.
TEST (EditorCabinet, SpritesStandWhereThePlacementPutsThemAndDragTheirParameters)
{
    KAVAMPAudioProcessor processor;
    kavtest::setParameter (processor, "cabMic2Enabled", 1.0f);
    EditorWindow window (processor);
    showPage (*window, pageTable::cab);

    // Expected pickups worked out from the cabinets' caps and the distance curve.
    struct Case
    {
        int cabinet, mic;
        // Position runs from 0 to 1, with 1 at the cap's end of the travel, and distance from 0 to
        // 100, as the plain parameter values.
        float position, distance;
        bool offAxis;
        float x, y;
    };
    // The two microphones mirror each other. On cabinet 1, taking position from 1 to 0 moves
    // microphone 1 left by 145 units, 881.111 to 736.111, and microphone 2 right by the same,
    // 1324.506 to 1469.506. Distance moves the sprite down but not evenly: 25 gives 15 units, 75
    // gives 33 and 100 gives 36.
    const Case cases[] {
        { 1, 0, 1.0f, 0.0f, false, 881.111f, 550.895f },   { 1, 0, 0.0f, 100.0f, false, 736.111f, 586.895f },
        { 2, 0, 0.0f, 100.0f, true, 726.153f, 586.95f },   { 3, 0, 0.9f, 50.0f, false, 866.635f, 580.926f },
        { 1, 1, 0.0f, 25.0f, false, 1469.506f, 565.792f }, { 2, 1, 1.0f, 100.0f, true, 1334.597f, 586.872f },
        { 3, 1, 1.0f, 0.0f, false, 1324.526f, 550.792f },  { 3, 1, 0.0f, 75.0f, true, 1479.526f, 583.792f },
    };
    for (const auto& c : cases)
    {
        const auto prefix = juce::String ("cabMic") + juce::String (c.mic + 1);
        kavtest::setParameter (processor, "irChoice", (float) c.cabinet);
        kavtest::setParameter (processor, (prefix + "Position").toRawUTF8(), c.position);
        kavtest::setParameter (processor, (prefix + "Distance").toRawUTF8(), c.distance);
        kavtest::setParameter (processor, (prefix + "OffAxis").toRawUTF8(), c.offAxis ? 1.0f : 0.0f);
        const auto& sprite = window->cabMicSprite (c.mic);
        // The angle picture is 0 on axis for both microphones; off axis it is 1 for the first and
        // 2 for the second, since each has its own. The wait also keeps the position check from
        // reading the sprite of the previous case.
        ASSERT_TRUE (pumpUntil (
            [&] { return sprite.shownCabinet() == c.cabinet && sprite.shownAngle() == (c.offAxis ? 1 + c.mic : 0); }));
        // The placement follows on a later tick than the cabinet and angle when the machine is busy.
        pumpUntil (
            [&]
            {
                const auto p = pickupInDesign (*window, c.mic);
                return std::abs (p.x - c.x) < 0.01f && std::abs (p.y - c.y) < 0.01f;
            },
            1000);
        // Measured afresh after the wait, whose result is not checked, so a sprite that never
        // arrives fails here with its actual coordinates in the message.
        const auto at = pickupInDesign (*window, c.mic);
        EXPECT_NEAR (at.x, c.x, 0.01f) << c.cabinet << "/" << c.mic;
        EXPECT_NEAR (at.y, c.y, 0.01f) << c.cabinet << "/" << c.mic;
        EXPECT_TRUE (sprite.isShowing());
    }

    // In a window wider than the design, the page is centred and the sprites move with it.
    {
        window->setSize (1300, 675);
        pumpMessages (80);
        ASSERT_GT (window->designTransform().offsetX, 0);
        // The processor still holds the values of the last case, so its expected point must hold
        // here unchanged, once the offset is taken out.
        const auto& last = cases[std::size (cases) - 1];
        const auto at = pickupInDesign (*window, last.mic);
        EXPECT_NEAR (at.x, last.x, 0.01f);
        EXPECT_NEAR (at.y, last.y, 0.01f);
        // Back to the size at which the scale is one half; the pixel distances of the drags below
        // depend on it.
        window->setSize (1100, 675);
        pumpMessages (80);
    }

    // A drag from the capsule: 58 units right and 6 down (29 and 3 pixels at half size).
    for (int mic = 0; mic < 2; ++mic)
    {
        const auto prefix = juce::String ("cabMic") + juce::String (mic + 1);
        kavtest::setParameter (processor, "irChoice", 1.0f);
        kavtest::setParameter (processor, (prefix + "Position").toRawUTF8(), 0.5f);
        kavtest::setParameter (processor, (prefix + "Distance").toRawUTF8(), 0.0f);
        kavtest::setParameter (processor, (prefix + "OffAxis").toRawUTF8(), 0.0f);
        // The sprites must reach their new places before the drag is aimed, because the press
        // point is read from the sprite itself.
        pumpMessages (80);
        auto& position = parameter (processor, prefix + "Position");
        auto& distance = parameter (processor, prefix + "Distance");
        // One diagonal drag writes two parameters, and each must see exactly one gesture of its
        // own.
        GestureCounter positionGestures (position), distanceGestures (distance);
        window.drag (window->cabMicSprite (mic).pickupInParent(), { 29.0f, 3.0f });
        // 58 of the 145 units of travel are 0.4. Microphone 1 nears the cap when it moves right,
        // 0.5 + 0.4 = 0.9; its mirrored partner moves away from it, 0.5 - 0.4 = 0.1.
        EXPECT_NEAR (position.convertFrom0to1 (position.getValue()), mic == 0 ? 0.9f : 0.1f, 1e-3f);
        // Near the cabinet 10 steps of distance take 6 design units, so 6 units down from zero
        // distance give 10.
        EXPECT_NEAR (distance.convertFrom0to1 (distance.getValue()), 10.0f, 0.06f);
        EXPECT_EQ (positionGestures.begins, 1);
        EXPECT_EQ (positionGestures.ends, 1);
        EXPECT_EQ (distanceGestures.begins, 1);
        EXPECT_EQ (distanceGestures.ends, 1);
        const auto at = pickupInDesign (*window, mic);
        // The sprite must end where the new values put it. For microphone 1 that is 0.1 of the
        // travel short of the cap, 881.111 - 14.5 = 866.611; for microphone 2 it is 0.9 of the
        // travel beyond it, 1324.506 + 130.5 = 1455.006.
        EXPECT_NEAR (at.x, (mic == 0 ? 881.111f - 0.1f * 145.0f : 1324.506f + 0.9f * 145.0f), 0.05f);
        EXPECT_NEAR (at.y, (mic == 0 ? 550.895f : 550.792f) + 6.0f, 0.05f);
    }

    // Without a designed cabinet the sprites go and the panels stay, dimmed and out of reach.
    kavtest::setParameter (processor, "irenable", 0.0f);
    ASSERT_TRUE (pumpUntil ([&] { return ! window->cabMicSprite (0).isVisible(); }));
    // Checked without a wait of its own, so both sprites have to be hidden by the time the first
    // one is.
    EXPECT_FALSE (window->cabMicSprite (1).isVisible());
    for (int mic = 0; mic < 2; ++mic)
    {
        auto& panel = window->cabMicPanel (mic);
        EXPECT_TRUE (panel.isShowing());
        EXPECT_FALSE (panel.isMicrophoneOn());
        // The casts give the list a single element type. A JUCE component also counts as disabled
        // when a parent is, so this holds whether the panel or the control itself was switched
        // off.
        for (juce::Component* c : { (juce::Component*) &panel.distanceKnob(), (juce::Component*) &panel.typeClickArea(),
                                    (juce::Component*) &panel.axisSwitch(), (juce::Component*) &panel.enableSwitch(),
                                    (juce::Component*) &panel.stereoSwitch() })
            EXPECT_FALSE (c->isEnabled());
    }
}

TEST (EditorCabinet, SwitchesTakeTheirHalvesAndOneMicrophoneStaysOn)
{
    KAVAMPAudioProcessor processor;
    kavtest::setParameter (processor, "cabMic2Enabled", 1.0f);
    EditorWindow window (processor);
    showPage (*window, pageTable::cab);
    auto& panel = window->cabMicPanel (0);
    // Gives a point a quarter or three quarters of the way across a switch, in editor coordinates,
    // well clear of the dividing line. A switch from x 100 to 140 is clicked at 110 or 130.
    const auto halfOf = [&] (juce::Component& c, bool left)
    {
        const auto r = window->getLocalArea (&c, c.getLocalBounds()).toFloat();
        return juce::Point<float> (left ? r.getX() + r.getWidth() * 0.25f : r.getX() + r.getWidth() * 0.75f,
                                   r.getCentreY());
    };

    // The steps run in order and each starts from the state the last one left. Repeating a step
    // tells a switch with two fixed halves from a plain toggle, which would flip back on the
    // second click.
    struct Step
    {
        const char* id;
        bool left;
        float after;
    };
    // Off axis is the left half, stereo the right; a click on the shown state's half does nothing.
    for (const auto& s : { Step { "cabMic1OffAxis", true, 1.0f }, Step { "cabMic1OffAxis", true, 1.0f },
                           Step { "cabMic1OffAxis", false, 0.0f }, Step { "cabMicStereo", false, 1.0f },
                           Step { "cabMicStereo", false, 1.0f }, Step { "cabMicStereo", true, 0.0f } })
    {
        // The stereo parameter carries no microphone number because it belongs to the pair; it is
        // reached here through the first panel's switch.
        auto& button = juce::String (s.id) == "cabMicStereo" ? panel.stereoSwitch() : panel.axisSwitch();
        window.click (halfOf (button, s.left));
        pumpMessages (40);
        EXPECT_EQ (kavtest::rawValue (processor, s.id), s.after) << s.id << (s.left ? " left" : " right");
    }

    // Switching off microphone 1 leaves microphone 2; switching that off brings microphone 1 back.
    window.click (panel.enableSwitch());
    pumpMessages (40);
    EXPECT_EQ (kavtest::rawValue (processor, "cabMic1Enabled"), 0.0f);
    EXPECT_EQ (kavtest::rawValue (processor, "cabMic2Enabled"), 1.0f);
    // Now microphone 2 is the only one on, so this click has to change two parameters: its own
    // goes to 0 and the first microphone's returns to 1.
    window.click (window->cabMicPanel (1).enableSwitch());
    pumpMessages (40);
    EXPECT_EQ (kavtest::rawValue (processor, "cabMic2Enabled"), 0.0f);
    EXPECT_EQ (kavtest::rawValue (processor, "cabMic1Enabled"), 1.0f);

    // A right click goes to MIDI learn and leaves the control alone.
    const float level = kavtest::rawValue (processor, "cabMic1Level");
    window.rightClick (panel.levelKnob());
    EXPECT_TRUE (window.menuIsOpen());
    EXPECT_EQ (kavtest::rawValue (processor, "cabMic1Level"), level);
    // The menu is closed here so that it does not stay open past the test, and the pump below lets
    // the dismissal take effect while the window still exists.
    juce::PopupMenu::dismissAllActiveMenus();
    pumpMessages (40);
}

TEST (EditorCabinet, TypeDropdownListsTheMicrophonesAndSetsTheType)
{
    KAVAMPAudioProcessor processor;
    kavtest::setParameter (processor, "cabMic2Enabled", 1.0f);
    EditorWindow window (processor);
    showPage (*window, pageTable::cab);
    const juce::StringArray expected { "57", "MD421", "121", "M160", "U87", "KM84" };

    for (int mic = 0; mic < 2; ++mic)
    {
        const auto id = "cabMic" + juce::String (mic + 1) + "Type";
        window.click (window->cabMicPanel (mic).typeClickArea());
        auto* list = window->openDropdown();
        ASSERT_NE (list, nullptr);
        juce::StringArray shown;
        // Stays at -1 if no row is marked as current, which can never equal a type plus one, so a
        // list without a tick fails.
        int ticked = -1;
        for (const auto& item : list->items())
        {
            shown.add (item.label);
            if (item.current)
                ticked = item.identifier;
        }
        EXPECT_EQ (shown, expected);
        // Row identifiers start at 1 and the parameter's types at 0: type 4 is ticked as
        // identifier 5.
        EXPECT_EQ (ticked, (int) kavtest::rawValue (processor, id.toRawUTF8()) + 1);

        // U87 is the fifth row.
        auto& p = parameter (processor, id);
        // Counted from after the list has opened, so the single gesture expected is the one made
        // by the choice.
        GestureCounter gestures (p);
        // Row bounds are relative to the list, so the list's own position is added to get a point
        // in the editor. Rows count from 0, so row 4 writes the value 4. The pointer is not used
        // again after the click, since choosing a row closes the list.
        window.click (list->rowBounds (4).getCentre() + list->getPosition().toFloat());
        pumpMessages (40);
        EXPECT_EQ (kavtest::rawValue (processor, id.toRawUTF8()), 4.0f);
        EXPECT_EQ (gestures.begins, 1);
        EXPECT_EQ (window->openDropdown(), nullptr);
        // The sprite may follow the parameter a little later, so a mismatch at first look only
        // starts a wait.
        EXPECT_TRUE (window->cabMicSprite (mic).shownType() == 4
                     || pumpUntil ([&] { return window->cabMicSprite (mic).shownType() == 4; }));
    }
}

TEST (EditorPost, ReadoutsFollowTheProcessorAndTheHandleSetsTheBand)
{
    KAVAMPAudioProcessor processor;
    kavtest::setParameter (processor, "postBypass", 0.0f);
    kavtest::setParameter (processor, "dechugOn", 1.0f);
    kavtest::setParameter (processor, "dechugAmount", 1.0f);
    EditorWindow window (processor);
    showPage (*window, pageTable::post);
    auto& dechug = window->postRackPanel (0);
    auto& deharsh = window->postRackPanel (1);
    ASSERT_TRUE (dechug.isShowing() && deharsh.isShowing());
    EXPECT_FALSE (dechug.getBounds().isEmpty());
    EXPECT_FALSE (dechug.getBounds().intersects (deharsh.getBounds()));

    {
        // A loud low chug: the dechugger's reduction shows; silence brings it back to zero.
        AudioRunner audio (processor, 110.0, 0.9f);
        // The reduction has to travel from the audio side to the screen, hence a wait with a long
        // limit. On failure the message gives both the shown and the published value, which tells
        // a silent processor from a screen that does not follow.
        ASSERT_TRUE (pumpUntil ([&] { return dechug.shownGainReduction() > 3.0f; }, 8000))
            << dechug.shownGainReduction() << " dB, published "
            << processor.fxBoard.postDynamics.gainReductionReadout.load();
        EXPECT_TRUE (dechug.isActive());
        EXPECT_GT (dechug.depthAt (315.0), 1.0f);
        // And the curve is drawn there: a bright stroke below the top line in the band's column.
        {
            const auto picture = dechug.createComponentSnapshot (dechug.getLocalBounds(), true, 1.0f);
            // The snapshot is taken at scale 1, so component coordinates serve directly as pixel
            // coordinates.
            const int x = juce::roundToInt (dechug.xForFrequency (315.0));
            int brightest = 0;
            // The scan leaves out 9 units at the top and 13 at the bottom, so that the line at
            // zero reduction and whatever lies along the lower edge cannot pass for the curve.
            for (int y = juce::roundToInt (9.0f * dechug.unit()); y <= dechug.getHeight() - 13.0f * dechug.unit(); ++y)
                brightest = std::max (brightest, (int) (picture.getPixelAt (x, y).getBrightness() * 255.0f));
            EXPECT_GT (brightest, 200);
        }
        audio.setLevel (0.0f);
        // The reduction decays towards zero; the screen follows it to within what it can show.
        ASSERT_TRUE (pumpUntil ([&] { return dechug.shownGainReduction() < 0.01f; }, 8000))
            << dechug.shownGainReduction();
        // The curve has to flatten along with the readout, not just the number.
        EXPECT_NEAR (dechug.depthAt (315.0), 0.0f, 0.01f);
    }

    // The handle pins the band at the parameter's ends, one gesture per drag; a press beside it
    // does nothing.
    for (const auto& [stage, id, low, high] :
         { std::tuple<int, const char*, float, float> { 0, "dechugBand", 100.0f, 500.0f },
           { 1, "deharshBand", 1000.0f, 16000.0f } })
    {
        auto& panel = window->postRackPanel (stage);
        auto& band = parameter (processor, id);
        // A function rather than a stored point, because the handle moves with the band: the
        // second drag starts from the low end, where the first one left it.
        const auto handle = [&] { return window->getLocalPoint (&panel, panel.handleCentre()); };
        GestureCounter gestures (band);
        // 40 pixels below its centre is off the handle, so no gesture may begin.
        window.click (handle() + juce::Point<float> (0.0f, 40.0f));
        EXPECT_EQ (gestures.begins, 0);
        // 2000 pixels is more than the window is wide, so the drag runs past the end of the screen
        // and the value has to be held at the limit. That is why the comparison can be exact.
        window.drag (handle(), { -2000.0f, 0.0f });
        EXPECT_EQ (band.convertFrom0to1 (band.getValue()), low) << id;
        window.drag (handle(), { 2000.0f, 0.0f });
        EXPECT_EQ (band.convertFrom0to1 (band.getValue()), high) << id;
        // Two drags make two gestures; the earlier click beside the handle added none.
        EXPECT_EQ (gestures.begins, 2);
        EXPECT_EQ (gestures.ends, 2);
    }
}

// The good response is loaded first so that the refusal has something to leave alone: the path,
// the convolver and the cabinet choice must all be the same afterwards.
TEST (EditorCabinet, ChosenImpulseResponsePlaysAndARefusedOneShowsWhy)
{
    KAVAMPAudioProcessor processor;
    // Used only for an unused name in the temporary folder; a directory is made under it, and the
    // test removes that with its contents at the end.
    juce::TemporaryFile folderName;
    const auto folder = folderName.getFile();
    ASSERT_TRUE (folder.createDirectory());
    const auto good = writeImpulseResponse (folder);
    auto bad = folder.getChildFile ("broken.wav");
    ASSERT_TRUE (bad.replaceWithText ("RIFF this is no audio at all"));

    EditorWindow window (processor);
    showPage (*window, pageTable::cab);
    AudioRunner audio (processor, 220.0, 0.3f);

    // What the chooser's callback does with the file it was given.
    EXPECT_TRUE (window->loadUserImpulseResponse (good));
    // Choices 1 to 3 are the designed cabinets and 4 is the user's response. Loading a file
    // selects it and also has to leave the cabinet stage switched on.
    EXPECT_EQ (kavtest::rawValue (processor, "irChoice"), 4.0f);
    EXPECT_EQ (kavtest::rawValue (processor, "irenable"), 1.0f);
    const auto playing = processor.cabinetIrs.loadUserConvolver();
    ASSERT_NE (playing, nullptr);
    EXPECT_EQ (openNotice (*window), nullptr);
    // Audio has to keep running after the swap before the meter is worth reading.
    ASSERT_TRUE (audio.advances (100));
    EXPECT_TRUE (pumpUntil ([&] { return processor.outputMeterLeft.load() > 0.001f; }, 5000));
    // The sprites leave with the designed cabinets.
    EXPECT_TRUE (pumpUntil ([&] { return ! window->cabMicSprite (0).isVisible(); }));

    EXPECT_FALSE (window->loadUserImpulseResponse (bad));
    auto* notice = openNotice (*window);
    ASSERT_NE (notice, nullptr);
    EXPECT_TRUE (notice->messageText().contains ("not a readable")) << notice->messageText();
    EXPECT_TRUE (notice->messageText().contains ("broken.wav"));
    EXPECT_EQ (processor.cabinetIrs.getCustomIrPath(), good.getFullPathName());
    // Compares the objects, not their contents: a refused file must not even cause the good
    // response to be loaded again.
    EXPECT_EQ (processor.cabinetIrs.loadUserConvolver(), playing);
    EXPECT_EQ (kavtest::rawValue (processor, "irChoice"), 4.0f);
    // Answers the notice so that it is not left waiting when the window closes.
    notice->answer (true);
    pumpMessages (40);
    folder.deleteRecursively();
}

TEST (EditorCabinet, ClosingTheEditorUnderAnOpenChooserLoadsNothing)
{
    // The processor outlives both editors. The inner scope ends the first one before the second is
    // opened on the same processor.
    KAVAMPAudioProcessor processor;
    {
        EditorWindow window (processor);
        showPage (*window, pageTable::cab);
        // No user response yet: the IR button opens the chooser at once.
        window.click (window.find ("IR"));
        pumpMessages (100);
        // Without this check the test could pass with no chooser open, and closing the editor
        // would prove nothing.
        ASSERT_NE (window->impulseResponseChooser(), nullptr);
        window.close();
        // Gives a late callback from the chooser time to arrive after the editor has gone; one
        // that still reached for the editor would fail here.
        pumpMessages (300);
    }
    // Nothing in this test sets the choice, so 1 is the value it started with.
    EXPECT_EQ (kavtest::rawValue (processor, "irChoice"), 1.0f);
    EXPECT_FALSE (processor.cabinetIrs.hasUserResponse());
    // A new editor opens and shows the page as before.
    EditorWindow again (processor);
    showPage (*again, pageTable::cab);
    EXPECT_TRUE (again->cabMicPanel (0).isShowing());
}

// The pictures are written, not compared; the only check is that the dechugger is working before
// the post page is taken. Each size gets a new editor on the same processor, so settings carry
// over from the first size to the second.
TEST (EditorCabPost, PicturesOfTheCabinetAndPostPages)
{
    KAVAMPAudioProcessor processor;
    kavtest::setParameter (processor, "cabMic2Enabled", 1.0f);
    for (const auto& [w, h] : { std::pair<int, int> { 1100, 675 }, { 2200, 1350 } })
    {
        auto editor = openEditor (processor);
        editor->setSize (w, h);
        const auto size = juce::String (w) + "x" + juce::String (h);
        showPage (*editor, pageTable::cab);
        struct Ends
        {
            const char* name;
            float position, distance, level;
            bool offAxis;
            // One type for each microphone. With cabinets 1 to 3 the far case gives 1, 2, 3 to the
            // first and 3, 4, 5 to the second, and the near case adds 0, so the large pictures
            // show all six types between them.
            int types[2];
        };
        for (int cabinet = 1; cabinet <= 3; ++cabinet)
            for (const auto& e : { Ends { "near", 1.0f, 0.0f, -60.0f, false, { 0, 4 } },
                                   Ends { "far", 0.0f, 100.0f, 6.0f, true, { cabinet, cabinet + 2 } } })
            {
                // The small size is taken for the first cabinet only: two cabinet pictures there
                // against six at the large size.
                if (w == 1100 && cabinet > 1)
                    continue;
                kavtest::setParameter (processor, "irChoice", (float) cabinet);
                for (int mic = 0; mic < 2; ++mic)
                {
                    const auto prefix = juce::String ("cabMic") + juce::String (mic + 1);
                    kavtest::setParameter (processor, (prefix + "Position").toRawUTF8(), e.position);
                    kavtest::setParameter (processor, (prefix + "Distance").toRawUTF8(), e.distance);
                    kavtest::setParameter (processor, (prefix + "Level").toRawUTF8(), e.level);
                    kavtest::setParameter (processor, (prefix + "OffAxis").toRawUTF8(), e.offAxis ? 1.0f : 0.0f);
                    kavtest::setParameter (processor, (prefix + "Type").toRawUTF8(), (float) e.types[mic]);
                }
                pumpMessages (120);
                writePicture (pictureOf (*editor),
                              "cab-page-" + juce::String (cabinet) + "-" + e.name + "-" + size + ".png");
            }

        kavtest::setParameter (processor, "postBypass", 0.0f);
        for (const char* id : { "dechugOn", "deharshOn" })
            kavtest::setParameter (processor, id, 1.0f);
        kavtest::setParameter (processor, "dechugAmount", 1.0f);
        kavtest::setParameter (processor, "deharshAmount", 1.0f);
        showPage (*editor, pageTable::post);
        {
            // A chug with a harsh edge, so both screens have something to show.
            AudioRunner audio (processor, 110.0, 0.9f);
            EXPECT_TRUE (pumpUntil ([&] { return editor->postRackPanel (0).shownGainReduction() > 3.0f; }, 8000))
                << editor->postRackPanel (0).shownGainReduction() << " " << editor->postRackPanel (0).isActive() << " "
                << processor.fxBoard.postDynamics.gainReductionReadout.load();
            // The wait above ends as soon as the dechugger passes 3 dB; this gives the second
            // screen time to build up as well before the picture is taken.
            pumpMessages (300);
            writePicture (pictureOf (*editor), "post-page-" + size + ".png");
        }
    }
}
