// The widgets' behaviour given as rules: the tuner's steady note and smoothed cents, the design
// dropdown's rows, scrolling and clicks, the overlays' answers and layout, the input-learn
// popup's protocol with the processor, and the preset field's arrow.
#include "widgets/InfoOverlay.h"
#include "widgets/InputLearnPopup.h"
#include "widgets/ModalOverlay.h"
#include "widgets/PresetFieldButton.h"
#include "widgets/RackTunerComponent.h"
#include "widgets/TunerDisplaySmoother.h"
#include "widgets/ZorvFigmaDropdown.h"

#include "support/MessagePump.h"
#include "support/MouseEvents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace
{
using kavtest::pumpMessages;

// Feeds the smoother one reading every `stepMs` for `ms`.
void hold (TunerDisplaySmoother& s, float hz, float ms, float stepMs = 1000.0f / 60.0f)
{
    // The 1e-3 slack absorbs rounding in the summed steps, so 100 ms at the default step gives six
    // updates and not a stray seventh. With 30 ms in steps of 10 the updates fall at t = 0, 10 and
    // 20.
    for (float t = 0.0f; t < ms - 1e-3f; t += stepMs)
        s.update (hz, stepMs);
}

float hzFor (double midi, double cents)
{
    // MIDI note 69 is 440 Hz and a cent is a hundredth of a semitone, so hzFor (69, 0.5) is about
    // 440.13 Hz.
    return (float) (440.0 * std::pow (2.0, (midi - 69.0 + cents / 100.0) / 12.0));
}
} // namespace

TEST (TunerDisplay, SteadyNoteSmoothedCentsAndInTuneHysteresis)
{
    TunerDisplaySmoother s;
    hold (s, 440.0f, 100.0f);
    EXPECT_EQ (s.note, 69);
    EXPECT_STREQ (TunerDisplaySmoother::noteName (s.note), "A");
    // MIDI octave numbering by integer division: 69 / 12 is 5, less 1 gives A4.
    EXPECT_EQ (s.note / 12 - 1, 4);
    EXPECT_NEAR (s.cents, 0.0f, 1e-3f);
    EXPECT_TRUE (s.inTune);

    // 445 Hz: 1200 log2 (445 / 440) = 19.56 cents, reached with a 100 ms time constant.
    const float sharp = (float) (1200.0 * std::log2 (445.0 / 440.0));
    // One step as long as the time constant covers 1 - 1/e, about 63 %, of the way: 12.36 of the
    // 19.56 cents. The smoothing therefore has to depend on the elapsed time and not on the number
    // of updates.
    s.update (445.0f, 100.0f);
    EXPECT_NEAR (s.cents, sharp * (1.0f - std::exp (-1.0f)), 0.01f);
    // Ten more time constants leave well under a thousandth of a cent to go.
    hold (s, 445.0f, 1000.0f);
    EXPECT_NEAR (s.cents, sharp, 0.01f);
    EXPECT_EQ (RackTunerComponent::shownCents (s.cents), 20);
    EXPECT_FALSE (s.inTune);

    // In tune needs 1 cent to light and 2 to go out.
    s.reset();
    hold (s, hzFor (69, 0.5), 300.0f);
    ASSERT_TRUE (s.inTune);
    // 1.5 cents lies between the two limits, so the answer depends on the past: the light stays on
    // when coming from 0.5, and stays off below when coming from 2.5. The two seconds let the
    // smoothed value settle first.
    hold (s, hzFor (69, 1.5), 2000.0f);
    EXPECT_TRUE (s.inTune);
    hold (s, hzFor (69, 2.5), 2000.0f);
    EXPECT_FALSE (s.inTune);
    hold (s, hzFor (69, 1.5), 2000.0f);
    EXPECT_FALSE (s.inTune);

    EXPECT_EQ (RackTunerComponent::shownCents (2.5f), 2); // ties to even
    EXPECT_EQ (RackTunerComponent::shownCents (-3.5f), -4);
    // The shown figure is clamped to 50 cents, half a semitone.
    EXPECT_EQ (RackTunerComponent::shownCents (80.0f), 50);
}

TEST (TunerDisplay, NotesChangeOnlyWhenTheyLastAndGapsBlankOnlyAfterAWhile)
{
    TunerDisplaySmoother s;
    hold (s, 440.0f, 100.0f);
    // A# sounding for 30 ms at a time never replaces the A.
    for (int i = 0; i < 20; ++i)
    {
        // The A in between has to restart the wait for A#. If the 30 ms bursts added up, the
        // second one would pass 50 ms and change the note.
        hold (s, 466.16f, 30.0f, 10.0f);
        hold (s, 440.0f, 30.0f, 10.0f);
        ASSERT_EQ (s.note, 69) << i;
    }
    // Held for 50 ms it does, at once with its own cents.
    hold (s, 466.16f, 40.0f, 10.0f);
    // 40 ms of A# is still one update short; the next 10 ms step completes the 50.
    EXPECT_EQ (s.note, 69);
    s.update (466.16f, 10.0f);
    EXPECT_EQ (s.note, 70);
    // The cents are counted from the new note, about -0.01 here, with no glide from the old note's
    // 100 cents above.
    EXPECT_NEAR (s.cents, 1200.0f * std::log2 (466.16f / 440.0f) - 100.0f, 0.01f);
    // Within 0.55 semitone of the note shown, the note stays.
    hold (s, hzFor (70, -54.0), 200.0f);
    // The pitch is 69.46, nearer to 69, and it lasted far longer than 50 ms. The note stays
    // because the distance from 70 is 0.54 semitone, just inside the limit.
    EXPECT_EQ (s.note, 70);
    EXPECT_STREQ (TunerDisplaySmoother::noteName (70), "A#");

    // No pitch for 90 ms changes nothing; for 100 ms blanks the display.
    hold (s, 0.0f, 90.0f, 10.0f);
    EXPECT_EQ (s.note, 70);
    s.update (0.0f, 10.0f);
    EXPECT_EQ (s.note, -1);
    EXPECT_FALSE (s.inTune);
    // Pitches too low or too high and values that are not finite count as no pitch, just like 0
    // Hz. Each round leaves the display blank, so the 220 Hz has to bring note 57 back before the
    // next value is tried.
    for (const float bad :
         { 30.0f, 1200.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        hold (s, 220.0f, 50.0f);
        ASSERT_EQ (s.note, 57);
        hold (s, bad, 100.0f, 10.0f);
        EXPECT_EQ (s.note, -1) << bad;
    }
}

TEST (TunerDisplay, PanelFollowsTheProcessorsFlag)
{
    // The panel sees later changes to these two, so they are declared first and outlive it.
    std::atomic<bool> active { true };
    std::atomic<float> frequency { 440.0f };
    RackTunerComponent panel (active, frequency);
    panel.setSize (900, 90);
    EXPECT_EQ (panel.display().note, -1);
    // Polling by hand keeps the test free of the message loop and of real time. A blank display
    // takes up a note at its first reading.
    panel.timerCallback();
    EXPECT_EQ (panel.display().note, 69);
    // The tuner switched off shows "--" at the next poll.
    active = false;
    panel.timerCallback();
    EXPECT_EQ (panel.display().note, -1);
    EXPECT_FALSE (panel.hasGlass()); // no parent to take the glass from
}

namespace
{
std::vector<ZorvFigma::DropdownItem> rows (int count, int currentAt = -1)
{
    // Row 0 is a header and row i has the id 100 + i, so tests can tell an id from a row index.
    // The default currentAt of -1 matches no row.
    std::vector<ZorvFigma::DropdownItem> items;
    items.push_back ({ 0, "HEADER", false, false, false, true });
    for (int i = 1; i < count; ++i)
        items.push_back ({ 100 + i, "ROW " + juce::String (i), i == currentAt, false, true, false });
    return items;
}

ZorvFigma::Dropdown makeList (int count, int visible, int currentAt = -1)
{
    // Rows are 67 units high at scale 1, and the panel starts at (100, 50), away from the origin,
    // so that points outside it can be tried as well.
    ZorvFigma::DropdownStyle style;
    style.showStars = true;
    // Returned as a temporary, the list is built directly in the caller's storage, so neither a
    // copy nor a move is needed, even under `new`.
    return ZorvFigma::Dropdown (rows (count, currentAt), { 100.0f, 50.0f, 486.0f, (float) visible * 67.0f }, 1.0f,
                                style, {});
}

juce::MouseWheelDetails wheel (float dy)
{
    return { 0.0f, dy, false, false, false };
}
} // namespace

TEST (Dropdown, RowsScrollAndOpenAtTheCurrentRow)
{
    using D = ZorvFigma::Dropdown;
    // There is height for more than 14 rows here, so the cap decides; in the next case the list's
    // own length does.
    EXPECT_EQ (D::rowsThatFit (1350.0f, 156.0f, 56.0f, 1.0f, 14, 30), 14);
    EXPECT_EQ (D::rowsThatFit (1350.0f, 156.0f, 56.0f, 1.0f, 14, 5), 5);
    EXPECT_EQ (D::rowsThatFit (1350.0f, 1300.0f, 56.0f, 1.0f, 14, 30), 1); // little room still shows a row
    // An empty list still gets the height of one row.
    EXPECT_EQ (D::rowsThatFit (1350.0f, 156.0f, 56.0f, 1.0f, 14, 0), 1);
    // With the lengths and the scale all halved, the answer is the same.
    EXPECT_EQ (D::rowsThatFit (675.0f, 78.0f, 28.0f, 0.5f, 14, 30), 14);

    auto list = makeList (30, 14);
    EXPECT_EQ (list.visibleRows(), 14);
    EXPECT_EQ (list.scrollPosition(), 0);
    const auto e = kavtest::mouseEventOn (list);
    // 40 notches are more than the list can take: it stops at 30 - 14 = 16, where the last row is
    // at the bottom.
    for (int i = 0; i < 40; ++i)
        list.mouseWheelMove (e, wheel (-1.0f));
    EXPECT_EQ (list.scrollPosition(), 16);
    list.mouseWheelMove (e, wheel (1.0f));
    EXPECT_EQ (list.scrollPosition(), 15);

    auto atCurrent = makeList (30, 14, 20);
    EXPECT_EQ (atCurrent.scrollPosition(), 7); // rows 7 to 20 show
    // 13.5 rows down is the middle of the fourteenth visible row, index 7 + 13 = 20. The next two
    // points lie just above the panel and to its left.
    EXPECT_EQ (atCurrent.rowAt ({ 200.0f, 50.0f + 13.5f * 67.0f }), 20);
    EXPECT_EQ (atCurrent.rowAt ({ 200.0f, 49.0f }), -1);
    EXPECT_EQ (atCurrent.rowAt ({ 90.0f, 100.0f }), -1);
}

TEST (Dropdown, ClicksSelectStarDismissOrDoNothing)
{
    auto list = makeList (4, 4);
    std::vector<int> selected, dismissed;
    std::vector<std::pair<int, bool>> starred;
    list.onSelect = [&] (int id) { selected.push_back (id); };
    list.onStar = [&] (int id, bool on) { starred.push_back ({ id, on }); };
    list.onDismiss = [&] { dismissed.push_back (1); };
    // A point 30 units down into row r, with x counted from the panel's left edge: row (2, 100) is
    // (200, 214).
    const auto row = [] (int r, float x) { return juce::Point<float> (100.0f + x, 50.0f + (float) r * 67.0f + 30.0f); };

    list.pressAt (row (0, 450.0f)); // the header's star column
    list.pressAt (row (0, 100.0f));
    EXPECT_TRUE (selected.empty() && starred.empty() && dismissed.empty());
    list.pressAt (row (2, 100.0f));
    EXPECT_EQ (selected, std::vector<int> { 102 });
    // The list keeps the star's state itself: the second press reports false although nobody
    // changed the items in between.
    list.pressAt (row (2, 420.0f));
    list.pressAt (row (2, 420.0f));
    EXPECT_EQ (starred, (std::vector<std::pair<int, bool>> { { 102, true }, { 102, false } }));
    EXPECT_EQ (selected.size(), 1u);
    list.pressAt ({ 20.0f, 20.0f });
    // Row 5 would be at y = 415, while the four rows end at 50 + 4 * 67 = 318, so this press
    // dismisses too.
    list.pressAt (row (5, 100.0f)); // inside the component, below the panel
    EXPECT_EQ (dismissed.size(), 2u);
    EXPECT_TRUE (list.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    // A key the list has no use for is returned as unhandled.
    EXPECT_FALSE (list.keyPressed (juce::KeyPress ('a')));
    EXPECT_EQ (dismissed.size(), 3u);

    // A callback may delete the list.
    auto* doomed = new ZorvFigma::Dropdown (makeList (3, 3));
    doomed->onSelect = [&doomed] (int)
    {
        delete doomed;
        doomed = nullptr;
    };
    // The list is gone when onSelect returns, so pressAt must not rely on its members after the
    // call. The same holds for onStar below.
    doomed->pressAt (row (1, 100.0f));
    EXPECT_EQ (doomed, nullptr);
    auto* starredAway = new ZorvFigma::Dropdown (makeList (3, 3));
    starredAway->onStar = [&starredAway] (int, bool)
    {
        delete starredAway;
        starredAway = nullptr;
    };
    starredAway->pressAt (row (1, 420.0f));
    EXPECT_EQ (starredAway, nullptr);

    // The header band of the favourites switch.
    ZorvFigma::DropdownStyle style;
    style.showFavouritesHeader = true;
    // The band takes the top 56 units and two of the three rows fit below it. A press at y = 20 is
    // in the band; y = 60 is 4 units into row 0.
    ZorvFigma::Dropdown withHeader (rows (3), { 0.0f, 0.0f, 486.0f, 56.0f + 2.0f * 67.0f }, 1.0f, style, {});
    int switched = 0;
    withHeader.onFavouritesOnly = [&] { ++switched; };
    withHeader.pressAt ({ 100.0f, 20.0f });
    EXPECT_EQ (switched, 1);
    EXPECT_EQ (withHeader.rowAt ({ 100.0f, 60.0f }), 0);
}

TEST (Overlays, NoticeConfirmationAndPromptAnswerOnceAndGo)
{
    juce::Component parent;
    parent.setSize (1100, 675);
    auto& notice = ZorvRevision::ModalOverlay::showNotice (parent, "Info", "A message.");
    EXPECT_EQ (notice.getBounds(), parent.getLocalBounds());
    EXPECT_EQ (notice.getComponentID(), "KavAmpWindowOverlay");
    EXPECT_FALSE (notice.cancelButton().isVisible());
    EXPECT_EQ (notice.okButton().getWidth(), 122);
    const auto card = notice.cardBounds();
    // Whole-number halves: the card starts at x = 290, and y is 257 rather than 257.5.
    EXPECT_EQ (card, juce::Rectangle<int> ((1100 - 520) / 2, (675 - 160) / 2, 520, 160));
    EXPECT_EQ (notice.okButton().getX(), (600 - 234) / 2 + 16);
    // The parent's resize keeps it covered and the card centred.
    parent.setSize (1500, 900);
    EXPECT_EQ (notice.getBounds(), parent.getLocalBounds());
    EXPECT_EQ (notice.cardBounds().getCentre(), juce::Point<int> (750, 450));
    notice.okButton().triggerClick();
    // triggerClick works through the message loop, so nothing happens before this. Afterwards the
    // overlay is gone and `notice` must not be used.
    pumpMessages (30);
    EXPECT_EQ (parent.getNumChildComponents(), 0);

    std::vector<bool> answers;
    // Made with plain `new` and not deleted here: the overlay sees to its own removal once
    // answered.
    auto* confirm = new ZorvRevision::ModalOverlay (parent, "Remove Preset", "Sure?", "Remove", "Cancel",
                                                    [&] (bool yes) { answers.push_back (yes); });
    EXPECT_TRUE (confirm->cancelButton().isVisible());
    EXPECT_EQ (confirm->okButton().getButtonText(), "Remove");
    // The object has to survive its first answer, since a second may come before the message loop
    // has run.
    confirm->answer (false);
    confirm->answer (true); // only the first answer counts
    EXPECT_EQ (answers, std::vector<bool> { false });
    pumpMessages (30);
    EXPECT_EQ (parent.getNumChildComponents(), 0);

    std::vector<juce::String> texts;
    // This constructor, whose callback receives the text as well, makes a prompt.
    auto* prompt = new ZorvRevision::ModalOverlay (parent, "Save Preset", "Lead",
                                                   [&] (bool yes, juce::String t)
                                                   { texts.push_back ((yes ? "yes:" : "no:") + t); });
    EXPECT_TRUE (prompt->isPrompt());
    EXPECT_EQ (prompt->cardBounds().getHeight(), 110);
    // Its field hands Return and Escape on to the overlay.
    EXPECT_FALSE (prompt->textField().keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    // JUCE offers a key to the parent component when keyPressed returns false.
    EXPECT_FALSE (prompt->textField().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    prompt->textField().setText ("Lead Two");
    prompt->okButton().triggerClick();
    pumpMessages (30);
    EXPECT_EQ (texts, std::vector<juce::String> { "yes:Lead Two" });

    // An overlay goes with its parent.
    auto doomedParent = std::make_unique<juce::Component>();
    juce::Component::SafePointer<juce::Component> orphan (
        &ZorvRevision::ModalOverlay::showNotice (*doomedParent, "Info", "Gone soon."));
    doomedParent.reset();
    EXPECT_EQ (orphan, nullptr);
}

TEST (Overlays, AboutPageLaysOutItsLinesAndCloses)
{
    juce::Component editor;
    editor.setSize (1100, 675);
    auto* about = new ZorvRevision::InfoOverlay (editor, [] { return 0.5f; });
    EXPECT_EQ (about->getBounds(), editor.getLocalBounds());
    ASSERT_GE (about->numLines(), 3);
    EXPECT_EQ (about->line (0).getText(), "KAV AMP");
    EXPECT_EQ (about->line (2).getText(), "Version 3.0.1");
    EXPECT_NEAR (about->line (0).getFont().getHeight(), 35.0f, 0.01f);
    // Lines follow each other top to bottom, the footer last.
    for (int i = 1; i < about->numLines(); ++i)
        EXPECT_GT (about->line (i).getY(), about->line (i - 1).getY());
    EXPECT_GT (about->footerLabel().getY(), about->line (about->numLines() - 1).getBottom());
    about->close();
    // The page leaves the editor at once, without waiting for the message loop. The pump after it
    // lets anything still pending run while the editor exists.
    EXPECT_EQ (editor.getNumChildComponents(), 0);
    pumpMessages (30);
}

namespace
{
struct GestureCount : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override { ++changes; }
    // The conditional picks the counter, which is then incremented: true marks a gesture's start,
    // false its end.
    void parameterGestureChanged (int, bool starting) override { (starting ? begins : ends)++; }
    int changes = 0, begins = 0, ends = 0;
};
} // namespace

TEST (InputLearnPopupTest, StartsCountsDownAppliesItsOwnResultAndCancelsOnlyItsOwnRequest)
{
    // The measurement takes five seconds and the rest is rounded up: at 0.85 there are 0.75
    // seconds left, shown as 1, and at 0.5 the 2.5 left show as 3.
    EXPECT_EQ (InputLearnPopup::secondsRemaining (0.0f), 5);
    EXPECT_EQ (InputLearnPopup::secondsRemaining (0.85f), 1);
    EXPECT_EQ (InputLearnPopup::secondsRemaining (0.99f), 1);
    EXPECT_EQ (InputLearnPopup::secondsRemaining (0.5f), 3);

    zorvamp::InputLearn learn;
    juce::AudioParameterFloat input (juce::ParameterID ("input", 1), "Input", { -24.0f, 24.0f }, 0.0f);
    GestureCount gestures;
    input.addListener (&gestures);
    juce::Component owner;
    InputLearnPopup popup (learn, &input, &owner);
    EXPECT_EQ (popup.getWidth(), 320);
    EXPECT_EQ (popup.getHeight(), 156);

    popup.begin();
    const int token = learn.request.load();
    // The low two bits of the request word are its state, 1 while measuring and 0 when idle. The
    // bits above count the requests, so one request to the next is a step of 4.
    EXPECT_EQ (token & 3, 1);
    EXPECT_TRUE (popup.isLearning());
    EXPECT_FALSE (popup.learnButton().isEnabled());
    EXPECT_EQ (popup.closeButton().getButtonText(), "CANCEL");
    // From here the test plays the processor's part, marking what it reports with the token of the
    // request it belongs to.
    learn.progressToken = token;
    learn.progress = 0.85f;
    popup.timerCallback();
    EXPECT_EQ (popup.statusText(), "Play hard... 1 seconds remaining");
    EXPECT_FLOAT_EQ (popup.shownProgress(), 0.85f);

    // A result of an older request is never applied.
    learn.status = zorvamp::InputLearn::usable;
    learn.suggestedGain = 7.5f;
    // The same state, one sequence earlier. Status and gain are already good, so the token alone
    // holds the result back.
    learn.resultToken = token - 4;
    popup.timerCallback();
    EXPECT_TRUE (popup.isLearning());
    EXPECT_EQ (gestures.changes, 0);
    // Its own is, inside one gesture.
    learn.resultToken = token;
    popup.timerCallback();
    EXPECT_FALSE (popup.isLearning());
    // The tolerance allows for the trip through the parameter's normalised 0 to 1 range.
    EXPECT_NEAR (input.get(), 7.5f, 1e-4f);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_EQ (popup.statusText(), "Input learned. Ready to play.");
    EXPECT_EQ (popup.learnButton().getButtonText(), "LEARN AGAIN");
    EXPECT_EQ (learn.request.load(), token + 3); // its own request is done: next sequence, state 0

    // Moving the input while measuring ends it and leaves the gain alone.
    popup.begin();
    EXPECT_EQ (learn.request.load() & 3, 1);
    // The input stands at the learned 7.5, so setting 0 is a real change. The popup notices it at
    // its next poll, with no result delivered.
    input.setValueNotifyingHost (input.convertTo0to1 (0.0f));
    popup.timerCallback();
    EXPECT_EQ (popup.statusText(), "Input changed during learning. Please try again.");
    EXPECT_EQ (learn.request.load() & 3, 0);

    // Cancelled from elsewhere: says so, and writes nothing over the newer word.
    popup.begin();
    learn.cancel();
    // The request word now belongs to someone else. If the popup cleared it on finding its own
    // request gone, it would stop this newer one.
    const int newer = learn.start();
    popup.timerCallback();
    EXPECT_EQ (popup.statusText(), "Learning cancelled. Input unchanged.");
    EXPECT_EQ (learn.request.load(), newer);
    learn.cancel();

    // Other outcomes, each in words.
    for (const auto& [status, words] :
         { std::pair<int, const char*> { zorvamp::InputLearn::clipped,
                                         "Input clipped. Lower interface gain and try again." },
           { zorvamp::InputLearn::tooQuiet, "Signal too quiet. Check input routing and try again." },
           { zorvamp::InputLearn::invalidSamples, "Invalid input signal. Input unchanged." } })
    {
        // An outcome ends the learning, so each status needs a request of its own and a result
        // marked with that token.
        popup.begin();
        learn.status = status;
        learn.resultToken = learn.request.load();
        popup.timerCallback();
        EXPECT_EQ (popup.statusText(), words);
    }

    // Destroyed while measuring, it cancels its request.
    {
        // The first popup is idle by now, so the request in progress is this one's, and its
        // destructor has to clear it.
        InputLearnPopup other (learn, &input, &owner);
        other.begin();
        EXPECT_EQ (learn.request.load() & 3, 1);
    }
    EXPECT_EQ (learn.request.load() & 3, 0);
    // `gestures` is destroyed before `input`, which would otherwise keep a pointer to a dead
    // listener.
    input.removeListener (&gestures);
}

TEST (PresetField, ArrowKeepsItsProportionsAtTheFieldsRightEnd)
{
    const juce::Rectangle<float> field (0.0f, 0.0f, 486.0f, 77.0f);
    const auto square = PresetFieldButton::arrowArea (field, 100, 100);
    EXPECT_FLOAT_EQ (square.getWidth(), square.getHeight());
    // The gap at the right is a quarter of the field's height: 19.25, which puts the arrow's right
    // edge at 466.75.
    EXPECT_FLOAT_EQ (square.getRight(), 486.0f - 77.0f * 0.25f);
    EXPECT_FLOAT_EQ (square.getCentreY(), 38.5f);
    const auto wide = PresetFieldButton::arrowArea (field, 200, 100);
    EXPECT_FLOAT_EQ (wide.getWidth(), 2.0f * wide.getHeight());
    // An image without width gives an empty area.
    EXPECT_TRUE (PresetFieldButton::arrowArea (field, 0, 100).isEmpty());

    // Drawn, nothing lands outside that square: the field itself stays clear for the name.
    PresetFieldButton button;
    button.arrow = juce::Image (juce::Image::ARGB, 100, 100, true);
    // Solid white, so that wherever the arrow is drawn the transparent picture gains alpha.
    button.arrow.clear (button.arrow.getBounds(), juce::Colours::white);
    button.setSize (486, 77);
    juce::Image picture (juce::Image::ARGB, 486, 77, true);
    {
        // The inner scope ends the drawing before pixels are read.
        juce::Graphics g (picture);
        button.paintEntireComponent (g, false);
    }
    // Rounded outwards, so that soft edge pixels count as part of the arrow.
    const auto inked = square.getSmallestIntegerContainer();
    for (int y = 0; y < 77; y += 3)
        for (int x = 0; x < 486; x += 3)
        {
            if (! inked.contains (x, y))
            {
                // Fatal, so a stray mark is reported once and not for each sampled pixel.
                ASSERT_EQ (picture.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;
            }
        }
    // Guards against passing with nothing drawn; the low limit leaves room for a translucent
    // arrow.
    EXPECT_GT (picture.getPixelAt ((int) square.getCentreX(), (int) square.getCentreY()).getAlpha(), 60);
}
