#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Cuts a block of n samples into spans: a span ends at every MIDI event that `relevant` accepts
// (the event is applied after the audio before it) and no span is longer than maxSpan.
// Events longer than three bytes are skipped; events before the current position apply at
// once, events at or beyond the end after the whole block.
//
//   relevant (const juce::MidiMessage&) -> bool
//   apply (const juce::MidiMessage&)
//   runSpan (int start, int length)
template <typename Relevant, typename Apply, typename RunSpan>
void driveBlock (const juce::MidiBuffer& midi, int n, int maxSpan, Relevant&& relevant, Apply&& apply,
                 RunSpan&& runSpan)
{
    const int spanLimit = juce::jmax (1, maxSpan);
    int pos = 0;
    const auto spansUpTo = [&] (int end)
    {
        while (pos < end)
        {
            const int length = juce::jmin (end - pos, spanLimit);
            runSpan (pos, length);
            pos += length;
        }
    };

    for (const auto event : midi)
    {
        if (event.numBytes > 3)
            continue;

        // Messages of at most three bytes are held inside the message object: no allocation.
        const juce::MidiMessage message (event.data, event.numBytes, static_cast<double> (event.samplePosition));
        if (! relevant (message))
            continue;

        spansUpTo (event.samplePosition < pos ? pos : juce::jmin (event.samplePosition, n));
        apply (message);
    }
    spansUpTo (n);
}
