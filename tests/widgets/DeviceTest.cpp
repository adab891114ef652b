// The device component over descriptions from outside: broken ones show what they can and never
// read outside an image or a list; well-formed ones keep their controls in document order and
// light their frames by the rules of buttons and lamps. Only the artwork kept in the module is
// used, so the program needs no archive.
#include "widgets/Device.h"

#include "core/parameters/ParameterHolder.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
using kavtest::pumpMessages;

// The few parameters the descriptions below bind to.
juce::AudioProcessorValueTreeState::ParameterLayout deviceParameters()
{
    juce::AudioProcessorValueTreeState::ParameterLayout l;
    // The ids must match the parameter_id values in the descriptions, because a control bound to
    // an id that is not in the tree is dropped. Floats start at 0.5 and switches at off.
    for (const char* id : { "p10Level", "p10Intensity", "p10Depth", "p10Rate" })
        l.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, id,
                                                            juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f));
    for (const char* id : { "p10High", "p10Vibrato", "p10On" })
        l.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, 1 }, id, false));
    return l;
}

// A pedal-sized description around the given controls.
juce::String pedal (const juce::String& controls, const juce::String& page = "[266, 348, 421, 772]")
{
    // Both arguments are pasted in as raw JSON text, not as values, so a case can pass an array of
    // strings, a list that is too short or controls that are not an object. The default page
    // bounds give a canvas of 421 x 772.
    return R"({"base": "Chorus/base.png", "page_bounds": )" + page
           + R"(, "pedalShadow": {"asset": "board_shadows/Chorus.png", "bounds": [-48, -48, 517, 868]},
                 "screens": [], "controls": )"
           + controls + "}";
}

// A bare member without outer braces, so that cases can join it with others; the caller adds the
// braces. Its 98 frames in 14 columns make a sheet of 7 rows.
const juce::String knob =
    R"("LEVEL": {"kind": "knob", "binding": {"parameter_id": "p10Level"}, "bounds": [44, 71, 154, 154],
                 "asset": "shared/Chorus_CE1.png", "frames": 98, "columns": 14,
                 "shadow": {"asset": "Chorus/shadows/LEVEL.png", "bounds": [21, 22, 232, 258], "frames": 1}})";

juce::String lamp (const juce::String& members)
{
    // The frame count is left out here because it is what the cases vary; each passes its own
    // "frames" through `members`.
    return R"("LED": {"kind": "led", "binding": {"parameter_id": "p10On"}, "bounds": [75, 592, 55, 56],
                      "asset": "Chorus/controls/LED.png", "columns": 1)"
           + (members.isEmpty() ? juce::String() : ", " + members) + "}";
}

// Paints the device at its canvas size, at a single pixel and under degenerate scales.
void paintEverywhere (ZorvRevision::Device& device)
{
    // A scale of 0 collapses the drawing to nothing and has no inverse, and -1 mirrors it out of
    // the image. Painting must get through both without relying on a usable transform.
    for (const float scale : { 1.0f, 0.5f, 0.0f, -1.0f })
    {
        juce::Image image (juce::Image::ARGB, 64, 64, true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        // Painting goes straight into the image, so no window is needed and a failure shows up
        // inside this call.
        device.paintEntireComponent (g, false);
    }
    for (const auto& [w, h] : { std::pair<int, int> { 421, 772 }, { 1, 1 }, { 0, 0 } })
    {
        device.setSize (w, h);
        // The device may be 0 x 0, but an image needs at least one pixel each way, so the image
        // size is limited and the device size is not.
        juce::Image image (juce::Image::ARGB, juce::jmax (1, w), juce::jmax (1, h), true);
        juce::Graphics g (image);
        device.paintEntireComponent (g, false);
    }
    // Callers go on to query the controls, so the device gets its design size back after the 0 x 0
    // pass.
    device.setSize (421, 772);
}
} // namespace

// Each case checks the number of controls kept and whether there is a canvas, then refreshes,
// paints and queries the device, so that a bad number that got past the reader still meets the
// code that uses it.
TEST (Device, BrokenDescriptionsShowWhatTheyCan)
{
    ParameterHolder host (deviceParameters());
    struct Case
    {
        const char* what;
        juce::String json; // empty: no description at all
        int controls;
        bool canvas;
    };
    // Unusable page_bounds empty the whole device, even with a sound knob inside, and 1e30 counts
    // as unusable. With a usable canvas, controls are judged one by one: in "zero frames" the lamp
    // goes and the knob stays, giving 1. A control is dropped for a frame count that is not a
    // positive number, an unknown kind, or a binding that is absent, names no parameter or does
    // not suit it. It is kept when just its picture, columns, bounds or shadow are wrong, as with
    // the 3000-frame lamp.
    const Case cases[] {
        { "missing", {}, 0, false },
        { "not JSON", "{\"page_bounds\": [1, 2", 0, false },
        { "not an object", "[1, 2, 3]", 0, false },
        { "no page_bounds", R"({"base": "Chorus/base.png", "controls": {)" + knob + "}}", 0, false },
        { "zero width", pedal ("{" + knob + "}", "[0, 0, 0, 772]"), 0, false },
        { "negative size", pedal ("{" + knob + "}", "[0, 0, -421, -772]"), 0, false },
        { "strings for numbers", pedal ("{" + knob + "}", R"(["a", "b", "c", "d"])"), 0, false },
        { "short page_bounds", pedal ("{" + knob + "}", "[266, 348]"), 0, false },
        { "huge canvas", pedal ("{" + knob + "}", "[0, 0, 1e30, 1e30]"), 0, false },
        { "controls not an object", pedal ("[1, 2]"), 0, true },
        { "zero frames", pedal ("{" + knob + ", " + lamp ("\"frames\": 0") + "}"), 1, true },
        { "negative frames", pedal ("{" + lamp ("\"frames\": -3") + "}"), 0, true },
        { "frames in a string", pedal ("{" + lamp ("\"frames\": \"2\"") + "}"), 0, true },
        { "sprite smaller than its frames", pedal ("{" + lamp ("\"frames\": 3000") + "}"), 1, true },
        { "more columns than pixels",
          pedal (R"({"K": {"kind": "knob", "binding": {"parameter_id": "p10Rate"}, "bounds": [0, 0, 50, 50],
                           "asset": "shared/Chorus_CE1.png", "frames": 98, "columns": 1000000}})"),
          1, true },
        { "a sheet that is not there",
          pedal (R"({"K": {"kind": "knob", "binding": {"parameter_id": "p10Rate"}, "bounds": [0, 0, 50, 50],
                           "asset": "nowhere.png", "frames": 98, "columns": 14}})"),
          1, true },
        { "unknown kind", pedal (R"({"W": {"kind": "wheel", "binding": {"parameter_id": "p10Rate"},
                                           "bounds": [0, 0, 50, 50], "asset": "Chorus/controls/LED.png",
                                           "frames": 2}})"),
          0, true },
        { "no binding", pedal (R"({"S": {"kind": "slide", "bounds": [0, 0, 50, 50], "frames": 2}})"), 0, true },
        { "a parameter that does not exist",
          pedal (R"({"S": {"kind": "slide", "binding": {"parameter_id": "nothing"}, "bounds": [0, 0, 5, 5],
                           "frames": 2}})"),
          0, true },
        { "a threshold on a knob",
          pedal (R"({"K": {"kind": "knob", "binding": {"threshold_db": 3}, "bounds": [0, 0, 50, 50],
                           "frames": 98}})"),
          0, true },
        { "a negative threshold",
          pedal (R"({"L": {"kind": "led", "binding": {"threshold_db": -2}, "bounds": [0, 0, 5, 5], "frames": 2}})"), 0,
          true },
        { "malformed members", pedal (R"({"M": {"kind": "toggle", "binding": {"parameter_id": "p10High",
                           "mode_parameter_id": "nothing", "states_by_mode": {"a": 1e12, "b": -7}},
                           "bounds": "x", "hit_bounds": [], "asset": "Chorus/controls/MODE.png", "frames": 2,
                           "columns": -4, "shadow": {"asset": "Chorus/shadows/MODE.png", "bounds": [1],
                           "frames": -5}, "invert": "yes"}})"),
          1, true },
        { "huge and negative control bounds",
          pedal (R"({"K": {"kind": "knob", "binding": {"parameter_id": "p10Rate"}, "bounds": [1e30, -1e30, 1e30, -5],
                           "hit_bounds": [0, 0, 1e30, 1e30], "asset": "shared/Chorus_CE1.png", "frames": 98,
                           "columns": 14, "shadow": {"asset": "Chorus/shadows/LEVEL.png",
                           "bounds": [-1e30, 1e30, 1e30, 1e30], "frames": 1}}})"),
          1, true },
        { "a fader with no height and negative travel",
          pedal (R"({"F": {"kind": "linear_fader", "binding": {"parameter_id": "p10Depth"},
                           "bounds": [10, 10, 40, 0], "travel": -80, "asset": "Chorus/controls/HI_LO.png",
                           "frames": 1, "shadow": {"asset": "Chorus/shadows/HI_LO.png", "bounds": [0, 0, 9, 9],
                           "frames": 1}}})"),
          1, true },
    };
    for (const auto& c : cases)
    {
        // An empty string stands for no description, passed as a void var. JSON::parse also
        // returns a void var for text it cannot parse, so "missing" and "not JSON" reach the
        // device alike.
        const auto description = c.json.isEmpty() ? juce::var() : juce::JSON::parse (c.json);
        ZorvRevision::Device device (host.tree, "Chorus", description, {}, nullptr, nullptr);
        EXPECT_EQ (device.numControls(), c.controls) << c.what;
        EXPECT_EQ (! device.canvas().isEmpty(), c.canvas) << c.what;
        // Without a canvas the public pageBounds must be empty as well, so no code outside can
        // place the device by a rectangle the reader refused.
        if (! c.canvas)
        {
            EXPECT_TRUE (device.pageBounds.isEmpty()) << c.what;
        }
        device.refresh();
        paintEverywhere (device);
        for (int i = 0; i < device.numControls(); ++i)
        {
            auto* widget = device.controlWidget (i);
            ASSERT_NE (widget, nullptr) << c.what;
            // The answer does not matter here; the call must simply cope with hit bounds that are
            // empty or as large as 1e30.
            widget->hitTest (0, 0);
            // Sliders may answer -1 for their frame. Other controls must give 0 or more, even when
            // their sheet is too small for the frames it claims.
            EXPECT_GE (device.controlFrame (i), widget == nullptr || dynamic_cast<juce::Slider*> (widget) ? -1 : 0)
                << c.what;
        }
        // The index just past the end must give a null pointer instead of reading beyond the list.
        EXPECT_EQ (device.controlWidget (device.numControls()), nullptr) << c.what;
    }
}

TEST (Device, TheModulesChorusKeepsItsControlsInDocumentOrder)
{
    ParameterHolder host (deviceParameters());
    // This constructor call passes no description, so the device is built from the one the module
    // holds for "Chorus".
    ZorvRevision::Device device (host.tree, "Chorus", {}, nullptr, nullptr);
    // The order is part of what is checked, since controls are addressed by index. p10On appears
    // twice because two controls share it, so an id alone does not identify a control.
    const juce::StringArray expected { "p10Level", "p10Intensity", "p10Depth", "p10Rate",
                                       "p10High",  "p10Vibrato",   "p10On",    "p10On" };
    juce::StringArray ids;
    for (int i = 0; i < device.numControls(); ++i)
        ids.add (device.controlParameter (i));
    EXPECT_EQ (ids, expected);
    // The canvas starts at the origin and takes only its size from the page bounds; the position
    // on the page, 684 and 348, stays in pageBounds.
    EXPECT_EQ (device.canvas(), juce::Rectangle<float> (421.0f, 772.0f));
    EXPECT_EQ (device.pageBounds, juce::Rectangle<int> (684, 348, 421, 772));
    EXPECT_TRUE (device.pedalShadowImage().isValid());
    // The shadow is in canvas units and reaches 48 beyond every edge: 48 + 421 + 48 = 517 wide and
    // 48 + 772 + 48 = 868 high.
    EXPECT_EQ (device.pedalShadowBounds(), juce::Rectangle<float> (-48.0f, -48.0f, 517.0f, 868.0f));
    paintEverywhere (device);
}

TEST (Device, ButtonsAndLampsShowTheFramesOfTheirState)
{
    ParameterHolder host (deviceParameters());
    auto* on = host.tree.getParameter ("p10On");
    auto* vibrato = host.tree.getParameter ("p10Vibrato");
    struct Case
    {
        const char* what;
        juce::String control;
        float onValue, modeValue;
        int frame;
    };
    // The mode lamps borrow this 98-frame sheet so that frame numbers such as 3 and 7 exist; its
    // last frame is 97.
    const juce::String sheet98 = R"("asset": "shared/Chorus_CE1.png", "frames": 98, "columns": 14)";
    // Two parameters decide the frame here: p10On says whether the lamp is lit, and p10Vibrato
    // picks the lit frame from the "off" or "on" entry of `states`.
    const auto modeLamp = [&] (const char* states)
    {
        return R"("L": {"kind": "led", "binding": {"parameter_id": "p10On", "mode_parameter_id": "p10Vibrato",
                         "states_by_mode": )"
               + juce::String (states) + R"(}, "bounds": [0, 0, 50, 50], )" + sheet98 + "}";
    };
    // An unlit mode lamp shows frame 0 whatever the mode, and a state of 500 is limited to 97, the
    // last frame. Inverting swaps the two frames of a plain lamp. A four-frame button that is on
    // shows frame 1, not the last frame of its sheet.
    const Case cases[] {
        { "lamp off", lamp ("\"frames\": 2"), 0, 0, 0 },
        { "lamp on", lamp ("\"frames\": 2"), 1, 0, 1 },
        { "inverted lamp off", lamp ("\"frames\": 2, \"invert\": true"), 0, 0, 1 },
        { "inverted lamp on", lamp ("\"frames\": 2, \"invert\": true"), 1, 0, 0 },
        { "mode lamp, mode off", modeLamp (R"({"off": 3, "on": 7})"), 1, 0, 3 },
        { "mode lamp, mode on", modeLamp (R"({"off": 3, "on": 7})"), 1, 1, 7 },
        { "mode lamp unlit", modeLamp (R"({"off": 3, "on": 7})"), 0, 1, 0 },
        { "mode lamp beyond its sheet", modeLamp (R"({"off": 3, "on": 500})"), 1, 1, 97 },
        { "four-frame button on",
          R"("B": {"kind": "button", "binding": {"parameter_id": "p10On"}, "bounds": [0, 0, 50, 50],
                   "asset": "shared/VOR.png", "frames": 4, "columns": 4})",
          1, 0, 1 },
        { "footswitch on",
          R"("F": {"kind": "footswitch", "binding": {"parameter_id": "p10On"}, "bounds": [0, 0, 50, 50],
                   "asset": "Chorus/controls/FOOTSWITCH.png", "frames": 2})",
          1, 0, 1 },
    };
    for (const auto& c : cases)
    {
        // Both parameters are set before the device is built, and no refresh follows, so the
        // constructor itself must take over the current state. Setting both each time also keeps
        // one case from leaking into the next.
        on->setValueNotifyingHost (c.onValue);
        vibrato->setValueNotifyingHost (c.modeValue);
        ZorvRevision::Device device (host.tree, "Chorus", juce::JSON::parse (pedal ("{" + c.control + "}")), {},
                                     nullptr, nullptr);
        // An ASSERT, because the frame of control 0 means nothing if the control was dropped.
        ASSERT_EQ (device.numControls(), 1) << c.what;
        EXPECT_EQ (device.controlFrame (0), c.frame) << c.what;
    }

    // A click on a button toggles its parameter inside one gesture; the lamp follows on refresh.
    on->setValueNotifyingHost (0.0f);
    ZorvRevision::Device device (host.tree, "Chorus", {}, nullptr, nullptr);
    device.setSize (421, 772);
    // The lamp is bound to p10On too, so the cast to Button is what singles out the control to
    // press. Exactly one button may match: a second click would switch the parameter off again.
    for (int i = 0; i < device.numControls(); ++i)
        if (auto* button = dynamic_cast<juce::Button*> (device.controlWidget (i));
            button != nullptr && device.controlParameter (i) == "p10On")
            button->triggerClick();
    // triggerClick only posts a message, so nothing has happened until the queue runs. The same 50
    // ms must also cover the device updating its lamp, as refresh is not called here.
    pumpMessages (50);
    EXPECT_EQ (on->getValue(), 1.0f);
    // The lamp is the last control in document order; frame 1 shows that it followed the parameter
    // and not a click of its own.
    EXPECT_EQ (device.controlFrame (device.numControls() - 1), 1);
}
