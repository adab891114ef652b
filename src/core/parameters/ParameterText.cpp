/*
 * Supplies the conversions between parameter values and the text shown for them.
 * normalizedKnobAttributes chooses by parameter ID between two sets of 0..1 knobs, both drawn on a
 * 0 to 10 scale, and the other functions return fixed formats for distances, levels and semitones.
 */
#include "core/parameters/ParameterText.h"

#include <cmath>

namespace zorvamp
{
namespace
{
// Built once, on the first call, and then shared. Matching is exact and case-sensitive.
const juce::StringArray& knobIds()
{
    static const juce::StringArray ids { "zivIrodGain", "zivIrodTreble", "zivIrodOutput", "p1Drive",
                                         "p1Tone",      "p1Level",       "p9Sub",         "p9Up",
                                         "p9Dry",       "p9Tone",        "p10Level",      "p10Intensity",
                                         "p10Depth",    "p10Rate",       "dechugAmount",  "deharshAmount" };
    return ids;
}

const juce::StringArray& fxKnobIds()
{
    static const juce::StringArray ids { "fx1Time",  "fx1Feedback", "fx1Tone",  "fx1Mix",    "fx1Width",
                                         "fx2Decay", "fx2Tone",     "fx2Blend", "fx2Shimmer" };
    return ids;
}

// Ties go to even, the rounding the knob texts have always had: a knob at 0.125 shows 1.2.
int roundHalfEven (double x) noexcept
{
    // nearbyint follows the current rounding mode, so ties go to even only while the default mode
    // is in force.
    return static_cast<int> (std::nearbyint (x));
}

juce::String knobText (float value, bool alwaysOneDecimal)
{
    // Rounding to hundredths first makes the whole-number test exact: 0.7071 gives 71 and "7.1",
    // 0.5 gives 50 and "5", or "5.0" with alwaysOneDecimal.
    const auto n = roundHalfEven (juce::jlimit (0.0, 1.0, static_cast<double> (value)) * 100.0);
    if (alwaysOneDecimal || n % 10 != 0)
        return juce::String (n / 10.0, 1);
    return juce::String (n / 10);
}
} // namespace

bool isFxKnob (const juce::String& parameterId)
{
    return fxKnobIds().contains (parameterId);
}

juce::AudioParameterFloatAttributes normalizedKnobAttributes (const juce::String& parameterId)
{
    const bool fx = isFxKnob (parameterId);
    if (! fx && ! knobIds().contains (parameterId))
        return {};

    // The flag is captured by value because the functions outlive this call inside the parameter.
    // Typed text is on the same 0 to 10 scale: "7.5" gives 0.75, "75" is limited to 1, and text
    // without a leading number gives 0.
    return juce::AudioParameterFloatAttributes()
        .withStringFromValueFunction ([fx] (float value, int) { return knobText (value, fx); })
        .withValueFromStringFunction ([] (const juce::String& text)
                                      { return juce::jlimit (0.0f, 1.0f, text.getFloatValue() / 10.0f); });
}

juce::AudioParameterFloatAttributes distanceAttributes()
{
    return juce::AudioParameterFloatAttributes().withStringFromValueFunction (
        [] (float value, int) { return juce::String (roundHalfEven (value)); });
}

juce::AudioParameterFloatAttributes levelAttributes()
{
    // Values at or below -60 read as silence, so -60 shows "-inf dB" and -12 shows "-12.0 dB".
    return juce::AudioParameterFloatAttributes().withLabel ("dB").withStringFromValueFunction (
        [] (float value, int) { return value <= -60.0f ? juce::String ("-inf dB") : juce::String (value, 1) + " dB"; });
}

juce::AudioParameterIntAttributes semitoneAttributes()
{
    // Only positive values need an added sign: 3 shows "+3 st", 0 shows "0 st" and -5 keeps its
    // own minus.
    return juce::AudioParameterIntAttributes().withLabel ("st").withStringFromValueFunction (
        [] (int value, int) { return (value > 0 ? "+" : "") + juce::String (value) + " st"; });
}
} // namespace zorvamp
