#pragma once

// The layout of one device (a pedal or a rack unit): its canvas, where it stands on its page,
// its screens and its controls with their sprite sheets and shadows. The painters draw the
// device's art around these rectangles and the device description is written from them, so
// the art and the hit boxes cannot drift apart.

#include "ArtKit.h"

#include <vector>

namespace art::devices
{
struct Box
{
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;

    juce::Rectangle<float> rect() const noexcept { return { x, y, w, h }; }
    juce::Point<float> centre() const noexcept { return { x + w * 0.5f, y + h * 0.5f }; }
    // A square of side `size` centred on `c`.
    static Box around (juce::Point<float> c, float size) noexcept
    {
        return { c.x - size * 0.5f, c.y - size * 0.5f, size, size };
    }
};

// How the description names a control's kind; "knob" makes a slider, "led" a lamp, the others
// image buttons ("footswitch" momentary).
enum class Kind
{
    knob,
    footswitch,
    led,
    toggle,
    slide,
    button
};

const char* kindName (Kind kind) noexcept;

// Where a control's legend is printed, relative to its rectangle.
enum class Legend
{
    none,
    above,
    below
};

struct Control
{
    juce::String name; // the key in "controls"
    Kind kind = Kind::knob;
    Box bounds;
    juce::String parameter;
    juce::String sprite; // asset name of the sprite sheet
    int frames = 1;
    int columns = 1;
    bool invert = false;
    Box shadowBounds;
    int shadowFrames = 1;
    Box hitBounds; // empty: the whole rectangle takes the mouse
    juce::String legend;
    Legend legendSide = Legend::none;

    // The file name the control's sprite and shadow are kept under: its name in upper case
    // with '_' for the blank.
    juce::String fileName() const;
    juce::String shadowAsset (const juce::String& device) const;
};

struct Device
{
    juce::String name;   // the unit name the editor asks for
    bool inFile = false; // kept in the module's own pedal artwork archive
    int canvasWidth = 0, canvasHeight = 0;
    double page[4] {}; // "page_bounds", as written
    Box pedalShadow;   // on the board, relative to the unit's origin
    std::vector<Box> screens;
    std::vector<Control> controls;

    juce::String base() const { return name + "/base.png"; }
    juce::String pedalShadowAsset() const { return "board_shadows/" + name + ".png"; }
    juce::String controlSprite (const Control& c) const { return name + "/controls/" + c.fileName() + ".png"; }
    const Control& control (const juce::String& controlName) const;
};

// "device.json" of a device, members in a fixed order ("controls" in the device's order).
juce::String description (const Device& device);

// Writes one of the device's files: into the module's pedal artwork archive for the devices kept
// there, else into the asset archive's "revision/" folder.
void emit (Output& out, const Device& device, const juce::String& entry, const juce::Image& image);
void emitDescription (Output& out, const Device& device);
} // namespace art::devices
