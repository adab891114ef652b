// The PEDAL page's board through real clicks and drags in a window on the real processor: what
// it writes, what it reads back from the host, the devices it shows and their screens, their
// MIDI learn, and pictures of the PEDAL and FX pages for people to look at.
#include "EditorHarness.h"
#include "support/ProcessorHarness.h"

#include "editor/PageTable.h"

#include <gtest/gtest.h>

#include <map>

using namespace editortest;

namespace
{
// Renders the editor with its child components at scale 1, so the picture has as many pixels as
// the editor has units and its size matches the one written into the file name.
juce::Image pictureOf (KAVAMPAudioProcessorEditor& editor)
{
    return editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
}

// Counts the change gestures hosts see, per parameter.
struct GestureLog : juce::AudioProcessorListener
{
    // The log registers itself for its whole lifetime, so it must be declared after the processor
    // and die before it; the destructor takes the listener off again.
    explicit GestureLog (KAVAMPAudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~GestureLog() override { processor.removeListener (this); }

    // Plain value changes are ignored on purpose. Only begin and end of a gesture are counted, so
    // values set through the host side leave the log at zero.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        ++begins[idOf (index)];
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ++ends[idOf (index)]; }

    // Turns the host's parameter index into the parameter's ID. A parameter without an ID is
    // counted under the empty string, so it still adds to pairs() instead of vanishing.
    juce::String idOf (int index) const
    {
        if (auto* p = dynamic_cast<juce::AudioProcessorParameterWithID*> (processor.getParameters()[index]))
            return p->paramID;
        return {};
    }
    // Sums the completed gestures over all parameters: for each one the smaller of its begin and
    // end counts. A gesture still open adds nothing, and an end without a begin is not counted
    // either.
    int pairs() const
    {
        int n = 0;
        for (const auto& [id, count] : begins)
            n += std::min (count, ends.count (id) != 0 ? ends.at (id) : 0);
        return n;
    }
    // Starts a new counting period. Tests call it between steps, so that each expected number
    // covers one step alone.
    void clear()
    {
        begins.clear();
        ends.clear();
    }

    KAVAMPAudioProcessor& processor;
    std::map<juce::String, int> begins, ends;
};

// Board rectangles are in the board's own coordinates. They are mapped into the editor's
// coordinates first, since the window's mouse functions are given editor points and the editor can
// be scaled.
juce::Point<float> boardPoint (KAVAMPAudioProcessorEditor& editor, juce::Rectangle<int> board)
{
    return editor.toBoard (board).toFloat().getCentre();
}

// A point on the pedal's own artwork that no control of it takes.
juce::Point<float> bodyOf (KAVAMPAudioProcessorEditor& editor, int pedal)
{
    // The argument is the pedal's index, not its slot. The device's bounds are only meaningful
    // while the pedal is on the board, so callers ask again after each change of the layout.
    auto* device = editor.pedalDevice (pedal);
    const auto area = device->getBounds();
    // The search starts at half height and goes down in steps of 3, with 10 units kept clear at
    // either side. The first point outside every control wins.
    for (int y = area.getY() + area.getHeight() / 2; y < area.getBottom(); y += 3)
        for (int x = area.getX() + 10; x < area.getRight() - 10; x += 3)
        {
            bool free = true;
            // Control bounds are relative to the device and are converted to the editor's space
            // before the comparison. The margin of 2 keeps the point from landing on a control's
            // edge through rounding.
            for (int i = 0; i < device->numControls(); ++i)
                if (editor.getLocalArea (device, device->controlWidget (i)->getBounds()).expanded (2).contains (x, y))
                    free = false;
            if (free)
                return { (float) x, (float) y };
        }
    // The failure is recorded but the function still returns a point, so the calling test runs on
    // and reports its other expectations too.
    ADD_FAILURE() << "no free spot on pedal " << pedal;
    return area.getCentre().toFloat();
}

// Reads the parameter in its own units, not as 0 to 1. The codes are whole numbers up to 65535,
// which a float holds exactly, so the tests can compare them with equality.
float plain (KAVAMPAudioProcessor& p, const char* id)
{
    return kavtest::rawValue (p, id);
}

// Changes the page and waits until the sliding picture is gone. Without the wait a click could hit
// the transition, and bounds could be read before the page has settled.
void showPage (EditorWindow& window, int page)
{
    window->setPage (page);
    pumpUntil ([&] { return ! window->pageSlideComponent()->isVisible(); });
    pumpMessages (60);
}

// Builds a board from left to right, with -1 for an empty slot. Slots not given are empty.
std::array<int, 4> slots (int a, int b = -1, int c = -1, int d = -1)
{
    return { a, b, c, d };
}

// Pedal indices count from 0, while the chain code and the parameter names count from 1: chorus is
// 9 here, digit 0xA in pedalChain and "p10On" as a switch.
constexpr int scream = 0, snarl = 1, chaos = 3, odx = 5, chorus = 9;
} // namespace

// Runs one long editing session on a single processor. Each step starts from the board the
// previous one left, so steps can't be reordered or removed without working out the later codes
// again.
TEST (EditorBoard, EditsWriteTheFourCodesInOneGestureEach)
{
    KAVAMPAudioProcessor processor;
    EditorWindow window (processor);
    auto& editor = *window;
    showPage (window, pageTable::pedal);
    ASSERT_EQ (editor.boardSlots(), slots (scream));
    GestureLog log (processor);

    // The chain code holds one hex digit per slot, slot 0 lowest, each the pedal's index plus 1
    // and 0 for empty. The older codes work alike in base 7 (pedalBoard) and base 5 (pedalSlots),
    // where a pedal too high for the base counts as 0. pedalOrder agrees with the rank of an
    // ordering of the first four pedals, those on the board first and the others after them in
    // rising order.
    struct Expected
    {
        std::array<int, 4> board;
        float chain, boardCode, slotsCode, order;
        int pairs;
    };
    const auto check = [&] (const char* step, const Expected& e)
    {
        pumpMessages (40);
        EXPECT_EQ (editor.boardSlots(), e.board) << step;
        EXPECT_EQ (plain (processor, "pedalChain"), e.chain) << step;
        EXPECT_EQ (plain (processor, "pedalBoard"), e.boardCode) << step;
        EXPECT_EQ (plain (processor, "pedalSlots"), e.slotsCode) << step;
        EXPECT_EQ (plain (processor, "pedalOrder"), e.order) << step;
        // The total covers every parameter, not just the four codes. A gesture on a pedal's switch
        // would therefore push it above the expected number, even where the step turns that pedal
        // on or off.
        EXPECT_EQ (log.pairs(), e.pairs) << step;
        for (const char* id : { "pedalChain", "pedalBoard", "pedalSlots", "pedalOrder" })
        {
            // The pairs must also be spread evenly: 12 pairs mean three gestures on each code, not
            // twelve on one. Reading through [] adds missing IDs with 0, which the clear below
            // removes again.
            EXPECT_EQ (log.begins[id], e.pairs / 4) << step << " " << id;
        }
        log.clear();
    };

    // Adding from the empty bay's menu switches the new pedal on.
    window.click (boardPoint (editor, editor.pedalSlotBay (1)));
    ASSERT_TRUE (window.menuIsOpen());
    EXPECT_TRUE (window.menuItems().contains ("ADD A PEDAL TO SLOT 2"));
    ASSERT_TRUE (window.chooseMenuItem ("ZORV CHORUS   (chorus / vibrato)"));
    // SCREAM in slot 0 and the chorus in slot 1 give 0x0A1 = 161. The chorus is digit 10, beyond
    // base 7 and base 5, so both older codes stay at 1 for SCREAM alone.
    check ("add chorus", { slots (scream, chorus), 161, 1, 1, 0, 4 });
    EXPECT_EQ (plain (processor, "p10On"), 1.0f);

    // A press on a pedal without movement writes nothing.
    window.click (bodyOf (editor, scream));
    check ("press", { slots (scream, chorus), 161, 1, 1, 0, 0 });

    // Dragged to the far right: the others close up, the codes are written once on release and
    // no pedal is switched.
    const float p1On = plain (processor, "p1On"), p10On = plain (processor, "p10On");
    const auto from = bodyOf (editor, scream);
    // The offset is a full editor width, so the pointer ends past the right edge and the pedal
    // must still land in the last slot. The callback runs during the drag and catches a gesture
    // completed before the release.
    window.dragBy (from, { (float) editor.getWidth(), 0.0f },
                   [&] (int) { EXPECT_EQ (log.pairs(), 0) << "a write while dragging"; });
    // The chorus moves up to slot 0 and SCREAM sits in slot 3: 0x100A = 4106. For the older codes
    // only SCREAM counts, as 1 x 7^3 = 343 and 1 x 5^3 = 125.
    check ("drag", { slots (chorus, -1, -1, scream), 4106, 343, 125, 0, 4 });
    EXPECT_EQ (plain (processor, "p1On"), p1On);
    EXPECT_EQ (plain (processor, "p10On"), p10On);

    // REMOVE on the chorus.
    window.click (boardPoint (editor, editor.pedalBadge (0, 1)));
    // Removal leaves the gap: SCREAM stays in slot 3 (0x1000 = 4096) and does not close up as it
    // would after a drag. The older codes do not change, yet they still get a gesture each.
    check ("remove", { slots (-1, -1, -1, scream), 4096, 49 * 7, 125, 0, 4 });
    EXPECT_EQ (plain (processor, "p10On"), 0.0f);

    // REPLACE and the add menu build the board {CHAOS, SNARL, OD-X, empty}.
    window.click (boardPoint (editor, editor.pedalBadge (3, 0)));
    ASSERT_TRUE (window.chooseMenuItem ("Remove SCREAM from the board"));
    pumpMessages (20);
    // Drops the gestures of the removal just made, so that the next check counts only the three
    // additions.
    log.clear();
    for (const auto& [slot, item] : { std::pair<int, const char*> { 0, "CHAOS   (red metal distortion)" },
                                      { 1, "SNARL   (yellow distortion)" },
                                      { 2, "MERCILESS OD-X   (Pelk Audio, modified overdrive)" } })
    {
        window.click (boardPoint (editor, editor.pedalSlotBay (slot)));
        ASSERT_TRUE (window.chooseMenuItem (item)) << item;
        pumpMessages (20);
    }
    // CHAOS, SNARL and OD-X are digits 4, 2 and 6. The chain is 0x624 = 1572, pedalBoard 4 + 2 x 7
    // + 6 x 49 = 312, and pedalSlots 4 + 2 x 5 = 14, as 6 does not fit base 5. The order 3, 1, 0,
    // 2 has rank 3 x 6 + 1 x 2 = 20. Three edits of four gestures make 12 pairs.
    check ("three pedals", { slots (chaos, snarl, odx), 1572, 312, 14, 20, 12 });

    // A right press on a pedal opens its menu at once: the pedals not on the board, then removal.
    const auto chaosBody = bodyOf (editor, chaos);
    window.move (chaosBody);
    window.press (chaosBody, true);
    pumpMessages (20);
    // The items are read while the button is still held, which is what proves that the press opens
    // the menu and not the release.
    const auto items = window.menuItems();
    window.release (chaosBody);
    EXPECT_TRUE (items.contains ("REPLACE CHAOS WITH"));
    EXPECT_TRUE (items.contains ("Remove CHAOS from the board"));
    EXPECT_FALSE (items.contains ("SNARL   (yellow distortion)"));
    // One heading, the seven of ten pedals that are not on the board, and one removal entry.
    EXPECT_EQ (items.size(), 1 + 7 + 1) << items.joinIntoString (" | ").toStdString();
    // Replaced by VOR: CHAOS off, VOR on; VOR counts in neither older code.
    ASSERT_TRUE (window.chooseMenuItem ("VOR   (polyphonic octaves)"));
    // VOR is digit 9, so the chain is 0x629 = 1577. It leaves a 0 in slot 0 of the older codes: 2
    // x 7 + 6 x 49 = 308 and 2 x 5 = 10. With SNARL now first of the four, the order 1, 0, 2, 3
    // has rank 6.
    check ("replace", { slots (8, snarl, odx), 1577, 308, 10, 6, 4 });
    EXPECT_EQ (plain (processor, "p4On"), 0.0f);
    EXPECT_EQ (plain (processor, "p9On"), 1.0f);
}

// Sets the code from the host's side and expects the board to follow while the stored value stays
// as the host sent it, even where a digit names no pedal. The gesture log has to stay empty
// through all the cases.
TEST (EditorBoard, TheHostsChainCodeShowsOnTheNextTickWithoutAWrite)
{
    KAVAMPAudioProcessor processor;
    EditorWindow window (processor);
    auto& editor = *window;
    showPage (window, pageTable::pedal);
    GestureLog log (processor);
    struct Case
    {
        float code, stored;
        std::array<int, 4> board;
    };
    // 0x1A2 reads from the lowest digit: SNARL, chorus, SCREAM. In 0xB1 the digit 11 is above the
    // ten pedals, so slot 1 shows empty. 70000 is limited to 65535 = 0xFFFF, whose digits are all
    // 15, so the whole board is empty.
    for (const auto& c : { Case { 0x11, 0x11, slots (scream) }, Case { 0x1A2, 0x1A2, slots (snarl, chorus, scream) },
                           Case { 0xB1, 0xB1, slots (scream) }, Case { 70000, 65535, slots (-1) } })
    {
        kavtest::setParameter (processor, "pedalChain", c.code);
        pumpMessages (80);
        EXPECT_EQ (editor.boardSlots(), c.board) << c.code;
        EXPECT_EQ (plain (processor, "pedalChain"), c.stored) << c.code;
        for (int pedal = 0; pedal < 10; ++pedal)
            EXPECT_EQ (editor.pedalDevice (pedal)->isVisible(), editor.slotOfPedal (pedal) >= 0) << pedal;
        // Edits that change nothing write nothing: a pedal already on the board, an empty slot.
        if (c.board[0] >= 0)
        {
            // Four edits that must be refused: a pedal that already sits in slot 0, removal from
            // an empty slot, slot 4 when the last is 3, and pedal 10 when the last is 9.
            editor.placePedalInSlot (3, c.board[0]);
            editor.removePedalFromSlot (3);
            editor.placePedalInSlot (4, 6);
            editor.placePedalInSlot (3, 10);
        }
        EXPECT_EQ (editor.boardSlots(), c.board) << c.code;
    }
    EXPECT_EQ (log.pairs(), 0);
}

// Sets parameters and tempo, lets the editor tick and compares the screens' texts. The rows build
// on each other, because a parameter a row does not name keeps its value from an earlier one.
TEST (EditorBoard, ScreensShowTheEchoTimeAndTheChamberType)
{
    KAVAMPAudioProcessor processor;
    EditorWindow window (processor);
    showPage (window, pageTable::fx);
    auto* echo = window->fxDevice (0);
    auto* chamber = window->fxDevice (1);
    ASSERT_TRUE (echo != nullptr && chamber != nullptr);
    ASSERT_TRUE (echo->isVisible() && chamber->isVisible());

    struct Case
    {
        const char* unit;
        std::vector<std::pair<const char*, float>> values;
        float tempo;
        const char* main;
        const char* second;
    };
    // Without sync the time runs linearly from 40 to 1200 ms: 0.35 gives 40 + 0.35 x 1160 = 446.
    // With sync a quarter lasts 60000 / BPM ms, so 98.5 BPM gives 609. A dotted whole note at 20
    // BPM would be 18000 ms, and the screen shows the limit of 6000. The tempo is shown to one
    // decimal at most, so 120.02 reads as 120. Full shimmer lengthens the hall's 11000 ms by 1.45
    // to 15950.
    const Case cases[] {
        { "Delay", { { "fx1Sync", 0 }, { "fx1Time", 0 } }, 120, "40 MS", "" },
        { "Delay", { { "fx1Time", 0.35f } }, 120, "446 MS", "" },
        { "Delay", { { "fx1Time", 1 } }, 120, "1200 MS", "" },
        { "Delay", { { "fx1Sync", 1 } }, 120, "3000 MS", "120 BPM  1/1D" },
        { "Delay", { { "fx1Time", 0.75f } }, 120, "750 MS", "120 BPM  1/4D" },
        { "Delay", { { "fx1Time", 0.65f } }, 120, "500 MS", "120 BPM  1/4" },
        { "Delay", {}, 98.5f, "609 MS", "98.5 BPM  1/4" },
        { "Delay", {}, 120.02f, "500 MS", "120 BPM  1/4" },
        { "Delay", { { "fx1Time", 1 } }, 20, "6000 MS", "20 BPM  1/1D" },
        { "Reverb", { { "fx2Type", 2 }, { "fx2Decay", 0 }, { "fx2Shimmer", 0 } }, 120, "HALL   251 MS", "" },
        { "Reverb", { { "fx2Decay", 1 } }, 120, "HALL   11000 MS", "" },
        { "Reverb", { { "fx2Shimmer", 1 } }, 120, "HALL   15950 MS", "" },
        { "Reverb", { { "fx2Type", 0 }, { "fx2Decay", 0 }, { "fx2Shimmer", 0 } }, 120, "ROOM   113 MS", "" },
    };
    for (const auto& c : cases)
    {
        // The tempo is stored directly in the processor's readout, so no running host transport is
        // needed.
        processor.tempoReadout.store (c.tempo);
        for (const auto& [id, value] : c.values)
            kavtest::setParameter (processor, id, value);
        pumpMessages (80);
        const auto& texts = (juce::String (c.unit) == "Delay" ? echo : chamber)->screenTexts();
        EXPECT_EQ (texts.main, c.main) << c.unit << " " << c.main;
        EXPECT_EQ (texts.second, c.second) << c.unit << " " << c.main;
    }
    // The last cell reads STEREO or MONO by the unit's stereo switch.
    for (const bool stereo : { false, true })
    {
        kavtest::setParameter (processor, "fxChamberStereo", stereo ? 1.0f : 0.0f);
        pumpMessages (80);
        EXPECT_EQ (chamber->screenTexts().flags[2], stereo);
    }
}

// Writes pictures at the small window size and at twice that size. It compares nothing: it only
// fails if a helper does, and the pictures are meant to be looked at.
TEST (EditorBoard, PicturesOfThePedalAndFxPages)
{
    KAVAMPAudioProcessor processor;
    for (const auto& [width, height] : { std::pair<int, int> { 1100, 675 }, { 2200, 1350 } })
    {
        EditorWindow window (processor, width, height);
        const juce::String size = juce::String (width) + "x" + juce::String (height);
        showPage (window, pageTable::pedal);
        struct Board
        {
            const char* name;
            float chain;
        };
        // The chains fill one, two and all four slots. 0x8A41 puts pedals 0, 3, 9 and 7 in slots 0
        // to 3.
        for (const auto& b : { Board { "one", 0x1 }, Board { "two", 0xA1 }, Board { "four", 0x8A41 } })
        {
            kavtest::setParameter (processor, "pedalChain", b.chain);
            pumpMessages (80);
            writePicture (pictureOf (*window), "board-" + juce::String (b.name) + "-" + size + ".png");
        }
        // Under the mouse: REMOVE of the first pedal names itself; an empty bay offers a pedal.
        kavtest::setParameter (processor, "pedalChain", 0xA1);
        pumpMessages (80);
        window.move (boardPoint (*window, window->pedalBadge (0, 1)));
        pumpMessages (20);
        writePicture (pictureOf (*window), "board-hover-remove-" + size + ".png");
        // With 0xA1 on the board slots 2 and 3 are empty, so the last bay is free to show its
        // offer.
        window.move (boardPoint (*window, window->pedalSlotBay (3)));
        pumpMessages (20);
        writePicture (pictureOf (*window), "board-hover-bay-" + size + ".png");
        showPage (window, pageTable::fx);
        writePicture (pictureOf (*window), "fx-page-" + size + ".png");
    }
}

// Drags a pedal at the large window size and compares the background's counters before and after.
// The composite count must not move, while the paint count must grow.
TEST (EditorBoard, ADragRepaintsFromTheCachedBoardPicture)
{
    KAVAMPAudioProcessor processor;
    EditorWindow window (processor, 2200, 1350);
    auto& editor = *window;
    showPage (window, pageTable::pedal);
    kavtest::setParameter (processor, "pedalChain", 0xA1);
    pumpMessages (80);
    auto& background = editor.pageBackground();
    // Both counters are taken after the board has settled, so builds caused by opening the page or
    // setting the chain don't count against the drag.
    const int builds = background.compositesBuilt(), paints = background.paintsDrawn();

    constexpr int steps = 30;
    bool lifted = true;
    window.dragBy (
        bodyOf (editor, scream), { 1200.0f, 0.0f },
        [&] (int step)
        {
            // Messages have to run between the steps, otherwise no repaint would happen during the
            // drag and the paint count below would stay too low.
            pumpMessages (15);
            // Collected over all steps: the dragged picture must be visible and the real device
            // hidden every time. One failing step makes the result false for good.
            lifted = lifted && editor.pedalDragVisible() && ! editor.pedalDevice (scream)->isVisible();
            if (step == steps / 2)
                writePicture (pictureOf (editor), "board-drag-2200x1350.png");
            // The host's chain code waits until the drop, which writes the editor's own order.
            if (step == steps / 3)
                kavtest::setParameter (processor, "pedalChain", 0x5);
        },
        steps);
    EXPECT_TRUE (lifted);
    // Every frame of the drag repaints the page, and none rebuilds its picture.
    EXPECT_GE (background.paintsDrawn() - paints, steps / 2);
    // Equality, not a limit: a single rebuild of the composite during the drag fails the test.
    EXPECT_EQ (background.compositesBuilt(), builds);
    EXPECT_EQ (editor.boardSlots(), slots (chorus, -1, -1, scream));
    EXPECT_EQ (plain (processor, "pedalChain"), 4106.0f);
    // Lets the editor tick once more after the drop, to prove that the host's earlier 0x5 does not
    // come back and replace the new order.
    pumpMessages (80);
    EXPECT_EQ (editor.boardSlots(), slots (chorus, -1, -1, scream));
    EXPECT_TRUE (editor.pedalDevice (scream)->isVisible());
}

// Goes through the controls of all ten pedals and both FX units. Each slider or button is
// operated, then put into MIDI learn through its menu, and the armed target is compared with the
// one the editor gives for that parameter.
TEST (EditorBoard, EveryDeviceControlIsBoundAndLearnsMidi)
{
    KAVAMPAudioProcessor processor;
    EditorWindow window (processor);
    auto& editor = *window;
    auto& map = processor.midiControlMap;
    int checked = 0;
    // The ASSERTs inside return from this lambda only: a failure skips the rest of one device, and
    // the test goes on with the next.
    const auto checkDevice = [&] (ZorvRevision::Device& device)
    {
        for (int i = 0; i < device.numControls(); ++i)
        {
            const auto id = device.controlParameter (i);
            auto* widget = device.controlWidget (i);
            auto* parameter = processor.parameters.getParameter (id);
            // Checked before the kind of widget is known, so on these devices a lamp needs a valid
            // parameter as well.
            ASSERT_NE (parameter, nullptr) << id;
            if (auto* slider = dynamic_cast<juce::Slider*> (widget))
            {
                // Bound both ways through its attachment.
                parameter->setValueNotifyingHost (0.25f);
                pumpMessages (10);
                // The slider works in the parameter's own units, so the normalised value is
                // converted first. The drag after it tests the other direction: upwards from 0.25
                // the parameter must pass 0.3.
                EXPECT_NEAR (slider->getValue(), parameter->convertFrom0to1 (parameter->getValue()), 1e-4) << id;
                window.drag (*slider, { 0.0f, -150.0f });
                EXPECT_GT (parameter->getValue(), 0.3f) << id;
            }
            else if (dynamic_cast<juce::Button*> (widget) != nullptr)
            {
                const bool before = parameter->getValue() > 0.5f;
                window.click (*widget);
                EXPECT_NE (parameter->getValue() > 0.5f, before) << id;
            }
            else
                continue; // a lamp
            window.rightClick (*widget);
            ASSERT_TRUE (window.chooseMenuItem ("MIDI Learn: absolute / expression")) << id;
            pumpMessages (10);
            // A target of 0 or more means that learning is armed. This is checked apart from the
            // equality below, which would also hold if both sides were the same negative number.
            EXPECT_GE (map.learnTarget.load(), 0) << id;
            EXPECT_EQ (map.learnTarget.load(), editor.midiTargetFor (id)) << id;
            // Disarms learning, so that the next control can't pass on the target left by this
            // one.
            map.cancelLearn();
            ++checked;
        }
    };
    showPage (window, pageTable::pedal);
    // Three chains bring each pedal onto the board once: digits 1 to 4, then 5 to 8, then 9 and
    // 10.
    for (const float chain : { 0x4321, 0x8765, 0x00A9 })
    {
        kavtest::setParameter (processor, "pedalChain", chain);
        pumpMessages (80);
        for (int pedal = 0; pedal < 10; ++pedal)
            if (editor.slotOfPedal (pedal) >= 0)
                checkDevice (*editor.pedalDevice (pedal));
    }
    showPage (window, pageTable::fx);
    checkDevice (*editor.fxDevice (0));
    checkDevice (*editor.fxDevice (1));
    // Guards against a test that passes because it found nothing to check. Lamps are not in this
    // count.
    EXPECT_GT (checked, 70);
}

// Builds the rack device on its own, without an editor window. No timer updates it here, so the
// test calls refresh() itself after each change.
TEST (EditorBoard, ThePostRackUnitReadsItsScreensAndTheDechuggersReading)
{
    KAVAMPAudioProcessor processor;
    auto& reading = processor.fxBoard.postDynamics.gainReductionReadout;
    // The device is handed the address of the processor's own readout, so the processor must
    // outlive it. The test stores reductions there directly and needs no audio.
    ZorvRevision::Device rack (processor.parameters, "Post_Rack", {}, nullptr, &reading);
    ASSERT_EQ (rack.screenRects().size(), 2u);
    EXPECT_EQ (rack.screenRects()[0], juce::Rectangle<float> (160, 520, 320, 160));
    EXPECT_EQ (rack.screenRects()[1], juce::Rectangle<float> (930, 520, 320, 160));
    EXPECT_TRUE (rack.pageBounds == juce::Rectangle<int> (210, 290, 1780, 980));
    EXPECT_TRUE (rack.bandRange().isEmpty()) << "the artwork prints the parameter's own range";
    EXPECT_FALSE (rack.pedalShadowImage().isValid());
    // Half of the 1780 x 980 page area, which keeps the artwork's proportions.
    rack.setSize (890, 490);
    writePicture (rack.createComponentSnapshot (rack.getLocalBounds(), true, 1.0f), "post-rack-device-890x490.png");

    // The EQ power rocker a size up with its bottom kept; the lamp beside it.
    for (int i = 0; i < rack.numControls(); ++i)
        if (rack.controlParameter (i) == "fx3On")
        {
            // Rocker and lamp share the ID "fx3On", so only the widget's type tells them apart.
            // Their centres are level: 280 + 13 and 244 + 49 are both 293.
            const bool lamp = dynamic_cast<juce::ImageComponent*> (rack.controlWidget (i)) != nullptr;
            EXPECT_EQ (rack.controlBounds (i),
                       lamp ? juce::Rectangle<float> (156, 280, 26, 26) : juce::Rectangle<float> (196, 244, 56, 98));
        }

    // The four reduction lamps (1, 3, 6 and 10 dB), lit while the dechugger runs and the rack plays.
    std::vector<int> lamps;
    // The reduction lamps belong to no parameter, and the empty ID is how they are found. Their
    // order in the device is taken as the order of rising thresholds.
    for (int i = 0; i < rack.numControls(); ++i)
        if (rack.controlParameter (i).isEmpty())
            lamps.push_back (i);
    ASSERT_EQ (lamps.size(), 4u);
    struct Case
    {
        float dechugOn, postBypass, reduction;
        std::array<int, 4> frames;
    };
    // 4 dB passes the thresholds 1 and 3 and lights two lamps. Exactly 10 dB lights the fourth, so
    // a threshold counts as reached when it is met. The last two cases keep 10 dB in the readout
    // and show that switching the dechugger off or bypassing the rack darkens every lamp.
    for (const auto& c : { Case { 1, 0, 4.0f, { 1, 1, 0, 0 } }, Case { 1, 0, 10.0f, { 1, 1, 1, 1 } },
                           Case { 1, 0, 0.5f, { 0, 0, 0, 0 } }, Case { 0, 0, 10.0f, { 0, 0, 0, 0 } },
                           Case { 1, 1, 10.0f, { 0, 0, 0, 0 } } })
    {
        kavtest::setParameter (processor, "dechugOn", c.dechugOn);
        kavtest::setParameter (processor, "postBypass", c.postBypass);
        reading.store (c.reduction);
        rack.refresh();
        for (size_t k = 0; k < lamps.size(); ++k)
            EXPECT_EQ (rack.controlFrame (lamps[k]), c.frames[k]) << c.reduction << " dB, lamp " << k;
    }
}
