// The widgets' rules as they show: tip placement, the readout button's states, the meter's bar
// and peak marker, the value label's outline. Pixels are read on flat areas only.
#include "widgets/DunmorReadoutButton.h"
#include "widgets/EditorTips.h"
#include "widgets/LevelMeter.h"
#include "widgets/ValueLabel.h"
#include "widgets/WindowLook.h"

#include <gtest/gtest.h>

namespace
{
// Paints `draw` over opaque black and returns the picture.
template <typename Draw> juce::Image overBlack (int w, int h, Draw&& draw)
{
    juce::Image image (juce::Image::RGB, w, h, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);
    draw (g);
    return image;
}

int grey (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getRed();
}
} // namespace

TEST (WidgetPainting, TipsSitAboveTheirComponentOrBelowItNearTheTop)
{
    struct Case
    {
        juce::Rectangle<int> anchor;
        float textW, textH;
        juce::Rectangle<int> parent;
        juce::Rectangle<int> expected;
    };
    const juce::Rectangle<int> editor (0, 0, 1100, 675);
    const Case cases[] {
        { { 500, 400, 100, 50 }, 80.0f, 16.0f, editor, { 501, 369, 98, 26 } },   // centred, 5 above
        { { 500, 10, 100, 50 }, 80.0f, 16.0f, editor, { 501, 65, 98, 26 } },     // no room above: 5 below
        { { 0, 300, 20, 20 }, 80.0f, 16.0f, editor, { 2, 269, 98, 26 } },        // 2 from the left edge
        { { 1090, 300, 10, 10 }, 80.0f, 16.0f, editor, { 1000, 269, 98, 26 } },  // 2 from the right edge
        { { 500, 400, 100, 50 }, 80.2f, 15.1f, editor, { 501, 369, 99, 26 } },   // sizes round up
        { { 500, 400, 100, 50 }, 1200.0f, 16.0f, editor, { 2, 369, 1096, 26 } }, // wider than the editor
        { { 150, 60, 50, 20 }, 80.0f, 16.0f, { 100, 50, 400, 300 }, { 126, 85, 98, 26 } },
        { { 500, 660, 100, 10 }, 80.0f, 16.0f, editor, { 501, 629, 98, 26 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ZorvRevision::WindowLook::tipBounds (c.anchor, c.textW, c.textH, c.parent), c.expected)
            << c.anchor.toString();

    // The drawn tip and the measured tip use one layout.
    const auto layout = ZorvRevision::WindowLook::tooltipLayout ("Select page; right-click to bypass this section");
    EXPECT_GT (layout.getWidth(), 0.0f);
    EXPECT_LE (layout.getWidth(), 300.0f);
}

TEST (WidgetPainting, TipsOnlyForTheEditorsOwnComponents)
{
    juce::Component editor, inside, outside;
    editor.setSize (400, 300);
    editor.addAndMakeVisible (inside);
    ZorvRevision::WindowLook look;
    ZorvRevision::EditorTips tips (editor, look);
    EXPECT_EQ (tips.getTipFor (outside), juce::String());
    EXPECT_EQ (tips.getTipFor (editor), juce::String());
    EXPECT_EQ (tips.getParentComponent(), &editor);
    EXPECT_EQ (&tips.getLookAndFeel(), &look);
}

TEST (WidgetPainting, ReadoutButtonStates)
{
    struct Case
    {
        bool enabled, on, hovered;
        int fill; // 0x10, 0x28 or 0x60 of white over black
    };
    const Case cases[] { { true, false, false, 0x10 },
                         { true, false, true, 0x10 },
                         { true, true, false, 0x28 },
                         { true, true, true, 0x60 },
                         { false, true, true, 0x10 } };
    for (const auto& c : cases)
    {
        DunmorReadoutButton button ("Stereo");
        button.setSize (116, 34);
        button.setEnabled (c.enabled);
        button.setToggleState (c.on, juce::dontSendNotification);
        const auto image = overBlack (116, 34, [&] (juce::Graphics& g) { button.paintButton (g, c.hovered, false); });
        EXPECT_NEAR (grey (image, 12, 17), c.fill, 2) << c.enabled << c.on << c.hovered;
    }
}

TEST (WidgetPainting, MeterBarAndPeakMarker)
{
    CleanTopUI::LevelMeter meter;
    meter.setSize (10, 729); // the design size: one pixel per unit
    const auto paint = [&] { return overBlack (10, 729, [&] (juce::Graphics& g) { meter.paint (g); }); };
    const int background = grey (paint(), 5, 700);
    EXPECT_NEAR (background, 0.05 * 0xd9, 2);

    meter.level = 0.0005f;
    meter.peak = 0.004f;
    auto image = paint();
    for (const int y : { 725, 712, 400 })
        EXPECT_EQ (grey (image, 5, y), background) << y;

    meter.level = 0.5f;
    image = paint();
    EXPECT_GT (grey (image, 5, 400), background + 20);
    EXPECT_EQ (grey (image, 5, 300), background);

    // A full peak clamps to the top edge and draws red.
    meter.level = 0.0f;
    meter.peak = 1.0f;
    image = paint();
    const auto top = image.getPixelAt (5, 2);
    EXPECT_GT (top.getRed(), 180);
    EXPECT_LT (top.getGreen(), 110);

    // 0.97 is below the clip threshold: a white marker 16.5 units above the level.
    meter.level = 0.0f;
    meter.peak = 0.97f;
    image = paint();
    const auto marker = image.getPixelAt (5, 7);
    EXPECT_GT (marker.getGreen(), 180);
    EXPECT_EQ (grey (image, 5, 15), background);
    EXPECT_EQ (grey (image, 5, 1), background);
}

TEST (WidgetPainting, ValueLabelOutlineStaysInside)
{
    ZorvRevision::ValueLabel label;
    label.setSize (100, 24);
    const auto image = overBlack (100, 24, [&] (juce::Graphics& g) { label.paint (g); });
    EXPECT_GT (grey (image, 0, 12), 150);
    EXPECT_GT (grey (image, 99, 12), 150);
    EXPECT_LT (grey (image, 3, 12), 10);
}
