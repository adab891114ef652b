// Where everything goes after each resize: the cabinet row from the layout description, the
// amp page's controls on the head's elements, and the chrome at its fixed design rectangles.
#include "editor/PluginEditor.h"

#include "editor/ChromeLayout.h"
#include "editor/LayoutDescription.h"
#include "widgets/DesignRounding.h"
#include "widgets/KavHeadSilhouette.h"

namespace
{
juce::Rectangle<int> box (const chromeLayout::Box& b)
{
    return { b.x, b.y, b.width, b.height };
}

// IR has no element of its own, so its caption is sized from the CAB OFF caption further down.
const char* const captionElements[] { "CAB A", "CAB B", "CAB C", nullptr, "CAB OFF" };
} // namespace

// Places the cabinet row and captions first, then hands over to layoutRevisionControls, which
// shifts that row and lays out the rest. The shift is relative, so it has to follow a fresh
// placing.
void KAVAMPAudioProcessorEditor::layoutControls()
{
    // A slide in progress works with the old size, so it is stopped before its bounds change.
    pageSlide->stop();
    pageSlide->setBounds (getLocalBounds());

    // The cabinet row: CAB A, B, C and OFF stand at their elements; with A and OFF known the five
    // buttons (IR between C and OFF) are spaced evenly between them.
    const char* const rowElements[] { "CABA", "CABB", "CABC", nullptr, "CABOFF" };
    // A missing element leaves its button where it was.
    for (size_t k = 0; k < cabButtons.size(); ++k)
        if (rowElements[k] != nullptr)
            if (const auto* e = findElement (rowElements[k]))
                cabButtons[k]->setBounds (toScaled ({ e->x, e->y, e->width, e->height }));
    // These are copies, so the spacing loop can overwrite the buttons without changing its own
    // input.
    const auto first = cabButtons[0]->getBounds(), last = cabButtons[4]->getBounds();
    const bool respaced =
        findElement ("CABA") != nullptr && findElement ("CABOFF") != nullptr && ! first.isEmpty() && ! last.isEmpty();
    if (respaced)
    {
        // The distance between left edges, such that a fifth button of CAB A's width ends at CAB
        // OFF's right edge. With CAB A at 100, 80 wide, and OFF ending at 580, the step is (580 -
        // 80 - 100) / 4 = 100 and the buttons start at 100, 200, 300, 400 and 500.
        const double step = (last.getRight() - first.getWidth() - first.getX()) / 4.0;
        // All five take CAB A's size and height on the page. Each offset is rounded from k times
        // the step, so rounding errors do not add up along the row.
        for (size_t k = 0; k < cabButtons.size(); ++k)
            cabButtons[k]->setBounds (first.withX (first.getX() + designRound::nearest ((double) k * step)));
    }

    rackTuner->setBounds (toScaled ({ 200, 190, 1800, 180 }));
    tunerDimmer->setBounds (getLocalBounds());
    refreshTunerVisibility();

    for (size_t k = 0; k < cabCaptions.size(); ++k)
        if (captionElements[k] != nullptr)
            if (const auto* e = layoutDescription::findOrContaining (elements, captionElements[k]))
                cabCaptions[k]->setBounds (toScaled ({ e->x, e->y, e->width, e->height }));
    if (respaced)
    {
        const auto& off = cabCaptions[4]->getBounds();
        const auto art = cabCaptions[3]->getImage();
        // The IR caption takes the height of the OFF caption and a width in its picture's
        // proportions, at least 8: art of 60 by 30 at height 20 becomes 40 wide. Its x is
        // provisional, as the loop below centres it.
        if (art.isValid())
            cabCaptions[3]->setBounds (off.getX(), off.getY(),
                                       juce::jmax (8, designRound::nearest ((double) off.getHeight() * art.getWidth()
                                                                            / juce::jmax (1, art.getHeight()))),
                                       off.getHeight());
        for (size_t k = 0; k < cabCaptions.size(); ++k)
        {
            auto& caption = *cabCaptions[k];
            const auto& button = cabButtons[k]->getBounds();
            // Centres the caption on its button and keeps its height on the page: a button at 200,
            // 80 wide, puts a caption 50 wide at 215. Captions without a size are left alone.
            if (caption.getWidth() > 0 && caption.getHeight() > 0)
                caption.setTopLeftPosition (button.getX() + (button.getWidth() - caption.getWidth()) / 2,
                                            caption.getY());
        }
    }

    layoutRevisionControls();
    // An open value popup has to follow its slider, which has just moved.
    if (valueLabel->isVisible() && popupSlider != nullptr)
        positionValuePopup (popupSlider.getComponent());
}

// Runs after the cabinet row is placed and before the popup is positioned. Devices, panels and
// chrome follow the row, and refreshRevisionControls comes last to place the pedals and show what
// belongs to the current page.
void KAVAMPAudioProcessorEditor::layoutRevisionControls()
{
    // The amp page's controls stand on the head's layout elements, drawn at the head's offset.
    const struct
    {
        juce::Component* control;
        const char* element;
        // When set, the element is searched for in this group alone; null searches by name without
        // a group.
        const char* group;
    } onHead[] {
        { ampKnobs[0].get(), "in", "amp knobs" },
        { ampKnobs[1].get(), "ampSelect", nullptr },
        { gainLeds.get(), "led9", nullptr },
        { ampKnobs[2].get(), "low", nullptr },
        { ampKnobs[3].get(), "mid", nullptr },
        { ampKnobs[4].get(), "high", nullptr },
        { ampKnobs[5].get(), "tight", nullptr },
        { ampKnobs[6].get(), "tame", nullptr },
        { ampKnobs[7].get(), "presence", nullptr },
        { ampKnobs[8].get(), "depth", nullptr },
        { boostSwitch.get(), "boost switch", nullptr },
        { ampBankSwitch.get(), "amp bank switch", nullptr },
    };
    for (const auto& c : onHead)
    {
        const auto* e = c.group != nullptr ? findElementInGroup (c.element, c.group) : findElement (c.element);
        // The head's offset is added in design units, before scaling. A control whose element is
        // not found keeps its bounds.
        if (e != nullptr)
            c.control->setBounds (toScaled (
                { e->x + KavHeadSilhouette::offsetX, e->y + KavHeadSilhouette::offsetY, e->width, e->height }));
    }

    // The cabinet row with its captions moves right by 100 units, its first button centred on
    // y 1227.
    const auto& first = cabButtons[0]->getBounds();
    if (! first.isEmpty())
    {
        const int dx = designRound::nearest (100.0 * transform.scale);
        // The distance that brings the first button's centre to the target height. At scale 2 with
        // offsetY 10 the target is 10 + 2454 = 2464, so a centre at 2400 gives 64, while dx is
        // 200. The whole row and its captions move by the same amounts and keep their spacing.
        const int dy = transform.offsetY + designRound::nearest (1227.0 * transform.scale) - first.getCentreY();
        for (auto& b : cabButtons)
            b->setTopLeftPosition (b->getPosition() + juce::Point<int> (dx, dy));
        for (auto& caption : cabCaptions)
            caption->setTopLeftPosition (caption->getPosition() + juce::Point<int> (dx, dy));
        buildCabButtonShadow();
    }

    layoutDevices();
    layoutCabPostPanels();
    layoutFigmaChrome();
    refreshRevisionControls();
}

// Prepares one shadow picture from CAB A's size, so painting need not blur on each frame. It
// depends on the scale and has to be rebuilt after a resize.
void KAVAMPAudioProcessorEditor::buildCabButtonShadow()
{
    const float s = transform.scale;
    const auto size = cabButtons[0]->getBounds();
    cabShadowMargin = juce::jmax (designRound::nearest (12.0 * s), 2);
    // Cleared before the early return, so missing art or an empty button does not leave a shadow
    // of the old size behind.
    cabButtonShadow = {};
    if (! cabOff.isValid() || size.isEmpty())
        return;
    const int m = cabShadowMargin;
    const auto button = cabOff.rescaled (size.getWidth(), size.getHeight(), juce::Graphics::highResamplingQuality);
    // The margin is added on each side to give the blur room: a button of 80 by 40 with a margin
    // of 12 needs 104 by 64.
    juce::Image shadow (juce::Image::ARGB, size.getWidth() + 2 * m, size.getHeight() + 2 * m, true);
    {
        juce::Graphics g (shadow);
        g.setOrigin (m, m);
        // The dark shadow reaches about 5 + 3 = 8 design units below the button, inside the margin
        // of 12. The faint white one that follows has no offset and forms an even rim.
        juce::DropShadow (juce::Colours::black.withAlpha (0.65f), juce::jmax (1, designRound::nearest (5.0 * s)),
                          { 0, designRound::nearest (3.0 * s) })
            .drawForImage (g, button);
        juce::DropShadow (juce::Colours::white.withAlpha (0.16f), juce::jmax (1, designRound::nearest (2.0 * s)), {})
            .drawForImage (g, button);
    }
    cabButtonShadow = shadow;
}

// The meters move with every reading; each paints the window's own surface under it from a
// picture, so their repaints never reach the page behind them.
void KAVAMPAudioProcessorEditor::refreshMeterBackdrops()
{
    for (auto& meter : meters)
    {
        const auto area = meter->getBounds();
        // A meter without a size has nothing to paint, and an image needs a positive width and
        // height.
        if (area.isEmpty())
            continue;
        juce::Image picture (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
        {
            juce::Graphics g (picture);
            // Moves the editor's coordinates so that the meter's corner falls on the picture's
            // origin: for a meter at 300, 40 the editor's point 300, 40 is painted at 0, 0.
            g.setOrigin (-area.getPosition());
            paintPageSurface (g);
            paintPinnedLabels (g);
        }
        meter->setBackdrop (picture);
    }
}

void KAVAMPAudioProcessorEditor::layoutFigmaChrome()
{
    const auto place = [this] (juce::Component& c, const chromeLayout::Box& b) { c.setBounds (toScaled (box (b))); };
    place (*inputKnob, chromeLayout::inputKnob);
    place (*outputKnob, chromeLayout::outputKnob);
    place (*tunerButton, chromeLayout::tunerButton);
    place (*gateKnob, chromeLayout::gateKnob);
    place (*gateSwitch, chromeLayout::gateToggle);
    place (*transposeKnob, chromeLayout::transposeKnob);
    place (*transposeSwitch, chromeLayout::transposeToggle);
    // Needs the widths that both round switches have just received, since the pictures are sized
    // from them.
    showRoundToggles();
    place (*presetPrevious, chromeLayout::presetPrevious);
    place (*presetNext, chromeLayout::presetNext);
    place (*presetOpen, chromeLayout::presetField);
    place (*presetLabel, chromeLayout::presetField);
    place (*presetSave, chromeLayout::presetSave);
    place (*presetRemove, chromeLayout::presetRemove);
    place (*settingsButton, chromeLayout::settingsButton);
    // PEDAL, AMP, CAB, FX, POST from left to right.
    const int order[] { 0, 1, 3, 2, 4 };
    // The index i is the place on screen and order[i] the page number, so the third place shows
    // page 3 and the fourth shows page 2.
    for (size_t i = 0; i < chromeLayout::pageButtons.size(); ++i)
        place (*pageButtons[(size_t) order[i]], chromeLayout::pageButtons[i]);
    for (size_t i = 0; i < meters.size(); ++i)
        place (*meters[i], chromeLayout::meters[i]);
    // Comes after the meters are placed, because each backdrop is cut out at its meter's bounds.
    refreshMeterBackdrops();
    place (*learnButton, chromeLayout::learnButton);
    place (*logoButton, chromeLayout::logoButton);
    place (*midiButton, chromeLayout::midiButton);
}
