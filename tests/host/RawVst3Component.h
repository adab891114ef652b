#pragma once

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>

#include <memory>
#include <string>

// The plug-in's audio component driven through the format's own interfaces, without the
// framework's hosting in between, so a test can hand it the bus buffers any host might: more or
// fewer channels than it agreed to, or null channel pointers.
class RawVst3Component
{
public:
    // Loads the bundle's module and creates its audio component; null with the reason on failure.
    static std::unique_ptr<RawVst3Component> load (const std::string& bundlePath, std::string& error);
    ~RawVst3Component();

    // Agrees one main input and one main output bus of the given channel counts (1 or 2), then
    // activates both buses and starts processing.
    bool start (int inputChannels, int outputChannels, double sampleRate, int maxBlock);

    // One process call with the given host buffers, 32-bit samples.
    bool process (Steinberg::Vst::AudioBusBuffers& input, Steinberg::Vst::AudioBusBuffers& output, int numSamples);

    RawVst3Component (const RawVst3Component&) = delete;
    RawVst3Component& operator= (const RawVst3Component&) = delete;

private:
    RawVst3Component() = default;

    void* module = nullptr;
    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    bool active = false;
};
