#pragma once

// How much switching a pedal on, at its default knobs, changes the level after the amp and the
// cabinet: the processor at its default settings, at 48 kHz in mono, on plucked strings and
// picked tones at -20 dBFS RMS.

#include "../assets/CalibrationSignal.h"
#include "core/PluginProcessor.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace pedalLevels
{
using Settings = std::vector<std::pair<const char*, float>>;

// One voicing of a pedal: its on switch and the switches that select the voicing.
struct Voicing
{
    const char* name;
    int pedal; // board index
    Settings switches;
};

inline const std::vector<Voicing>& voicings()
{
    static const std::vector<Voicing> all {
        { "Scream", 0, { { "p1On", 1.0f } } },
        { "Scream Focus", 0, { { "p1On", 1.0f }, { "p1Mode", 1.0f } } },
        { "Snarl", 1, { { "p2On", 1.0f } } },
        { "Snarl Orange", 1, { { "p2On", 1.0f }, { "p2Mode", 1.0f } } },
        { "Hyper", 2, { { "p3On", 1.0f } } },
        { "Hyper Square", 2, { { "p3On", 1.0f }, { "p3Mode", 1.0f } } },
        { "Chaos", 3, { { "p4On", 1.0f } } },
        { "Chaos Crush", 3, { { "p4On", 1.0f }, { "p4Mode", 1.0f } } },
        { "Merciless", 4, { { "p5On", 1.0f } } },
        { "OD-X", 5, { { "p6On", 1.0f } } },
        { "OD-X Push", 5, { { "p6On", 1.0f }, { "p6Push", 1.0f } } },
        { "Swole", 6, { { "p7On", 1.0f }, { "p7Scoop", 0.0f } } },
        { "Swole Scoop", 6, { { "p7On", 1.0f } } },
        { "Swole Crunch", 6, { { "p7On", 1.0f }, { "p7Crunch", 1.0f }, { "p7Scoop", 0.0f } } },
        { "Swole Crunch Scoop", 6, { { "p7On", 1.0f }, { "p7Crunch", 1.0f } } },
    };
    return all;
}

inline std::vector<float> material()
{
    const auto signal = levelCalibration::guitarSignal (48000.0, -20.0);
    return { signal.begin(), signal.end() };
}

// The RMS level in dB of the processor's output, past its first 100 ms. With a voicing, its
// pedal plays alone on the board with its output trim moved by trimDb; `chain` sets other
// parameters (the amp and cabinet switches).
inline double levelDb (const ampModelLoading::AssetOpener& models, const std::vector<float>& input,
                       const Voicing* voicing = nullptr, double trimDb = 0.0, const Settings& chain = {})
{
    constexpr int block = 256;
    KAVAMPAudioProcessor processor;
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::mono());
    layout.outputBuses.add (juce::AudioChannelSet::mono());
    processor.setBusesLayout (layout);
    processor.ampModelAssets = models;
    for (const auto& [id, value] : chain)
    {
        auto* parameter = processor.parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }
    if (voicing != nullptr)
    {
        auto* chain = processor.parameters.getParameter ("pedalChain");
        chain->setValueNotifyingHost (chain->convertTo0to1 (static_cast<float> (voicing->pedal + 1)));
        for (const auto& [id, value] : voicing->switches)
        {
            auto* parameter = processor.parameters.getParameter (id);
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        }
    }
    processor.prepareToPlay (48000.0, block);
    // Preparation pushed the knobs; the pedal keeps what it derived until a knob moves.
    if (voicing != nullptr)
        processor.pedalBoard.pedal (voicing->pedal).levelTarget *= static_cast<float> (std::pow (10.0, trimDb / 20.0));

    juce::AudioBuffer<float> buffer (1, block);
    juce::MidiBuffer midi;
    double sum = 0.0;
    size_t counted = 0;
    for (size_t start = 0; start + block <= input.size(); start += block)
    {
        buffer.copyFrom (0, 0, input.data() + start, block);
        processor.processBlock (buffer, midi);
        if (start >= 4800)
            for (int i = 0; i < block; ++i, ++counted)
                sum += static_cast<double> (buffer.getSample (0, i)) * buffer.getSample (0, i);
    }
    return 10.0 * std::log10 (sum / static_cast<double> (counted) + 1e-30);
}
} // namespace pedalLevels
