// The built-in presets: their documents against the parameter layout, and the category order.
#include "assets/presets/FactoryPresets.h"
#include "core/PluginProcessor.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace
{
// Checks the built-in presets against a fixed order of names, against the recipe file laid over
// the processor's parameter defaults, and against values written out here. Tests get their presets
// from populated(), which fills a new map on each call, and read single parameters with valueIn,
// which searches a preset's state tree by ID. The category test works mainly on hand-made maps,
// since only names matter there.
const char* const tableOrder[] { "BREAKUP",     "FUZZY CRY", "KICKFLIP", "MID GAIN PUNK",
                                 "SIMPLE SONG", "SK8er",     "SPARKLE",  "TIMBERWOLVES" };

// A missing ID is recorded as a failure but does not stop the test; the invalid tree then reads as
// 0. ASSERT cannot be used here because the function returns a value.
float valueIn (const juce::ValueTree& state, const juce::String& id)
{
    const auto entry = state.getChildWithProperty ("id", id);
    EXPECT_TRUE (entry.isValid()) << id;
    return static_cast<float> (static_cast<double> (entry.getProperty ("value")));
}

FactoryPresetMap populated()
{
    FactoryPresetMap map;
    kavamp::factoryPresets::populate (map);
    return map;
}

TEST (FactoryPresets, EightPresetsUnderFactoryInTableOrder)
{
    const auto map = populated();
    ASSERT_EQ (map.size(), 1u);
    const auto& list = map.at ("Factory");
    // The loop indexes tableOrder by the list's length, so a longer list would run past the array.
    ASSERT_EQ (list.size(), std::size (tableOrder));
    for (size_t i = 0; i < list.size(); ++i)
    {
        EXPECT_EQ (list[i].name, tableOrder[i]);
        EXPECT_TRUE (list[i].state.hasType ("PARAMS"));
        // The name is held twice, in the list entry and inside the state, and both must agree.
        EXPECT_EQ (list[i].state.getProperty ("kavampCurrentPresetName").toString(), tableOrder[i]);
    }

    // Populating a filled map appends and does not replace: 8 + 8 gives 16, and index 8 is the
    // first preset of the second run.
    auto twice = populated();
    kavamp::factoryPresets::populate (twice);
    ASSERT_EQ (twice.at ("Factory").size(), 16u);
    EXPECT_EQ (twice.at ("Factory")[8].name, "BREAKUP");
}

// Each document lists every parameter of the layout once, sorted by ID: the recipe's value where
// it gives one, the default elsewhere, as the parameter holds them (single precision, on its step).
TEST (FactoryPresets, DocumentsAreTheRecipeOverTheLayoutDefaults)
{
    KAVAMPAudioProcessor processor;
    std::ifstream recipeFile (KAV_FACTORY_PRESET_RECIPE);
    const auto recipe = nlohmann::json::parse (recipeFile).at ("presets");
    const auto map = populated();
    const auto& list = map.at ("Factory");
    // Recipe and presets are paired by index below, so their lengths must match first.
    ASSERT_EQ (recipe.size(), list.size());

    for (size_t i = 0; i < list.size(); ++i)
    {
        const auto& state = list[i].state;
        const auto& values = recipe[i].at ("values");
        EXPECT_EQ (recipe[i].at ("name").get<std::string>(), list[i].name.toStdString());

        // Equal counts, strictly rising IDs and a successful lookup of each parameter together
        // prove that no ID is missing, doubled or extra.
        ASSERT_EQ (state.getNumChildren(), processor.getParameters().size()) << list[i].name;
        for (int c = 1; c < state.getNumChildren(); ++c)
            EXPECT_LT (state.getChild (c - 1).getProperty ("id").toString(),
                       state.getChild (c).getProperty ("id").toString());

        for (auto* base : processor.getParameters())
        {
            auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (base);
            ASSERT_NE (parameter, nullptr);
            const auto id = parameter->getParameterID();
            // Recipe values are in the parameter's own units, while getDefaultValue is normalised
            // to 0..1 and has to be converted before comparing.
            const auto expected = values.contains (id.toStdString())
                                      ? static_cast<float> (values.at (id.toStdString()).get<double>())
                                      : parameter->convertFrom0to1 (parameter->getDefaultValue());
            const auto& range = parameter->getNormalisableRange();
            // The tolerance grows with the range: a span of 100 allows a difference of 0.0001.
            EXPECT_NEAR (valueIn (state, id), expected, 1.0e-6f * (range.end - range.start))
                << list[i].name << " " << id;
        }
    }
}

// The recipe holds the published values (rounded to the step or to four decimals); a sample from
// every preset, and those all share.
TEST (FactoryPresets, PresetsHoldTheirPublishedValues)
{
    // Written out and not read from the recipe, so a recipe and a preset that change together
    // still fail here.
    const struct
    {
        const char* preset;
        const char* id;
        float value;
    } cases[] {
        { "BREAKUP", "ampProfile", 5.768f },
        { "BREAKUP", "deharshBand", 4839.0f },
        { "FUZZY CRY", "pedalChain", 57.0f },
        { "FUZZY CRY", "p9Sub", 0.256f },
        { "KICKFLIP", "p7Loudness", 0.9601f },
        { "KICKFLIP", "pedalOrder", 6.0f },
        { "MID GAIN PUNK", "input", -0.25f },
        { "MID GAIN PUNK", "cabMic2Position", 0.8138f },
        { "SIMPLE SONG", "cabMic1Type", 5.0f },
        { "SIMPLE SONG", "tight", 0.1056f },
        { "SK8er", "eq_mid", -8.93f },
        { "SK8er", "p5On", 1.0f },
        { "SPARKLE", "pre", -10.8f },
        { "SPARKLE", "pedalChain", 154.0f },
        { "TIMBERWOLVES", "cabMic2Distance", 60.4f },
        { "TIMBERWOLVES", "fx2Type", 2.0f },
    };
    const auto map = populated();
    const auto find = [&map] (const juce::String& name)
    {
        for (const auto& preset : map.at ("Factory"))
            if (preset.name == name)
                return preset.state;
        // An unknown preset name gives an invalid tree, which valueIn then reports as a failure.
        return juce::ValueTree();
    };

    // Relative above 1 and absolute below: 4839 may be off by about 0.048, 0.256 by 0.00001.
    for (const auto& c : cases)
        EXPECT_NEAR (valueIn (find (c.preset), c.id), c.value, 1.0e-5f * std::max (1.0f, std::abs (c.value)))
            << c.preset << " " << c.id;

    for (const auto* name : tableOrder)
    {
        const auto state = find (name);
        EXPECT_EQ (valueIn (state, "fxEchoStereo"), 0.0f) << name;
        EXPECT_EQ (valueIn (state, "fxChamberStereo"), 0.0f) << name;
        // -66.6 has no exact float form, hence the tolerant comparison; the zeros around it are
        // exact.
        EXPECT_FLOAT_EQ (valueIn (state, "gate"), -66.6f) << name;
        EXPECT_EQ (valueIn (state, "transposeon"), 0.0f) << name;
    }
}

TEST (FactoryPresets, CategoryOrderPutsTheTwoHouseNamesFirst)
{
    FactoryPresetMap map;
    // Indexing alone creates the category with an empty preset list, so the order can depend on
    // nothing but the names.
    for (const auto* category : { "Alpha", "Kolvastra Audio", "Factory", "Dunmor Sound" })
        map[category];
    EXPECT_EQ (getOrderedFactoryCategories (map),
               juce::StringArray ({ "Dunmor Sound", "Kolvastra Audio", "Alpha", "Factory" }));

    // The lower-case spelling loses its place at the front, and it sorts after "Factory" because
    // capitals come before small letters.
    map.erase ("Dunmor Sound");
    map["dunmor sound"];
    EXPECT_EQ (getOrderedFactoryCategories (map),
               juce::StringArray ({ "Kolvastra Audio", "Alpha", "Factory", "dunmor sound" }));

    // House names that are not in the map are not added to the result.
    EXPECT_EQ (getOrderedFactoryCategories (populated()), juce::StringArray ({ "Factory" }));
    EXPECT_TRUE (getOrderedFactoryCategories ({}).isEmpty());
}
} // namespace
