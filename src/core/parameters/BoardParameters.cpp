/*
 * Appends switches, knobs, integers and one choice list to a parameter layout, which takes
 * ownership of each parameter as it is added. The add functions only append, so the order of the
 * calls, and of the rows inside them, is the order of the parameters in the layout. Fixed controls
 * are spelled out as calls and KnobRow lists, while appendParameters walks a table that mixes
 * switches and knobs. The ID strings are matched by spelling in ParameterText.cpp for knob texts
 * and in MidiControlMap.cpp for pedal columns, so a rename here silently drops those links.
 */
#include "core/parameters/BoardParameters.h"

#include "core/parameters/ParameterFactory.h"

namespace grisal::dsp
{
using namespace kavamp::params;

namespace
{
// One 0..1 knob of an addKnobs list. It stores bare pointers, which stay valid because the rows
// are filled from string literals.
struct KnobRow
{
    const char* id;
    const char* name;
    float defaultValue;
};

// N is deduced from the braced list at the call, so a knob is added or removed by editing the list
// alone.
template <size_t N>
void addKnobs (juce::AudioProcessorValueTreeState::ParameterLayout& layout, const KnobRow (&rows)[N])
{
    for (const auto& row : rows)
        layout.add (makeKnob (row.id, row.name, row.defaultValue));
}
} // namespace

void addBoardParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    // Both ends of an integer range are included, so the page takes 0, 1 or 2 and starts at 1.
    layout.add (makeInt ("uiPage", "Page", 0, 2, 1), makeInt ("pedalOrder", "Pedal Order", 0, 23, 0));

    layout.add (makeSwitch ("p1On", "Scream On", false));
    addKnobs (layout, { { "p1Drive", "Scream Drive", 0.5f },
                        { "p1Tone", "Scream Tone", 0.5f },
                        { "p1Level", "Scream Level", 0.75f },
                        { "p1Mix", "Scream Mix", 0.66f } });
    layout.add (makeSwitch ("p1Mode", "Scream Focus", false));

    layout.add (makeSwitch ("p2On", "Snarl On", false));
    addKnobs (layout, { { "p2Dist", "Snarl Dist", 0.5f },
                        { "p2Tone", "Snarl Tone", 0.5f },
                        { "p2Level", "Snarl Level", 0.75f },
                        { "p2Mix", "Snarl Mix", 0.66f } });
    layout.add (makeSwitch ("p2Mode", "Snarl Orange", false));

    layout.add (makeSwitch ("p3On", "Hyper On", false));
    addKnobs (layout, { { "p3Fuzz", "Hyper Fuzz", 0.5f },
                        { "p3Tone", "Hyper Tone", 0.5f },
                        { "p3Burn", "Hyper Burn", 0.0f },
                        { "p3Mix", "Hyper Mix", 0.66f } });
    layout.add (makeSwitch ("p3Mode", "Hyper Square", false));

    layout.add (makeSwitch ("p4On", "Chaos On", false));
    addKnobs (layout, { { "p4Dist", "Chaos Nuke", 0.5f },
                        { "p4Low", "Chaos Low", 0.5f },
                        { "p4High", "Chaos High", 0.5f },
                        { "p4Level", "Chaos Level", 0.75f },
                        { "p4Mix", "Chaos Mix", 0.66f } });
    layout.add (makeSwitch ("p4Mode", "Chaos Crush", false));

    layout.add (makeSwitch ("fx1On", "Echo On", false));
    addKnobs (layout, { { "fx1Time", "Echo Time", 0.35f },
                        { "fx1Feedback", "Echo Feedback", 0.35f },
                        { "fx1Tone", "Echo Tone", 0.5f },
                        { "fx1Mix", "Echo Mix", 0.3f } });

    layout.add (makeSwitch ("fx2On", "Chamber On", false));
    addKnobs (layout, { { "fx2Decay", "Chamber Decay", 0.5f },
                        { "fx2Tone", "Chamber Tone", 0.5f },
                        { "fx2Blend", "Chamber Blend", 0.5f } });
    // The default is index 1 counted from 0, so Plate. The parameter holds the index, not the
    // text, so reordering the list changes what a stored value selects.
    layout.add (std::make_unique<juce::AudioParameterChoice> (
        idOf ("fx2Type"), "Chamber Type", juce::StringArray { "Room", "Plate", "Hall", "Spring" }, 1));

    layout.add (makeSwitch ("fx3On", "Contour On", false));
    static constexpr const char* bandNames[] { "EQ 31 Hz", "EQ 62 Hz", "EQ 125 Hz", "EQ 250 Hz", "EQ 500 Hz",
                                               "EQ 1 kHz", "EQ 2 kHz", "EQ 4 kHz",  "EQ 8 kHz",  "EQ 16 kHz" };
    // IDs and display names are paired by index, so bandNames needs an entry for each element of
    // fx3Band. The gain runs from -12 to 12 in steps of 0.1, linear because the skew is 1.
    for (size_t band = 0; band < ids::fx3Band.size(); ++band)
        layout.add (makeFloat (ids::fx3Band[band], bandNames[band], { -12.0f, 12.0f, 0.1f, 1.0f }, 0.0f));
}

void addPelkPedalParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    layout.add (makeInt ("pedalBoard", "Pedal Board", 0, 2400, 1));

    layout.add (makeSwitch ("p5On", "Merciless On", false));
    addKnobs (layout, { { "p5Drive", "Merciless Drive", 0.5f },
                        { "p5Tone", "Merciless Tone", 0.5f },
                        { "p5Level", "Merciless Level", 0.75f } });

    layout.add (makeSwitch ("p6On", "OD-X On", false));
    addKnobs (layout, { { "p6Drive", "OD-X Drive", 0.5f },
                        { "p6Tone", "OD-X Tone", 0.5f },
                        { "p6Level", "OD-X Level", 0.75f },
                        { "p6Bass", "OD-X 100Hz", 0.5f } });
    layout.add (makeSwitch ("p6Push", "OD-X Push", false));
}

void addSwoleParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    // Sixteen bits of range, the same limits MidiControlMap::pedalInSlot clamps its chain code to.
    // Read that way, the default 1 puts pedal 1 in slot 0 and leaves the higher slots empty.
    layout.add (makeInt ("pedalChain", "Pedal Chain", 0, 65535, 1));

    layout.add (makeSwitch ("p7On", "Swole On", false));
    addKnobs (layout, { { "p7Loudness", "Swole Loudness", 0.75f },
                        { "p7Filter", "Swole Filter", 0.5f },
                        { "p7Sustain", "Swole Sustain", 0.5f },
                        { "p7Mix", "Swole Mix", 0.66f } });
    // The scoop is the one switch added in this group that starts on.
    layout.add (makeSwitch ("p7Crunch", "Swole Crunch", false), makeSwitch ("p7Scoop", "Swole Scoop", true));
}

namespace zorvPedals
{
void appendParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    for (const auto& row : parameters)
    {
        // Switch rows keep their default as a float as well, so a value above 0.5 means on; the
        // 0.0f of p9On gives off.
        if (row.isSwitch)
            layout.add (makeSwitch (row.id, row.name, row.defaultValue > 0.5f));
        else
            layout.add (makeKnob (row.id, row.name, row.defaultValue));
    }
}
} // namespace zorvPedals
} // namespace grisal::dsp
