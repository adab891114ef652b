/*
 * Turns a device's layout into the JSON text that describes it, and routes its files to one of two
 * archives. The description takes its shadow paths from the same naming helpers that callers can
 * use when storing images, so entry names have to match them. An ordered JSON type keeps members
 * in the order they are assigned, which makes the statement order in description() the order of
 * the output.
 */
#include "DeviceLayout.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

namespace art::devices
{
namespace
{
using Json = nlohmann::ordered_json;

// Whole numbers are written as integers, so the descriptions read as their coordinates do.
Json number (double v)
{
    // The tolerance takes 12.0 to 12 while 12.5 stays a fraction; the size limit keeps the rounded
    // value well inside the integer's range.
    if (std::abs (v - std::round (v)) < 1e-9 && std::abs (v) < 1e9)
        return Json ((long long) std::llround (v));
    return Json (v);
}

Json box (const Box& b)
{
    return Json::array ({ number (b.x), number (b.y), number (b.w), number (b.h) });
}
} // namespace

const char* kindName (Kind kind) noexcept
{
    switch (kind)
    {
        case Kind::knob:
            return "knob";
        case Kind::footswitch:
            return "footswitch";
        case Kind::led:
            return "led";
        case Kind::toggle:
            return "toggle";
        case Kind::slide:
            return "slide";
        case Kind::button:
            return "button";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

juce::String Control::fileName() const
{
    // "Low Cut" becomes "LOW_CUT".
    return name.toUpperCase().replaceCharacter (' ', '_');
}

juce::String Control::shadowAsset (const juce::String& device) const
{
    return device + "/shadows/" + fileName() + ".png";
}

const Control& Device::control (const juce::String& controlName) const
{
    // The match is exact, case included. The returned reference points into the device's own
    // vector, so it lasts only while that vector is left unchanged.
    for (const auto& c : controls)
        if (c.name == controlName)
            return c;
    throw std::runtime_error ("no control " + controlName.toStdString() + " on " + name.toStdString());
}

juce::String description (const Device& d)
{
    Json doc = Json::object();
    doc["name"] = d.name.toStdString();
    doc["canvas"] = Json::array ({ d.canvasWidth, d.canvasHeight });
    doc["base"] = d.base().toStdString();
    doc["page_bounds"] =
        Json::array ({ number (d.page[0]), number (d.page[1]), number (d.page[2]), number (d.page[3]) });
    doc["pedalShadow"] = Json { { "asset", d.pedalShadowAsset().toStdString() }, { "bounds", box (d.pedalShadow) } };
    auto screens = Json::array();
    // A braced list of string-keyed pairs becomes an object, so each screen is written as {"rect":
    // [x, y, w, h]}.
    for (const auto& s : d.screens)
        screens.push_back (Json { { "rect", box (s) } });
    doc["screens"] = screens;

    Json controls = Json::object();
    for (const auto& c : d.controls)
    {
        Json control = Json::object();
        control["kind"] = kindName (c.kind);
        control["bounds"] = box (c.bounds);
        // Written only when both sides are positive; a reader takes a missing member as the whole
        // rectangle.
        if (c.hitBounds.w > 0.0f && c.hitBounds.h > 0.0f)
            control["hit_bounds"] = box (c.hitBounds);
        control["asset"] = c.sprite.toStdString();
        control["frames"] = c.frames;
        control["columns"] = c.columns;
        if (c.invert)
            control["invert"] = true;
        control["binding"] = Json { { "parameter_id", c.parameter.toStdString() } };
        control["shadow"] = Json { { "asset", c.shadowAsset (d.name).toStdString() },
                                   { "bounds", box (c.shadowBounds) },
                                   { "frames", c.shadowFrames } };
        // Tested before the assignment, because operator[] would silently replace the earlier
        // control.
        if (controls.contains (c.name.toStdString()))
            throw std::runtime_error ("two controls named " + c.name.toStdString() + " on " + d.name.toStdString());
        controls[c.name.toStdString()] = control;
    }
    doc["controls"] = controls;
    return juce::String::fromUTF8 (doc.dump (2).c_str()) + "\n";
}
void emit (Output& out, const Device& device, const juce::String& entry, const juce::Image& image)
{
    // The entry is the same path in both archives apart from the "revision/" prefix.
    if (device.inFile)
        out.pedalArtPng (entry, image);
    else
        out.archivePng ("revision/" + entry, image);
}

void emitDescription (Output& out, const Device& device)
{
    const auto entry = device.name + "/device.json";
    if (device.inFile)
        out.pedalArtText (entry, description (device));
    else
        out.archiveText ("revision/" + entry, description (device));
}
} // namespace art::devices
