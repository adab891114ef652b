// The pages through real clicks in a window: choosing them with their slide, bypassing their
// sections, the AMP page's cabinet row, and the tuner panel over the page; with pictures of every
// page at both sizes for people to look at.
#include "EditorHarness.h"
#include "support/ProcessorHarness.h"

#include "editor/PageTable.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace editortest;

namespace
{
// The scale is fixed at 1.0, so one picture pixel is one editor pixel. Sampling by way of
// designTransform() depends on that.
juce::Image pictureOf (KAVAMPAudioProcessorEditor& editor)
{
    return editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
}
} // namespace

TEST (EditorPages, PageButtonsChooseTheirPagesWithTheirSlide)
{
    KAVAMPAudioProcessor processor;
    EditorWindow window (processor);
    auto& editor = *window;
    auto* slide = editor.pageSlideComponent();
    ASSERT_EQ (editor.currentPageNumber(), pageTable::amp);

    struct Case
    {
        const char* button;
        int page;
        // The expected values build on the click before: CAB keeps the 0 written by PEDAL, POST
        // the 2 written by FX. Reordering the cases would change them. AMP comes last because it
        // is the page shown at the start, where a click would do nothing.
        float uiPage; // the parameter after the click
    };
    // From AMP (uiPage 1 by default); CAB and POST leave "uiPage" alone.
    for (const auto& c : { Case { "PEDAL", 0, 0.0f }, Case { "CAB", 3, 0.0f }, Case { "FX", 2, 2.0f },
                           Case { "POST", 4, 2.0f }, Case { "AMP", 1, 1.0f } })
    {
        window.click (window.find (c.button));
        EXPECT_EQ (editor.currentPageNumber(), c.page) << c.button;
        EXPECT_FLOAT_EQ (kavtest::rawValue (processor, "uiPage"), c.uiPage) << c.button;
        ASSERT_TRUE (slide->isVisible()) << c.button;
        const auto& entry = pageTable::pages[(size_t) c.page];
        EXPECT_EQ (slide->dx, entry.dx) << c.button;
        EXPECT_EQ (slide->dy, entry.dy) << c.button;
        // The chrome stays above the slide.
        EXPECT_GT (editor.getIndexOfChildComponent (&window.find ("MIDI")), editor.getIndexOfChildComponent (slide));
        // A recent start time shows that this click started the slide, rather than one left over
        // from the case before.
        EXPECT_EQ (juce::Time::getMillisecondCounterHiRes() - slide->startTime < 250.0, true);
        const double started = slide->startTime;
        // The 3000 ms are only a ceiling for a slow machine. The check after it sets the lower
        // bound: the slide may not vanish before its full duration has passed.
        ASSERT_TRUE (pumpUntil ([slide] { return ! slide->isVisible(); }, 3000)) << c.button;
        EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - started, PageSlideComponent::durationMs) << c.button;
        auto& pageButton = dynamic_cast<PageButton&> (window.find (c.button));
        EXPECT_TRUE (pageButton.selected) << c.button;
        EXPECT_TRUE (pageButton.getToggleState()) << c.button;
    }

    // Clicking the page shown does nothing at all.
    kavtest::setParameter (processor, "uiPage", 0.0f);
    // The parameter was set to 0 beforehand as a marker: a click that acted would write 1 over it.
    window.click (window.find ("AMP"));
    EXPECT_FALSE (slide->isVisible());
    EXPECT_FLOAT_EQ (kavtest::rawValue (processor, "uiPage"), 0.0f);
    EXPECT_EQ (editor.currentPageNumber(), pageTable::amp);

    // Out-of-range pages are clamped.
    editor.setPage (7);
    EXPECT_EQ (editor.currentPageNumber(), pageTable::post);
    editor.setPage (-3);
    EXPECT_EQ (editor.currentPageNumber(), pageTable::pedal);
}

TEST (EditorPages, SlideRunsThreeHundredMillisecondsAtSixtyFramesASecond)
{
    KAVAMPAudioProcessor processor;
    auto editor = openEditor (processor);
    auto* slide = editor->pageSlideComponent();
    // Integer division makes these intervals 33 ms at rest and 16 ms during a slide.
    EXPECT_EQ (editor->timerIntervalMs(), 1000 / 30);
    editor->setPage (pageTable::fx);
    ASSERT_TRUE (slide->isVisible());
    EXPECT_EQ (editor->timerIntervalMs(), 1000 / 60);

    // Halfway through a slide to FX the new page lies width x (1 - 0.5)^4 to the right.
    const double now = juce::Time::getMillisecondCounterHiRes();
    // Moving the start time back stands in for waiting: 150 of 300 ms gives a progress of 0.5. The
    // tolerance of 0.02 allows about 6 ms to pass between reading the clock and advancing.
    slide->startTime = now - 150.0;
    slide->advance();
    EXPECT_NEAR (slide->progress, 0.5f, 0.02f);
    EXPECT_TRUE (slide->isVisible());
    EXPECT_EQ (PageSlideComponent::offsetAt (0.5f, 1100, 675, 1, 0), juce::Point<int> (69, 0)); // 68.75
    // With the whole duration used up, this advance must both hide the slide and release its
    // picture of the new page.
    slide->startTime = now - 300.0;
    slide->advance();
    EXPECT_FALSE (slide->isVisible());
    EXPECT_FALSE (slide->newImage.isValid());
    // The slow rate is checked only after the message loop has run, whereas the fast one is in
    // force as soon as setPage() returns.
    pumpMessages (80);
    EXPECT_EQ (editor->timerIntervalMs(), 1000 / 30);

    // A resize ends a slide at once.
    editor->setPage (pageTable::cab);
    ASSERT_TRUE (slide->isVisible());
    // Nothing is pumped before the check, so the slide has to end inside the resize call itself
    // and not on a later tick.
    editor->setSize (2200, 1350);
    EXPECT_FALSE (slide->isVisible());
}

TEST (EditorPages, RightClickBypassesTheSectionAndKeepsThePage)
{
    KAVAMPAudioProcessor processor;
    EditorWindow window (processor);
    struct Case
    {
        const char* button;
        const char* parameter;
        // CAB is the odd one out: its parameter is an enable switch, so bypassed means 0 where the
        // other four use 1.
        float bypassedValue;
    };
    for (const auto& c :
         { Case { "PEDAL", "pedalbypass", 1.0f }, Case { "AMP", "ampbypass", 1.0f }, Case { "FX", "fxbypass", 1.0f },
           Case { "CAB", "irenable", 0.0f }, Case { "POST", "postBypass", 1.0f } })
    {
        auto& button = dynamic_cast<PageButton&> (window.find (c.button));
        // Read first so that the second right click is compared with the real starting value, not
        // with an assumed default.
        const float before = kavtest::rawValue (processor, c.parameter);
        window.rightClick (button);
        EXPECT_FLOAT_EQ (kavtest::rawValue (processor, c.parameter), c.bypassedValue) << c.button;
        EXPECT_TRUE (button.bypassed) << c.button;
        EXPECT_EQ (window->currentPageNumber(), pageTable::amp) << c.button;
        EXPECT_FALSE (window->pageSlideComponent()->isVisible()) << c.button;
        window.rightClick (button);
        EXPECT_FLOAT_EQ (kavtest::rawValue (processor, c.parameter), before) << c.button;
        EXPECT_FALSE (button.bypassed) << c.button;
    }
    // The CAB button follows the cabinet switch whoever sets it.
    kavtest::setParameter (processor, "irenable", 0.0f);
    // Within a few ticks, however busy the machine is.
    auto& cab = dynamic_cast<PageButton&> (window.find ("CAB"));
    EXPECT_TRUE (pumpUntil ([&] { return cab.bypassed; }, 2000));
}

TEST (EditorPages, AmpPageCabinetButtonsChooseTheCabinetAndItsPicture)
{
    KAVAMPAudioProcessor processor;
    // At the full design size the scale is 1, so the 200 x 60 sample covers the same number of
    // real pixels.
    EditorWindow window (processor, 2200, 1350);
    auto& editor = *window;
    // Takes a new picture at each call, so it has to be called again after a click to see the
    // changed cabinet.
    const auto grille = [&] {
        return averageOver (pictureOf (editor), editor.designTransform(), { 700, 1060, 200, 60 });
    };
    const auto cabA = grille();

    window.click (window.find ("CAB B"));
    EXPECT_FLOAT_EQ (kavtest::rawValue (processor, "irChoice"), 2.0f);
    EXPECT_FLOAT_EQ (kavtest::rawValue (processor, "irenable"), 1.0f);
    EXPECT_TRUE (dynamic_cast<juce::Button&> (window.find ("CAB B")).getToggleState());
    EXPECT_FALSE (dynamic_cast<juce::Button&> (window.find ("CAB A")).getToggleState());
    // CAB B's cloth is oxblood where CAB A's is grey.
    const auto cabB = grille();
    // The two margins do not overlap: red must lead blue by more than 12 here, while the first
    // cabinet must keep them within 10. Neither cloth can pass for the other.
    EXPECT_GT (cabB.getRed(), cabB.getBlue() + 12);
    EXPECT_LT (std::abs (cabA.getRed() - cabA.getBlue()), 10);

    window.click (window.find ("CAB OFF"));
    EXPECT_FLOAT_EQ (kavtest::rawValue (processor, "irenable"), 0.0f);
    // Switching off touches only the enable switch and keeps the chosen cabinet, although no
    // cabinet button but CAB OFF stays lit.
    EXPECT_FLOAT_EQ (kavtest::rawValue (processor, "irChoice"), 2.0f);
    EXPECT_TRUE (dynamic_cast<juce::Button&> (window.find ("CAB OFF")).getToggleState());
    EXPECT_FALSE (dynamic_cast<juce::Button&> (window.find ("CAB B")).getToggleState());
    EXPECT_TRUE (dynamic_cast<PageButton&> (window.find ("CAB")).bypassed);

    // Clicked while the cabinet is off, so one click has to set the choice and switch the cabinet
    // back on.
    window.click (window.find ("CAB C"));
    EXPECT_FLOAT_EQ (kavtest::rawValue (processor, "irChoice"), 3.0f);
    EXPECT_FLOAT_EQ (kavtest::rawValue (processor, "irenable"), 1.0f);
}

TEST (EditorPages, TunerDropsInShowsTheNoteAndGoesOffWithAPageChange)
{
    KAVAMPAudioProcessor processor;
    // Declared between processor and window, so on leaving the test the window closes first, then
    // the audio runner goes, and the processor last.
    AudioRunner audio (processor, 440.0, 0.3f);
    EditorWindow window (processor);
    auto& editor = *window;
    auto* panel = editor.rackTunerPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_FALSE (panel->isVisible());

    window.click (window.find ("TUNER"));
    EXPECT_TRUE (processor.tunerActive.load());
    EXPECT_TRUE (panel->isVisible());
    EXPECT_TRUE (dynamic_cast<PageButton&> (window.find ("TUNER")).getToggleState());
    // The place where the drop ends, in design units: top 190, height 180. The wait below is
    // needed because the panel is visible from the click on but still moving.
    const auto resting = editor.toScaled ({ 200, 190, 1800, 180 });
    ASSERT_TRUE (pumpUntil ([&] { return panel->getBounds() == resting; }, 2000));
    // At time zero the panel lies just above the top edge, its own height of 180 out of sight. It
    // travels 370 to reach 190 after 280 ms, and later times must stay there.
    EXPECT_EQ (pageTable::tunerPanelTop (0.0), -180);
    EXPECT_EQ (pageTable::tunerPanelTop (140.0), 167); // 370 x (1 - 0.5^4) - 180 = 166.9
    EXPECT_EQ (pageTable::tunerPanelTop (280.0), 190);
    EXPECT_EQ (pageTable::tunerPanelTop (900.0), 190);

    // 440 Hz is A4 in tune; 445 Hz is 1200 log2 (445 / 440) = 19.6 cents sharp.
    ASSERT_TRUE (pumpUntil ([&] { return panel->display().note == 69 && panel->display().inTune; }, 3000));
    EXPECT_EQ (RackTunerComponent::shownCents (panel->display().cents), 0);
    audio.setFrequency (445.0);
    ASSERT_TRUE (pumpUntil ([&] { return RackTunerComponent::shownCents (panel->display().cents) >= 19; }, 3000));
    // The wait above ends as soon as 19 cents are shown. This pause lets the reading settle, so
    // that the checks see a steady value and not one passed on the way.
    pumpMessages (400);
    EXPECT_EQ (panel->display().note, 69);
    EXPECT_NEAR (RackTunerComponent::shownCents (panel->display().cents), 20, 1);
    EXPECT_FALSE (panel->display().inTune);
    EXPECT_TRUE (panel->hasGlass());

    window.click (window.find ("CAB"));
    EXPECT_FALSE (processor.tunerActive.load());
    EXPECT_FALSE (panel->isVisible());
    EXPECT_EQ (editor.currentPageNumber(), pageTable::cab);
}

TEST (EditorPages, PicturesOfEveryPageAndTheTuner)
{
    KAVAMPAudioProcessor processor;
    // No audio runs in this test, so the levels written here stay put for every picture.
    processor.inputMeterLeft = 0.62f;
    processor.inputMeterRight = 0.58f;
    processor.outputMeterLeft = 0.71f;
    processor.outputMeterRight = 0.69f;
    auto editor = openEditor (processor);
    for (const auto& [w, h] : { std::pair<int, int> { 1100, 675 }, { 2200, 1350 } })
    {
        editor->setSize (w, h);
        const auto size = juce::String (w) + "x" + juce::String (h);
        for (const auto& [page, name] : { std::pair<int, const char*> { pageTable::amp, "amp" },
                                          { pageTable::cab, "cab" },
                                          { pageTable::fx, "fx" },
                                          { pageTable::post, "post" } })
        {
            editor->setPage (page);
            // Ends the slide that setPage() began; otherwise the picture could catch two pages
            // halfway across.
            editor->pageSlideComponent()->stop();
            // Longer than one 33 ms timer tick, so the controls can catch up with the processor
            // before the picture is taken.
            pumpMessages (50);
            writePicture (pictureOf (*editor), juce::String ("page-") + name + "-" + size + ".png");
        }
        if (w == 2200)
        {
            kavtest::setParameter (processor, "irenable", 0.0f);
            editor->setPage (pageTable::cab);
            editor->pageSlideComponent()->stop();
            pumpMessages (50);
            writePicture (pictureOf (*editor), "page-cab-off-" + size + ".png");
            // Switched back on because the tuner pictures that follow show the AMP page, which has
            // the cabinet on it.
            kavtest::setParameter (processor, "irenable", 1.0f);
        }
        editor->setPage (pageTable::amp);
        editor->pageSlideComponent()->stop();
        processor.tunerActive = true;
        // 446 Hz is 1200 log2 (446 / 440) = 23.4 cents above A4: still note 69, but clearly off
        // centre. With no audio running, the value is not overwritten.
        processor.detectedFrequency = 446.0f;
        // The panel's own poll reads the frequency as the processor publishes it.
        pumpUntil ([&]
                   { return editor->rackTunerPanel()->hasGlass() && editor->rackTunerPanel()->display().note == 69; },
                   3000);
        pumpMessages (600);
        writePicture (pictureOf (*editor), "tuner-" + size + ".png");
        processor.tunerActive = false;
        pumpMessages (50);
    }
}

TEST (EditorPages, PicturesOfTheListMenusAndOverlays)
{
    KAVAMPAudioProcessor processor;
    for (const auto& [w, h] : { std::pair<int, int> { 1100, 675 }, { 2200, 1350 } })
    {
        // A new window for each size, closed at the end of the round. That also takes away the
        // overlay opened last, which nothing else dismisses.
        EditorWindow window (processor, w, h);
        auto& editor = *window;
        const auto size = juce::String (w) + "x" + juce::String (h);
        editor.presetLibrary().setFavourite ("SPARKLE", true);
        editor.applyValueTreePreset ({}, {});
        window.click (window.find ("preset open"));
        // Rows count from 0, so the pointer rests on the fifth, 80 pixels left of its centre. The
        // pointer may be null if no list opened, and the move is then skipped.
        if (auto* list = editor.openDropdown())
            window.move (list->rowBounds (4).getCentre().translated (-80.0f, 0.0f));
        pumpMessages (40);
        writePicture (pictureOf (editor), "dropdown-" + size + ".png");
        // Each overlay is closed and the loop pumped before the next one opens, so it does not
        // show in the next picture or take its clicks.
        window.key (juce::KeyPress (juce::KeyPress::escapeKey));
        pumpMessages (40);

        window.rightClick (window.find ("gatebypass"));
        // The menu opens through the message loop, not within the click, so the picture has to
        // wait for it.
        pumpUntil ([&] { return window.menuIsOpen(); });
        pumpMessages (40);
        writePicture (pictureOf (editor), "midi-menu-" + size + ".png");
        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessages (40);

        window.click (window.find ("preset save"));
        window.typeText ("Crunch Lead");
        pumpMessages (40);
        writePicture (pictureOf (editor), "save-prompt-" + size + ".png");
        window.key (juce::KeyPress (juce::KeyPress::escapeKey));
        pumpMessages (40);

        window.click (window.find ("LEARN"));
        pumpMessages (200);
        writePicture (pictureOf (editor), "input-learn-" + size + ".png");
        window.key (juce::KeyPress (juce::KeyPress::escapeKey));
        // The last child is the frontmost. If Escape has already closed the box, another component
        // is found there, the cast gives null and nothing is dismissed.
        if (auto* box = dynamic_cast<juce::CallOutBox*> (editor.getChildComponent (editor.getNumChildComponents() - 1)))
            box->dismiss();
        // dismiss() only posts a message; the box goes away while this runs, before the logo is
        // clicked.
        pumpMessages (60);

        window.click (window.find ("logo"));
        pumpMessages (40);
        writePicture (pictureOf (editor), "about-" + size + ".png");
    }
}
