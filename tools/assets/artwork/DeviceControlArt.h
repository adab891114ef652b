#pragma once

// The sprites of device controls: knob film strips, footswitches, lamps, toggles, slide switches
// and push buttons, each with the drop shadow it casts on its unit. Sprite frames are the size of
// the control's rectangle; a shadow image covers the control's shadow rectangle, its frames
// stacked in one column, and is drawn in the unit's own coordinates so it falls where the
// control stands.

#include "DeviceLayout.h"

namespace art::devices
{
// Rotary knobs sweep their pointer over 300 degrees, from 150 left of top to 150 right of it.
constexpr float knobSweepDegrees = 150.0f;
constexpr int knobFrames = 98;
constexpr int knobColumns = 14;

struct KnobLook
{
    enum class Style
    {
        dome,     // moulded plastic: knurled flank, domed top with a painted line
        skirted,  // a skirt with the pointer line under a knurled cap with a metal insert
        machined, // solid knurled metal with an engraved line
        chicken   // a bakelite pointer on a round hub
    };
    Style style = Style::dome;
    juce::Colour body;
    juce::Colour face;    // the top, or the metal insert of a skirted knob
    juce::Colour pointer; // line or tip colour
    float radius = 0.33f; // of the knob, as a fraction of the frame
    int ridges = 32;
};

// A film strip of `frames` frames in `columns` columns, each frameSize square; the pointer runs
// from -sweep to +sweep degrees over the frames.
juce::Image knobStrip (const KnobLook& look, int frameSize, int frames, int columns, std::uint32_t seed,
                       float sweepDegrees = knobSweepDegrees);
// The outer radius of a knob drawn in a frame of this size, in frame units.
float knobRadius (const KnobLook& look, float frameSize) noexcept;
// A knob's drop shadow within its control's shadow rectangle (one frame).
juce::Image knobShadow (const Control& c, float radius);

// A stomp switch on its nut: frame 0 at rest, frame 1 pressed.
juce::Image footswitch (const Control& c);
juce::Image footswitchShadow (const Control& c);

// A lamp in a chrome bezel: frame 0 dark, frame 1 lit. Its "shadow" carries the light it throws
// on the unit when lit.
juce::Image lamp (const Control& c, juce::Colour colour);
juce::Image lampShadow (const Control& c, juce::Colour colour);

// A miniature bat toggle: frame 0 down (off), frame 1 up (on).
juce::Image toggle (const Control& c);
juce::Image toggleShadow (const Control& c);

// A slide switch in a slot: frame 0 cap down, frame 1 cap up.
juce::Image slide (const Control& c);
juce::Image slideShadow (const Control& c);

// A square push button with a lamp window: frames off, off pressed, on, on pressed.
juce::Image pushButton (const Control& c, juce::Colour cap, juce::Colour lampColour);
juce::Image pushButtonShadow (const Control& c);

// A whole unit's shadow on what it stands on, covering `area` (in the unit's coordinates) at half
// its resolution: a broad shadow `blur` wide cast `lift` units down and right, and a tight one
// where the unit touches down.
juce::Image castShadow (const juce::Path& outline, const Box& area, float blur, float lift);

// A shadow image kept to the unit's body: light and shade fall only on the unit itself.
juce::Image keptTo (const juce::Image& shadow, const Control& c, const juce::Path& body);

// An image of the shadow rectangle with `frames` frames stacked, each drawn by `draw` in the
// unit's coordinates.
juce::Image shadowFrames (const Control& c, const std::function<void (juce::Graphics&, int frame)>& draw);
} // namespace art::devices
