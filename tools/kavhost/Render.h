#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

namespace kavhost
{
struct RenderOptions
{
    double sampleRate = 0.0; // 0: the input file's rate
    int blockSize = 512;
    int channels = 2; // input and output channels of the main buses
    std::vector<std::pair<juce::String, juce::String>> parameterValues;
    juce::File stateIn; // host-side state, as --state-out writes it
    juce::File stateOut;
    juce::File pluginStateIn; // the plug-in's own state, loaded after stateIn
    juce::File pluginStateOut;
    juce::File midiFile;
};

// Renders a WAV file through the plug-in offline, block by block, with the MIDI file's events at
// their sample positions. Returns false with a message on any failure.
bool render (const juce::File& bundle, const juce::File& inputWav, const juce::File& outputWav,
             const RenderOptions& options, juce::String& error);
} // namespace kavhost
