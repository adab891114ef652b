// The CAB and POST pages' artwork as the generator made it: every microphone pose with its pickup
// point on the picture and every placement the sprite can take on the page, the post rack's
// description with two screens, its controls bound to real parameters and inside the unit, and the
// lamp and legend edits the device makes to its base landing where the art already has them.
// Contact sheets of the microphones, the cabinet page and the rack go to test-artifacts/.
#include "support/TestArtifacts.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
const juce::File built { KAV_TEST_ARTWORK_DIR };

// The order is the type index used throughout: PoseLibrary, the contact sheet and the page cases
// all address a microphone by its place here.
const char* const microphones[] { "SM57", "MD421", "R121", "M160", "U87", "KM84" };
// Index 0 faces straight on; the tests pick index 1 for the left microphone and 2 for the right
// when they are off axis.
const char* const angles[] { "Straight", "45L", "45R" };

// A missing or undecodable file gives a null image, so callers check isValid before using it.
juce::Image picture (const juce::String& entry)
{
    return juce::ImageFileFormat::loadFrom (built.getChildFile (entry));
}

// A missing or malformed file gives a void value, on which getProperty returns its fallback; the
// tests then fail on the fallback values.
juce::var json (const juce::String& entry)
{
    return juce::JSON::parse (built.getChildFile (entry).loadFileAsString());
}

// Reads [x, y, width, height]; anything but an array of four becomes an empty rectangle.
juce::Rectangle<float> rectOf (const juce::var& v)
{
    if (! v.isArray() || v.size() != 4)
        return {};
    return { (float) (double) v[0], (float) (double) v[1], (float) (double) v[2], (float) (double) v[3] };
}


juce::Font labelFont (float height)
{
    // The typeface is loaded from the font file once and shared by later calls, so the labels do
    // not depend on the fonts installed on the machine.
    static auto face = []
    {
        juce::MemoryBlock bytes;
        juce::File (KAV_TEST_SANS_BOLD).loadFileAsData (bytes);
        return juce::Typeface::createSystemTypefaceFor (bytes.getData(), bytes.getSize());
    }();
    return juce::Font (face).withHeight (height);
}

// The sprite's placement on the page, in design units, as the cabinet page places it.
struct Placement
{
    // The whole sprite image scaled to page units, transparent border included.
    juce::Rectangle<float> picture;
    // Where the pickup point lands on the page; place puts the picture around it.
    juce::Point<float> pickup;
};

// Works out the pickup point first, starting from the cabinet's speaker cap for this microphone,
// then lays the picture so that its pickup pixel falls there. With cabinet 0, microphone 0,
// position 0, distance 100 and off axis, x is 881.111 - 145 - 10 = 726.111 and y is 550.895 + 36 =
// 586.895. rasterScale must not be zero, since it is a divisor.
Placement place (const juce::Image& image, juce::Point<float> pickupPx, float rasterScale, int cabinet, int mic,
                 float position, float distance, bool offAxis)
{
    const juce::Point<float> caps[3][2] { { { 881.111f, 550.895f }, { 1324.506f, 550.792f } },
                                          { { 881.153f, 550.95f }, { 1324.597f, 550.872f } },
                                          { { 881.135f, 550.926f }, { 1324.526f, 550.792f } } };
    const auto cap = caps[cabinet][mic];
    // The drop below the cap grows quickly up to distance 50 and slowly after it. Both branches
    // give 30 at 50, so there is no jump; distance 100 gives 36.
    const float v = distance <= 50.0f ? 0.6f * distance : 30.0f + 0.12f * (distance - 50.0f);
    // Position 1 is on the cap and 0 is 145 units outward: left for microphone 0, right for
    // microphone 1, so the two move apart.
    float x = cap.x + (1.0f - position) * (mic == 0 ? -145.0f : 145.0f);
    if (offAxis)
        x += mic == 0 ? -10.0f : 10.0f;
    const juce::Point<float> at (x, cap.y + v);
    // Page units per sprite pixel: a raster scale of 1.5 gives 0.5.
    const float g = 0.75f / rasterScale;
    // The pickup is in sprite pixels, so it is scaled by g before it is subtracted to find the
    // picture's corner.
    return { juce::Rectangle<float> ((float) image.getWidth(), (float) image.getHeight()) * g + (at - pickupPx * g),
             at };
}

struct Pose
{
    juce::String name;
    juce::Image image;
    // In pixels of the image; (-1, -1) when the description has no usable point.
    juce::Point<float> pickup;
};

// Loads every pose picture with its pickup point from anchors.json. Loading never fails by itself:
// a missing description leaves rasterScale at 0, so tests check that value before they call place.
struct PoseLibrary
{
    PoseLibrary()
    {
        const auto anchors = json ("revision/microphones/anchors.json");
        rasterScale = (float) (double) anchors.getProperty ("raster_scale", 0.0);
        sprites = anchors.getProperty ("sprites", {});
        for (const auto* mic : microphones)
            for (const auto* angle : angles)
            {
                const auto name = juce::String (mic) + "_" + angle;
                const auto at = sprites.getProperty (name, {}).getProperty ("pickup_in_1x_px", {});
                // The fallback lies outside any picture, so a pose without an anchor fails the
                // containment check instead of passing as the top-left pixel.
                poses.push_back ({ name, picture ("revision/microphones/" + name + ".png"),
                                   at.isArray() && at.size() == 2
                                       ? juce::Point<float> ((float) (double) at[0], (float) (double) at[1])
                                       : juce::Point<float> (-1.0f, -1.0f) });
            }
    }

    // The constructor adds the three angles of one microphone before the next, so type 4 with
    // angle 2 is index 14, "U87_45R". Changing the nesting of its loops would break this.
    const Pose& pose (int type, int angle) const { return poses[(size_t) (type * 3 + angle)]; }

    float rasterScale = 0.0f;
    juce::var sprites;
    std::vector<Pose> poses;
};

void drawSprite (juce::Graphics& g, const Pose& pose, const Placement& p)
{
    // A soft shadow on the cabinet under the picture, much as the sprite draws its own.
    juce::Graphics::ScopedSaveState save (g);
    // From here on drawing is in sprite pixels, so the shadow's radius and offset shrink together
    // with the picture. One factor taken from the width serves both axes, as place scales them
    // equally.
    g.addTransform (juce::AffineTransform::scale (p.picture.getWidth() / (float) pose.image.getWidth())
                        .translated (p.picture.getX(), p.picture.getY()));
    juce::DropShadow (juce::Colours::black.withAlpha (0.7f), 7, { 3, 5 }).drawForImage (g, pose.image);
    // The shadow leaves its own translucent colour set, which would otherwise fade the picture
    // too.
    g.setOpacity (1.0f);
    g.drawImageAt (pose.image, 0, 0);
}
} // namespace

TEST (CabPostArtwork, EveryMicrophonePoseHasItsPictureAndPickupOnIt)
{
    PoseLibrary library;
    ASSERT_GT (library.rasterScale, 0.0f);
    // Six microphones at three angles. The count catches surplus entries, which the loop below
    // would not see because it goes through the known names; a description that is not an object
    // counts as 0.
    ASSERT_EQ (
        library.sprites.getDynamicObject() != nullptr ? library.sprites.getDynamicObject()->getProperties().size() : 0,
        18);
    for (const auto& pose : library.poses)
    {
        SCOPED_TRACE (pose.name.toStdString());
        ASSERT_TRUE (pose.image.isValid());
        // Has to stop the test here, because the pixel read below relies on the point lying inside
        // the image.
        ASSERT_TRUE (pose.image.getBounds().toFloat().contains (pose.pickup));
        // The pickup lies on the microphone itself, where the sprite takes presses.
        EXPECT_GT (pose.image.getPixelAt ((int) pose.pickup.x, (int) pose.pickup.y).getAlpha(), 12);
        // The capsule sits at the top of the picture with the body below it.
        EXPECT_LT (pose.pickup.y, 0.3f * (float) pose.image.getHeight());
    }
}

// Tries only the ends of position and distance: the placement moves steadily in one direction with
// each, so anything between them lies between these extremes.
TEST (CabPostArtwork, MicrophonesStayOnThePageAtEveryEndOfTheirRanges)
{
    PoseLibrary library;
    ASSERT_GT (library.rasterScale, 0.0f);
    const juce::Rectangle<float> page (0.0f, 0.0f, 2200.0f, 1350.0f);
    for (int type = 0; type < 6; ++type)
        for (int cabinet = 0; cabinet < 3; ++cabinet)
            for (int mic = 0; mic < 2; ++mic)
                for (const bool offAxis : { false, true })
                    for (const float position : { 0.0f, 1.0f })
                        for (const float distance : { 0.0f, 100.0f })
                        {
                            // Off axis, microphone 0 takes angle 1 ("45L") and microphone 1 takes
                            // angle 2 ("45R"); on axis both use angle 0.
                            const auto& pose = library.pose (type, offAxis ? 1 + mic : 0);
                            ASSERT_TRUE (pose.image.isValid()) << pose.name;
                            const auto p = place (pose.image, pose.pickup, library.rasterScale, cabinet, mic, position,
                                                  distance, offAxis);
                            // With the sprite's 16-pixel margin and the distance shadow's reach.
                            const float g = 0.75f / library.rasterScale;
                            // The negative trims enlarge the rectangle, by 12 units on the right
                            // and 20 at the bottom, on top of the margin on all sides.
                            const auto bounds =
                                p.picture.expanded (16.0f * g).withTrimmedRight (-12.0f).withTrimmedBottom (-20.0f);
                            EXPECT_TRUE (page.contains (bounds)) << pose.name << " cabinet " << cabinet + 1;
                            EXPECT_TRUE (p.picture.contains (p.pickup)) << pose.name;
                        }
}

TEST (CabPostArtwork, ContactSheets)
{
    PoseLibrary library;
    ASSERT_GT (library.rasterScale, 0.0f);

    // Every pose on a neutral ground, its pickup marked.
    {
        // All cells take the size of the largest pose. The 24 extra pixels of width are 12 on each
        // side; the 48 of height are 36 above for the label and 12 below.
        int cellW = 0, cellH = 0;
        for (const auto& pose : library.poses)
        {
            cellW = std::max (cellW, pose.image.getWidth() + 24);
            cellH = std::max (cellH, pose.image.getHeight() + 48);
        }
        // One column for each microphone and one row for each angle.
        juce::Image sheet (juce::Image::RGB, cellW * 6, cellH * 3, true);
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xff3a3a3c));
        for (int type = 0; type < 6; ++type)
            for (int angle = 0; angle < 3; ++angle)
            {
                const auto& pose = library.pose (type, angle);
                const int x = type * cellW + 12, y = angle * cellH + 36;
                g.setColour (juce::Colours::white);
                g.setFont (labelFont (20.0f));
                g.drawText (pose.name, x, y - 30, cellW - 24, 24, juce::Justification::centredLeft);
                g.setOpacity (1.0f);
                g.drawImageAt (pose.image, x, y);
                g.setColour (juce::Colours::red);
                g.drawEllipse (x + pose.pickup.x - 4.0f, y + pose.pickup.y - 4.0f, 8.0f, 8.0f, 1.5f);
            }
        kavtest::writePicture (sheet, "cab-microphones.png");
    }

    // The cabinet page with both microphones, at their defaults and at the ends of their ranges.
    const auto background = picture ("revision/pages/BG ALL.png");
    ASSERT_TRUE (background.isValid());
    const auto origins = json ("revision/pages/origins.json");
    const char* const cabinets[] { "CAB A.png", "CAB B.png", "CAB C.png" };
    struct Case
    {
        const char* name;
        // In this struct's arrays index 0 is the left microphone and index 1 the right; the types
        // index the microphones list.
        int types[2];
        float position[2], distance[2];
        bool offAxis;
    };
    // One page for each cabinet: the defaults, the far ends turned off axis, the others between.
    const Case cases[] { { "defaults", { 0, 4 }, { 0.9f, 0.5f }, { 0.0f, 0.0f }, false },
                         { "ends", { 1, 2 }, { 0.0f, 1.0f }, { 100.0f, 100.0f }, true },
                         { "others", { 3, 5 }, { 1.0f, 0.0f }, { 40.0f, 0.0f }, true } };
    for (int cabinet = 0; cabinet < 3; ++cabinet)
    {
        const auto& c = cases[cabinet];
        {
            // Images share their pixels when assigned, so without a real copy the first cabinet's
            // drawing would show up on the next pages.
            auto page = background.createCopy();
            juce::Graphics g (page);
            const auto layer = picture (juce::String ("revision/pages/") + cabinets[cabinet]);
            // Without a cabinet layer the page is still written, showing the microphones on the
            // bare background.
            if (layer.isValid())
            {
                const auto at = origins.getProperty (cabinets[cabinet], {});
                g.setOpacity (1.0f);
                g.drawImageAt (layer, at.isArray() ? (int) at[0] : 0, at.isArray() ? (int) at[1] : 0);
            }
            for (int mic = 0; mic < 2; ++mic)
            {
                const auto& pose = library.pose (c.types[mic], c.offAxis ? 1 + mic : 0);
                drawSprite (g, pose,
                            place (pose.image, pose.pickup, library.rasterScale, cabinet, mic, c.position[mic],
                                   c.distance[mic], c.offAxis));
            }
            kavtest::writePicture (page, juce::String ("cab-page-") + juce::String (cabinet + 1) + "-" + c.name + ".png");
        }
    }
}

namespace
{
// The rack's device.json parsed once for the tests below: the screens, the controls and the base
// picture. Rectangles of screens and controls are relative to the unit's top-left corner, while
// pageBounds places the unit on the page.
struct Rack
{
    Rack()
    {
        const auto d = json ("revision/Post_Rack/device.json");
        description = d;
        pageBounds = rectOf (d.getProperty ("page_bounds", {}));
        for (const auto& s : *d.getProperty ("screens", juce::Array<juce::var>()).getArray())
            screens.push_back (rectOf (s.getProperty ("rect", {})));
        if (auto* c = d.getProperty ("controls", {}).getDynamicObject())
            for (const auto& [name, control] : c->getProperties())
                controls.push_back ({ name.toString(), control });
        base = picture ("revision/" + d.getProperty ("base", "").toString());
    }

    // The pointer goes into the controls list, so it is valid as long as the rack lives and the
    // list is not changed; null means there is no control of that name.
    const juce::var* find (const juce::String& name) const
    {
        for (const auto& [n, c] : controls)
            if (n == name)
                return &c;
        return nullptr;
    }

    // The rectangle a control takes on the unit, with a fader's travel and the power rocker's growth.
    static juce::Rectangle<float> footprint (const juce::var& c)
    {
        auto r = rectOf (c.getProperty ("bounds", {}));
        if (c.getProperty ("kind", "") == "linear_fader")
        {
            // The described bounds hold the fader cap at mid-travel, so half the travel is added
            // above and half below: a cap at y 100, 20 high, with a travel of 60 covers y 70 to
            // 150.
            const float travel = (float) (double) c.getProperty ("travel", 0.0);
            r = r.withY (r.getY() - travel * 0.5f).withHeight (r.getHeight() + travel);
        }
        // This one rocker is taken 1.4 times as large, growing evenly to both sides but only
        // upwards, so its bottom edge stays put. Bounds of 50 by 20 at (100, 100) become 70 by 28
        // at (90, 92), still ending at y 120.
        if (c.getProperty ("kind", "") == "rocker"
            && c.getProperty ("binding", {}).getProperty ("parameter_id", "") == "fx3On")
            r = { r.getX() - 0.2f * r.getWidth(), r.getY() - 0.4f * r.getHeight(), 1.4f * r.getWidth(),
                  1.4f * r.getHeight() };
        return r;
    }

    juce::var description;
    juce::Rectangle<float> pageBounds;
    std::vector<juce::Rectangle<float>> screens;
    std::vector<std::pair<juce::String, juce::var>> controls;
    juce::Image base;
};

// Frames run along the rows first. With 64 frames in 8 columns, index 13 is column 5 of row 1. The
// row count is rounded up, so 10 frames in 4 columns make 3 rows.
juce::Rectangle<int> frameOf (const juce::Image& sheet, int frames, int columns, int index)
{
    columns = std::max (1, columns);
    const int rows = (frames + columns - 1) / columns;
    const int w = sheet.getWidth() / columns, h = sheet.getHeight() / rows;
    return { (index % columns) * w, (index / columns) * h, w, h };
}
} // namespace

TEST (CabPostArtwork, PostRackDescriptionHoldsItsScreensAndControls)
{
    Rack rack;
    ASSERT_TRUE (rack.base.isValid());
    // The page bounds may have fractions but a picture has whole pixels, so the size is rounded
    // before the two are compared.
    const juce::Rectangle<float> canvas ((float) std::lround (rack.pageBounds.getWidth()),
                                         (float) std::lround (rack.pageBounds.getHeight()));
    EXPECT_EQ (rack.base.getBounds().toFloat(), canvas);
    // On the page, after the editor lifts the unit 15 units.
    EXPECT_TRUE (juce::Rectangle<float> (2200.0f, 1350.0f).contains (rack.pageBounds.translated (0.0f, -15.0f)));

    // Two screens, one per analyser panel, inside the unit and apart, tall enough for the panel.
    ASSERT_EQ (rack.screens.size(), 2u);
    for (const auto& s : rack.screens)
    {
        EXPECT_TRUE (canvas.contains (s));
        EXPECT_GE (s.getHeight(), 62.0f);
    }
    EXPECT_FALSE (rack.screens[0].intersects (rack.screens[1]));

    // The parameters the rack has to offer: an id outside this list fails at its control, one that
    // no control uses fails in the final comparison.
    const juce::StringArray wanted { "fx3On",        "fx3b31",     "fx3b62",      "fx3b125",      "fx3b250",
                                     "fx3b500",      "fx3b1k",     "fx3b2k",      "fx3b4k",       "fx3b8k",
                                     "fx3b16k",      "eqHighPass", "eqLowPass",   "dechugOn",     "dechugBand",
                                     "dechugAmount", "deharshOn",  "deharshBand", "deharshAmount" };
    juce::StringArray bound;
    for (const auto& [name, c] : rack.controls)
    {
        SCOPED_TRACE (name.toStdString());
        const auto binding = c.getProperty ("binding", {});
        const auto kind = c.getProperty ("kind", "").toString();
        // A control with a threshold shows a level and has no parameter, so it must be a lamp and
        // is left out of the list of bound ids.
        if (binding.hasProperty ("threshold_db"))
        {
            EXPECT_EQ (kind, "led");
            EXPECT_GE ((int) binding.getProperty ("threshold_db", -1), 0);
        }
        else
        {
            const auto id = binding.getProperty ("parameter_id", "").toString();
            EXPECT_TRUE (wanted.contains (id)) << id;
            // Several controls may share one parameter, such as a switch and its lamp, so each id
            // is kept once.
            bound.addIfNotAlreadyThere (id);
        }
        // Uses the footprint rather than the plain bounds, so a fader is kept clear of its
        // neighbours over its whole travel and not just at the middle.
        const auto r = Rack::footprint (c);
        EXPECT_TRUE (canvas.contains (r));
        for (const auto& s : rack.screens)
            EXPECT_FALSE (r.intersects (s));
        for (const auto& [other, o] : rack.controls)
        {
            if (other != name)
            {
                EXPECT_FALSE (r.intersects (Rack::footprint (o))) << other;
            }
        }

        const int frames = (int) c.getProperty ("frames", 0),
                  columns = std::max (1, (int) c.getProperty ("columns", 1));
        EXPECT_GE (frames, 1);
        const auto sheet = picture ("revision/" + c.getProperty ("asset", "").toString());
        ASSERT_TRUE (sheet.isValid());
        // Sheets must divide evenly into columns and rows, because frameOf cuts with integer
        // division and a remainder would shift the later frames.
        EXPECT_EQ (sheet.getWidth() % columns, 0);
        EXPECT_EQ (sheet.getHeight() % ((frames + columns - 1) / columns), 0);
        // Knobs have 64 frames, fader caps a single picture, and the remaining kinds, rockers and
        // lamps, two.
        EXPECT_EQ (frames, kind == "knob" ? 64 : kind == "linear_fader" ? 1 : 2);
        if (c.hasProperty ("shadow"))
        {
            const auto shadow = c.getProperty ("shadow", {});
            EXPECT_TRUE (picture ("revision/" + shadow.getProperty ("asset", "").toString()).isValid());
            EXPECT_TRUE (canvas.contains (rectOf (shadow.getProperty ("bounds", {}))));
        }
    }
    // Both lists are sorted, so the comparison ignores the order of controls and fails on a
    // missing or an extra id.
    bound.sort (false);
    auto expected = wanted;
    expected.sort (false);
    EXPECT_EQ (bound, expected);
}

TEST (CabPostArtwork, PostRackEditsOfItsBaseLandWhereTheArtIs)
{
    Rack rack;
    ASSERT_EQ (rack.screens.size(), 2u);
    const auto* lamp = rack.find ("EQ POWER LED");
    const auto* power = rack.find ("EQ POWER");
    ASSERT_TRUE (lamp != nullptr && power != nullptr);
    // The lamp comes before the rocker, so the rocker's growth cannot move it.
    EXPECT_LT (lamp - &rack.controls.front().second, power - &rack.controls.front().second);
    const auto l = rectOf (lamp->getProperty ("bounds", {})), p = rectOf (power->getProperty ("bounds", {}));
    const auto s = rack.screens[0];
    // The device moves the printed lamp and its lamp control by these: nothing moves.
    EXPECT_EQ (std::lround (s.getX() - 4.0f - l.getX()), 0);
    // The lamp's centre belongs at 30 percent of the rocker's height: a rocker at y 200, 50 high,
    // puts it at y 215. These are the plain bounds, without the rocker's growth.
    EXPECT_EQ (std::lround (p.getY() + 0.3f * p.getHeight() - (l.getY() + l.getHeight() * 0.5f)), 0);
    EXPECT_TRUE ((bool) power->getProperty ("invert", false));

    // The band range equals the parameter's, so the device prints nothing over the base; the
    // legend's box and the strip below it lie on bare panel all the same.
    const auto* band = rack.find ("DECHUGGER BAND");
    ASSERT_TRUE (band != nullptr);
    const auto range = band->getProperty ("represented_frequency_range_hz", {});
    ASSERT_TRUE (range.isArray() && range.size() == 2);
    EXPECT_EQ ((double) range[0], 100.0);
    EXPECT_EQ ((double) range[1], 500.0);
    const juce::Rectangle<float> strip (510.0f, 688.0f, 60.0f, 22.0f);
    for (const auto& [name, c] : rack.controls)
        EXPECT_FALSE (strip.intersects (Rack::footprint (c))) << name;
}

TEST (CabPostArtwork, PostRackContactSheet)
{
    Rack rack;
    const auto background = picture ("revision/pages/BG ALL.png");
    ASSERT_TRUE (background.isValid() && rack.base.isValid());
    auto page = background.createCopy();
    juce::Graphics g (page);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    const auto origin = rack.pageBounds.getPosition().translated (0.0f, -15.0f);
    // Whole pixels, so that the base is copied without resampling. From here on coordinates are
    // relative to the unit, as in the description.
    g.setOrigin (origin.toInt());
    g.setOpacity (1.0f);
    g.drawImageAt (rack.base, 0, 0);
    int k = 0;
    for (const auto& [name, c] : rack.controls)
    {
        const auto kind = c.getProperty ("kind", "").toString();
        // For a fader this is the whole track, for the power rocker the enlarged size, for other
        // controls the described bounds.
        auto r = Rack::footprint (c);
        const int frames = (int) c.getProperty ("frames", 1), columns = (int) c.getProperty ("columns", 1);
        // A fader's shadow has to follow its cap, so it is drawn in the fader branch below.
        if (c.hasProperty ("shadow") && kind != "linear_fader")
        {
            const auto shadow = c.getProperty ("shadow", {});
            auto sr = rectOf (shadow.getProperty ("bounds", {}));
            if (kind == "rocker" && c.getProperty ("binding", {}).getProperty ("parameter_id", "") == "fx3On")
                sr = r.withSize (sr.getWidth() * 1.4f, sr.getHeight() * 1.4f)
                         .withPosition (r.getX() + (sr.getX() - rectOf (c.getProperty ("bounds", {})).getX()) * 1.4f,
                                        r.getY() + (sr.getY() - rectOf (c.getProperty ("bounds", {})).getY()) * 1.4f);
            g.drawImage (picture ("revision/" + shadow.getProperty ("asset", "").toString()), sr);
        }
        const auto sheet = picture ("revision/" + c.getProperty ("asset", "").toString());
        ++k;
        if (kind == "linear_fader")
        {
            // A wavy setting across the bands, to see the travel.
            const float p = 0.5f + 0.4f * std::sin ((float) k * 0.9f);
            const float cap = rectOf (c.getProperty ("bounds", {})).getHeight();
            const auto shadow = c.getProperty ("shadow", {});
            // The shadow is described for mid-travel, so it moves by the distance of p from 0.5
            // times the travel. With a cap of 20, a track of 80 and p = 0.9 that is 0.75 * -0.4 *
            // 80 = -24, the same shift the cap gets below.
            g.drawImage (picture ("revision/" + shadow.getProperty ("asset", "").toString()),
                         rectOf (shadow.getProperty ("bounds", {}))
                             .translated (0.0f, (1.0f - cap / r.getHeight()) * (0.5f - p) * r.getHeight()));
            // A setting of 1 is at the top. In the same example the cap starts 6 units below the
            // track's top instead of 30 at mid-travel.
            r = r.withY (r.getY() + (1.0f - p) * (r.getHeight() - cap)).withHeight (cap);
            g.drawImage (sheet, r);
            continue;
        }
        // Steps of 13 through the 64 knob frames show neighbouring knobs at clearly different
        // angles; two-frame controls alternate with the running count.
        const int frame = kind == "knob" ? (k * 13) % frames : k % 2;
        g.drawImage (sheet.getClippedImage (frameOf (sheet, frames, columns, frame)), r);
    }
    // The analyser panels, roughly as they paint.
    for (const auto& s : rack.screens)
    {
        g.setColour (juce::Colour (0xff080808));
        // The corner radius is 3 for a panel 62 high and grows in proportion with taller ones.
        g.fillRoundedRectangle (s, 3.0f * s.getHeight() / 62.0f);
        g.setColour (juce::Colours::white.withAlpha (0.44f));
        g.drawRoundedRectangle (s.reduced (0.5f), 3.0f * s.getHeight() / 62.0f, 1.0f);
        g.setColour (juce::Colours::white.withAlpha (0.11f));
        // Five grid lines from 12 units below the top to 28 above the bottom; on a panel 62 high
        // they are 5.5 apart.
        for (int i = 0; i <= 4; ++i)
            g.fillRect (s.getX() + 4.0f, s.getY() + 12.0f + (float) i * (s.getHeight() - 40.0f) / 4.0f,
                        s.getWidth() - 8.0f, 1.0f);
    }
    kavtest::writePicture (page, "post-rack.png");
}
