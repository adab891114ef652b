// The drawing helpers whose arithmetic is fixed: roundings, knob read-outs, the design blur,
// the trim mask, the popup click, the icon names and the design asset lookups.
#include "assets/ZorvFigmaData.h"
#include "widgets/ArtworkImages.h"
#include "widgets/CleanTopUIIcons.h"
#include "widgets/DesignRounding.h"
#include "widgets/DesignTypefaces.h"
#include "widgets/KavHeadArt.h"
#include "widgets/PopupClick.h"
#include "widgets/ZorvFigmaDrawables.h"
#include "widgets/ZorvFigmaFont.h"
#include "widgets/ZorvFigmaGlass.h"
#include "widgets/ZorvFigmaRingKnob.h"
#include "widgets/ZorvFigmaRoundToggle.h"

#include <gtest/gtest.h>

#include <cstring>

// Away from a half the two functions agree; at a half, nearest goes away from zero and nearestEven
// to the even neighbour. So 2.5 gives 3 and 2, while 1.5 gives 2 from both because 2 is already
// even.
TEST (DesignHelpers, RoundingsDifferOnlyAtHalves)
{
    struct Case
    {
        double v;
        int nearest, nearestEven;
    };
    // The last case is far beyond int: both functions must limit 1e12 to the largest int, since a
    // plain conversion of such a double is undefined.
    const Case cases[] { { 0.5, 1, 0 },    { 1.5, 2, 2 },
                         { 2.5, 3, 2 },    { -0.5, -1, 0 },
                         { -2.5, -3, -2 }, { 2.4999, 2, 2 },
                         { -1.6, -2, -2 }, { 1e12, std::numeric_limits<int>::max(), std::numeric_limits<int>::max() } };
    for (const auto& c : cases)
    {
        EXPECT_EQ (designRound::nearest (c.v), c.nearest) << c.v;
        EXPECT_EQ (designRound::nearestEven (c.v), c.nearestEven) << c.v;
    }
}

// Formats 1 to 3 print the value, while 7 and -1 ignore it and print the knob position as a whole
// percentage: 0.125 is 12.5, shown as 13.
TEST (DesignHelpers, RingKnobTexts)
{
    struct Case
    {
        int format;
        double value;
        float position;
        const char* text;
    };
    // Format 3 compares the unrounded value with its floor: -60 and below read "-inf", but -59.96
    // is still above it and prints as "-60.0". Format 2 rounds halves away from zero, so -2.5
    // reads "-3".
    const Case cases[] {
        { 0, 3.0, 0.5f, "" },       { 1, -6.04, 0.5f, "-6.0 dB" }, { 1, 12.26, 0.5f, "12.3 dB" },
        { 2, 2.5, 0.5f, "3" },      { 2, -2.5, 0.5f, "-3" },       { 3, -60.0, 0.0f, "-inf" },
        { 3, -75.0, 0.0f, "-inf" }, { 3, -59.96, 0.0f, "-60.0" },  { 3, 4.44, 0.0f, "4.4" },
        { 7, 0.0, 0.125f, "13" },   { -1, 0.0, 0.994f, "99" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ZorvFigma::ringKnobText (c.format, c.value, c.position), juce::String (c.text))
            << c.format << " " << c.value;
}

// Halving is whole-number division, so odd sizes lose a pixel and the result is rarely an exact
// fraction of the input. The two doublings then multiply what is left by four.
TEST (DesignHelpers, BlurSourceHalvesWhileBothSidesExceedSevenThenDoublesTwice)
{
    struct Case
    {
        int w, h, outW, outH;
    };
    // 100 x 60 halves to 50 x 30, 25 x 15 and 12 x 7, where it stops.
    const Case cases[] {
        { 6, 6, 24, 24 }, { 64, 64, 16, 16 }, { 100, 60, 48, 28 }, { 400, 8, 800, 16 }, { 2200, 1350, 548, 336 }
    };
    // The largest case shows a further limit: 2200 x 1350 goes through 1100 x 675, 550 x 337 and
    // 275 x 168 to 137 x 84, and 548 x 336 is four times that. It stops after four halvings
    // although both sides still exceed seven. 400 x 8 halves once to 200 x 4, because one short
    // side is enough to stop.
    for (const auto& c : cases)
    {
        const auto out = ZorvFigma::blurSource (juce::Image (juce::Image::ARGB, c.w, c.h, true));
        EXPECT_EQ (out.getWidth(), c.outW) << c.w << " x " << c.h;
        EXPECT_EQ (out.getHeight(), c.outH) << c.w << " x " << c.h;
    }
    // An invalid image must come back as an invalid image, not as a blank one.
    EXPECT_FALSE (ZorvFigma::blurSource ({}).isValid());
}

TEST (DesignHelpers, TrimWeightPicksBlueGreenPixels)
{
    struct Case
    {
        juce::uint8 r, g, b;
        float weight;
    };
    // The weights fit the smaller of green and blue minus red, less 3, divided by 12 and limited
    // to 0..1. For (20, 29, 35) that is 29 - 20 = 9, then 6 / 12 = 0.5; for (20, 23, 40) the
    // difference of 3 gives 0, however strong the blue is.
    const Case cases[] { { 20, 23, 40, 0.0f }, { 20, 24, 24, 1.0f / 12.0f }, { 20, 29, 35, 0.5f },
                         { 20, 35, 35, 1.0f }, { 30, 170, 150, 1.0f },       { 200, 100, 100, 0.0f },
                         { 24, 22, 21, 0.0f } };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (KavHeadArt::trimWeight (juce::Colour (c.r, c.g, c.b)), c.weight)
            << (int) c.r << "," << (int) c.g << "," << (int) c.b;
}

TEST (DesignHelpers, PopupClickIsTheRightButtonOrControlClick)
{
    using M = juce::ModifierKeys;
    struct Case
    {
        int flags;
        bool popup;
    };
    // Control counts only together with the left button: with the middle button it is no popup
    // click, and Alt with the left button is none either.
    const Case cases[] { { M::rightButtonModifier, true },
                         { M::leftButtonModifier | M::ctrlModifier, true },
                         { M::leftButtonModifier, false },
                         { M::leftButtonModifier | M::altModifier, false },
                         { M::middleButtonModifier | M::ctrlModifier, false } };
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    juce::Component target;
    for (const auto& c : cases)
    {
        // The modifiers are passed in explicitly, so the result does not depend on the buttons or
        // keys held while the test runs.
        const juce::MouseEvent e (source, {}, M (c.flags), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, juce::Time(),
                                  {}, juce::Time(), 1, false);
        EXPECT_EQ (isPopupClick (e), c.popup) << c.flags;
    }
}

TEST (DesignHelpers, CleanIconNamesLimitTheIndex)
{
    // The index is limited to the icons 0 to 3, so 7 names icon 3 and -1 names icon 0; the on/off
    // suffix is chosen independently of it.
    EXPECT_EQ (CleanTopUI::iconName (7, true), "extras/clean/icon3_on.png");
    EXPECT_EQ (CleanTopUI::iconName (-1, false), "extras/clean/icon0_off.png");
    EXPECT_EQ (CleanTopUI::iconName (2, false), "extras/clean/icon2_off.png");
    EXPECT_EQ (CleanTopUI::cabIconName (true), "extras/clean/cab_on.png");
    const auto midi = CleanTopUI::midiIcon (true);
    EXPECT_EQ (midi.getWidth(), 90);
    EXPECT_EQ (midi.getHeight(), 82);
}

TEST (DesignHelpers, DesignAssetsAreFoundByExactName)
{
    // The count is fixed on purpose of the test: adding or removing a design asset means changing
    // this number too.
    ASSERT_EQ (ZorvFigmaData::assets.size(), 24u);
    const auto save = ZorvFigmaData::find ("save.png");
    ASSERT_NE (save.data, nullptr);
    // These checks are ASSERTs because the memcmp below reads eight bytes, the PNG signature,
    // through the pointer.
    ASSERT_GT (save.size, 8);
    EXPECT_EQ (std::memcmp (save.data, "\x89PNG\r\n\x1a\n", 8), 0);
    // The lookup is case-sensitive. A miss still returns a record carrying the requested name,
    // with null data and size 0, so callers have to check data before using it.
    for (const char* miss : { "save.PNG", "", "SAVE.png" })
    {
        const auto record = ZorvFigmaData::find (miss);
        EXPECT_EQ (record.data, nullptr) << miss;
        EXPECT_EQ (record.size, 0) << miss;
        EXPECT_STREQ (record.name, miss);
    }
    for (const auto& asset : ZorvFigmaData::assets)
    {
        EXPECT_GT (asset.size, 0) << asset.name;
        // Comparing pointers also catches two assets sharing a name, since the lookup could return
        // the data of just one of them.
        EXPECT_EQ (ZorvFigmaData::find (asset.name).data, asset.data) << asset.name;
    }
}

// The lit variant raises the 0.4 opacities of a page icon; both are cached apart.
TEST (DesignHelpers, LitAndUnlitSvgsAreTwoEntries)
{
    // The references must stay valid while later calls add entries, because they are compared and
    // drawn after further lookups.
    const auto& unlit = ZorvFigma::svg ("icon_cab.svg", false);
    const auto& lit = ZorvFigma::svg ("icon_cab.svg", true);
    ASSERT_NE (unlit.drawable, nullptr);
    ASSERT_NE (lit.drawable, nullptr);
    EXPECT_NE (&unlit, &lit);
    EXPECT_FLOAT_EQ (unlit.width, 48.96f);
    EXPECT_EQ (&ZorvFigma::svg ("icon_cab.svg", true), &lit);

    // The cabinet icon's speakers are filled at 0.4 unlit: a pixel inside one is brighter lit.
    const auto brightness = [] (const ZorvFigma::DesignDrawable& d)
    {
        juce::Image image (juce::Image::ARGB, 98, 98, true);
        juce::Graphics g (image);
        d.draw (g, { 0.0f, 0.0f, 98.0f, 98.0f }, 1.0f);
        // The image starts fully transparent, so the alpha at this point measures the opacity of
        // the fill whatever its colour.
        return image.getPixelAt (30, 30).getFloatAlpha();
    };
    EXPECT_GT (brightness (lit), brightness (unlit) + 0.3f);

    // An unknown name still yields a reference to an entry; its null drawable is the sign that
    // nothing was found.
    const auto& missing = ZorvFigma::svg ("no_such.svg", false);
    EXPECT_EQ (missing.drawable, nullptr);
}

TEST (DesignHelpers, RoundToggleImagesAreMadeOnce)
{
    // Image copies share their pixel data, so equal pointers mean the same cached picture. Holding
    // `on` keeps that data alive, which rules out a match with a freed block used again.
    const auto on = ZorvFigma::roundToggleImage (true);
    EXPECT_EQ (on.getWidth(), 176);
    EXPECT_EQ (on.getHeight(), 176);
    EXPECT_TRUE (on.hasAlphaChannel());
    EXPECT_EQ (ZorvFigma::roundToggleImage (true).getPixelData(), on.getPixelData());
    EXPECT_NE (ZorvFigma::roundToggleImage (false).getPixelData(), on.getPixelData());
}

// The page background is opaque; every other artwork image keeps its alpha. Both come from the
// archive this program lies beside.
TEST (DesignHelpers, ArtworkImagesKeepTheirFormat)
{
    const auto background = ZorvRevision::image ("pages/BG ALL.png");
    ASSERT_TRUE (background.isValid());
    EXPECT_EQ (background.getWidth(), 2200);
    EXPECT_EQ (background.getHeight(), 1350);
    EXPECT_FALSE (background.hasAlphaChannel());
    const auto head = ZorvRevision::image ("pages/KAV TARN ORIGINAL.png");
    ASSERT_TRUE (head.isValid());
    EXPECT_TRUE (head.hasAlphaChannel());
    // A second request must share the first one's pixels rather than decode the picture again.
    EXPECT_EQ (ZorvRevision::image ("pages/BG ALL.png").getPixelData(), background.getPixelData());
    EXPECT_FALSE (ZorvRevision::image ("pages/none.png").isValid());
}

// Fonts keep the embedded faces: no system font is looked up, whatever the size or spacing.
TEST (DesignHelpers, FontsUseTheEmbeddedFaces)
{
    const auto regular = DesignTypefaces::sans (false), bold = DesignTypefaces::sans (true);
    ASSERT_NE (regular, nullptr);
    ASSERT_NE (bold, nullptr);
    EXPECT_EQ (regular->getName(), "Liberation Sans");
    EXPECT_EQ (bold->getStyle(), "Bold");
    const auto caption = ZorvFigma::font (17.0f, true, 0.85f, 0.5f);
    EXPECT_EQ (caption.getTypefacePtr(), bold);
    // The height is the design size times 1.117 times the scale: 17 x 1.117 x 0.5 is about 9.49.
    EXPECT_FLOAT_EQ (caption.getHeight(), 17.0f * 1.117f * 0.5f);
    // Extra kerning is a proportion of the font height, so the scale cancels out: 0.85 / 18.989 is
    // about 0.045 at scale 0.5 and at any other.
    EXPECT_FLOAT_EQ (caption.getExtraKerningFactor(), 0.85f / (17.0f * 1.117f));
    EXPECT_EQ (ZorvFigma::font (14.4f, false, 0.0f, 2.0f).getTypefacePtr(), regular);

    // The seven-segment face draws the "/" the echo screen needs.
    const juce::Font segment (DesignTypefaces::sevenSegment());
    EXPECT_GT (segment.withHeight (20.0f).getStringWidthFloat ("/"), 1.0f);
    EXPECT_EQ (DesignTypefaces::sevenSegment()->getName(), "DSEG14 Classic");
}
