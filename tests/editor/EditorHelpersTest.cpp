// The editor's arithmetic given as rules: the design transform, film-strip frames, the value
// read-out's text and place, the slide's offset, and the film-strip picture and page buttons.
#include "editor/DesignTransform.h"
#include "editor/FilmStripImageComponent.h"
#include "editor/FilmStripLookAndFeel.h"
#include "editor/PageButton.h"
#include "editor/PageSlideComponent.h"
#include "editor/PresetBrowser.h"
#include "editor/ValuePopup.h"
#include "support/MouseEvents.h"

#include <gtest/gtest.h>

#include <cmath>

// The 2200 x 1350 design is fitted whole into the window by the smaller of the two scales and
// centred in what is left.
TEST (EditorHelpers, DesignTransformAtBothEndsAndBetween)
{
    struct Case
    {
        int w, h;
    };
    // For 1333 x 777 the height decides: 777 / 1350 = 0.5756, the design is 1266 wide, and (1333 -
    // 1266) / 2 gives an x offset of 33. For 900 x 1350 the width decides and the bars are above
    // and below.
    for (const auto& c : { Case { 1100, 675 }, Case { 2200, 1350 }, Case { 2200, 1000 }, Case { 1333, 777 },
                           Case { 1101, 677 }, Case { 900, 1350 } })
    {
        const auto t = DesignTransform::forWindow (c.w, c.h);
        const double s = std::min (c.w / 2200.0, c.h / 1350.0);
        EXPECT_NEAR (t.scale, s, 1e-6) << c.w << " x " << c.h;
        // The scaled size is rounded to whole pixels before the integer halving, so an odd pixel
        // left over goes to the right or bottom bar.
        EXPECT_EQ (t.offsetX, (c.w - (int) std::floor (2200.0 * s + 0.5)) / 2) << c.w << " x " << c.h;
        EXPECT_EQ (t.offsetY, (c.h - (int) std::floor (1350.0 * s + 0.5)) / 2) << c.w << " x " << c.h;
    }
    const auto half = DesignTransform::forWindow (1100, 675);
    EXPECT_EQ (half.scale, 0.5f);
    EXPECT_EQ (half.toScaled ({ 79, 310, 10, 729 }),
               juce::Rectangle<int> (40, 155, 5, 365)); // 39.5, 364.5 round away from zero
    EXPECT_EQ (half.toDesign ({ 550, 337 }), juce::Point<int> (1100, 674));

    // 1000 / 1350 makes the design 1630 wide, which leaves 570 pixels, 285 on each side.
    const auto wide = DesignTransform::forWindow (2200, 1000);
    EXPECT_EQ (wide.offsetX, 285);
    EXPECT_EQ (wide.offsetY, 0);
    // A point in the left bar maps to a negative design x and is not clamped, so a caller can tell
    // that it is outside the design.
    EXPECT_LT (wide.toDesign ({ 100, 500 }).x, 0);
    EXPECT_EQ (wide.designArea(), juce::Rectangle<int> (285, 0, 1630, 1000));

    // With a scale of zero there is nothing to divide by, and the answer is the origin.
    DesignTransform none;
    none.scale = 0.0f;
    EXPECT_EQ (none.toDesign ({ 40, 40 }), juce::Point<int>());
}

TEST (EditorHelpers, FilmStripFrameChoice)
{
    using Range = FilmStripLookAndFeel::Range;
    // The range is minimum, maximum and interval. The position is the slider's proportion, with
    // start and end as the bounds of its travel.
    struct Case
    {
        int frames;
        Range range;
        double value, position, start, end;
        int frame;
    };
    // The step rule needs an interval of 1 and one frame per step. With 129 frames for 1 to 9,
    // value 5 follows its position to 64; with a range of 0.5 to 8.5, position 0.75 gives 8 x 0.75
    // = 6. Position 0.00390625 x 128 is exactly 0.5 and rounds up to 1, while 0.0038 gives 0.486
    // and stays at 0. A start of 0.25 puts position 0 on frame 32.
    const Case cases[] {
        // A stepped 1..9 slider with nine frames shows its step.
        { 9, { 1, 9, 1 }, 1, 0.0, 0, 1, 0 },
        { 9, { 1, 9, 1 }, 5, 0.5, 0, 1, 4 },
        { 9, { 1, 9, 1 }, 9, 1.0, 0, 1, 8 },
        { 9, { 1, 9, 1 }, 12, 1.0, 0, 1, 8 },
        // Any other slider follows its position: round (128 x position), halves away from zero.
        { 129, { 0, 1, 0 }, 0.5, 0.5, 0, 1, 64 },
        { 129, { 0, 1, 0 }, 0.0, 0.00390625, 0, 1, 1 },
        { 129, { 0, 1, 0 }, 0.0, 0.0038, 0, 1, 0 },
        { 129, { 0, 1, 0 }, 0.0, 1.7, 0, 1, 128 },
        { 129, { 1, 9, 1 }, 5, 0.5, 0, 1, 64 },
        { 129, { 0, 1, 0 }, 0.0, 0.5, 0.25, 0.75, 64 },
        { 129, { 0, 1, 0 }, 0.0, 0.0, 0.25, 0.75, 32 },
        { 9, { 1, 9, 0.5 }, 5, 0.5, 0, 1, 4 },
        { 9, { 0.5, 8.5, 1 }, 5, 0.75, 0, 1, 6 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (FilmStripLookAndFeel::frameFor (c.frames, c.range, c.value, c.position, c.start, c.end), c.frame)
            << c.frames << " frames, value " << c.value << ", position " << c.position;
}

TEST (EditorHelpers, ValuePopupTexts)
{
    struct Case
    {
        const char* id;
        double value;
        const char* expected;
    };
    // The filters read Off within a small margin of their end stop: 20.01 still does, 20.02 does
    // not. Microphone positions count down from the cap: 0.25 is 75% toward the edge, and 0.995 is
    // 0.5%, rounded up to 1%. The very ends get words, so 0.0005 reads EDGE and not 100%. An ID
    // without a rule of its own, p1Drive, shows the parameter's text.
    const Case parameterCases[] {
        { "eqHighPass", 20.0, "Off" },
        { "eqHighPass", 20.01, "Off" },
        { "eqHighPass", 20.02, "20 Hz" },
        { "eqHighPass", 149.5, "150 Hz" },
        { "eqLowPass", 19999.9, "Off" },
        { "eqLowPass", 8000.4, "8000 Hz" },
        { "dechugBand", 250.5, "251 Hz" },
        { "deharshBand", 4000.0, "4000 Hz" },
        { "fx3b1k", -3.4, "-3.4 dB" },
        { "fx3b16k", 6.0, "6.0 dB" },
        { "cabMic1Distance", 42.5, "43" },
        { "cabMic2Position", 0.25, "75% toward edge" },
        { "cabMic1Position", 1.0, "CAP" },
        { "cabMic1Position", 0.0005, "EDGE" },
        { "cabMic1Position", 0.995, "1% toward edge" },
        { "p1Drive", 0.3, "param text" },
    };
    // Every row passes the same 0 to 1 range, even for 8000.4, so the unit and rounding follow
    // from the ID. The slider's own text must not appear once there is an ID.
    for (const auto& c : parameterCases)
        EXPECT_EQ (valuePopup::text ({ c.value, 0.0, 1.0, 0.0, c.id, "param text", "ignored" }),
                   juce::String (c.expected))
            << c.id << " " << c.value;

    struct PlainCase
    {
        double value, minimum, maximum, interval;
        const char* sliderText;
        const char* expected;
    };
    // Without an ID, slider text that is more than a number is kept, as with "12.5 dB" and "Half".
    // A bare number is written afresh from the value, with decimals set by the interval: 0 gives
    // two, 1 gives none, so 4.6 becomes 5. The comma in "1,234" still counts as a number. A
    // reversed range, 9 to 1, falls back to two decimals.
    const PlainCase plainCases[] {
        { 12.5, 0, 24, 0, "12.5", "12.50" },
        { 12.5, 0, 24, 0, "12.5 dB", "12.5 dB" },
        { 4.6, 1, 9, 1, "4.6", "5" },
        { 4.6, 1, 9, 1, "", "5" },
        { -0.25, -1, 1, 0.01, "-0.25", "-0.25" },
        { 1234.0, 0, 5000, 1, "1,234", "1234" },
        { 0.5, 0, 1, 0, "Half", "Half" },
        { 3.0, 9, 1, 1, "3", "3.00" },
    };
    for (const auto& c : plainCases)
        EXPECT_EQ (valuePopup::text ({ c.value, c.minimum, c.maximum, c.interval, {}, {}, c.sliderText }),
                   juce::String (c.expected))
            << c.value << " " << c.sliderText;
}

TEST (EditorHelpers, ValuePopupPlace)
{
    // The slider's bounds and the editor's size are in window pixels; the scale sets the popup's
    // gap and size.
    struct Case
    {
        juce::Rectangle<int> slider;
        float scale;
        int w, h;
        juce::Rectangle<int> expected;
    };
    // The first row is centred at 1050, so x is 1050 - 90 = 960 and y is 500 - 8 - 36 = 456. In
    // the second, 10 - 44 is off the top, so y becomes 110 + 8 = 118. In the fourth, x would be
    // 1050 but stops at 1100 - 100 - 4 = 996. In the last, the width shrinks to 60 - 8 = 52.
    const Case cases[] {
        // Above the slider, centred: gap 8, 36 high, 180 wide at full size.
        { { 1000, 500, 100, 100 }, 1.0f, 2200, 1350, { 960, 456, 180, 36 } },
        // At the top edge it goes below.
        { { 1000, 10, 100, 100 }, 1.0f, 2200, 1350, { 960, 118, 180, 36 } },
        // Half size: gap 4, height 18 raised to 24, width 90 raised to 100; kept 4 inside.
        { { 0, 300, 40, 40 }, 0.5f, 1100, 675, { 4, 272, 100, 24 } },
        { { 1080, 640, 40, 40 }, 0.5f, 1100, 675, { 996, 612, 100, 24 } },
        // A tiny editor: the lower bound of 4 wins.
        { { 0, 0, 10, 10 }, 0.5f, 60, 20, { 4, 4, 52, 24 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (valuePopup::bounds (c.slider, c.scale, c.w, c.h), c.expected) << c.slider.toString();
    EXPECT_FLOAT_EQ (valuePopup::fontHeight (1.0f), 22.0f);
    // Half of 22 would be 11, so the text is held at a readable minimum of 13.
    EXPECT_FLOAT_EQ (valuePopup::fontHeight (0.5f), 13.0f);
}

// The first argument is the progress, and the last two pick the axis and side the page comes from.
// The offset is the full size at 0 and shrinks fast: halfway, only a sixteenth is left.
TEST (EditorHelpers, SlideOffsets)
{
    EXPECT_EQ (PageSlideComponent::offsetAt (0.0f, 1100, 675, 1, 0), juce::Point<int> (1100, 0));
    EXPECT_EQ (PageSlideComponent::offsetAt (0.5f, 1100, 675, 1, 0), juce::Point<int> (69, 0)); // 1100 x 0.0625 = 68.75
    EXPECT_EQ (PageSlideComponent::offsetAt (0.5f, 1100, 675, 0, -1), juce::Point<int> (0, -42)); // -42.1875
    // The end has to be exactly zero, or the page would rest a pixel off its place.
    EXPECT_EQ (PageSlideComponent::offsetAt (1.0f, 1100, 675, -1, 0), juce::Point<int> (0, 0));
}

namespace
{
// Paints without a window. The image starts fully transparent, so an alpha of 0 afterwards means
// that nothing was drawn there.
juce::Image paintOf (juce::Component& c)
{
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g (image);
    c.paintEntireComponent (g, true);
    return image;
}
} // namespace

// Nine rows in nine colours: frame 8 blended 0.4 toward a next row that does not exist.
TEST (EditorHelpers, FilmStripPictureShowsItsRow)
{
    juce::Image strip (juce::Image::ARGB, 4, 9 * 4, true);
    // Red alone tells the rows apart, 20 per row, so row 8 is 160 and a blend of two rows can be
    // read off as a number.
    for (int row = 0; row < 9; ++row)
        strip.clear ({ 0, row * 4, 4, 4 }, juce::Colour ((juce::uint8) (row * 20), 100, 200));
    FilmStripImageComponent c;
    c.setSize (8, 8);
    c.image = strip;
    // The last row has no successor, so the blend is ignored and red stays exactly 160 instead of
    // fading.
    c.frameIndex = 8;
    c.blend = 0.4f;
    EXPECT_EQ (paintOf (c).getPixelAt (4, 4), juce::Colour (160, 100, 200));
    // The blend is still 0.4, so red lies between row 2 at 40 and row 3 at 60: 40 + 0.4 x 20 = 48,
    // give or take rounding.
    c.frameIndex = 2;
    const auto blended = paintOf (c).getPixelAt (4, 4);
    EXPECT_NEAR (blended.getRed(), 40 + 0.4 * 20, 2);
    c.image = {};
    EXPECT_EQ (paintOf (c).getPixelAt (4, 4).getAlpha(), 0);
}

namespace
{
// Builds an event inside the target with the given button and key flags, so handlers can be called
// directly without a window.
juce::MouseEvent press (juce::Component& target, int modifiers)
{
    return kavtest::mouseEventOn (target, { 10.0f, 10.0f }, juce::ModifierKeys (modifiers));
}
} // namespace

TEST (EditorHelpers, PageButtonPopupClickNeverClicks)
{
    using M = juce::ModifierKeys;
    PageButton button;
    button.setSize (99, 99);
    int clicks = 0, popups = 0;
    button.onClick = [&] { ++clicks; };
    button.onPopup = [&] { ++popups; };

    // Both ways of asking for a popup are tried. The cast gives the two list entries one type,
    // int, which the braced list needs.
    for (const int popup : { (int) M::rightButtonModifier, M::leftButtonModifier | M::ctrlModifier })
    {
        const auto e = press (button, popup);
        button.mouseDown (e);
        button.mouseDrag (e);
        button.mouseUp (e);
    }
    // Three events per press, yet one popup each. The press must not leave the button down either,
    // or a later release could count as a click.
    EXPECT_EQ (popups, 2);
    EXPECT_EQ (clicks, 0);
    EXPECT_FALSE (button.isDown());

    // With no popup handler a right press does nothing: it neither calls the empty function, which
    // would throw, nor falls back to a click.
    button.onPopup = nullptr;
    const auto right = press (button, M::rightButtonModifier);
    button.mouseDown (right);
    button.mouseUp (right);
    EXPECT_EQ (clicks, 0);
}

namespace
{
// One factory bank of two presets, enough to show a change of order within a section.
FactoryPresetMap twoFactoryPresets()
{
    FactoryPresetMap map;
    map["Factory"] = { { "Alpha", juce::ValueTree ("PARAMS") }, { "Beta", juce::ValueTree ("PARAMS") } };
    return map;
}

// Folds each row's flags into its text, so a whole listing compares in one line: # marks a header,
// * a favourite and < the current preset.
juce::StringArray labels (const presetBrowser::Listing& listing)
{
    juce::StringArray texts;
    for (const auto& item : listing.items)
        texts.add ((item.header ? "#" : "") + item.label + (item.favourite ? "*" : "") + (item.current ? "<" : ""));
    return texts;
}
} // namespace

TEST (EditorHelpers, PresetListRowsFavouritesFirstAndFavouritesOnly)
{
    const auto factory = twoFactoryPresets();
    // Rows for user presets show the file's name without its folder or extension.
    const juce::Array<juce::File> user { juce::File ("/p/A.preset"), juce::File ("/p/B.preset") };
    using presetBrowser::buildListing;

    EXPECT_EQ (labels (buildListing (factory, user, {}, false, "Default")),
               juce::StringArray ({ "DEFAULT<", "#FACTORY", "ALPHA", "BETA", "#USER", "A", "B" }));
    // Favourites lead their section; the identifiers stay those of the list's order.
    const auto starred = buildListing (factory, user, { "Beta", "B" }, false, "Beta");
    EXPECT_EQ (labels (starred), juce::StringArray ({ "DEFAULT", "#FACTORY", "BETA*<", "ALPHA", "#USER", "B*", "A" }));
    // Beta is now drawn first in its section but keeps the offset 1 of its place in the factory
    // list, so a chosen identifier still leads to the right preset whatever the order on screen.
    EXPECT_EQ (starred.items[2].identifier, presetBrowser::firstFactory + 1);
    EXPECT_EQ (starred.items[5].identifier, presetBrowser::firstUser + 1);
    EXPECT_EQ (starred.names.at (presetBrowser::firstUser + 1), "B");
    // Favourites only: only user B starred leaves its header and its row.
    EXPECT_EQ (labels (buildListing (factory, user, { "B" }, true, "Default")), juce::StringArray ({ "#USER", "B*" }));
    const auto none = buildListing (factory, user, {}, true, "Default");
    // An assertion, because the lines below read the first row.
    ASSERT_EQ (none.items.size(), 1u);
    EXPECT_EQ (none.items[0].label, "NO FAVOURITES YET");
    // The row is only a message, so it cannot be chosen.
    EXPECT_FALSE (none.items[0].selectable);
    EXPECT_EQ (none.items[0].identifier, 0);
}

TEST (EditorHelpers, PresetStepsWrapAndTheSavePromptsFirstText)
{
    std::vector<PresetEntry> list;
    for (const auto* name : { "Alpha", "Beta", "Mine" })
        list.push_back ({ name, true, {}, {}, {} });
    using presetBrowser::step;
    // An index of -1 means that the place is not known, and the current name is looked up instead:
    // Beta is at 1, so the next is 2.
    EXPECT_EQ (step (list, -1, "Beta", true), 2);
    EXPECT_EQ (step (list, -1, "Mine", true), 0);   // from the last to the first
    EXPECT_EQ (step (list, -1, "Alpha", false), 2); // from the first to the last
    // Default is not in the list, so stepping forward enters at the first preset and stepping back
    // at the last.
    EXPECT_EQ (step (list, -1, "Default", true), 0);
    EXPECT_EQ (step (list, -1, "Default", false), 2);
    EXPECT_EQ (step (list, 7, "Beta", true), 2); // a stale index is searched past
    // An empty list has nowhere to go, and -1 says so; callers must check it before indexing.
    EXPECT_EQ (step ({}, 0, "Beta", true), -1);

    using presetBrowser::initialSaveText;
    EXPECT_EQ (initialSaveText ("Default"), "");
    // Punctuation is dropped while letters, digits and spaces stay.
    EXPECT_EQ (initialSaveText ("Lead: Crunch #2 (live)"), "Lead Crunch 2 live");
    // The long name is cut to 23 characters, with no space left at its end.
    EXPECT_EQ (initialSaveText ("A very long preset name indeed"), "A very long preset name");
}
