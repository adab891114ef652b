/*
 * Keeps one table of controls from which the layout is built and the live values are read. The Row
 * enumerators index both specs and the bound pointers, so enumerators and rows must stay in the
 * same order, with new ones placed before numRows. The static add describes the parameters before
 * a tree exists; bind must then run on the finished tree before value or isOn is called.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

namespace zorvamp
{
// Delay, post-dynamics and reverb controls added after the first releases.
class ExpansionParameters
{
public:
    struct Spec
    {
        const char* id;
        const char* name;
        float defaultValue;
        float minimum;
        float maximum;
    };

    enum Row
    {
        fx1Mod,
        fx1Lofi,
        postBypass,
        dechugOn,
        dechugBand,
        dechugAmount,
        deharshOn,
        deharshBand,
        deharshAmount,
        fx2Dark,
        fx2Reverse,
        numRows
    };

    static constexpr std::array<Spec, numRows> specs { {
        { "fx1Mod", "Delay Mod", 0.0f, 0.0f, 1.0f },
        { "fx1Lofi", "Delay LoFi", 0.0f, 0.0f, 1.0f },
        { "postBypass", "Post Bypass", 0.0f, 0.0f, 1.0f },
        { "dechugOn", "Dechugger On", 0.0f, 0.0f, 1.0f },
        { "dechugBand", "Dechugger Band", 315.0f, 100.0f, 500.0f },
        { "dechugAmount", "Dechugger Compression", 0.0f, 0.0f, 1.0f },
        { "deharshOn", "Deharsher On", 0.0f, 0.0f, 1.0f },
        { "deharshBand", "Deharsher Band", 4000.0f, 1000.0f, 16000.0f },
        { "deharshAmount", "Deharsher Amount", 0.0f, 0.0f, 1.0f },
        { "fx2Dark", "Reverb Dark", 0.0f, 0.0f, 1.0f },
        { "fx2Reverse", "Reverb Reverse", 0.0f, 0.0f, 1.0f },
    } };

    static constexpr bool isSwitch (int row) noexcept
    {
        return row == fx1Mod || row == fx1Lofi || row == postBypass || row == dechugOn || row == deharshOn
               || row == fx2Dark || row == fx2Reverse;
    }

    static void add (juce::AudioProcessorValueTreeState::ParameterLayout& layout);

    void bind (juce::AudioProcessorValueTreeState& tree);

    // Reads the real value rather than the 0..1 position, so dechugBand gives 315 at its default.
    float value (Row row) const noexcept { return values[static_cast<size_t> (row)]->load (std::memory_order_relaxed); }
    bool isOn (Row row) const noexcept { return value (row) > 0.5f; }

private:
    // Null until bind has run. The atomics belong to the tree, which must outlive the reads.
    std::array<const std::atomic<float>*, numRows> values {};
};
} // namespace zorvamp
