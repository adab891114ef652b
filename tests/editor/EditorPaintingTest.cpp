// What the editor paints: its page surface and pinned labels at both sizes (written as pictures
// for people to look at), a few probes on flat areas that catch a blank or misplaced
// background, the cached page picture, the slide's page pictures and the value read-out.
#include "EditorHarness.h"
#include "support/ProcessorHarness.h"

#include "assets/PackedBinaryData.h"

#include "editor/ChromeLayout.h"
#include "editor/FilmStripImageComponent.h"
#include "editor/LayoutDescription.h"
#include "widgets/ArtworkImages.h"
#include "widgets/EditorComponentIds.h"
#include "widgets/InputLearnButton.h"
#include "widgets/KavHeadSilhouette.h"
#include "widgets/KnobLookAndFeel.h"
#include "widgets/ZorvFigmaDrawables.h"
#include "widgets/ZorvFigmaPageButton.h"
#include "widgets/ZorvFigmaRoundToggle.h"

#include <gtest/gtest.h>

using namespace editortest;

// Opens a real editor on a fresh processor in each test and judges its drawing by reading pixels,
// composite counts or label text. Areas and bounds are mostly given in design coordinates and
// mapped through designTransform or toScaled, so one set of numbers serves whatever size the
// editor has. Parameters are changed on the processor, and the editor has to follow them. Tips and
// read-outs are brought up by calling the editor's own windows and listeners directly, without
// mouse events.
TEST (EditorPainting, BackgroundAndChromeAtBothSizes)
{
    KAVAMPAudioProcessor processor;
    auto editor = openEditor (processor);
    // No audio runs here, so the meter levels are written by hand; the pump then gives the editor
    // a chance to react before the first picture.
    processor.inputMeterLeft = 0.62f;
    processor.inputMeterRight = 0.58f;
    processor.outputMeterLeft = 0.71f;
    processor.outputMeterRight = 0.69f;
    pumpMessages (80);

    // The second size is exactly twice the first. The editor keeps it after the loop, and the
    // second bank's picture relies on that for its file name.
    for (const auto& [w, h] : { std::pair<int, int> { 1100, 675 }, { 2200, 1350 } })
    {
        editor->setSize (w, h);
        const auto picture = editor->createComponentSnapshot (editor->getLocalBounds());
        const auto size = juce::String (w) + "x" + juce::String (h);
        writePicture (picture, "editor-" + size + ".png");

        // Probes on flat areas: the console's dark metal, the wall's warm wood, the head's
        // silver control panel, the meter tower's dark covering.
        const auto& t = editor->designTransform();
        // An average over a patch keeps single textured pixels from deciding. Red and blue less
        // than 12 apart mean a neutral tone, and red has to lie between 20 and 90, so an unpainted
        // black area fails on the lower limit.
        const auto console = averageOver (picture, t, { 700, 20, 60, 40 });
        EXPECT_LT (std::abs (console.getRed() - console.getBlue()), 12) << size;
        EXPECT_GT (console.getRed(), 20) << size;
        EXPECT_LT (console.getRed(), 90) << size;
        // Warm means red beats blue by more than 8; any grey or black has the two equal and fails.
        const auto wall = averageOver (picture, t, { 300, 204, 200, 40 });
        EXPECT_GT (wall.getRed(), wall.getBlue() + 8) << size;
        const auto panel = averageOver (picture, t, { 1060, 900, 40, 30 });
        EXPECT_GT (panel.getGreen(), 110) << size;
        EXPECT_LT (std::abs (panel.getRed() - panel.getBlue()), 16) << size;
        const auto tower = averageOver (picture, t, { 30, 1120, 100, 60 });
        EXPECT_LT (tower.getGreen(), 60) << size;

        // The read-out of a dragged knob, and a tip over a page button (a drag hides tips, so the
        // tip comes second).
        auto& gain = *editor->findChildWithID ("ampProfile");
        auto& slider = dynamic_cast<juce::Slider&> (gain);
        // The listener is called as a drag would call it, which shows the read-out without moving
        // the knob.
        editor->sliderValueListener().sliderDragStarted (&slider);
        auto& pedal = *editor->findChildWithID ("PEDAL");
        editor->windowLookAndFeel().setTipAnchor (&pedal);
        editor->tooltipWindow().displayTip (pedal.localPointToGlobal (juce::Point<int> (10, 10)),
                                            "Select page; right-click to bypass this section");
        writePicture (editor->createComponentSnapshot (editor->getLocalBounds()),
                      "editor-" + size + "-tip-and-read-out.png");
        // Both floating parts go away again, since the next round probes a picture of the whole
        // editor and they could cover a probed area.
        editor->hideValuePopup();
        editor->tooltipWindow().hideTip();
    }
    // The second bank's head.
    kavtest::setParameter (processor, "ampBank", 1.0f);
    pumpMessages (80);
    writePicture (editor->createComponentSnapshot (editor->getLocalBounds()), "editor-2200x1350-second-bank.png");
}

// The page picture is composed once per page, cabinet, bank and size.
TEST (EditorPainting, PagePictureIsComposedOnlyOnChange)
{
    KAVAMPAudioProcessor processor;
    auto editor = openEditor (processor);
    auto& background = editor->pageBackground();
    ASSERT_TRUE (background.hasArtwork());
    juce::Image image (juce::Image::ARGB, 1100, 675, true);
    // Calls paint directly, so the editor's own drawing runs without its children, and returns the
    // running total of composed pictures. The image is captured by reference, which lets the test
    // swap in a larger one later.
    const auto paint = [&]
    {
        juce::Graphics g (image);
        editor->paint (g);
        return background.compositesBuilt();
    };
    // The first total is the baseline; the checks below count from it, so pictures composed while
    // the editor opened do not matter.
    const int first = paint();
    EXPECT_EQ (paint(), first);
    // No message pump stands between the change and the paint, so painting itself has to notice
    // the new cabinet.
    kavtest::setParameter (processor, "irChoice", 2.0f);
    EXPECT_EQ (paint(), first + 1);
    kavtest::setParameter (processor, "ampBank", 1.0f);
    EXPECT_EQ (paint(), first + 2);
    EXPECT_EQ (paint(), first + 2);
    editor->setSize (2200, 1350);
    image = juce::Image (juce::Image::ARGB, 2200, 1350, true);
    EXPECT_EQ (paint(), first + 3);
    EXPECT_EQ (paint(), first + 3);

    // With the flag set, choice 2 gives cabinet 1 and choice 4 gives 3, one less each time; with
    // it clear, choice 1 gives 3 instead.
    EXPECT_EQ (PageBackground::cabinetFor (2.0f, true), 1);
    EXPECT_EQ (PageBackground::cabinetFor (4.0f, true), 3);
    EXPECT_EQ (PageBackground::cabinetFor (1.0f, false), 3);
    // The first argument decides whether the third one counts: with 1, a third argument of 1 gives
    // 6 and -1 gives 2; with 3 the key stays 2 despite the 1; with 4 there is no key, shown as -1.
    EXPECT_EQ (PageBackground::keyFor (1, 2, 1), 6);
    EXPECT_EQ (PageBackground::keyFor (1, 2, -1), 2);
    EXPECT_EQ (PageBackground::keyFor (3, 2, 1), 2);
    EXPECT_EQ (PageBackground::keyFor (4, 2, 1), -1);
    EXPECT_EQ (background.originOf ("GRISAL CORD.png"), juce::Point<int> (150, 780));
    // An unknown layer name yields the point (0, 0), not an error.
    EXPECT_EQ (background.originOf ("no such layer"), juce::Point<int>());
}

namespace
{
// Fills its bounds with one opaque colour, so the colour of a snapshot pixel tells which component
// painted there.
struct Solid : juce::Component
{
    explicit Solid (juce::Colour c) : colour (c) {}
    void paint (juce::Graphics& g) override { g.fillAll (colour); }
    juce::Colour colour;
};
} // namespace

// A slide's page pictures hold the page's own children and nothing that floats over the page.
TEST (EditorPainting, PagePicturesLeaveOutTipsOverlaysAndPinnedChrome)
{
    KAVAMPAudioProcessor processor;
    auto editor = openEditor (processor);
    Solid page (juce::Colours::lime), pinned (juce::Colours::blue), overlay (juce::Colours::red),
        dropdown (juce::Colours::magenta);
    editor->addAndMakeVisible (page);
    // The page and pinned components carry no ID and differ in colour and place: design row 700
    // against row 20 at the top, where pinned controls stand.
    page.setBounds (editor->toScaled ({ 1000, 700, 200, 100 }));
    editor->addAndMakeVisible (pinned);
    pinned.setBounds (editor->toScaled ({ 1000, 20, 200, 100 }));
    overlay.setComponentID (editorComponentIds::windowOverlay);
    editor->addAndMakeVisible (overlay);
    // The overlay covers the whole editor above the page component, so if it were painted, even
    // the lime pixel would come out red.
    overlay.setBounds (editor->getLocalBounds());
    dropdown.setComponentID (editorComponentIds::designDropdown);
    editor->addAndMakeVisible (dropdown);
    dropdown.setBounds (editor->toScaled ({ 1500, 500, 300, 300 }));
    editor->tooltipWindow().displayTip (editor->localPointToGlobal (juce::Point<int> (300, 420)), "A tip");
    // Without a visible tip the check for its black body would prove nothing.
    ASSERT_TRUE (editor->tooltipWindow().isVisible());
    const auto tipArea = editor->tooltipWindow().getBounds();

    const auto snapshot = editor->snapshotPageSurface();
    EXPECT_EQ (snapshot.getPixelAt (page.getBounds().getCentreX(), page.getBounds().getCentreY()), juce::Colours::lime);
    for (const auto& where : { pinned.getBounds().getCentre(), dropdown.getBounds().getCentre(), tipArea.getCentre(),
                               juce::Point<int> (200, 300) })
    {
        const auto c = snapshot.getPixelAt (where.x, where.y);
        EXPECT_NE (c, juce::Colours::red) << where.toString();
        EXPECT_NE (c, juce::Colours::blue) << where.toString();
        EXPECT_NE (c, juce::Colours::magenta) << where.toString();
        EXPECT_NE (c, juce::Colours::black) << where.toString(); // the tip's black body
    }
    // The components leave the editor before the slide part. They keep their bounds, and
    // isPinnedPageChild must still answer for them, so its answer cannot rest on their being
    // children.
    for (juce::Component* c : std::initializer_list<juce::Component*> { &page, &pinned, &overlay, &dropdown })
        editor->removeChildComponent (c);

    EXPECT_TRUE (editor->isPinnedPageChild (pinned));
    EXPECT_FALSE (editor->isPinnedPageChild (page));
    EXPECT_TRUE (editor->isPinnedPageChild (*editor->valueLabelComponent()));

    // While a slide runs, the picture is the slide's current frame.
    auto* slide = editor->pageSlideComponent();
    ASSERT_NE (slide, nullptr);
    // Images share their pixels when copied plainly; createCopy gives grey its own, or the second
    // clear would also repaint green.
    juce::Image green (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true), grey (green.createCopy());
    green.clear (green.getBounds(), juce::Colours::lime);
    grey.clear (grey.getBounds(), juce::Colours::grey);
    slide->begin (grey, green, 1, 0);
    // Progress is set by hand, so no animation time has to pass. Halfway through, the old grey
    // page still fills the left edge and the new lime one has come in from the right.
    slide->progress = 0.5f;
    const auto frame = editor->snapshotPageSurface();
    EXPECT_EQ (frame.getPixelAt (30, 300), juce::Colours::grey);
    EXPECT_EQ (frame.getPixelAt (editor->getWidth() - 30, 300), juce::Colours::lime);
    slide->stop();
}

TEST (EditorPainting, ValueReadOutFollowsTheDraggedSlider)
{
    KAVAMPAudioProcessor processor;
    auto editor = openEditor (processor);
    // Held by pointer because the test deletes the slider while its read-out is still showing.
    auto slider = std::make_unique<juce::Slider> (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    slider->setRange (0.0, 24.0);
    slider->setNumDecimalPlacesToDisplay (1);
    slider->setTextValueSuffix (" dB");
    // Registered as a real listener, so a synchronous setValue has updated the label before the
    // next line reads it.
    slider->addListener (&editor->sliderValueListener());
    editor->addAndMakeVisible (*slider);
    slider->setBounds (editor->toScaled ({ 1000, 600, 100, 100 }));

    auto& listener = editor->sliderValueListener();
    auto* label = editor->valueLabelComponent();
    listener.sliderDragStarted (slider.get());
    ASSERT_TRUE (label->isVisible());
    slider->setValue (12.5, juce::sendNotificationSync);
    EXPECT_EQ (label->getText(), "12.5 dB");
    EXPECT_LT (label->getBottom(), slider->getY());

    // A slider at the very top gets its read-out below it.
    slider->setBounds (editor->toScaled ({ 1000, 2, 100, 100 }));
    // Row 2 leaves no room above the slider, so the label has to flip below; it is placed again
    // explicitly after the move.
    editor->positionValuePopup (slider.get());
    EXPECT_GT (label->getY(), slider->getBottom());

    listener.sliderDragEnded (slider.get());
    EXPECT_FALSE (label->isVisible());
    // Value changes with no read-out showing change nothing.
    slider->setValue (3.0, juce::sendNotificationSync);
    // The slider now stands at 3.0, but the hidden label keeps its old text.
    EXPECT_EQ (label->getText(), "12.5 dB");

    // A deleted slider's late change cannot reach the read-out.
    listener.sliderDragStarted (slider.get());
    // A new drag shows the present value at once, without waiting for a change.
    EXPECT_EQ (label->getText(), "3.0 dB");
    slider.reset();
    juce::Slider other;
    other.setValue (7.0, juce::dontSendNotification);
    // The read-out was opened for the deleted slider, so an update naming another slider, at 7,
    // must leave it alone.
    editor->updateValuePopupForSlider (&other);
    EXPECT_EQ (label->getText(), "3.0 dB");
}
