/*
 * Exercises the loading of three-position amp model windows and the store that hands them to the
 * audio thread. The loader tests pass a request, an optional previous window and an asset opener
 * to the builder, then compare the recorded opens, the model objects and the logged lines. Models
 * are told apart by their output on a silent sample, which is 0.1 times their position. The store
 * test stands in for the audio thread by calling markCompleted itself, and watches through weak
 * pointers when a replaced window is freed.
 */
#include "core/amp/AmpModelLoader.h"
#include "core/amp/AmpWindowStore.h"

#include "neural/dsp.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
// juce::File expects an absolute path here, so KAV_MODEL_FIXTURES_DIR has to expand to one.
juce::File fixture (const juce::String& name)
{
    return juce::File (KAV_MODEL_FIXTURES_DIR).getChildFile (name);
}

// Serves every bank and boost from the per-position fixtures and remembers what was opened.
struct FixtureAssets
{
    // Holds names in the order of the requests, including those that then fail, so a test can
    // check both what was loaded and what was reused.
    std::vector<std::string> opened;
    std::set<std::string> missing;
    // Maps an asset name to the bytes served in place of its fixture; a name that is also in
    // `missing` still fails, because that set is checked first.
    std::map<std::string, std::string> replaced;

    // The returned function captures `this`, so the object must outlive it and stay at the same
    // address.
    ampModelLoading::AssetOpener opener()
    {
        return [this] (const juce::String& name) -> std::unique_ptr<juce::InputStream>
        {
            const auto asset = name.toStdString();
            opened.push_back (asset);
            if (missing.count (asset) != 0)
                return nullptr;
            // The final `true` makes the stream keep its own copy of the bytes, so it does not
            // depend on the map entry afterwards.
            if (const auto it = replaced.find (asset); it != replaced.end())
                return std::make_unique<juce::MemoryInputStream> (it->second.data(), it->second.size(), true);
            // Taking only the digits after "amp" drops the bank and boost letters: "bampb07.nmod"
            // leaves "b07.nmod", then "07", and opens "amp_position7.nmod".
            const auto position = name.fromFirstOccurrenceOf ("amp", false, false).retainCharacters ("0123456789");
            return fixture ("amp_position" + juce::String (position.getIntValue()) + ".nmod").createInputStream();
        };
    }
};

// JUCE does not own the current logger, so the destructor must unregister this one before it goes
// away. It sets null rather than restoring an earlier logger, so two of these must not be nested.
struct CapturedLog : juce::Logger
{
    juce::StringArray lines;
    CapturedLog() { juce::Logger::setCurrentLogger (this); }
    ~CapturedLog() override { juce::Logger::setCurrentLogger (nullptr); }
    void logMessage (const juce::String& message) override { lines.add (message); }
};

// Runs one zero sample through the model in place, the same buffer being input and output. What
// comes back is the model's constant on silence, which identifies the fixture it was built from.
float outputOf (neural::DSP& model)
{
    float sample = 0.0f;
    float* channel = &sample;
    model.process (&channel, &channel, 1);
    return sample;
}

ampModelLoading::WindowRequest request (int centre, bool bank = false, bool boost = false, bool loadRight = false)
{
    return { centre, bank, boost, loadRight, 48000.0, 512 };
}
} // namespace

TEST (AmpModelWindow, CentresPositionsAndAssetNames)
{
    // Values round to the nearest position and are then held within 1 to 9: 0.2 would round to 0
    // and becomes 1, 12 becomes 9. The 8.5 case rules out rounding halves to even, which would
    // give 8. NaN has no nearest position and falls back to 1.
    const std::pair<float, int> centres[] { { 0.2f, 1 }, { 1.0f, 1 }, { 1.49f, 1 }, { 1.5f, 2 },
                                            { 8.5f, 9 }, { 9.0f, 9 }, { 12.0f, 9 }, { NAN, 1 } };
    for (const auto& [value, centre] : centres)
        EXPECT_EQ (ampWindowCenterForValue (value), centre) << value;

    // At the ends the window shifts inwards instead of shrinking, so it still has three distinct
    // positions. Centres 1 and 2 therefore share one window, and 9 gives 7, 8, 9.
    EXPECT_EQ (ampWindowIndicesForCenter (1), (std::array<int, 3> { 1, 2, 3 }));
    EXPECT_EQ (ampWindowIndicesForCenter (2), (std::array<int, 3> { 1, 2, 3 }));
    EXPECT_EQ (ampWindowIndicesForCenter (5), (std::array<int, 3> { 4, 5, 6 }));
    EXPECT_EQ (ampWindowIndicesForCenter (9), (std::array<int, 3> { 7, 8, 9 }));

    // The arguments are position, bank and boost. The bank puts a "b" before "amp", the boost one
    // after it, and the position is padded to two digits.
    EXPECT_EQ (ampModelAssetName (1, false, false), "amp01.nmod");
    EXPECT_EQ (ampModelAssetName (9, false, true), "ampb09.nmod");
    EXPECT_EQ (ampModelAssetName (3, true, false), "bamp03.nmod");
    EXPECT_EQ (ampModelAssetName (7, true, true), "bampb07.nmod");
}

TEST (AmpModelWindow, BuildsWindowsAndReusesSharedPositions)
{
    FixtureAssets assets;
    // With no previous window there is nothing to reuse, so all three positions are opened, lowest
    // first.
    const auto first = ampModelLoading::buildAmpModelWindow (request (4), nullptr, assets.opener());
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (assets.opened, (std::vector<std::string> { "amp03.nmod", "amp04.nmod", "amp05.nmod" }));
    for (const auto& slot : first->slots)
    {
        ASSERT_NE (slot.left, nullptr);
        EXPECT_EQ (slot.right, nullptr);
        EXPECT_NEAR (outputOf (*slot.left), 0.1f * static_cast<float> (slot.position), 1e-6f);
        EXPECT_EQ (slot.left->GetExternalSampleRate(), 48000.0);
        EXPECT_FALSE (slot.left->GetPrewarmOnReset());
    }

    // 4.4 to 4.6: one new file, the shared positions keep their model objects.
    assets.opened.clear();
    // 4.6 rounds to centre 5, so the window goes from 3, 4, 5 to 4, 5, 6. The shared models move
    // down one slot: position 4 was in slot 1 and is now in slot 0. Comparing the pointers proves
    // that the objects were kept, not loaded again.
    const auto moved =
        ampModelLoading::buildAmpModelWindow (request (ampWindowCenterForValue (4.6f)), first, assets.opener());
    ASSERT_NE (moved, nullptr);
    EXPECT_EQ (assets.opened, (std::vector<std::string> { "amp06.nmod" }));
    EXPECT_EQ (moved->slots[0].left, first->slots[1].left);
    EXPECT_EQ (moved->slots[1].left, first->slots[2].left);

    // Right models for a stereo layout: only the right instances are loaded, as separate objects.
    assets.opened.clear();
    const auto stereo = ampModelLoading::buildAmpModelWindow (request (5, false, false, true), moved, assets.opener());
    ASSERT_NE (stereo, nullptr);
    EXPECT_EQ (assets.opened.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (stereo->slots[i].left, moved->slots[i].left);
        ASSERT_NE (stereo->slots[i].right, nullptr);
        EXPECT_NE (stereo->slots[i].right, stereo->slots[i].left);
    }
    EXPECT_TRUE (stereo->hasAllRightModels());

    // Another bank shares nothing.
    assets.opened.clear();
    // The centre stays at 5, so the positions match the previous window and only the bank differs;
    // three opens show that a position alone is not enough for reuse.
    const auto otherBank = ampModelLoading::buildAmpModelWindow (request (5, true), stereo, assets.opener());
    ASSERT_NE (otherBank, nullptr);
    EXPECT_EQ (assets.opened, (std::vector<std::string> { "bamp04.nmod", "bamp05.nmod", "bamp06.nmod" }));
}

TEST (AmpModelWindow, ModelsAreResetForTheHostBlockAt48kHz)
{
    const struct
    {
        // The expected block is the host block converted to 48 kHz, rounded up and at least 64:
        // 480 * 48000 / 44100 is 522.4, hence 523; 16 is raised to 64; 512 at 96 kHz halves to
        // 256.
        double rate;
        int block;
        int modelBlock;
    } cases[] { { 44100.0, 480, 523 }, { 48000.0, 16, 64 }, { 96000.0, 512, 256 } };
    for (const auto& c : cases)
    {
        EXPECT_EQ (ampModelLoading::modelBlockFor (c.rate, c.block), c.modelBlock);
        FixtureAssets assets;
        const auto window = ampModelLoading::buildAmpModelWindow ({ 1, false, false, false, c.rate, c.block }, nullptr,
                                                                  assets.opener());
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (window->slots[0].left->mMaxBufferSize, c.modelBlock);
        EXPECT_EQ (window->slots[0].left->GetExternalSampleRate(), 48000.0);
    }
}

TEST (AmpModelWindow, FailedLoadsAreLoggedAndAbandonTheWindow)
{
    struct Case
    {
        const char* asset;
        const char* replacement; // null: the asset is missing
        // Expected line beginnings, in order. An asset that cannot be opened gives only the window
        // line; one that opens but cannot be built gives the model line first.
        juce::StringArray log;
    };
    // The request below is centre 4 in the bank, so it needs positions 3, 4 and 5. The two
    // replacements fail at different stages: the first is valid JSON naming an unknown
    // architecture, the second is not JSON at all.
    const Case cases[] {
        { "bamp03.nmod", nullptr, { "KAV AMP amp window load failed for bamp03.nmod" } },
        { "bamp04.nmod",
          "{\"architecture\": \"Nonesuch\", \"version\": \"0.5.4\", \"config\": {}, \"weights\": []}",
          { "KAV AMP model load failed for bamp04.nmod: ", "KAV AMP amp window load failed for bamp04.nmod" } },
        { "bamp04.nmod",
          "{ not json",
          { "KAV AMP model load failed for bamp04.nmod: ", "KAV AMP amp window load failed for bamp04.nmod" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.asset);
        FixtureAssets assets;
        if (c.replacement == nullptr)
            assets.missing.insert (c.asset);
        else
            assets.replaced[c.asset] = c.replacement;

        CapturedLog log;
        EXPECT_EQ (ampModelLoading::buildAmpModelWindow (request (4, true), nullptr, assets.opener()), nullptr);
        // Has to stop the test on a mismatch, because the loop below indexes both lists by the
        // same count.
        ASSERT_EQ (log.lines.size(), c.log.size());
        for (int i = 0; i < c.log.size(); ++i)
            EXPECT_TRUE (log.lines[i].startsWith (c.log[i])) << log.lines[i];
        if (c.log.size() == 2)
        {
            EXPECT_GT (log.lines[0].length(), c.log[0].length()) << "the engine's reason follows";
        }
    }

    // A failing right-channel load abandons the window although its left models are fine.
    FixtureAssets assets;
    // Built before amp05 goes missing, so its left model at position 5 exists and can be reused.
    // The later failure can then come only from opening that file again for the right channel.
    const auto mono = ampModelLoading::buildAmpModelWindow (request (4), nullptr, assets.opener());
    assets.missing.insert ("amp05.nmod");
    CapturedLog log;
    EXPECT_EQ (ampModelLoading::buildAmpModelWindow (request (4, false, false, true), mono, assets.opener()), nullptr);
    EXPECT_EQ (log.lines, juce::StringArray { "KAV AMP amp window load failed for amp05.nmod" });
}

TEST (AmpModelWindow, ContainerFilesAreCutToTheirSmallestSubmodel)
{
    // The smallest numeric max_value wins, and the first one on a tie, so "quarter" is expected
    // over "later quarter". The string "0.1" is passed over although it would be smallest as a
    // number. The chosen model also takes the container's sample rate and metadata.
    const auto container = nlohmann::json::parse (R"({
        "architecture": "SlimmableContainer", "sample_rate": 44100, "metadata": { "loudness": -18 },
        "config": { "submodels": [
            { "max_value": 0.5, "model": { "name": "half" } },
            { "max_value": "0.1", "model": { "name": "not a number" } },
            { "max_value": 0.25, "model": { "name": "quarter" } },
            { "max_value": 0.25, "model": { "name": "later quarter" } },
            { "max_value": 1.0, "model": { "name": "full", "metadata": { "own": true } } } ] } })");
    EXPECT_EQ (
        ampModelLoading::forceLiteNeuralModel (container),
        nlohmann::json::parse (R"({ "name": "quarter", "sample_rate": 44100, "metadata": { "loudness": -18 } })"));

    // A submodel with metadata of its own keeps it whole: the container's loudness is not merged
    // in, while the sample rate is still inherited.
    auto ownMetadata = container;
    ownMetadata["config"]["submodels"] =
        nlohmann::json::parse (R"([ { "max_value": 1, "model": { "metadata": { "own": true } } } ])");
    EXPECT_EQ (ampModelLoading::forceLiteNeuralModel (ownMetadata),
               nlohmann::json::parse (R"({ "metadata": { "own": true }, "sample_rate": 44100 })"));

    // Inputs with nothing to cut come back as they were: another architecture, an empty submodel
    // list, a config that is not an object, and a root that is not an object.
    for (const char* unchanged : { R"({ "architecture": "WaveNet", "config": { "submodels": [] } })",
                                   R"({ "architecture": "SlimmableContainer", "config": { "submodels": [] } })",
                                   R"({ "architecture": "SlimmableContainer", "config": [] })", R"([1, 2])" })
        EXPECT_EQ (ampModelLoading::forceLiteNeuralModel (nlohmann::json::parse (unchanged)),
                   nlohmann::json::parse (unchanged));

    // A member and metadata nested far deeper than a recursive copy survives reach the loader,
    // which refuses them.
    const std::string deep = std::string (200000, '[') + std::string (200000, ']');
    // The deep arrays appear twice, as the container's metadata and inside the chosen member, so
    // both the inherited part and the selected part are covered.
    const auto cut = ampModelLoading::forceLiteNeuralModel (nlohmann::json::parse (
        R"({ "architecture": "SlimmableContainer", "metadata": )" + deep
        + R"(, "config": { "submodels": [ { "max_value": 1, "model": { "a": )" + deep + "} } ] } }"));
    EXPECT_THROW (ampModelLoading::loadNeuralModelFromJson (cut, 48000.0, 64), std::runtime_error);

    // The islands pass one channel each way: a model of two outputs is refused, not overrun.
    const auto twoOutputs = nlohmann::json::parse (
        R"({ "version": "0.5.4", "architecture": "Linear", "weights": [1],
             "config": { "receptive_field": 1, "bias": false, "out_channels": 2 } })");
    // A try block is used because the message is checked too; it names the input count first, then
    // the output count.
    try
    {
        ampModelLoading::loadNeuralModelFromJson (twoOutputs, 48000.0, 64);
        ADD_FAILURE() << "a model of two outputs was accepted";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ (e.what(), "the amp stage plays models of one input and one output channel, not 1 and 2");
    }

    // A real container file builds its smallest member.
    juce::FileInputStream file (fixture ("container_levels.nmod"));
    const auto model = ampModelLoading::loadNeuralModelFromJson (
        ampModelLoading::forceLiteNeuralModel (nlohmann::json::parse (file.readEntireStreamAsString().toStdString())),
        48000.0, 64);
    ASSERT_NE (model, nullptr);
    EXPECT_NEAR (outputOf (*model), 0.1f, 1e-6f);
}

TEST (AmpWindowStore, GenerationsAndReclaimOfRetiredWindows)
{
    AmpWindowStore store;
    // Weak pointers observe when a window is freed without keeping it alive. For the same reason
    // each window is moved into the store, leaving the store as its owner.
    std::weak_ptr<AmpModelWindow> first, second;
    {
        auto window = std::make_shared<AmpModelWindow>();
        first = window;
        // publish returns whether a window was replaced and now waits for reclaim, so the first
        // publication gives false.
        EXPECT_FALSE (store.publish (std::move (window)));
    }
    EXPECT_EQ (store.published()->generation, 1u);

    {
        auto window = std::make_shared<AmpModelWindow>();
        second = window;
        EXPECT_TRUE (store.publish (std::move (window)));
    }
    EXPECT_EQ (store.published()->generation, 2u);
    EXPECT_EQ (store.retiredCount(), 1u);

    // The audio thread still plays generation 1: the replaced window must stay alive.
    store.markCompleted (1);
    EXPECT_FALSE (store.reclaim());
    EXPECT_FALSE (first.expired());

    store.markCompleted (2);
    EXPECT_TRUE (store.reclaim());
    EXPECT_TRUE (first.expired());
    EXPECT_FALSE (second.expired());

    // Two publications before the audio thread catches up: both wait for their replacements.
    store.publish (std::make_shared<AmpModelWindow>());
    store.publish (std::make_shared<AmpModelWindow>());
    store.markCompleted (3);
    // Window 2 is freed here because its replacement, 3, has completed, while window 3 still waits
    // for 4. The result is false all the same: it tells whether no retired window is left, not
    // whether one was freed.
    EXPECT_FALSE (store.reclaim());
    EXPECT_EQ (store.retiredCount(), 1u);
    EXPECT_TRUE (second.expired());

    // Clearing also resets the completed generation and the numbering, so the next installed
    // window is generation 1 again. A completed count left over from before would otherwise
    // release new windows too early.
    store.clear();
    EXPECT_EQ (store.published(), nullptr);
    EXPECT_EQ (store.retiredCount(), 0u);
    EXPECT_EQ (store.completedGeneration(), 0u);
    auto again = std::make_shared<AmpModelWindow>();
    store.install (again);
    EXPECT_EQ (again->generation, 1u);
    EXPECT_EQ (store.published(), again);
}
