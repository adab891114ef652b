// Where a cabinet microphone stands for its parameters, what a drag does to them, and that the
// sprite stays on the page for every value, every pose and anchors that are missing or broken
// (their reading is in CabMicAnchorsTest.cpp).
#include "widgets/CabMicSprite.h"

#include <gtest/gtest.h>

#include <cmath>

using Sprite = ZorvRevision::CabMicSprite;

TEST (CabMicSprite, PlacementFollowsPositionDistanceAndAxis)
{
    // Expected pickups worked out by hand from the caps and the distance curve
    // (0.6 per step up to 50, then 0.12).
    struct Case
    {
        int cabinet, mic;
        float position, distance;
        bool offAxis;
        float x, y;
    };
    const Case cases[] {
        { 1, 0, 1.0f, 0.0f, false, 881.111f, 550.895f },   // on the cap
        { 1, 0, 0.0f, 100.0f, false, 736.111f, 586.895f }, // edge, farthest
        { 1, 0, 0.9f, 50.0f, true, 881.111f - 14.5f - 10.0f, 580.895f },
        { 1, 1, 0.0f, 25.0f, false, 1469.506f, 565.792f }, // microphone 2 runs the other way
        { 1, 1, 1.0f, 75.0f, true, 1334.506f, 583.792f },
        { 2, 0, 0.5f, 0.0f, false, 808.653f, 550.95f },
        { 3, 1, 0.5f, 100.0f, false, 1397.026f, 586.792f },
        // Values beyond the ranges and cabinets beyond 1..3 are limited.
        { 0, 0, 2.0f, -10.0f, false, 881.111f, 550.895f },
        { 7, 1, -1.0f, 1000.0f, false, 1469.526f, 586.792f },
        { 1, 0, std::nanf (""), std::nanf (""), false, 808.611f, 550.895f },
    };
    for (const auto& c : cases)
    {
        const auto p = Sprite::pickupPoint (c.cabinet, c.mic, c.position, c.distance, c.offAxis);
        EXPECT_NEAR (p.x, c.x, 1e-3f) << c.cabinet << "/" << c.mic << " " << c.position << " " << c.distance;
        EXPECT_NEAR (p.y, c.y, 1e-3f) << c.cabinet << "/" << c.mic << " " << c.position << " " << c.distance;
    }
}

TEST (CabMicSprite, DragsMoveTheParametersAsThePictureMoves)
{
    struct Case
    {
        int mic;
        float startPosition, startDistance, dx, dy, position, distance;
    };
    const Case cases[] {
        { 0, 0.0f, 0.0f, 145.0f, 0.0f, 1.0f, 0.0f },  // a full span right raises microphone 1's position by 1
        { 1, 1.0f, 0.0f, 145.0f, 0.0f, 0.0f, 0.0f },  // and lowers microphone 2's
        { 0, 0.5f, 50.0f, 0.0f, 3.0f, 0.5f, 75.0f },  // 3 units below 30 is 33, distance 75
        { 0, 0.5f, 10.0f, 0.0f, -12.0f, 0.5f, 0.0f }, // up past the cabinet stops at 0
        { 1, 0.5f, 90.0f, -1000.0f, 500.0f, 1.0f, 100.0f }, { 0, 0.2f, 40.0f, 29.0f, -6.0f, 0.4f, 30.0f },
    };
    for (const auto& c : cases)
    {
        EXPECT_NEAR (Sprite::draggedPosition (c.mic, c.startPosition, c.dx), c.position, 1e-5f);
        EXPECT_NEAR (Sprite::draggedDistance (c.startDistance, c.dy), c.distance, 1e-3f);
    }
    // The distance curve and its inverse agree across the range.
    for (float d = 0.0f; d <= 100.0f; d += 2.5f)
        EXPECT_NEAR (Sprite::distanceForVisual (Sprite::visualDistance (d)), d, 1e-3f);
}

TEST (CabMicSprite, StaysOnThePageForEveryValueAndAnyAnchors)
{
    const Sprite::PoseLibrary library;
    // The shipped anchors, the fallback of a missing file, and broken ones that would throw the
    // picture off the page: a pickup far outside it (brought back onto the picture) and the
    // smallest raster scale the reader takes.
    struct Anchors
    {
        float rasterScale;
        bool pickupsAtOrigin;
        juce::Point<float> pickupOverride;
    };
    const Anchors anchorCases[] { { library.rasterScale(), false, { -1.0f, -1.0f } },
                                  { 1.0f, true, { -1.0f, -1.0f } },
                                  { 1.0f, false, { 1.0e9f, -1.0e9f } },
                                  { 0.25f, true, { -1.0f, -1.0f } } };
    for (const float scale : { 0.5f, 1.0f })
        for (const auto& a : anchorCases)
            for (int type = 0; type < Sprite::numTypes; ++type)
                for (int mic = 0; mic < 2; ++mic)
                    for (const bool offAxis : { false, true })
                    {
                        const auto& pose = library.pose (type, offAxis ? 1 + mic : 0);
                        ASSERT_TRUE (pose.picture.isValid());
                        const juce::Point<int> size (pose.picture.getWidth(), pose.picture.getHeight());
                        auto pickup = a.pickupsAtOrigin ? juce::Point<float>() : pose.pickup;
                        if (a.pickupOverride.x >= 0.0f || a.pickupOverride.y >= 0.0f)
                            pickup = Sprite::PoseLibrary::pickupOnPicture (a.pickupOverride, size);
                        const juce::Point<int> offset (7, 3);
                        const juce::Rectangle<int> page (offset.x, offset.y, (int) std::lround (2200 * scale),
                                                         (int) std::lround (1350 * scale));
                        for (int cabinet = 1; cabinet <= 3; ++cabinet)
                            for (const float position : { 0.0f, 1.0f })
                                for (const float distance : { 0.0f, 100.0f })
                                {
                                    const auto p =
                                        Sprite::place (Sprite::pickupPoint (cabinet, mic, position, distance, offAxis),
                                                       scale, offset, pickup, size, a.rasterScale);
                                    const juce::Rectangle<float> picture (p.pictureTopLeft.x, p.pictureTopLeft.y,
                                                                          (float) size.x * p.pictureScale,
                                                                          (float) size.y * p.pictureScale);
                                    EXPECT_TRUE (page.contains (p.bounds))
                                        << type << " mic " << mic << " raster " << a.rasterScale;
                                    EXPECT_TRUE (p.bounds.toFloat().contains (picture));
                                }
                    }
}
