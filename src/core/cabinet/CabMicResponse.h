#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

namespace zorvamp
{
// The two virtual cabinet microphones: their parameters and a snapshot of their settings.
class CabMicResponse
{
public:
    // Microphone m finds type, distance, position and off-axis at 4m..4m+3 and its level at 10+m.
    static constexpr std::array<const char*, 15> ids { "cabMic1Type",     "cabMic1Distance", "cabMic1Position",
                                                       "cabMic1OffAxis",  "cabMic2Type",     "cabMic2Distance",
                                                       "cabMic2Position", "cabMic2OffAxis",  "cabMic2Enabled",
                                                       "cabMicStereo",    "cabMic1Level",    "cabMic2Level",
                                                       "cabMic1Phase",    "cabMic2Phase",    "cabMic1Enabled" };

    static constexpr std::array<const char*, 6> typeNames { "57", "MD421", "121", "M160", "U87", "KM84" };

    struct Settings
    {
        std::array<int, 2> type { 0, 2 };
        std::array<float, 2> distance { 0.0f, 0.0f };
        std::array<float, 2> position { 0.9f, 0.5f };
        std::array<float, 2> level { 0.0f, 0.0f };
        std::array<bool, 2> offAxis { false, false };
        std::array<bool, 2> phase { false, false };
        bool mic2Enabled = false;
        bool stereo = false;

        bool operator== (const Settings& other) const noexcept;
        bool operator!= (const Settings& other) const noexcept { return ! (*this == other); }
    };

    static void addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout);
    static void addPhaseParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout);
    static void addEnableParameter (juce::AudioProcessorValueTreeState::ParameterLayout& layout);

    void bind (juce::AudioProcessorValueTreeState& tree);

    // Safe from any thread: reads the bound atomics only.
    Settings readSettings() const noexcept;

private:
    std::array<const std::atomic<float>*, ids.size()> values {};
};
} // namespace zorvamp
