/*
 * Holds the one table of control rectangles and the ways to read it. find looks a name up in
 * elements(), json writes the same table out as text, and headLegends points at its entries by
 * name, so renaming an element means changing both lists.
 */
#include "LayoutDescription.h"

#include <stdexcept>

namespace art::layout
{
const std::vector<Element>& elements()
{
    // Built on the first call and kept for the rest of the run, so references from here and from
    // find stay valid. A caption shares its button's centre: CABA is at 575 + 75 = 650 and CAB A
    // at 597 + 53 = 650.
    static const std::vector<Element> table {
        { "in", "amp knobs", "knob", "Knob02_129", 294, 784, 132, 132 },
        { "ampSelect", "amp knobs", "knob", "Knob02_129", 455, 775, 150, 150 },
        { "led9", "amp leds", "strip", "original_gain_leds", 430, 750, 200, 200 },
        { "low", "amp knobs", "knob", "Knob02_129", 654, 784, 132, 132 },
        { "mid", "amp knobs", "knob", "Knob02_129", 794, 784, 132, 132 },
        { "high", "amp knobs", "knob", "Knob02_129", 934, 784, 132, 132 },
        { "tight", "amp knobs", "knob", "Knob02_129", 1104, 784, 132, 132 },
        { "tame", "amp knobs", "knob", "Knob02_129", 1244, 784, 132, 132 },
        { "presence", "amp knobs", "knob", "Knob02_129", 1414, 784, 132, 132 },
        { "depth", "amp knobs", "knob", "Knob02_129", 1554, 784, 132, 132 },
        { "boost switch", "amp switches", "switch", "Switch_led", 1712, 800, 66, 100 },
        { "amp bank switch", "amp switches", "switch", "Switch", 1786, 820, 50, 80 },
        { "CABA", "cabinet", "button", "cab_button", 575, 1199, 150, 56 },
        { "CABB", "cabinet", "button", "cab_button", 750, 1199, 150, 56 },
        { "CABC", "cabinet", "button", "cab_button", 925, 1199, 150, 56 },
        { "CABOFF", "cabinet", "button", "cab_button", 1275, 1199, 150, 56 },
        { "CAB A", "cabinet captions", "image", "caption", 597, 1215, 106, 24 },
        { "CAB B", "cabinet captions", "image", "caption", 772, 1215, 106, 24 },
        { "CAB C", "cabinet captions", "image", "caption", 947, 1215, 106, 24 },
        { "CAB OFF", "cabinet captions", "image", "caption", 1285, 1215, 130, 24 },
        // Where the about page's glass goes.
        { "info_background", "info", "image", "glass", 520, 190, 1160, 970 },
    };
    return table;
}

const Element& find (const char* name)
{
    // Compares the text, case and spaces included, so CABA and CAB A are different entries.
    for (const auto& e : elements())
        if (juce::String (e.name) == name)
            return e;
    // Throwing lets a mistyped name stop the run instead of drawing at a wrong place.
    throw std::runtime_error (std::string ("no layout element ") + name);
}

const std::vector<Legend>& headLegends()
{
    // Each first string must match a name in elements() exactly; the order follows that table.
    static const std::vector<Legend> legends {
        { "in", "PRE" },      { "ampSelect", "GAIN" },     { "low", "BASS" },  { "mid", "MIDDLE" },
        { "high", "TREBLE" }, { "tight", "TIGHT" },        { "tame", "TAME" }, { "presence", "PRESENCE" },
        { "depth", "DEPTH" }, { "boost switch", "BOOST" },
    };
    return legends;
}

juce::String json()
{
    juce::Array<juce::var> items;
    for (const auto& e : elements())
    {
        auto* o = new juce::DynamicObject();
        o->setProperty ("name", e.name);
        o->setProperty ("group", e.group);
        o->setProperty ("type", e.type);
        o->setProperty ("style", e.style);
        o->setProperty ("x", e.x);
        o->setProperty ("y", e.y);
        o->setProperty ("width", e.width);
        o->setProperty ("height", e.height);
        // The var shares ownership of the reference-counted object, so nothing here deletes it.
        items.add (juce::var (o));
    }
    // false asks for the multi-line form, with entries in table order.
    return juce::JSON::toString (juce::var (items), false) + "\n";
}
} // namespace art::layout
