/*
 * Checks what a model document goes through on its way to a playable model: the version test, the
 * lookup of a parser by architecture name, the reading of metadata and sample rate, and the load
 * options. Most tests take a known good fixture, change one or two entries and compare the loaded
 * model, or the exact error text, with what is expected. The parser registry is shared by the
 * whole process, and the prewarm default by the thread, so a test must leave both as it found
 * them.
 */
#include "neural/NeuralFixtures.h"

#include "neural/model.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
using kav::test::load_fixture;
using nlohmann::json;

const std::string kPartial = "Model config is a partially-supported version 0.7.2. Continuing with partial support.\n";

TEST (ModelLoading, VersionTable)
{
    struct Case
    {
        const char* version;
        int support; // 0 unsupported, 1 partly, 2 fully
    };
    // Components are compared as numbers, so 00.06.00 counts as 0.6.0, while a missing component,
    // a prefix, a trailing space or a suffix makes the version unsupported.
    const Case cases[] = {
        { "0.5.0", 2 },  { "0.6.9", 2 },  { "0.7.0", 2 },   { "00.06.00", 2 }, { "0.7.2", 1 },
        { "0.8.0", 0 },  { "1.0.0", 0 },  { "0.4.9", 0 },   { "0.6", 0 },      { "v0.6.0", 0 },
        { "0.6.0 ", 0 }, { "0.6.0-beta", 0 }, { "", 0 },
    };
    auto document = load_fixture ("a2_c3_constant.nmod");
    for (const auto& c : cases)
    {
        EXPECT_EQ (neural::is_version_supported (c.version), c.support) << c.version;
        document["version"] = c.version;
        // Capture starts before the load and ends after the catch, so both a refusal and a success
        // reach GetCapturedStderr and the next pass can capture again.
        testing::internal::CaptureStderr();
        try
        {
            neural::get_dsp (document);
            EXPECT_NE (c.support, 0) << c.version;
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_EQ (c.support, 0) << c.version;
            EXPECT_EQ (e.what(), "Model config is an unsupported version " + std::string (c.version) + ".");
        }
        const auto warnings = testing::internal::GetCapturedStderr();
        // A partly supported file warns once reading the top level and once building.
        EXPECT_EQ (warnings, c.support == 1 ? kPartial + kPartial : std::string()) << c.version;
    }
}

TEST (ModelLoading, VersionComponentsOutOfRange)
{
    EXPECT_EQ (neural::ParseVersion ("12.3.45"), std::make_tuple (12, 3, 45));
    try
    {
        // The middle number is digits only but does not fit a 32-bit int, so it is reported as out
        // of range instead of counting as merely unsupported.
        neural::is_version_supported ("0.999999999999.0");
        ADD_FAILURE();
    }
    catch (const std::out_of_range& e)
    {
        EXPECT_STREQ (e.what(), "Version string out of range: 0.999999999999.0");
    }
    EXPECT_THROW (neural::register_version_support_checker (nullptr), std::invalid_argument);
}

TEST (ModelLoading, RegistryRefusesUnknownAndDuplicateNames)
{
    auto document = load_fixture ("a2_c3_constant.nmod");
    // Differs from the registered name only in the case of one letter, which shows that the lookup
    // is case-sensitive.
    document["architecture"] = "Wavenet";
    try
    {
        neural::get_dsp (document);
        ADD_FAILURE();
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ (e.what(), "No config parser registered for architecture: Wavenet");
    }

    auto& registry = neural::ConfigParserRegistry::instance();
    try
    {
        // This parser returns null on purpose: had it replaced the first one, the load at the end
        // of the test could not succeed.
        registry.registerParser ("WaveNet", [] (const json&, double) -> std::unique_ptr<neural::ModelConfig> {
            return nullptr;
        });
        ADD_FAILURE();
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ (e.what(), "Config parser already registered for: WaveNet");
    }
    document["architecture"] = "WaveNet";
    EXPECT_NO_THROW (neural::get_dsp (document)); // the first registration still serves
}

TEST (ModelLoading, TopLevelMetadataAndRate)
{
    auto document = load_fixture ("a2_c3_constant.nmod");
    // A null level counts as not given, and an unknown key does no harm.
    document["metadata"] = { { "loudness", -18.5 }, { "input_level_dbu", nullptr }, { "other", "ignored" } };
    // Without a rate in the document the model reports -1 as its expected rate.
    document.erase ("sample_rate");
    neural::dspData data;
    auto model = neural::get_dsp (document, data);
    EXPECT_EQ (model->GetLoudness(), -18.5);
    EXPECT_FALSE (model->HasInputLevel());
    EXPECT_FALSE (model->HasOutputLevel());
    EXPECT_EQ (model->mExpectedSampleRate, -1.0);
    EXPECT_EQ (data.weights.size(), 1871u); // the caller's record keeps the parsed weights
    EXPECT_EQ (data.architecture, "WaveNet");

    // Replaces the whole metadata object, and gives the level and the rate as integers to show
    // that they are read as doubles.
    document["metadata"] = { { "output_level_dbu", 4 } };
    document["sample_rate"] = 44100;
    model = neural::get_dsp (document);
    EXPECT_EQ (model->GetOutputLevel(), 4.0);
    EXPECT_EQ (model->mExpectedSampleRate, 44100.0);

    try
    {
        neural::get_dsp (std::filesystem::path ("/nonexistent/model.nmod"));
        ADD_FAILURE();
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ (e.what(), "Config file doesn't exist!\n");
    }
    EXPECT_NO_THROW (neural::get_dsp (std::filesystem::path (KAV_MODEL_FIXTURES_DIR) / "a2_c3_level1.nmod"));
}

TEST (ModelLoading, PrewarmOptionSetsTheModelAndLeavesTheThreadDefault)
{
    const auto document = load_fixture ("container_levels.nmod");
    for (const bool flag : { false, true })
    {
        // The thread default is set opposite to the option, so the first model can only get its
        // flag from the option. The second load leaves the option unset and must still see the
        // default, which shows that the first load did not change it.
        const neural::ScopedPrewarmOnResetDefault outside (! flag);
        auto model = neural::get_dsp (document, neural::DspLoadOptions { flag });
        EXPECT_EQ (model->GetPrewarmOnReset(), flag);
        neural::DspLoadOptions keep;
        EXPECT_EQ (neural::get_dsp (document, keep)->GetPrewarmOnReset(), ! flag);
    }
}

} // namespace
