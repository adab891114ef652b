/*
 * Checks how driveBlock cuts a block of audio into spans, at a largest span length and at the MIDI
 * events a filter accepts. drive() records spans and events in one list in the order of the calls,
 * so each test compares lengths and order together.
 */
#include "core/BlockDriver.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Records what the driver did, in order: a span as {start, length}, an applied event as {-1, value}.
struct Step
{
    int start;
    int length;
    bool operator== (const Step& other) const { return start == other.start && length == other.length; }
};

// Lets GoogleTest print a Step when a comparison fails. It has to be in the namespace of Step to
// be found.
std::ostream& operator<< (std::ostream& os, const Step& s)
{
    return os << "{" << s.start << "," << s.length << "}";
}

std::vector<Step> drive (const juce::MidiBuffer& midi, int n, int maxSpan)
{
    std::vector<Step> steps;
    driveBlock (
        midi, n, maxSpan, [] (const juce::MidiMessage& m) { return m.isController() && m.getControllerNumber() == 7; },
        [&] (const juce::MidiMessage& m) {
            steps.push_back ({ -1, m.getControllerValue() });
        },
        [&] (int start, int length) {
            steps.push_back ({ start, length });
        });
    return steps;
}

juce::MidiMessage volume (int value)
{
    return juce::MidiMessage::controllerEvent (1, 7, value);
}

TEST (BlockDriver, SplitsAtTheBlockSize)
{
    EXPECT_EQ (drive ({}, 1000, 256), (std::vector<Step> { { 0, 256 }, { 256, 256 }, { 512, 256 }, { 768, 232 } }));
    EXPECT_EQ (drive ({}, 256, 256), (std::vector<Step> { { 0, 256 } }));
    // A largest span of 0 counts as 1; with spans of no length the block would never end.
    EXPECT_EQ (drive ({}, 3, 0), (std::vector<Step> { { 0, 1 }, { 1, 1 }, { 2, 1 } }));
}

TEST (BlockDriver, SplitsAtAcceptedEventsOnly)
{
    juce::MidiBuffer midi;
    midi.addEvent (volume (1), 0);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 10, 5), 50); // not accepted: no split
    midi.addEvent (volume (2), 100);
    midi.addEvent (volume (3), 100);
    const juce::uint8 sysex[] { 0xf0, 0x7e, 0x7f, 0x06, 0x01, 0xf7 };
    midi.addEvent (sysex, sizeof (sysex), 200); // long messages never reach the map
    midi.addEvent (volume (4), 600);            // beyond the block: after all the audio

    // No empty spans appear: the event at 0 comes before any audio, and the two at 100 follow each
    // other directly. The rest is 512 - 100 = 412 samples.
    EXPECT_EQ (drive (midi, 512, 512),
               (std::vector<Step> { { -1, 1 }, { 0, 100 }, { -1, 2 }, { -1, 3 }, { 100, 412 }, { -1, 4 } }));
}

TEST (BlockDriver, EmptyBlockStillAppliesEvents)
{
    juce::MidiBuffer midi;
    midi.addEvent (volume (9), 0);
    EXPECT_EQ (drive (midi, 0, 512), (std::vector<Step> { { -1, 9 } }));
}
} // namespace
