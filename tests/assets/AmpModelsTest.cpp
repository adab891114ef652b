// The amp models as shipped in the asset archive, loaded and played by the neural engine.
#include "AmpModelMeasures.h"

#include "assets/AssetArchive.h"
#include "neural/a2_fast_model.h"
#include "neural/model.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace
{
using namespace ampmeasures;

const juce::File shippedArchive { KAV_TEST_ARCHIVE };

const char* const prefixes[4] = { "amp", "bamp", "ampb", "bampb" };

std::string fileName (int variant, int position)
{
    // Variant 3 at position 9 gives "bampb09.nmod"; the fixed "0" suits the one-digit positions 1
    // to 9 used here.
    return std::string (prefixes[variant]) + "0" + std::to_string (position) + ".nmod";
}

std::unique_ptr<neural::DSP> loadShipped (AssetArchive& archive, const std::string& file)
{
    const auto& block = archive.get ("legacy/" + juce::String (file));
    // The archive answers a missing path with an empty block, which becomes null here instead of
    // reaching the JSON parser as empty text.
    if (block.getSize() == 0)
        return nullptr;
    const auto* text = static_cast<const char*> (block.getData());
    return neural::get_dsp (nlohmann::json::parse (text, text + block.getSize()));
}

struct Figures
{
    // A plain ratio, not dB: 0.05 means 5 percent.
    double thd = 0.0;
    double tiltDb = 0.0; // 1.5-5 kHz against 80-500 Hz
};

// Measured once for all 36 models.
const std::array<std::array<Figures, 9>, 4>& figures()
{
    // The lambda runs at the first call and the result stays for the whole process, so the tests
    // share one measurement and can run in any order.
    static const auto all = []
    {
        auto archive = AssetArchive::open (shippedArchive);
        const auto guitar = guitarLike (-20.0, settle + 3 * 48000);
        std::array<std::array<Figures, 9>, 4> result {};
        for (int v = 0; v < 4; ++v)
            for (int p = 1; p <= 9; ++p)
            {
                auto model = loadShipped (*archive, fileName (v, p));
                // A model that failed to load leaves its figures at zero, and zero cannot pass the
                // strict greater-than check against its neighbour.
                if (model == nullptr)
                    continue;
                auto& f = result[static_cast<size_t> (v)][static_cast<size_t> (p - 1)];
                f.thd = thd220 (*model);
                const auto y = run (*model, guitar);
                // Both bands come from the same output, so the difference in dB is a power ratio
                // and the model's overall loudness cancels out.
                f.tiltDb = bandPowerDb (y, settle, 1500.0, 5000.0) - bandPowerDb (y, settle, 80.0, 500.0);
            }
        return result;
    }();
    return all;
}
} // namespace

TEST (ShippedAmpModels, EveryModelLoadsOnTheFastPath)
{
    auto archive = AssetArchive::open (shippedArchive);
    std::vector<std::string> files;
    for (int v = 0; v < 4; ++v)
        for (int p = 1; p <= 9; ++p)
            files.push_back (fileName (v, p));
    for (int k = 1; k <= 4; ++k)
        files.push_back ("pedal" + std::to_string (k) + ".nmod");

    for (const auto& file : files)
    {
        // Two separate instances, because the state copy below needs a source and a destination of
        // the same model.
        auto left = loadShipped (*archive, file);
        auto right = loadShipped (*archive, file);
        ASSERT_NE (left, nullptr) << file;
        EXPECT_NE (dynamic_cast<neural::wavenet::a2_fast::A2FastModel<3>*> (left.get()), nullptr) << file;
        EXPECT_EQ (left->GetPrewarmSamples(), 6347) << file;

        // The seamless mono-to-stereo switch copies the left model's history into the right one.
        left->Reset (48000.0, 512);
        right->Reset (48000.0, 512);
        EXPECT_TRUE (neural::wavenet::a2_fast::copy_state (*right, *left)) << file;
    }
}

TEST (ShippedAmpModels, DistortionRisesWithTheGainPosition)
{
    // Positions count from 1 and the array from 0, so p = 2 compares index 1 with index 0. After a
    // distortion of 0.10 the next position must exceed 0.105.
    for (int v = 0; v < 4; ++v)
        for (int p = 2; p <= 9; ++p)
            EXPECT_GT (figures()[v][p - 1].thd, figures()[v][p - 2].thd * 1.05) << fileName (v, p);
    for (int v = 0; v < 4; ++v)
    {
        EXPECT_LT (figures()[v][0].thd, 0.05) << prefixes[v]; // nearly clean at the bottom
        EXPECT_GT (figures()[v][8].thd, 0.2) << prefixes[v];  // well driven at the top
    }
}

TEST (ShippedAmpModels, BoostDrivesHarderThanThePlainSet)
{
    // Adding 2 to the bank picks the boosted prefix: bank 0 compares "ampb" with "amp", bank 1
    // "bampb" with "bamp".
    for (const int bank : { 0, 1 })
        for (int p = 1; p <= 9; ++p)
            EXPECT_GT (figures()[bank + 2][p - 1].thd, figures()[bank][p - 1].thd * 1.05) << fileName (bank + 2, p);
}

TEST (ShippedAmpModels, SecondBankHasItsOwnVoicing)
{
    // Like is compared with like: "bamp" against "amp", then "bampb" against "ampb". A lead of 3
    // dB is about twice the treble power relative to the bass.
    for (const int boost : { 0, 2 })
        for (int p = 1; p <= 9; ++p)
            EXPECT_GT (figures()[1 + boost][p - 1].tiltDb, figures()[boost][p - 1].tiltDb + 3.0)
                << fileName (1 + boost, p);
}
