/*
 * Registers the two microphones' parameters and turns their live values into one clamped Settings
 * snapshot. The three add functions put parameters into a layout; bind then looks up each id in
 * the finished tree, and readSettings loads the values found there. Ids and bound values share the
 * same slot numbers, so the order of ids must not change without the arithmetic here.
 */
#include "core/cabinet/CabMicResponse.h"

#include "core/parameters/ParameterFactory.h"
#include "core/parameters/ParameterText.h"

#include <cmath>

namespace zorvamp
{
using namespace kavamp::params;

namespace
{
// Positions in both ids and values. Level and phase are pairs: microphone 2 sits one slot after
// microphone 1.
enum Slot
{
    mic1Type = 0,
    mic2Enabled = 8,
    micStereo = 9,
    mic1Level = 10,
    mic1Phase = 12,
    mic1Enabled = 14,
};
} // namespace

bool CabMicResponse::Settings::operator== (const Settings& other) const noexcept
{
    // Floats are compared exactly, so the smallest change of a control counts as a different
    // setting.
    return type == other.type && distance == other.distance && position == other.position && level == other.level
           && offAxis == other.offAxis && phase == other.phase && mic2Enabled == other.mic2Enabled
           && stereo == other.stereo;
}

void CabMicResponse::addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    const juce::StringArray types (typeNames.data(), static_cast<int> (typeNames.size()));
    const Settings defaults;

    for (int mic = 0; mic < 2; ++mic)
    {
        const auto prefix = "Cab Mic " + juce::String (mic + 1) + " ";
        // Field 2 of the second microphone is entry 4 * 1 + 2 = 6, cabMic2Position.
        const auto id = [mic] (int field) { return juce::String (ids[static_cast<size_t> (4 * mic + field)]); };
        const auto m = static_cast<size_t> (mic);

        layout.add (
            std::make_unique<juce::AudioParameterChoice> (idOf (id (0)), prefix + "Type", types, defaults.type[m]));
        layout.add (makeFloat (id (1), prefix + "Distance", { 0.0f, 100.0f, 0.1f, 1.0f }, 0.0f, distanceAttributes()));
        layout.add (makeFloat (id (2), prefix + "Cap / Edge", { 0.0f, 1.0f, 0.0f, 1.0f }, defaults.position[m]));
        layout.add (makeSwitch (id (3), prefix + "Off Axis", false));
    }

    layout.add (makeSwitch (ids[mic2Enabled], "Cab Mic 2 Enabled", false),
                makeSwitch (ids[micStereo], "Cab Mic Stereo", false));

    for (int mic = 0; mic < 2; ++mic)
        layout.add (makeFloat (ids[static_cast<size_t> (mic1Level + mic)],
                               "Cab Mic " + juce::String (mic + 1) + " Level", { -60.0f, 6.0f, 0.1f, 1.0f }, 0.0f,
                               levelAttributes()));
}

void CabMicResponse::addPhaseParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    for (int mic = 0; mic < 2; ++mic)
        layout.add (makeSwitch (ids[static_cast<size_t> (mic1Phase + mic)],
                                "Cab Mic " + juce::String (mic + 1) + " Phase Invert", false));
}

void CabMicResponse::addEnableParameter (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    layout.add (makeSwitch (ids[mic1Enabled], "Cab Mic 1 Enabled", true));
}

void CabMicResponse::bind (juce::AudioProcessorValueTreeState& tree)
{
    // The tree returns null for an id its layout lacks; readSettings then uses a fallback.
    for (size_t i = 0; i < ids.size(); ++i)
        values[i] = tree.getRawParameterValue (ids[i]);
}

CabMicResponse::Settings CabMicResponse::readSettings() const noexcept
{
    Settings s;
    // Each value is loaded on its own, so a snapshot taken during a change may mix old and new
    // settings.
    const auto read = [this] (size_t slot, float fallback)
    { return values[slot] != nullptr ? values[slot]->load (std::memory_order_relaxed) : fallback; };

    for (size_t mic = 0; mic < 2; ++mic)
    {
        const auto base = 4 * mic;
        // Rounded rather than truncated: 2.9999 selects type 3, not 2. The limit keeps the index
        // within typeNames.
        s.type[mic] =
            juce::jlimit (0, 5, static_cast<int> (std::nearbyint (read (base, static_cast<float> (s.type[mic])))));
        s.distance[mic] = juce::jlimit (0.0f, 100.0f, read (base + 1, s.distance[mic]));
        s.position[mic] = juce::jlimit (0.0f, 1.0f, read (base + 2, s.position[mic]));
        s.offAxis[mic] = read (base + 3, 0.0f) > 0.5f;
        s.level[mic] = juce::jlimit (-60.0f, 6.0f, read (mic1Level + mic, s.level[mic]));
        s.phase[mic] = read (mic1Phase + mic, 0.0f) > 0.5f;
    }
    s.mic2Enabled = read (mic2Enabled, 0.0f) > 0.5f;
    s.stereo = read (micStereo, 0.0f) > 0.5f;

    // With microphone 1 switched off, microphone 2 plays alone in its place.
    if (values[mic1Enabled] != nullptr && values[mic1Enabled]->load (std::memory_order_relaxed) <= 0.5f
        && s.mic2Enabled)
    {
        // All six per-microphone settings move together, and mic2Enabled is cleared so the same
        // microphone is not counted twice. With both switched off this branch is skipped and
        // microphone 1 stays in the snapshot.
        s.type[0] = s.type[1];
        s.distance[0] = s.distance[1];
        s.position[0] = s.position[1];
        s.level[0] = s.level[1];
        s.offAxis[0] = s.offAxis[1];
        s.phase[0] = s.phase[1];
        s.mic2Enabled = false;
    }
    return s;
}
} // namespace zorvamp
