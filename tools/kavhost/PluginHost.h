#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>

namespace kavhost
{
// One instance of a VST3 plug-in, loaded through the framework's VST3 hosting.
class HostedPlugin
{
public:
    static std::unique_ptr<HostedPlugin> load (const juce::File& bundle, double sampleRate, int blockSize,
                                               juce::String& error);

    juce::AudioPluginInstance& instance() noexcept { return *plugin; }
    const juce::PluginDescription& description() const noexcept { return pluginDescription; }

    // By the plug-in's string ID (which the framework's VST3 layer hashes into the host-side
    // number) or by that number itself.
    juce::AudioProcessorParameter* findParameter (const juce::String& id) const;

    // Sets a parameter from a value written as the plug-in displays it. Refuses unknown IDs,
    // values the parameter cannot show and values outside its displayed range.
    bool setParameter (const juce::String& id, const juce::String& valueText, juce::String& error);

    bool supportsLayout (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out) const;

    // Prepares the instance, as a host activates a plug-in, and then lets the message loop run
    // until the host has taken in the latency the plug-in reports (its notice arrives after the
    // activation); false when it had not within two seconds.
    bool activate (double sampleRate, int blockSize);

    // The latency the plug-in itself reports now, asked through its processor interface.
    int pluginLatency() const;

    // The host-side ID the framework's VST3 layer gives a plug-in string ID.
    static juce::String hostIdFor (const juce::String& pluginParameterId);

private:
    HostedPlugin (std::unique_ptr<juce::AudioPluginInstance> instance, juce::PluginDescription description);

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::PluginDescription pluginDescription;
};

// The leading number of a displayed value ("-3.5 dB", "+5 st", "-inf dB"), if it has one.
std::optional<double> leadingNumber (const juce::String& text);

// Name, vendor, version, category, bus layouts, latency and tail when prepared at the given
// rate and block size, and the parameter list (automatable ones unless all are asked for).
juce::String describePlugin (HostedPlugin& plugin, double sampleRate, int blockSize, bool allParameters);
} // namespace kavhost
