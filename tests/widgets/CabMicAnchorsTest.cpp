// The microphone anchors document from outside: what is read from good, missing and broken text.
#include "widgets/CabMicSprite.h"

#include <gtest/gtest.h>

using Sprite = ZorvRevision::CabMicSprite;

// Each text goes through parseAnchors on its own and falls back field by field: an unusable scale
// reads as 1 and an unusable pickup as the origin.
TEST (CabMicSprite, AnchorsThatAreMissingOrBrokenFallBack)
{
    struct Case
    {
        const char* json;
        float rasterScale;
        float pickupX, pickupY; // of SM57_Straight
    };
    // The second text is cut off after a readable raster_scale of 1.5, yet 1 is expected: nothing
    // is kept from a document that does not parse. Zero, negative, huge and non-number scales also
    // give 1, and a pickup needs two numbers, so [12] gives (0, 0).
    const Case cases[] {
        { "", 1.0f, 0.0f, 0.0f },
        { "{ \"raster_scale\": 1.5, \"sprites\": { \"SM57_Straight\": { \"pickup_in_1x_px\"", 1.0f, 0.0f, 0.0f },
        { "[1, 2, 3]", 1.0f, 0.0f, 0.0f },
        { "{ \"raster_scale\": 0 }", 1.0f, 0.0f, 0.0f },
        { "{ \"raster_scale\": -2 }", 1.0f, 0.0f, 0.0f },
        { "{ \"raster_scale\": 1e30 }", 1.0f, 0.0f, 0.0f },
        { "{ \"raster_scale\": \"big\" }", 1.0f, 0.0f, 0.0f },
        { "{ \"raster_scale\": 2, \"sprites\": { \"SM57_Straight\": { \"pickup_in_1x_px\": [12, 34] } } }", 2.0f, 12.0f,
          34.0f },
        { "{ \"sprites\": { \"SM57_Straight\": { \"pickup_in_1x_px\": [12] } } }", 1.0f, 0.0f, 0.0f },
        { "{ \"sprites\": { \"SM57_Straight\": { \"pickup_in_1x_px\": \"here\" } } }", 1.0f, 0.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        const auto anchors = Sprite::PoseLibrary::parseAnchors (c.json);
        EXPECT_EQ (anchors.rasterScale, c.rasterScale) << c.json;
        // Index 0 must stay the SM57_Straight pose, the one sprite the texts name.
        EXPECT_EQ (anchors.pickups[0], juce::Point<float> (c.pickupX, c.pickupY)) << c.json;
    }
    // A pickup beyond its picture is brought onto it.
    EXPECT_EQ (Sprite::PoseLibrary::pickupOnPicture ({ -5.0f, 1.0e9f }, { 120, 852 }),
               juce::Point<float> (0.0f, 852.0f));
}
