/*
 * Checks the processor's parameters as a host reads them: identity and order against the expected
 * table, then defaults, texts, skews, text parsing and the pointers bound to them. GoogleTest
 * builds the fixture anew for each test, so a value set in one cannot reach another. The case
 * tables hold plain units, and the tests convert to and from the host's 0 to 1 scale through the
 * parameter itself, so a changed range shows up here too.
 */
#include "core/PluginProcessor.h"
#include "support/ExpectedParameters.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// Rows missing from a fixed-size table leave value-initialised entries at its end, so a null id at
// the back stops the build before any test compares against it.
static_assert (kavtest::expectedParameters.back().id != nullptr, "the expected table lists all 143 parameters");

class ParameterLayout : public testing::Test
{
protected:
    KAVAMPAudioProcessor processor;

    juce::RangedAudioParameter& parameter (const char* id)
    {
        auto* p = processor.parameters.getParameter (id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }

    // Formats a value without setting it: the plain value is normalised first because getText
    // takes the 0 to 1 scale. The 64 is the longest text allowed.
    juce::String textAt (const char* id, float plainValue)
    {
        auto& p = parameter (id);
        return p.getText (p.convertTo0to1 (plainValue), 64);
    }
};

// The position in getParameters() is compared as well as the id, so inserting or moving a
// parameter fails here even if all ids are still present.
TEST_F (ParameterLayout, ListsEveryParameterOnceInHostOrder)
{
    const auto& params = processor.getParameters();
    // Fatal on a mismatch, because the loop uses the same index for both lists.
    ASSERT_EQ (params.size(), static_cast<int> (kavtest::expectedParameters.size()));

    std::set<juce::String> seen;
    for (int i = 0; i < params.size(); ++i)
    {
        const auto* withId = dynamic_cast<const juce::AudioProcessorParameterWithID*> (params[i]);
        ASSERT_NE (withId, nullptr);
        const auto& expected = kavtest::expectedParameters[static_cast<size_t> (i)];
        EXPECT_EQ (withId->getParameterID(), expected.id) << "position " << i + 1;
        EXPECT_EQ (withId->getName (128), expected.name) << expected.id;
        EXPECT_EQ (withId->getVersionHint(), 1) << expected.id;
        EXPECT_TRUE (withId->isAutomatable()) << expected.id;
        // insert() reports false in its second member when the id is already in the set.
        EXPECT_TRUE (seen.insert (withId->getParameterID()).second) << "duplicate " << expected.id;
    }
}

TEST_F (ParameterLayout, DefaultsAndTheirTexts)
{
    struct Case
    {
        const char* id;
        float defaultValue;
        // Null where the displayed text is not checked.
        const char* text;
    };
    // fxStereo, fxEchoStereo and fxChamberStereo are switched on by the constructor; so are their defaults.
    const Case cases[] {
        { "gate", -66.6f, "-66.60" },
        { "ampProfile", 6.0f, "6.000" },
        { "irChoice", 1.0f, "1" },
        { "irenable", 1.0f, "On" },
        { "fxStereo", 1.0f, "On" },
        { "fxEchoStereo", 1.0f, "On" },
        { "fxChamberStereo", 1.0f, "On" },
        { "fx1PingPong", 1.0f, "On" },
        { "depth", 0.5f, "0.5000" },
        { "eqLowPass", 20000.0f, "20000.0" },
        { "eqHighPass", 20.0f, "20.0" },
        { "fx2Type", 1.0f, "Plate" },
        { "p7Scoop", 1.0f, "On" },
        { "p9Dry", 0.70710677f, "7.1" },
        { "cabMic1Type", 0.0f, "57" },
        { "cabMic2Type", 2.0f, "121" },
        { "cabMic1Position", 0.9f, nullptr },
        { "cabMic2Position", 0.5f, nullptr },
        { "cabMic1Enabled", 1.0f, "On" },
        { "cabMic2Enabled", 0.0f, "Off" },
        { "transpose", 0.0f, "0 st" },
        { "pedalChain", 1.0f, "1" },
        { "pedalBoard", 1.0f, "1" },
        { "pedalSlots", 1.0f, "1" },
        { "uiPage", 1.0f, "1" },
        { "fx1Time", 0.35f, "3.5" },
        { "fx1Mix", 0.3f, "3.0" },
        { "p1Drive", 0.5f, "5" },
        { "p1Level", 0.75f, "7.5" },
        { "cabMic1Level", 0.0f, "0.0 dB" },
        { "dechugBand", 315.0f, nullptr },
        { "deharshBand", 4000.0f, nullptr },
        { "fx1Width", 1.0f, "10.0" },
    };

    for (const auto& c : cases)
    {
        auto& p = parameter (c.id);
        // The default is what a host resets to; the next line checks the value a new processor
        // really holds. Both are compared in plain units, and near 20000 neighbouring floats lie
        // about 0.002 apart, so there the tolerance demands an exact match.
        EXPECT_NEAR (p.convertFrom0to1 (p.getDefaultValue()), c.defaultValue, 1e-4f) << c.id;
        EXPECT_NEAR (p.convertFrom0to1 (p.getValue()), c.defaultValue, 1e-4f) << c.id;
        if (c.text != nullptr)
        {
            EXPECT_EQ (p.getCurrentValueAsText(), c.text) << c.id;
        }
    }
}

TEST_F (ParameterLayout, SkewsPutTheirMidpointsAtMidTravel)
{
    // On the ranges themselves: the parameters would first snap the value to their interval.
    const auto midTravel = [this] (const char* id, float value)
    { return parameter (id).getNormalisableRange().convertTo0to1 (value); };
    EXPECT_NEAR (midTravel ("pre", 0.0f), 0.5f, 1e-6f);
    // About 223.6, so the default of 315 sits above mid-travel, whereas deharshBand's default of
    // 4000 is the midpoint itself.
    EXPECT_NEAR (midTravel ("dechugBand", std::sqrt (50000.0f)), 0.5f, 1e-4f);
    EXPECT_NEAR (midTravel ("deharshBand", 4000.0f), 0.5f, 1e-4f);
}

TEST_F (ParameterLayout, ValueTexts)
{
    struct Case
    {
        const char* id;
        float value;
        const char* text;
    };
    // Ties in the last shown digit go to the even one: 0.125 is 1.25 on the knob and reads 1.2,
    // 0.375 is 3.75 and reads 3.8, and likewise 42.5 gives 42 but 43.5 gives 44. The pedal knob
    // drops a zero decimal where fx1Mix keeps it, and the microphone level reads -inf at -60 dB
    // but a number again at -59.9.
    const Case cases[] {
        { "p1Drive", 0.5f, "5" },
        { "p1Drive", 0.55f, "5.5" },
        { "p1Drive", 1.0f, "10" },
        { "p1Drive", 0.125f, "1.2" },
        { "p1Drive", 0.375f, "3.8" },
        { "fx1Mix", 0.5f, "5.0" },
        { "transpose", 5.0f, "+5 st" },
        { "transpose", 0.0f, "0 st" },
        { "transpose", -12.0f, "-12 st" },
        { "cabMic1Level", -60.0f, "-inf dB" },
        { "cabMic1Level", -59.9f, "-59.9 dB" },
        { "cabMic2Level", 6.0f, "6.0 dB" },
        { "cabMic1Distance", 42.6f, "43" },
        { "cabMic1Distance", 42.5f, "42" },
        { "cabMic2Distance", 43.5f, "44" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (textAt (c.id, c.value), c.text) << c.id << " at " << c.value;

    // Knobs outside the two knob sets keep the framework's own text.
    EXPECT_NE (textAt ("p2Dist", 0.5f), "5");
    // Labels are queried apart from the texts; the level and transpose texts above contain their
    // unit as well.
    EXPECT_EQ (parameter ("cabMic1Level").getLabel(), "dB");
    EXPECT_EQ (parameter ("dechugBand").getLabel(), "Hz");
    EXPECT_EQ (parameter ("transpose").getLabel(), "st");
}

TEST_F (ParameterLayout, KnobTextParsesTenthsAndClamps)
{
    struct Case
    {
        const char* text;
        float value;
    };
    // Typed text is on the knob's 0 to 10 scale, so 7.5 becomes 0.75. 12 would be 1.2 and is held
    // at 1, -3 is held at 0, and text without a number also ends at 0.
    const Case cases[] { { "7.5", 0.75f }, { "7", 0.7f }, { "12", 1.0f }, { "-3", 0.0f }, { "loud", 0.0f } };
    auto& drive = parameter ("p1Drive");
    for (const auto& c : cases)
        EXPECT_NEAR (drive.convertFrom0to1 (drive.getValueForText (c.text)), c.value, 1e-6f) << c.text;
}

TEST_F (ParameterLayout, BoundPointersSeeTheTree)
{
    parameter ("postBypass").setValueNotifyingHost (1.0f);
    // Reads the change back through the expansion's own binding rather than the tree. The dechugOn
    // check beside it shows that the two switches are not bound to the same parameter.
    EXPECT_TRUE (processor.expansion.isOn (zorvamp::ExpansionParameters::postBypass));
    EXPECT_FALSE (processor.expansion.isOn (zorvamp::ExpansionParameters::dechugOn));

    for (size_t pedal = 0; pedal < processor.pedalControls.size(); ++pedal)
        EXPECT_NE (processor.pedalControls[pedal][0], nullptr) << "on switch of pedal " << pedal + 1;
    // Row 4 is pedal 5, which has no parameter at index 5. Such entries stay null, so code walking
    // a row cannot assume that each slot is bound.
    EXPECT_EQ (processor.pedalControls[4][5], nullptr);
}
} // namespace
