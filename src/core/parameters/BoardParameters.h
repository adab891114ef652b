#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

// Parameter groups of the editor page, the pedals, the echo, chamber and contour effects and the
// board codes. They keep the namespace of the board they describe.
namespace grisal::dsp
{
namespace ids
{
inline constexpr std::array<const char*, 10> fx3Band { "fx3b31", "fx3b62", "fx3b125", "fx3b250", "fx3b500",
                                                       "fx3b1k", "fx3b2k", "fx3b4k",  "fx3b8k",  "fx3b16k" };
} // namespace ids

void addBoardParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout);
void addPelkPedalParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout);
void addSwoleParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout);

namespace zorvPedals
{
struct ParameterSpec
{
    const char* id;
    const char* name;
    float defaultValue;
    bool isSwitch;
};

inline constexpr std::array<ParameterSpec, 12> parameters { {
    { "p9On", "VOR On", 0.0f, true },
    { "p9Sub", "VOR Sub Octave", 0.5f, false },
    { "p9Up", "VOR Octave Up", 0.5f, false },
    { "p9Dry", "VOR Dry", 0.70710677f, false },
    { "p9Tone", "VOR Tone", 0.5f, false },
    { "p10On", "ZORV Chorus On", 0.0f, true },
    { "p10Level", "ZORV Chorus Level", 1.0f, false },
    { "p10Intensity", "ZORV Chorus Intensity", 0.4f, false },
    { "p10Depth", "ZORV Chorus Depth", 0.5f, false },
    { "p10Rate", "ZORV Chorus Rate", 0.3f, false },
    { "p10Vibrato", "ZORV Chorus Vibrato", 0.0f, true },
    { "p10High", "ZORV Chorus High Sensitivity", 0.0f, true },
} };

void appendParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout);
} // namespace zorvPedals
} // namespace grisal::dsp
