// Switching a pedal on at its default knobs keeps the level after the amp and the cabinet about
// where it was: what the pedals' output trims are for, measured on plucked strings and picked
// tones with the shipped models, as tools/calibration measures it.
#include "calibration/PedalLevels.h"
#include "support/AmpModelAssets.h"

#include <gtest/gtest.h>

namespace
{
TEST (PedalLevel, SwitchingAPedalOnKeepsTheLevelAfterTheAmpAndCabinet)
{
    const auto models = kavtest::shippedAmpModels();
    const auto input = pedalLevels::material();
    const double off = pedalLevels::levelDb (models, input);
    for (const auto& voicing : pedalLevels::voicings())
    {
        const double change = pedalLevels::levelDb (models, input, &voicing) - off;
        if (voicing.pedal == 4)
        {
            // The Merciless plays 10 dB over the Scream's trim.
            EXPECT_GT (change, 0.0) << voicing.name;
            EXPECT_LT (change, 10.0) << voicing.name;
            continue;
        }
        EXPECT_GT (change, -1.5) << voicing.name;
        EXPECT_LT (change, 2.5) << voicing.name;
    }
}
} // namespace
