// Presets applied to the processor's parameters: what they set, what they keep, what they refuse.
#include "core/state/PresetState.h"
#include "assets/presets/FactoryPresets.h"
#include "assets/presets/PresetDocument.h"
#include "core/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
// Checks how a preset tree changes the processor's live parameters. The fixture gives each test a
// fresh processor, parses preset text into a tree and hands it to applyPresetState with a name.
// The tests then read back plain parameter values, the live state tree and the stored name.
// Parameters are moved off their defaults before the preset is applied, or a reset to the default
// would look the same as no change.
class PresetState : public testing::Test
{
protected:
    float plain (const char* id) { return processor.parameters.getRawParameterValue (id)->load(); }

    // Takes plain units such as -20; setValueNotifyingHost wants 0 to 1, hence the conversion.
    void set (const char* id, float value)
    {
        auto* parameter = processor.parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    bool apply (const juce::String& document, const juce::String& name = "Test")
    {
        // Text that does not parse becomes an invalid tree, so the empty document still reaches
        // applyPresetState and has to be refused there.
        const auto xml = juce::parseXML (document);
        return kavamp::state::applyPresetState (
            processor.parameters, xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree(), name);
    }

    juce::String presetName() { return processor.parameters.state.getProperty ("kavampCurrentPresetName").toString(); }

    KAVAMPAudioProcessor processor;
};

TEST_F (PresetState, UnusableValuesFallBackToDefaultsAndNumbersToTheirRanges)
{
    set ("gate", -20.0f);
    set ("output", 6.0f);
    set ("eq_low", 3.0f);
    set ("input", 1.0f);

    // Texts that are no finite number give the default, while real numbers are clamped: 1e9 for
    // input ends at 24, 99 for irChoice at 4.
    ASSERT_TRUE (apply ("<PARAMS>"
                        "<PARAM id=\"gate\" value=\"nan\"/><PARAM id=\"output\" value=\"-inf\"/>"
                        "<PARAM id=\"eq_low\" value=\"loud\"/><PARAM id=\"input\" value=\"1e9\"/>"
                        "<PARAM id=\"pre\" value=\"-1000\"/><PARAM id=\"eq_mid\" value=\"2.5\"/>"
                        "<PARAM id=\"irChoice\" value=\"99\"/>"
                        "</PARAMS>"));

    EXPECT_FLOAT_EQ (plain ("gate"), -66.6f);
    EXPECT_FLOAT_EQ (plain ("output"), 0.0f);
    EXPECT_FLOAT_EQ (plain ("eq_low"), 0.0f);
    EXPECT_FLOAT_EQ (plain ("input"), 24.0f);
    EXPECT_FLOAT_EQ (plain ("pre"), -24.0f);
    EXPECT_FLOAT_EQ (plain ("eq_mid"), 2.5f);
    EXPECT_FLOAT_EQ (plain ("irChoice"), 4.0f);
    // The live tree holds the values the parameters took, not the preset's text.
    for (const auto* id : { "gate", "output", "eq_low", "input" })
        EXPECT_TRUE (std::isfinite (
            static_cast<double> (processor.parameters.state.getChildWithProperty ("id", id).getProperty ("value"))))
            << id;
}

TEST_F (PresetState, OnlyAParameterStateIsTaken)
{
    set ("gate", -20.0f);
    // Root names are compared with their case, so params is refused just like SETTINGS.
    for (const auto* document : { "<SETTINGS><PARAM id=\"gate\" value=\"-40\"/></SETTINGS>",
                                  "<params><PARAM id=\"gate\" value=\"-40\"/></params>", "" })
        EXPECT_FALSE (apply (document)) << document;

    EXPECT_EQ (processor.parameters.state.getType().toString(), "PARAMS");
    EXPECT_FLOAT_EQ (plain ("gate"), -20.0f);
    EXPECT_FALSE (processor.parameters.state.hasProperty ("kavampCurrentPresetName"));

    // The host state still restores after a refused preset.
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    // The blob holds -20, so moving the gate to -30 makes the restore visible.
    set ("gate", -30.0f);
    processor.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
    EXPECT_FLOAT_EQ (plain ("gate"), -20.0f);
}

TEST_F (PresetState, MissingBoostIsOffAndUnnamedParametersKeepTheirValues)
{
    set ("ampBoost", 1.0f);
    set ("transposeon", 1.0f);
    set ("eq_high", 4.0f);

    ASSERT_TRUE (
        apply ("<PARAMS kavampCurrentPresetName=\"Inside\"><PARAM id=\"gate\" value=\"-50\"/></PARAMS>", "From File"));
    // ampBoost is reset although the preset does not name it; transposeon and eq_high are not
    // named either and stay.
    EXPECT_EQ (plain ("ampBoost"), 0.0f);
    EXPECT_EQ (plain ("transposeon"), 1.0f);
    EXPECT_FLOAT_EQ (plain ("eq_high"), 4.0f);
    EXPECT_FLOAT_EQ (plain ("gate"), -50.0f);
    // The name passed in wins over the one stored in the document.
    EXPECT_EQ (presetName(), "From File");

    // An entry without a value gives the default; the older board code is carried forward.
    ASSERT_TRUE (apply ("<PARAMS><PARAM id=\"ampBoost\"/><PARAM id=\"pedalBoard\" value=\"9\"/></PARAMS>"));
    EXPECT_EQ (plain ("ampBoost"), 0.0f);
    // Board code 9 is 2 + 1 * 7; the chain code gives each slot four bits, so it becomes 2 + 1 *
    // 16 = 18.
    EXPECT_EQ (plain ("pedalChain"), 18.0f);
}

TEST_F (PresetState, AFactoryPresetSetsEveryParameter)
{
    const auto& entry = kavamp::factoryPresets::detail::entries[1];
    const auto preset = kavamp::presetDocument::parse (juce::String::fromUTF8 (entry.document));
    // An invalid tree has no children, and the loop below would then check nothing.
    ASSERT_TRUE (preset.isValid());
    set ("transposeon", 1.0f);
    set ("bypass", 1.0f);

    ASSERT_TRUE (kavamp::state::applyPresetState (processor.parameters, preset, entry.name));
    EXPECT_EQ (presetName(), entry.name);
    for (const auto& child : preset)
    {
        const auto id = child.getProperty ("id").toString();
        EXPECT_EQ (processor.parameters.getRawParameterValue (id)->load(),
                   static_cast<float> (static_cast<double> (child.getProperty ("value"))))
            << id;
    }
    // A ValueTree is a handle to shared data, so a property set on the caller's tree instead of on
    // a copy would show up here.
    EXPECT_FALSE (preset.hasProperty ("customIrPath")) << "the factory tree was changed";
}
} // namespace
