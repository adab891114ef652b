// The device descriptions the artwork generator writes, read as the editor's device component
// reads them: every member the component needs is there and well formed, every control names a
// real parameter and lies inside its unit, every image it names is in the archive with the frames
// it is said to hold, and the two pedals kept in the module have the layout of their fixed tables.
// The board page description is checked the same way. The devices are also drawn from their
// descriptions onto the pedal and effects pages, as pictures for people to look at.
#include "assets/ArtworkFiles.h"
#include "assets/ZorvPedalArt.h"
#include "support/ExpectedParameters.h"
#include "support/TestArtifacts.h"

#include <juce_graphics/juce_graphics.h>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace
{
using Json = nlohmann::ordered_json;

using namespace artworktest;

// The generator's output as the editor reaches it: the in-file pedal artwork first, then the
// asset archive's "revision/" folder.
struct Artwork
{
    // Names here carry the "revision/" prefix, while those in inFile do not.
    juce::StringArray archive = listed (builtArtwork.getChildFile ("artwork-entries.txt"));
    juce::StringArray inFile = listed (builtInFile.getChildFile ("pedal-art-entries.txt"));

    // Takes a name without the prefix, such as "Chorus/device.json". Only listed names are found:
    // a file lying in the folder but absent from both lists counts as missing and gives a null
    // File.
    juce::File file (const juce::String& name) const
    {
        if (inFile.contains (name))
            return builtInFile.getChildFile ("pedal-art").getChildFile (name);
        if (archive.contains ("revision/" + name))
            return builtArtwork.getChildFile ("revision/" + name);
        return {};
    }

    // Decodes an image on its first use and hands out the kept one afterwards. A name that cannot
    // be loaded gives an invalid image, and is tried again on the next call.
    juce::Image image (const juce::String& name) const
    {
        auto& cached = images[name];
        if (! cached.isValid() && file (name) != juce::File())
            cached = juce::ImageFileFormat::loadFrom (file (name));
        return cached;
    }

    // A missing file gives a null value and malformed text a discarded one, as exceptions are
    // turned off. Neither is an object, so callers need just the is_object() test.
    Json json (const juce::String& name) const
    {
        const auto f = file (name);
        if (f == juce::File())
            return {};
        return Json::parse (f.loadFileAsString().toStdString(), nullptr, false);
    }

    // Mutable because the shared instance is const. It is filled without a lock, so calls must
    // stay on one thread.
    mutable std::map<juce::String, juce::Image> images;
};

// Built on first use and shared by the tests, so the lists are read once and an image decoded for
// one check is reused by the pictures.
const Artwork& artwork()
{
    static const Artwork instance;
    return instance;
}

const char* const pedalNames[] { "SCREAM",        "SNARL", "HYPER",    "CHAOS", "Merciless_Drive",
                                 "MERCILESS_ODX", "SWOLE", "ZIV_IROD", "VOR",   "Chorus" };
// Runs in step with pedalNames: index 7 pairs "ZIV_IROD" with "zivIrodOn". A pedal added or moved
// in one list must be added or moved in the other.
const char* const pedalOnIds[] { "p1On", "p2On", "p3On", "p4On", "p5On", "p6On", "p7On", "zivIrodOn", "p9On", "p10On" };

bool isParameter (const std::string& id)
{
    for (const auto& p : kavtest::expectedParameters)
        if (id == p.id)
            return true;
    return false;
}

// A box is [x, y, width, height] with a positive size. The position may be negative, as for pedal
// shadows that start at -48.
bool isBox (const Json& j)
{
    if (! j.is_array() || j.size() != 4)
        return false;
    for (const auto& v : j)
        if (! v.is_number())
            return false;
    return j[2].get<double>() > 0.0 && j[3].get<double>() > 0.0;
}

// Expects a value that isBox accepts, since get throws on an element that is not a number.
juce::Rectangle<float> boxOf (const Json& j)
{
    return { j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>() };
}

// The slack of 0.01 absorbs float rounding where x and width are added. Touching the outer edge
// counts as inside.
bool inside (juce::Rectangle<float> inner, juce::Rectangle<float> outer)
{
    return inner.getX() >= outer.getX() - 0.01f && inner.getY() >= outer.getY() - 0.01f
           && inner.getRight() <= outer.getRight() + 0.01f && inner.getBottom() <= outer.getBottom() + 0.01f;
}

// The frame of a sprite sheet, as the device component cuts it: F frames in C columns.
struct Sheet
{
    int frames = 0, columns = 1, frameWidth = 0, frameHeight = 0;
};

// Rows are rounded up, so the last one may be partly filled. A 2156 x 1078 sheet of 98 frames in
// 14 columns has 7 rows and frames of 154 x 154. A column count of 0 or 1 means a vertical strip.
// With no frames the frame size stays 0, which frameOf takes as nothing to cut.
Sheet sheetOf (const juce::Image& image, int frames, int columns)
{
    Sheet s;
    s.frames = frames;
    s.columns = columns < 2 ? 1 : columns;
    const int rows = (frames + s.columns - 1) / s.columns;
    if (frames > 0)
    {
        s.frameWidth = image.getWidth() / s.columns;
        s.frameHeight = image.getHeight() / rows;
    }
    return s;
}

// Under the default rounding mode halves go to the even neighbour: 420.5 gives 420 and 421.5 gives
// 422.
int roundEven (double v)
{
    return (int) std::nearbyint (v);
}

// Checks one description; returns the problems found, one a line.
juce::StringArray problemsOf (const juce::String& device, const Json& d)
{
    // Problems are collected so that one run shows them together. The function returns early only
    // where the later checks have nothing to measure against: no object, no canvas or no controls.
    juce::StringArray problems;
    const auto& art = artwork();
    const auto fail = [&] (const juce::String& what) { problems.add (device + ": " + what); };
    // Reports a missing name or image itself and returns an invalid image then. Callers test
    // isValid() before measuring, so one missing file is not also reported as a wrong size.
    const auto needImage = [&] (const juce::String& what, const Json& name) -> juce::Image
    {
        if (! name.is_string() || name.get<std::string>().empty())
        {
            fail (what + " names no image");
            return {};
        }
        const auto image = art.image (juce::String (name.get<std::string>()));
        if (! image.isValid())
            fail (what + " image " + juce::String (name.get<std::string>()) + " is not in the archive");
        return image;
    };

    if (! d.is_object())
    {
        fail ("not a JSON object");
        return problems;
    }
    if (! d.contains ("page_bounds") || ! isBox (d["page_bounds"]))
    {
        fail ("no page_bounds");
        return problems;
    }
    const auto& pb = d["page_bounds"];
    // The canvas is the page size in whole units, and the base must match it pixel for pixel.
    // Control, shadow and screen boxes are measured from its top left corner, not from the page's.
    const int canvasW = roundEven (pb[2].get<double>()), canvasH = roundEven (pb[3].get<double>());
    const juce::Rectangle<float> canvas (0.0f, 0.0f, (float) canvasW, (float) canvasH);

    const auto base = needImage ("base", d.value ("base", Json()));
    if (base.isValid() && (base.getWidth() != canvasW || base.getHeight() != canvasH))
        fail ("base is " + juce::String (base.getWidth()) + " x " + juce::String (base.getHeight())
              + ", not the canvas");

    // The shadow's bounds are not held to the canvas, because it spreads past the pedal's edges.
    if (! d.contains ("pedalShadow") || ! d["pedalShadow"].is_object()
        || ! isBox (d["pedalShadow"].value ("bounds", Json())))
        fail ("no pedalShadow with bounds");
    else
        needImage ("pedalShadow", d["pedalShadow"].value ("asset", Json()));

    // The list must exist but may be empty, as it is for units without a display.
    if (! d.contains ("screens") || ! d["screens"].is_array())
        fail ("no screens list");
    else
        for (const auto& s : d["screens"])
            if (! s.is_object() || ! isBox (s.value ("rect", Json())) || ! inside (boxOf (s["rect"]), canvas))
                fail ("a screen without a rectangle inside the canvas");

    if (! d.contains ("controls") || ! d["controls"].is_object() || d["controls"].empty())
    {
        fail ("no controls");
        return problems;
    }
    for (const auto& [name, c] : d["controls"].items())
    {
        const auto what = "control " + juce::String (name);
        const auto kind = c.value ("kind", std::string());
        if (kind != "knob" && kind != "footswitch" && kind != "led" && kind != "toggle" && kind != "slide"
            && kind != "button")
            fail (what + " has the unknown kind " + juce::String (kind));
        // A missing binding falls back to an empty object and then to an empty id, which is
        // reported as an unbound control.
        const auto id = c.value ("binding", Json::object()).value ("parameter_id", std::string());
        if (! isParameter (id))
            fail (what + " is bound to no parameter (\"" + juce::String (id) + "\")");
        // The remaining checks compare against these bounds, so the control is left here and the
        // next one is taken.
        if (! isBox (c.value ("bounds", Json())))
        {
            fail (what + " has no bounds");
            continue;
        }
        const auto bounds = boxOf (c["bounds"]);
        if (! inside (bounds, canvas))
            fail (what + " lies outside the canvas");
        // The mouse area is optional and uses the same canvas coordinates as the bounds; it is not
        // relative to the control.
        if (c.contains ("hit_bounds") && (! isBox (c["hit_bounds"]) || ! inside (boxOf (c["hit_bounds"]), bounds)))
            fail (what + " takes the mouse outside its bounds");

        // A missing column count reads as 0, which sheetOf treats as one column.
        const int frames = c.value ("frames", 0), columns = c.value ("columns", 0);
        if (frames < 1)
            fail (what + " has no frames");
        const auto sprite = needImage (what, c.value ("asset", Json()));
        if (sprite.isValid() && frames >= 1)
        {
            const auto s = sheetOf (sprite, frames, columns);
            // Multiplying back exposes what integer division dropped: a sheet 2157 wide in 14
            // columns gives frames of 154, and 14 x 154 is only 2156.
            const int rows = (frames + s.columns - 1) / s.columns;
            if (s.frameWidth * s.columns != sprite.getWidth() || s.frameHeight * rows != sprite.getHeight())
                fail (what + " sprite does not divide into " + juce::String (frames) + " frames");
            // Sprites are drawn at their control's size, so nothing is resampled at design size.
            if (s.frameWidth != roundEven (bounds.getWidth()) || s.frameHeight != roundEven (bounds.getHeight()))
                fail (what + " frames are " + juce::String (s.frameWidth) + " x " + juce::String (s.frameHeight)
                      + ", not the control's size");
        }
        // Every kind except a knob shows an off and an on state, so it needs at least two frames.
        const bool lit = kind != "knob";
        if (lit && frames < 2)
            fail (what + " cannot show both states");
        // The two states of a button take two frames each; drawDevice shows frame 0 for off and
        // frame 2 for on.
        if (kind == "button" && frames != 4)
            fail (what + " is a push button without its four frames");

        if (! c.contains ("shadow") || ! c["shadow"].is_object() || ! isBox (c["shadow"].value ("bounds", Json())))
        {
            fail (what + " casts no shadow");
            continue;
        }
        // Shadow frames are stacked in a single column, so only the height has to divide: two
        // frames need an even height.
        const int shadowFrames = c["shadow"].value ("frames", 0);
        const auto shadow = needImage (what + " shadow", c["shadow"].value ("asset", Json()));
        if (shadowFrames < 1)
            fail (what + " shadow has no frames");
        else if (shadow.isValid() && shadow.getHeight() % shadowFrames != 0)
            fail (what + " shadow does not divide into its frames");
    }
    return problems;
}

TEST (DeviceDescriptions, EveryDescriptionReadsAsTheDeviceComponentNeedsIt)
{
    const auto& art = artwork();
    juce::StringArray devices;
    // "revision/SCREAM/device.json" becomes "SCREAM", the form that json() and the names below
    // use. Entries of the in-file list lack the prefix and lose only the file name.
    for (const auto& e : art.archive)
        if (e.startsWith ("revision/") && e.endsWith ("/device.json"))
            devices.add (e.fromFirstOccurrenceOf ("revision/", false, false).upToLastOccurrenceOf ("/", false, false));
    for (const auto& e : art.inFile)
        if (e.endsWith ("/device.json"))
            devices.add (e.upToLastOccurrenceOf ("/", false, false));
    // Naming the expected units keeps the loop over devices from passing just because few or no
    // descriptions were found.
    for (const char* name : pedalNames)
        EXPECT_TRUE (devices.contains (name)) << name;
    for (const char* name : { "Delay", "Reverb" })
        EXPECT_TRUE (devices.contains (name)) << name;
    // The module's own archive answers first, so a unit kept there must not also be in the asset archive.
    for (const char* name : { "Chorus", "VOR" })
    {
        EXPECT_TRUE (art.inFile.contains (juce::String (name) + "/device.json")) << name;
        EXPECT_FALSE (art.archive.contains ("revision/" + juce::String (name) + "/device.json")) << name;
    }

    for (const auto& device : devices)
    {
        // The post rack's faders, rockers and scaled lamps follow rules of their own, checked with
        // its art in CabPostArtworkTest.
        if (device == "Post_Rack")
            continue;
        const auto description = art.json (device + "/device.json");
        for (const auto& problem : problemsOf (device, description))
            ADD_FAILURE() << problem;
    }
}

TEST (DeviceDescriptions, TheModuleAnswersForTheUnitsItKeeps)
{
    // What the generator keeps in the module is what the module's archive hands out, byte for byte.
    const auto& art = artwork();
    // With an empty list the loop would compare nothing and the test would pass.
    ASSERT_FALSE (art.inFile.isEmpty());
    for (const auto& entry : art.inFile)
    {
        const auto* block = ZorvPedalArt::find (entry);
        ASSERT_NE (block, nullptr) << entry;
        juce::MemoryBlock file;
        ASSERT_TRUE (art.file (entry).loadFileAsData (file)) << entry;
        EXPECT_TRUE (*block == file) << entry;
    }
    // A unit kept in the asset archive gets no answer from the module.
    EXPECT_EQ (ZorvPedalArt::find ("SCREAM/device.json"), nullptr);
    // Names are matched with their case, so "chorus" is not "Chorus".
    EXPECT_EQ (ZorvPedalArt::find ("chorus/device.json"), nullptr);
}

TEST (DeviceDescriptions, PedalsFitTheBoardAndSwitchTheirOwnPedal)
{
    for (size_t i = 0; i < std::size (pedalNames); ++i)
    {
        const auto d = artwork().json (juce::String (pedalNames[i]) + "/device.json");
        ASSERT_TRUE (d.is_object()) << pedalNames[i];
        // One canvas for every pedal: the board centres them in 418-unit tiles 41 units below their page y.
        EXPECT_EQ (roundEven (d["page_bounds"][2].get<double>()), 421) << pedalNames[i];
        EXPECT_EQ (roundEven (d["page_bounds"][3].get<double>()), 772) << pedalNames[i];
        EXPECT_EQ (roundEven (d["page_bounds"][1].get<double>()), 348) << pedalNames[i];
        // Each pedal must have exactly one of both, so a missing one fails as well as a second.
        int footswitches = 0, lamps = 0;
        for (const auto& [name, c] : d["controls"].items())
        {
            const auto kind = c.value ("kind", std::string());
            const auto id = c["binding"].value ("parameter_id", std::string());
            if (kind == "footswitch" || kind == "led")
            {
                EXPECT_EQ (id, pedalOnIds[i]) << pedalNames[i] << " " << name;
                (kind == "led" ? lamps : footswitches)++;
            }
            else
            {
                // The other controls belong to the same pedal: its own knobs and switches.
                const juce::String prefix = juce::String (pedalOnIds[i]).dropLastCharacters (2);
                // The prefix is the switch's id without "On": "p1On" gives "p1" and "zivIrodOn"
                // gives "zivIrod". The capital required after it keeps neighbours apart:
                // "p10Level" also starts with "p1", but its rest begins with "0" and is refused.
                const juce::String rest = juce::String (id).fromFirstOccurrenceOf (prefix, false, false);
                EXPECT_TRUE (juce::String (id).startsWith (prefix) && juce::CharacterFunctions::isUpperCase (rest[0]))
                    << pedalNames[i] << " " << name << " " << id;
            }
        }
        EXPECT_EQ (footswitches, 1) << pedalNames[i];
        EXPECT_EQ (lamps, 1) << pedalNames[i];
    }
}

TEST (DeviceDescriptions, ChorusAndVorKeepTheirTables)
{
    // The first box is the control and the second its shadow, both in canvas units. Rows of one
    // device stand in the order in which its description must list the controls.
    struct Row
    {
        const char* device;
        const char* control;
        const char* kind;
        float x, y, w, h;
        const char* parameter;
        float sx, sy, sw, sh;
        int shadowFrames;
    };
    const Row rows[] {
        { "Chorus", "LEVEL", "knob", 44, 71, 154, 154, "p10Level", 21, 22, 232, 258, 1 },
        { "Chorus", "INTENSITY", "knob", 222, 71, 154, 154, "p10Intensity", 167, 26, 229, 251, 1 },
        { "Chorus", "DEPTH", "knob", 44, 258, 154, 154, "p10Depth", 21, 203, 232, 264, 1 },
        { "Chorus", "RATE", "knob", 222, 258, 154, 154, "p10Rate", 167, 203, 229, 264, 1 },
        { "Chorus", "HI_LO", "slide", 297, 583, 41, 74, "p10High", 282, 588, 81, 69, 2 },
        { "Chorus", "MODE", "slide", 190, 209, 41, 74, "p10Vibrato", 141, 200, 138, 92, 2 },
        { "Chorus", "Footswitch", "footswitch", 161, 572, 98, 91, "p10On", 106, 517, 208, 193, 2 },
        { "Chorus", "LED", "led", 75, 592, 55, 56, "p10On", 21, 537, 164, 166, 2 },
        { "VOR", "SUB OCTAVE", "knob", 26, 50, 186, 186, "p9Sub", 40, 52, 227, 239, 1 },
        { "VOR", "OCTAVE UP", "knob", 210, 50, 186, 186, "p9Up", 155, 51, 243, 240, 1 },
        { "VOR", "DRY", "knob", 26, 225, 186, 186, "p9Dry", 40, 206, 227, 260, 1 },
        { "VOR", "TONE", "knob", 210, 225, 186, 186, "p9Tone", 187, 170, 211, 296, 1 },
        { "VOR", "LED", "led", 183, 205, 55, 56, "p9On", 128, 210, 165, 78, 2 },
        { "VOR", "Footswitch", "footswitch", 161, 572, 99, 91, "p9On", 106, 521, 209, 187, 2 },
    };
    // Collects the control names per device while the rows are checked, for the comparison of
    // whole lists further down.
    std::map<std::string, std::vector<std::string>> order;
    for (const auto& r : rows)
    {
        order[r.device].push_back (r.control);
        const auto d = artwork().json (juce::String (r.device) + "/device.json");
        ASSERT_TRUE (d.is_object()) << r.device;
        ASSERT_TRUE (d["controls"].contains (r.control)) << r.device << " " << r.control;
        const auto& c = d["controls"][r.control];
        EXPECT_EQ (c.value ("kind", std::string()), r.kind) << r.control;
        // The table holds whole numbers that floats represent exactly, so the boxes are compared
        // without a tolerance.
        EXPECT_EQ (boxOf (c["bounds"]), juce::Rectangle<float> (r.x, r.y, r.w, r.h)) << r.control;
        EXPECT_EQ (c["binding"].value ("parameter_id", std::string()), r.parameter) << r.control;
        EXPECT_EQ (boxOf (c["shadow"]["bounds"]), juce::Rectangle<float> (r.sx, r.sy, r.sw, r.sh)) << r.control;
        EXPECT_EQ (c["shadow"].value ("frames", 0), r.shadowFrames) << r.control;
        // A missing "invert" reads as false, so this also proves that no control but MODE is
        // inverted.
        EXPECT_EQ (c.value ("invert", false), juce::String (r.control) == "MODE") << r.control;
        const bool isKnob = juce::String (r.kind) == "knob";
        // Knobs have 98 frames in 14 columns and 7 rows; the other kinds here are two frames, one
        // above the other.
        EXPECT_EQ (c.value ("frames", 0), isKnob ? 98 : 2) << r.control;
        EXPECT_EQ (c.value ("columns", 0), isKnob ? 14 : 1) << r.control;
        // Spaces become underscores and letters capitals: "SUB OCTAVE" leads to
        // "VOR/shadows/SUB_OCTAVE.png".
        const auto shadowName = juce::String (r.control).toUpperCase().replaceCharacter (' ', '_');
        EXPECT_EQ (c["shadow"].value ("asset", std::string()),
                   (juce::String (r.device) + "/shadows/" + shadowName + ".png").toStdString());
    }
    for (const auto& [device, controls] : order)
    {
        const auto d = artwork().json (juce::String (device) + "/device.json");
        std::vector<std::string> written;
        for (const auto& [name, c] : d["controls"].items())
            written.push_back (name);
        // Comparing the whole lists catches a wrong order and also a control that the table does
        // not know. It relies on the ordered JSON type keeping members as written.
        EXPECT_EQ (written, controls) << device << ": controls in the table's order";
        EXPECT_TRUE (d["screens"].empty()) << device;
        // The shadow reaches 48 units past the 421 x 772 canvas on each side: 421 + 96 = 517 and
        // 772 + 96 = 868.
        EXPECT_EQ (boxOf (d["pedalShadow"]["bounds"]), juce::Rectangle<float> (-48, -48, 517, 868)) << device;
    }
    const auto chorus = artwork().json ("Chorus/device.json");
    // Positions keep their fractions in the description and are rounded by the reader: these give
    // 684 and 348, and the other pedal's 265.88 gives 266, one 418-unit tile to the left.
    EXPECT_DOUBLE_EQ (chorus["page_bounds"][0].get<double>(), 683.8778877887789);
    EXPECT_DOUBLE_EQ (chorus["page_bounds"][1].get<double>(), 347.93531353135313);
    EXPECT_DOUBLE_EQ (artwork().json ("VOR/device.json")["page_bounds"][0].get<double>(), 265.8778877887789);
    const auto strip = artwork().image ("shared/Chorus_CE1.png");
    // 14 columns of 154 make 2156 and 7 rows make 1078. The other pedal's knobs are 186 wide, so
    // its strip is 14 x 186 = 2604.
    EXPECT_EQ (strip.getWidth(), 2156);
    EXPECT_EQ (strip.getHeight(), 1078);
    EXPECT_EQ (artwork().image ("shared/VOR.png").getWidth(), 2604);
}

TEST (DeviceDescriptions, ScreenUnitsHaveAScreenAndTheBoardItsArt)
{
    for (const char* unit : { "Delay", "Reverb" })
    {
        const auto d = artwork().json (juce::String (unit) + "/device.json");
        ASSERT_TRUE (d.is_object()) << unit;
        EXPECT_GE (d["screens"].size(), 1u) << unit;
    }
    const auto board = artwork().json ("Pedalboard/board.json");
    ASSERT_TRUE (board.is_object());
    ASSERT_TRUE (isBox (board["page_bounds"]));
    // The board's bounds must be written as integers, unlike the pedals' fractional ones; a value
    // such as 266.0 would fail.
    for (const auto& v : board["page_bounds"])
        EXPECT_TRUE (v.is_number_integer());
    // The area tested next follows from the pedal layout: the top is 348 + 41 = 389, the width 4 x
    // 418 = 1672, and the height of 780 has room for a pedal's 772.
    const auto bounds = boxOf (board["page_bounds"]);
    // The four 418-unit tiles from x 266 and the slots' height lie on the board.
    EXPECT_TRUE (inside ({ 266.0f, 389.0f, 1672.0f, 780.0f }, bounds)) << bounds.toString();
    const auto base = artwork().image (juce::String (board.value ("base", std::string())));
    ASSERT_TRUE (base.isValid());
    // Only the sizes are compared, since the image has no page position. The board's base
    // therefore also has one pixel per unit.
    EXPECT_EQ (base.getBounds().toFloat().withZeroOrigin(), bounds.withZeroOrigin());
    ASSERT_TRUE (isBox (board["dropShadow"]["bounds"]));
    EXPECT_TRUE (artwork().image (juce::String (board["dropShadow"].value ("asset", std::string()))).isValid());
}

//==============================================================================
// Pictures: the devices drawn from their descriptions as the device component would show them.

using kavtest::writePicture;

// Frames run left to right and then down: index 15 in 14 columns is column 1 of row 1. A sheet
// with no frames, or one too small to cut, gives an invalid image.
juce::Image frameOf (const juce::Image& sheet, int frames, int columns, int index)
{
    const auto s = sheetOf (sheet, frames, columns);
    if (s.frameWidth < 1 || s.frameHeight < 1)
        return {};
    // This must follow the size check, which has already turned away a frame count of 0 and with
    // it an upper limit below the lower one.
    index = juce::jlimit (0, frames - 1, index);
    return sheet.getClippedImage (
        { (index % s.columns) * s.frameWidth, (index / s.columns) * s.frameHeight, s.frameWidth, s.frameHeight });
}

// The typeface is loaded from the font file on the first call and kept for every later one.
juce::Typeface::Ptr segmentFace()
{
    static const juce::Typeface::Ptr face = []
    {
        juce::MemoryBlock bytes;
        juce::File (KAV_TEST_SEGMENT_FONT).loadFileAsData (bytes);
        return juce::Typeface::createSystemTypefaceFor (bytes.getData(), bytes.getSize());
    }();
    return face;
}

// Draws a device into `area` (design units): base, control shadows, controls at a plausible
// setting, and for the screen units a sample reading on the screen.
void drawDevice (juce::Graphics& g, const juce::String& name, juce::Rectangle<float> area, bool on)
{
    const auto d = artwork().json (name + "/device.json");
    // A missing description draws nothing here; the checks above are what report it.
    if (! d.is_object())
        return;
    const float canvasW = (float) roundEven (d["page_bounds"][2].get<double>());
    // One factor taken from the width scales both directions, so the height of the area is not
    // used. From here on, drawing is in canvas units.
    const auto t = juce::AffineTransform::scale (area.getWidth() / canvasW).translated (area.getPosition());
    // Restores the transform, font, colour and opacity on return, so the next device starts from
    // the page's own coordinates.
    juce::Graphics::ScopedSaveState save (g);
    g.addTransform (t);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    // Image drawing uses the current opacity, which an earlier translucent colour could have
    // lowered.
    g.setOpacity (1.0f);
    const auto base = artwork().image (juce::String (d.value ("base", std::string())));
    g.drawImage (base, { 0.0f, 0.0f, canvasW, (float) roundEven (d["page_bounds"][3].get<double>()) });

    // Counts the controls other than lamps and footswitches, so that neighbours get different
    // settings.
    int n = 0;
    std::map<std::string, int> frameOfControl;
    // Shadows are drawn in a pass of their own, before any sprite, so that no control's shadow
    // falls over its neighbour.
    for (const auto& [cname, c] : d["controls"].items())
    {
        const auto kind = c.value ("kind", std::string());
        const int frames = c.value ("frames", 1);
        int frame = 0;
        // Spreads the knobs between a quarter and three quarters of their travel. With 98 frames,
        // the first four counts give frames 24, 42, 60 and 30.
        if (kind == "knob")
            frame = (int) std::lround ((frames - 1) * (0.25 + 0.5 * std::fmod (0.37 * (double) n++, 1.0)));
        else if (kind == "led")
            frame = on ? 1 : 0;
        else if (kind == "button")
            frame = (n++ % 2 == 0) ? 2 : 0;
        else if (kind != "footswitch")
            frame = n++ % 2;
        // Kept for the second pass, so the sprite shows the same state as its shadow.
        frameOfControl[cname] = frame;
        const auto& s = c["shadow"];
        const auto shadow = artwork().image (juce::String (s.value ("asset", std::string())));
        const int shadowFrames = s.value ("frames", 1);
        if (shadow.isValid())
        {
            const int h = shadow.getHeight() / std::max (1, shadowFrames);
            // A single shadow serves all frames. A button's four frames halve onto two states, so
            // frame 2 takes shadow 1; other kinds use their own frame number, capped at the last
            // shadow.
            const int sf = shadowFrames < 2 ? 0 : std::min (kind == "button" ? frame / 2 : frame, shadowFrames - 1);
            g.drawImage (shadow.getClippedImage ({ 0, sf * h, shadow.getWidth(), h }), boxOf (s["bounds"]));
        }
    }
    for (const auto& [cname, c] : d["controls"].items())
    {
        const auto sprite = artwork().image (juce::String (c.value ("asset", std::string())));
        const auto image = frameOf (sprite, c.value ("frames", 1), c.value ("columns", 1), frameOfControl[cname]);
        if (image.isValid())
            g.drawImage (image, boxOf (c["bounds"]));
    }
    if (! d["screens"].empty())
    {
        // Only the first screen gets a reading, inset a little from its edges.
        const auto screen = boxOf (d["screens"][0]["rect"]).reduced (8.0f, 4.0f);
        const bool echo = name == "Delay";
        const auto colour = juce::Colour (echo ? 0xff9ce258 : 0xffff343d);
        // The lower 31 % of the screen is the row of labels; the rest, m, holds the reading.
        const float b = screen.getHeight() * 0.31f;
        auto m = screen.withTrimmedBottom (b);
        // As the screen draws: shrunk to fit, lit texts with a faint halo.
        const auto textAt = [&] (const juce::String& text, juce::Rectangle<float> r, float height, bool lit)
        {
            auto font = juce::Font (segmentFace()).withHeight (height);
            // Text width grows in proportion to height, so one measurement is enough to shrink it.
            // Text 120 wide in a box of 92 is drawn at 90 / 120 of its height, which leaves 2
            // units spare.
            const float width = font.getStringWidthFloat (text);
            if (width > r.getWidth() - 2.0f)
                font = font.withHeight (height * (r.getWidth() - 2.0f) / width);
            g.setFont (font);
            if (lit)
            {
                g.setColour (colour.withAlpha (0.15f));
                // Four faint copies, each one unit off to a side, make the halo. They come first
                // so that the full-strength text covers them.
                for (const auto& [dx, dy] :
                     { std::pair { -1.0f, 0.0f }, { 1.0f, 0.0f }, { 0.0f, -1.0f }, { 0.0f, 1.0f } })
                    g.drawText (text, r.translated (dx, dy), juce::Justification::centred, false);
            }
            g.setColour (lit ? colour : juce::Colour (0xff505050));
            g.drawText (text, r, juce::Justification::centred, false);
        };
        if (echo)
        {
            // Taking the right 43 % also removes it from m, so the tempo must be placed before the
            // time, which fills what is left.
            textAt ("120 BPM  1/4D", m.removeFromRight (m.getWidth() * 0.43f), m.getHeight() * 0.32f, true);
            textAt ("750 MS", m, m.getHeight() * 0.86f, true);
        }
        else
            textAt ("HALL   2520 MS", m, m.getHeight() * 0.74f, true);
        const juce::StringArray labels = echo ? juce::StringArray { "SYNC", "P-PONG", "MOD", "LOFI", "STEREO" }
                                              : juce::StringArray { "DARK", "REVERSE", "STEREO" };
        const float cell = screen.getWidth() / (float) labels.size();
        // Each label has an equal cell, its height limited by both the cell's width and the row's
        // height. Every second label is lit, so the picture shows both states.
        for (int i = 0; i < labels.size(); ++i)
            textAt (labels[i], { screen.getX() + cell * (float) i, screen.getBottom() - b, cell, b },
                    std::min (0.27f * cell, 0.71f * b), i % 2 == 0);
    }
}

void drawPedalShadow (juce::Graphics& g, const juce::String& name, juce::Rectangle<float> area)
{
    // Kept apart from drawDevice so that a page can lay down all its pedal shadows before any
    // pedal.
    const auto d = artwork().json (name + "/device.json");
    if (! d.is_object())
        return;
    const float f = area.getWidth() / (float) roundEven (d["page_bounds"][2].get<double>());
    // The bounds are relative to the pedal's canvas, so they are scaled and then added to the
    // area's position. A negative x puts the shadow's edge to the left of the pedal.
    const auto s = boxOf (d["pedalShadow"]["bounds"]);
    g.setOpacity (1.0f);
    g.drawImage (artwork().image (juce::String (d["pedalShadow"].value ("asset", std::string()))),
                 { area.getX() + s.getX() * f, area.getY() + s.getY() * f, s.getWidth() * f, s.getHeight() * f });
}

// The board design space is drawn 4.143 % larger round (1103, 775) and 45 units higher.
constexpr float boardScale = 1.0414333f;

// The centre (1103, 775) lands on (1103, 730), and sizes grow by the scale alone. The corner (266,
// 389) of the first tile comes out at about (231.3, 328.0).
juce::Rectangle<float> toBoard (juce::Rectangle<float> r)
{
    return { (r.getX() - 1103.0f) * boardScale + 1103.0f, (r.getY() - 775.0f) * boardScale + 775.0f - 45.0f,
             r.getWidth() * boardScale, r.getHeight() * boardScale };
}

juce::Image pageWithBoard()
{
    juce::Image page (juce::Image::RGB, 2200, 1350, true);
    juce::Graphics g (page);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    // The background goes first because the board and then the devices are painted over it.
    // Without a board description the page is returned with the background alone.
    g.drawImageAt (juce::ImageFileFormat::loadFrom (builtArtwork.getChildFile ("revision/pages/BG ALL.png")), 0, 0);
    const auto board = artwork().json ("Pedalboard/board.json");
    if (board.is_object())
    {
        const auto bounds = boxOf (board["page_bounds"]);
        // The drop shadow is given relative to the board, so the board's position is added before
        // the change to page space. Both images then go 32 units lower than toBoard puts them; the
        // callers do not add this to the devices.
        const auto shadow = boxOf (board["dropShadow"]["bounds"]) + bounds.getPosition();
        g.drawImage (artwork().image (juce::String (board["dropShadow"].value ("asset", std::string()))),
                     toBoard (shadow).translated (0.0f, 32.0f));
        g.drawImage (artwork().image (juce::String (board.value ("base", std::string()))),
                     toBoard (bounds).translated (0.0f, 32.0f));
    }
    return page;
}

// Rounds each value by the same rule as the canvas check, so 683.88 becomes 684. The result is
// empty if there is no description.
juce::Rectangle<float> pageBounds (const juce::String& name)
{
    const auto d = artwork().json (name + "/device.json");
    if (! d.is_object())
        return {};
    const auto& p = d["page_bounds"];
    return { (float) roundEven (p[0].get<double>()), (float) roundEven (p[1].get<double>()),
             (float) roundEven (p[2].get<double>()), (float) roundEven (p[3].get<double>()) };
}

TEST (DeviceDescriptions, PicturesOfTheDevices)
{
    {
        // The pedal page with four pedals in their slots.
        auto page = pageWithBoard();
        juce::Graphics g (page);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        const int tiles[] { 266, 684, 1102, 1520 };
        const char* onBoard[] { "SCREAM", "Chorus", "CHAOS", "ZIV_IROD" };
        std::vector<juce::Rectangle<float>> placed;
        for (int slot = 0; slot < 4; ++slot)
        {
            const auto p = pageBounds (onBoard[slot]);
            // The slot decides x, not the pedal's own page position, so any pedal can stand in any
            // tile. A width of 421 gives (418 - 421) / 2 = -1 in integers, which puts the first
            // pedal at 265.
            const int x = tiles[slot] + (418 - (int) p.getWidth()) / 2;
            placed.push_back (toBoard ({ (float) x, p.getY() + 41.0f, p.getWidth(), p.getHeight() }));
        }
        // A pedal's shadow spreads over the next tile, so all of them are drawn before the first
        // pedal.
        for (int slot = 0; slot < 4; ++slot)
            drawPedalShadow (g, onBoard[slot], placed[(size_t) slot]);
        // The third pedal is shown switched off, to have an unlit lamp in the picture.
        for (int slot = 0; slot < 4; ++slot)
            drawDevice (g, onBoard[slot], placed[(size_t) slot], slot != 2);
        writePicture (page, "devices-pedal-page.png");
    }
    {
        // The effects page: the two rack units on the board.
        auto page = pageWithBoard();
        juce::Graphics g (page);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        // The rack units are drawn at their page bounds directly, without the change by toBoard
        // that the pedals get.
        for (const char* unit : { "Delay", "Reverb" })
            drawPedalShadow (g, unit, pageBounds (unit));
        for (const char* unit : { "Delay", "Reverb" })
            drawDevice (g, unit, pageBounds (unit), true);
        writePicture (page, "devices-fx-page.png");
    }
    {
        // Every pedal side by side over the two rack units, on a plain floor.
        juce::Image sheet (juce::Image::RGB, 10 * 440 + 20, 820 + 2 * 400 + 40, true);
        juce::Graphics g (sheet);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.fillAll (juce::Colour (0xff2b2a2c));
        for (int i = 0; i < 10; ++i)
        {
            // Columns are 440 apart for pedals 421 wide, which leaves 19 between them, and at this
            // size they are drawn unscaled. The last one ends at 4411 on a sheet 4420 wide.
            const juce::Rectangle<float> area (30.0f + 440.0f * (float) i, 24.0f, 421.0f, 772.0f);
            drawPedalShadow (g, pedalNames[i], area);
            drawDevice (g, pedalNames[i], area, i % 3 != 1);
        }
        // The pedals end at 24 + 772 = 796, so the rack units start below them. They are stacked
        // with gaps of 20, and the sheet's height of 1660 holds two units of up to 400 each.
        float y = 840.0f;
        for (const char* unit : { "Delay", "Reverb" })
        {
            const auto p = pageBounds (unit);
            const juce::Rectangle<float> area (30.0f, y, p.getWidth(), p.getHeight());
            drawPedalShadow (g, unit, area);
            drawDevice (g, unit, area, true);
            y += p.getHeight() + 20.0f;
        }
        writePicture (sheet, "devices-contact-sheet.png");
    }
}
} // namespace
