/*
 * Looks up, reads and writes the PARAM children of a state tree, each holding an id and a value.
 * Readers go through entryFor and numberFrom, while writers go through entryOrNew, which appends
 * an entry when the lookup fails. sanitiseValues reads and writes in one pass, checking entries
 * against the live parameters' ranges, so it belongs after the repairs that add entries.
 */
#include "core/state/StateTree.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <charconv>
#include <cmath>

namespace kavamp::state
{
namespace
{
const juce::Identifier paramType { "PARAM" };
const juce::Identifier idProperty { "id" };
const juce::Identifier valueProperty { "value" };

// A ValueTree is a handle to shared data, so a property set on the returned entry lands in the
// state itself.
juce::ValueTree entryOrNew (juce::ValueTree& state, const juce::String& id)
{
    auto entry = entryFor (state, id);
    if (! entry.isValid())
    {
        entry = juce::ValueTree (paramType);
        entry.setProperty (idProperty, id, nullptr);
        state.appendChild (entry, nullptr);
    }
    return entry;
}
} // namespace

std::optional<double> numberFrom (const juce::var& value)
{
    double number = 0.0;
    if (value.isString())
    {
        // The text stays in a local because begin and end point into its bytes.
        const auto text = value.toString().trim();
        const char* begin = text.toRawUTF8();
        const char* end = begin + text.getNumBytesAsUTF8();
        // std::from_chars takes a minus sign but no plus, so a leading plus is stepped over:
        // "+3.5" reads as 3.5.
        if (begin != end && *begin == '+')
            ++begin;
        const auto [stop, error] = std::from_chars (begin, end, number);
        // Parsing must reach the end of the text: "12 dB" stops after 12 and is refused, as is
        // "1e999", which overflows a double.
        if (error != std::errc() || stop != end || begin == end)
            return std::nullopt;
    }
    else if (value.isInt() || value.isInt64() || value.isDouble() || value.isBool())
    {
        number = static_cast<double> (value);
    }
    else
    {
        return std::nullopt;
    }
    // std::from_chars also accepts "inf" and "nan" as text, so the finite check covers both
    // branches.
    return std::isfinite (number) ? std::optional<double> (number) : std::nullopt;
}

juce::ValueTree entryFor (const juce::ValueTree& state, const juce::String& id)
{
    for (const auto& child : state)
        if (child.hasType (paramType) && child.getProperty (idProperty).toString() == id)
            return child;
    return {};
}

bool hasValue (const juce::ValueTree& state, const juce::String& id)
{
    return entryFor (state, id).hasProperty (valueProperty);
}

// A result of 0 may mean a stored zero or nothing readable; callers that must tell them apart ask
// hasValue first.
double readValue (const juce::ValueTree& state, const juce::String& id)
{
    const auto entry = entryFor (state, id);
    return entry.isValid() ? numberFrom (entry.getProperty (valueProperty)).value_or (0.0) : 0.0;
}

// Text that is no number still counts as a value here and is kept; sanitiseValues is what replaces
// it.
void ensureValue (juce::ValueTree& state, const juce::String& id, double value)
{
    auto entry = entryOrNew (state, id);
    if (! entry.hasProperty (valueProperty))
        entry.setProperty (valueProperty, value, nullptr);
}

void setValue (juce::ValueTree& state, const juce::String& id, double value)
{
    entryOrNew (state, id).setProperty (valueProperty, value, nullptr);
}

void sanitiseValues (juce::ValueTree& state, const juce::AudioProcessorValueTreeState& parameters)
{
    for (auto entry : state)
    {
        // Entries without a value, and below those with an unknown ID, stay as they are.
        if (! entry.hasType (paramType) || ! entry.hasProperty (valueProperty))
            continue;
        const auto* parameter = parameters.getParameter (entry.getProperty (idProperty).toString());
        if (parameter == nullptr)
            continue;

        // The tree holds plain values but getDefaultValue is normalised to 0..1, hence the
        // conversion. With a range of 0 to 1, a stored 1.7 becomes 1.
        const auto& range = parameter->getNormalisableRange();
        const auto number = numberFrom (entry.getProperty (valueProperty));
        const double value =
            number ? juce::jlimit (static_cast<double> (range.start), static_cast<double> (range.end), *number)
                   : static_cast<double> (parameter->convertFrom0to1 (parameter->getDefaultValue()));
        entry.setProperty (valueProperty, value, nullptr);
    }
}
} // namespace kavamp::state

void ensureBoolParameterInState (juce::ValueTree& state, const juce::String& id)
{
    kavamp::state::ensureValue (state, id, 0.0);
}
