/*
 * Turns the rows of the specs table into layout parameters and later collects the tree's live
 * value pointers for the same rows, so one row index serves both.
 */
#include "core/parameters/ExpansionParameters.h"

#include "core/parameters/ParameterFactory.h"
#include "core/parameters/ParameterText.h"

#include <cmath>

namespace zorvamp
{
using namespace kavamp::params;

namespace
{
// Puts the geometric mean of the range at mid-travel.
float geometricMidSkew (float minimum, float maximum) noexcept
{
    // Solves p^skew = 0.5, where p is the mean's linear position. For 1000 to 16000 the mean is
    // 4000, p is 3000 / 15000 = 0.2 and the skew about 0.43. The minimum must be above 0 and below
    // the maximum.
    return -0.6931472f / std::log ((std::sqrt (minimum * maximum) - minimum) / (maximum - minimum));
}
} // namespace

void ExpansionParameters::add (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    for (int row = 0; row < numRows; ++row)
    {
        const auto& spec = specs[static_cast<size_t> (row)];
        // After the switches, a maximum above 1 marks a frequency row in whole Hz. The remaining
        // rows become 0..1 knobs, whose range comes from makeKnob and not from the row.
        if (isSwitch (row))
            layout.add (makeSwitch (spec.id, spec.name, spec.defaultValue > 0.5f));
        else if (spec.maximum > 1.0f)
            layout.add (makeFloat (spec.id, spec.name,
                                   { spec.minimum, spec.maximum, 1.0f, geometricMidSkew (spec.minimum, spec.maximum) },
                                   spec.defaultValue, juce::AudioParameterFloatAttributes().withLabel ("Hz")));
        else
            layout.add (makeKnob (spec.id, spec.name, spec.defaultValue));
    }
}

void ExpansionParameters::bind (juce::AudioProcessorValueTreeState& tree)
{
    // The tree gives null for an ID it does not hold, and value() does not check, so the tree's
    // layout must have gone through add().
    for (size_t row = 0; row < specs.size(); ++row)
        values[row] = tree.getRawParameterValue (specs[row].id);
}
} // namespace zorvamp
