#pragma once

#include "core/PluginProcessor.h"

#include <gtest/gtest.h>

// Small helpers for driving a processor the way a host does.
namespace kavtest
{
// Sets a parameter to a plain value (in its own range), with notification, as automation does.
inline void setParameter (KAVAMPAudioProcessor& processor, const char* id, float plainValue)
{
    auto* parameter = processor.parameters.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

inline float rawValue (KAVAMPAudioProcessor& processor, const char* id)
{
    return processor.parameters.getRawParameterValue (id)->load();
}

inline bool setLayout (KAVAMPAudioProcessor& processor, int inputs, int outputs)
{
    const auto set = [] (int channels)
    { return channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo(); };
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set (inputs));
    layout.outputBuses.add (set (outputs));
    return processor.setBusesLayout (layout);
}
} // namespace kavtest
