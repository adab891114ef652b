/*
 * Loads models that hold several submodels and checks which one runs for a requested size, whether
 * its history survives a repeated choice, and which documents are refused. SetSlimmableSize turns
 * a size into an active index, and the blocks processed afterwards are expected to come from that
 * submodel. The load checks build their documents in memory from one small fixture, varying only
 * bounds and sample rates.
 */
#include "neural/NeuralFixtures.h"

#include "neural/container.h"
#include "neural/model.h"

#include <gtest/gtest.h>

namespace
{
using kav::test::load_fixture;
using kav::test::run_blocks;
using neural::container::ContainerModel;
using nlohmann::json;

// Each submodel of the fixture outputs a constant that names it: 0.1, 0.2, 0.3.
float level_of (neural::DSP& model)
{
    // Only the last sample of one 8-frame block is compared; the input level does not matter,
    // since the output is constant.
    return run_blocks (model, std::vector<float> (8, 0.3f), 8).back();
}

TEST (Container, SizesSelectSubmodelsByExclusiveBounds)
{
    auto model = neural::get_dsp (load_fixture ("container_levels.nmod"), neural::DspLoadOptions { false });
    // A second view of the object that model owns; the cast throws if the loader returned another
    // type.
    auto& container = dynamic_cast<ContainerModel&> (*model);
    // Three submodels give two breakpoints: the last one's bound is left out, as nothing lies
    // above it.
    EXPECT_EQ (container.GetSlimmableSizeBreakpoints(), (std::vector<double> { 0.3, 0.6 }));
    EXPECT_EQ (container.GetActiveIndex(), 2u); // the largest until a size is chosen
    container.Reset (48000.0, 8);

    struct Case
    {
        double size;
        size_t index;
        float level;
    };
    // A size equal to a bound belongs to the next submodel, so 0.3 gives index 1 while 0.59 is
    // still below 0.6. Sizes outside 0..1 are accepted and end up at the first or last submodel.
    const Case cases[] = { { 0.0, 0, 0.1f }, { 0.3, 1, 0.2f }, { 0.99, 2, 0.3f }, { 1.0, 2, 0.3f },
                           { 5.0, 2, 0.3f }, { -1.0, 0, 0.1f }, { 0.59, 1, 0.2f } };
    for (const auto& c : cases)
    {
        dynamic_cast<neural::SlimmableModel&> (*model).SetSlimmableSize (c.size);
        EXPECT_EQ (container._get_index_for_slimmable_size (c.size), c.index) << c.size;
        EXPECT_EQ (container.GetActiveIndex(), c.index) << c.size;
        EXPECT_FLOAT_EQ (level_of (*model), c.level) << c.size;
    }
}

TEST (Container, ChoosingTheActiveSubmodelAgainKeepsItsHistory)
{
    auto document = load_fixture ("container_small_large.nmod");
    auto model = neural::get_dsp (document, neural::DspLoadOptions { false });
    auto& container = dynamic_cast<ContainerModel&> (*model);
    container.SetSlimmableSize (0.0);
    container.Reset (48000.0, 64);
    // The smallest submodel loaded by itself serves as the reference: it gets the same signal but
    // no size calls.
    auto alone = neural::get_dsp (document.at ("config").at ("submodels").at (0).at ("model"),
                                  neural::DspLoadOptions { false });
    alone->Reset (48000.0, 64);

    const auto signal = kav::test::test_signal (256, 4);
    const auto first = run_blocks (*model, signal, 64);
    container.SetSlimmableSize (0.25); // same submodel: no reset
    const auto second = run_blocks (*model, signal, 64);
    // This output is dropped on purpose. The run only brings the reference to the same history as
    // the container, so that the next line compares second blocks with second blocks.
    run_blocks (*alone, signal, 64);
    EXPECT_EQ (second, run_blocks (*alone, signal, 64));
    // Guards the test itself: if both passes sounded alike, a lost history would go unnoticed
    // above.
    EXPECT_NE (first, second);

    container.SetPrewarmOnReset (true);
    EXPECT_TRUE (container.GetPrewarmOnReset());
}

TEST (Container, ConstructionChecks)
{
    // A negative rate stands for a document without the "sample_rate" key, here and in the
    // container builder below. The key has to be erased here because the fixture may bring its
    // own.
    auto submodel = [] (double max_value, double rate) {
        auto document = load_fixture ("a2_c3_level1.nmod");
        if (rate < 0.0)
            document.erase ("sample_rate");
        else
            document["sample_rate"] = rate;
        return json { { "max_value", max_value }, { "model", document } };
    };
    auto container = [] (std::vector<json> submodels, double rate) {
        json document { { "version", "0.5.4" },
                        { "architecture", "SlimmableContainer" },
                        { "config", { { "submodels", submodels } } },
                        { "weights", json::array() } };
        if (rate >= 0.0)
            document["sample_rate"] = rate;
        return document;
    };
    struct Case
    {
        const char* name;
        json document;
        const char* message; // nullptr: loads
    };
    const Case cases[] = {
        { "single", container ({ submodel (1.0, 48000) }, 48000), nullptr },
        { "equal bounds", container ({ submodel (0.5, 48000), submodel (0.5, 48000), submodel (1.0, 48000) }, 48000),
          "ContainerModel: submodels must be sorted by ascending max_value" },
        { "last below 1", container ({ submodel (0.2, 48000), submodel (0.8, 48000) }, 48000),
          "ContainerModel: last submodel max_value must be >= 1.0" },
        { "rate mismatch", container ({ submodel (1.0, 44100) }, 48000),
          "ContainerModel: submodel sample rate mismatch (expected 48000, got 44100)" },
        { "fractional rate", container ({ submodel (1.0, 44100.5) }, 48000),
          "ContainerModel: submodel sample rate mismatch (expected 48000, got 44100.5)" },
        { "submodel without rate", container ({ submodel (1.0, -1) }, 48000), nullptr },
        { "container without rate", container ({ submodel (0.5, 44100), submodel (1.0, 96000) }, -1), nullptr },
        { "no submodels", container ({}, 48000), "SlimmableContainer: 'submodels' must be a non-empty array" },
    };
    for (const auto& c : cases)
    {
        try
        {
            auto model = neural::get_dsp (c.document);
            // Loading succeeded, so a row that expects a message fails here, under its name.
            EXPECT_EQ (c.message, nullptr) << c.name;
            auto& slimmable = dynamic_cast<ContainerModel&> (*model);
            if (std::string (c.name) == "single")
            {
                // With one submodel there is nothing to choose between: no breakpoints, and even
                // size 0 selects index 0.
                EXPECT_TRUE (slimmable.GetSlimmableSizeBreakpoints().empty());
                slimmable.SetSlimmableSize (0.0);
                EXPECT_EQ (slimmable.GetActiveIndex(), 0u);
            }
        }
        catch (const std::runtime_error& e)
        {
            // A row that should have loaded stops the test here and prints the reason, before its
            // null message is used as the expected text.
            ASSERT_NE (c.message, nullptr) << c.name << ": " << e.what();
            EXPECT_STREQ (e.what(), c.message) << c.name;
        }
    }
}

} // namespace
