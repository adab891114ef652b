// The cabinet page's microphones: six models at three angles each ("microphones/<model>_<angle>.png")
// and their pickup points ("microphones/anchors.json"). Each microphone is a turned body with its
// connector, cable, clip or mount and a stand, rendered as a solid under the page's light and seen
// from above in front of the cabinet, so the capsule lies at the top of the picture and the body
// comes toward the player. The pickup point is the capsule's front centre, projected by the same
// placement that draws the picture, so art and anchors cannot drift apart.
#include "Artwork.h"
#include "SurfaceShapes.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cmath>
#include <thread>

namespace art
{
namespace
{
using shapes::Frame;
using shapes::Placement;
using Kind = SurfaceMaterial::Kind;
using P = juce::Point<float>;

// The editor draws a picture at 0.75 / raster scale design units per pixel, so raster scale 1.5
// gives two pixels per design unit at full size. The models are built to scale with the speakers
// (about 32 units to the inch) and drawn a quarter larger, so they read at the smaller sizes.
constexpr float rasterScale = 1.5f;
constexpr float pixelsPerUnit = 1.25f * rasterScale / 0.75f;
constexpr float elevation = 0.87f; // how far above the microphones the player looks from (radians)

enum Material
{
    body,
    trim,
    grille,
    cable,
    dark,
    clip,
    stand,
    accent,
    materialCount
};

struct Look
{
    SurfaceMaterial body, grille, accent;
};

std::vector<SurfaceMaterial> materialsFor (const Look& look)
{
    std::vector<SurfaceMaterial> m (materialCount);
    m[body] = look.body;
    m[trim] = { Kind::chrome, juce::Colour (0xffeceef2) };
    m[grille] = look.grille;
    m[cable] = { Kind::rubber, juce::Colour (0xff1a1a1c) };
    m[dark] = { Kind::hole, juce::Colour (0xff0c0c0d) };
    m[clip] = { Kind::paint, juce::Colour (0xff232427) };
    m[stand] = { Kind::chrome, juce::Colour (0xffd4d6da) };
    m[accent] = look.accent;
    return m;
}

// Materials along a profile: each band ends where the next starts.
shapes::MaterialAt bands (std::vector<std::pair<float, int>> ends)
{
    return [ends] (float, float t)
    {
        for (const auto& [end, material] : ends)
            if (t < end)
                return material;
        return ends.back().second;
    };
}

float fadeAfter (float from, float along)
{
    const float x = juce::jlimit (0.0f, 1.0f, (along - from) / (1.0f - from));
    return 1.0f - x * x * (3.0f - 2.0f * x);
}

struct Build
{
    Placement view;
    std::vector<SurfaceRenderer::Surface> surfaces;

    void add (SurfaceRenderer::Surface s) { surfaces.push_back (std::move (s)); }
};

// A female connector on the tail, its cable running on and then hanging down out of the picture.
// `tail` is the centre of the tail's end face and `out` the direction leaving it.
void connectorAndCable (Build& b, Vec3 tail, Vec3 out, Vec3 across, Vec3 droop, float reach)
{
    const Frame frame { tail, out, across, out.cross (across) * -1.0f };
    b.add (shapes::turned (b.view, frame,
                           { P (0, 0), P (0, 11.3f), P (1, 12.1f), P (9.5f, 12.1f), P (10.5f, 11.6f), P (16, 11.2f),
                             P (32, 8.5f), P (38, 6), P (40, 4.6f), P (40, 0) },
                           bands ({ { 10.0f, trim }, { 99.0f, cable } })));
    const Vec3 start = tail + out * 38.0f;
    b.add (shapes::tube (b.view,
                         { start, start + out * 16.0f, start + out * 30.0f + droop * 10.0f,
                           start + out * 42.0f + droop * (reach * 0.25f), start + out * 48.0f + droop * (reach * 0.6f),
                           start + out * 46.0f + droop * reach },
                         3.4f, cable, [] (float s) { return fadeAfter (0.5f, s); }));
}

// A clip round the body at [t0, t1] of the end-address frame, its swivel and the stand below.
void clipAndStand (Build& b, float t0, float t1, float radius)
{
    const Frame frame { {}, { 0, 0, 1 }, { 1, 0, 0 }, { 0, 1, 0 } };
    b.add (shapes::turned (b.view, frame,
                           { P (t0, radius - 4.0f), P (t0, radius), P (t0 + 1.2f, radius + 0.7f),
                             P (t1 - 1.2f, radius + 0.7f), P (t1, radius), P (t1, radius - 4.0f) },
                           bands ({ { 1e9f, clip } })));
    const float mid = (t0 + t1) * 0.5f, under = -(radius + 0.5f);
    b.add (shapes::tube (b.view, { { 0, under + 2.0f, mid }, { 0, under - 8.0f, mid }, { 0, under - 15.0f, mid } },
                         5.5f, clip));
    const Frame knuckle { { -13.0f, under - 20.0f, mid }, { 1, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 } };
    b.add (shapes::turned (b.view, knuckle,
                           { P (0, 0), P (0, 6.5f), P (1, 7.5f), P (25, 7.5f), P (26, 6.5f), P (26, 0) },
                           bands ({ { 1e9f, clip } })));
    const Frame wing { { 13.0f, under - 20.0f, mid }, { 1, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 } };
    b.add (shapes::turned (b.view, wing, { P (0, 0), P (0, 4.5f), P (5, 4.5f), P (6, 9), P (8, 9), P (9, 4), P (9, 0) },
                           bands ({ { 1e9f, trim } })));
    b.add (shapes::tube (b.view, { { 0, under - 22.0f, mid }, { 0, under - 120.0f, mid }, { 0, under - 260.0f, mid } },
                         5.0f, stand, [] (float s) { return fadeAfter (0.22f, s); }));
}

//==============================================================================
// The end-address microphones point into the cabinet: the capsule at the origin, the body along +z.
struct EndAddress
{
    Look look;
    std::vector<P> profile;
    std::vector<std::pair<float, int>> bands;
    float clipFrom, clipTo, clipRadius;
    shapes::MaterialAt materialAt = {};
};

void buildEndAddress (Build& b, const EndAddress& m)
{
    const Frame frame { {}, { 0, 0, 1 }, { 1, 0, 0 }, { 0, 1, 0 } };
    b.add (shapes::turned (b.view, frame, m.profile, m.materialAt ? m.materialAt : bands (m.bands)));
    const float length = m.profile.back().x;
    connectorAndCable (b, { 0, 0, length }, { 0, 0, 1 }, { 1, 0, 0 }, { 0, -1, 0 }, 170.0f);
    clipAndStand (b, m.clipFrom, m.clipTo, m.clipRadius);
}

EndAddress dynamic57()
{
    return { { { Kind::paint, juce::Colour (0xff2f3034) },
               { Kind::mesh, juce::Colour (0xffd9dce2), 1.8f },
               { Kind::chrome, juce::Colour (0xffeceef2) } },
             { P (0, 0), P (0, 11), P (0.5f, 14.5f), P (1.8f, 17.2f), P (4, 19.1f), P (7, 20), P (36, 20),
               P (38, 19.3f), P (38, 17.8f), P (43.5f, 17.8f), P (43.5f, 16.6f), P (60, 15.6f), P (170, 12.7f),
               P (172, 12.9f), P (196, 12.9f), P (197.5f, 12.2f), P (197.5f, 0) },
             { { 37.99f, grille }, { 43.49f, trim }, { 171.0f, body }, { 1e9f, trim } },
             100.0f,
             124.0f,
             14.6f };
}

EndAddress dynamic421()
{
    EndAddress m { { { Kind::paint, juce::Colour (0xff19191b) },
                     { Kind::mesh, juce::Colour (0xff6f737a), 1.4f },
                     { Kind::satin, juce::Colour (0xffb9bcc2) } },
                   { P (0, 0), P (0, 22), P (1.2f, 26), P (3.5f, 28.5f), P (6, 29.2f), P (66, 29.2f), P (69, 28.6f),
                     P (76, 24.5f), P (80, 23.6f), P (198, 17.2f), P (198, 18.8f), P (214, 18.8f), P (214, 16.8f),
                     P (236, 16.2f), P (237.5f, 15), P (237.5f, 0) },
                   {},
                   128.0f,
                   152.0f,
                   20.0f };
    // The head's vents: grooves round it between the front mesh and the waist; a ribbed ring at
    // the back.
    m.materialAt = [] (float angle, float t)
    {
        if (t < 1.2f)
            return (int) grille;
        if (t > 10.0f && t < 62.0f && std::fmod (t - 10.0f, 6.5f) < 2.6f)
            return (int) dark;
        if (t >= 197.99f && t < 214.0f)
            return std::fmod (angle * 18.8f + 100.0f, 3.0f) < 1.0f ? (int) dark : (int) accent;
        return (int) body;
    };
    return m;
}

EndAddress ribbon160()
{
    EndAddress m { { { Kind::paint, juce::Colour (0xff1d1d20) },
                     { Kind::mesh, juce::Colour (0xffcfd2d8), 1.9f },
                     { Kind::satin, juce::Colour (0xffc7c9cd) } },
                   { P (0, 0), P (0, 5), P (0.8f, 9), P (2.6f, 12.8f), P (5.5f, 15.6f), P (9, 16.8f), P (58, 16.8f),
                     P (59.5f, 16.2f), P (59.5f, 17.4f), P (66, 17.4f), P (66, 15.8f), P (205, 14.3f), P (205, 14.8f),
                     P (226, 14.8f), P (227.5f, 13.8f), P (227.5f, 0) },
                   {},
                   120.0f,
                   144.0f,
                   15.0f };
    m.bands = { { 59.49f, grille }, { 65.99f, trim },  { 88.0f, body },
                { 94.0f, accent },  { 204.99f, body }, { 1e9f, trim } };
    return m;
}

EndAddress condenser84()
{
    return { { { Kind::satin, juce::Colour (0xffcfcec9) },
               { Kind::mesh, juce::Colour (0xffdedfe2), 1.4f },
               { Kind::chrome, juce::Colour (0xffeceef2) } },
             { P (0, 0), P (0, 8), P (0.8f, 11), P (2.4f, 12.8f), P (4.5f, 13.3f), P (15, 13.3f), P (15, 13.8f),
               P (19, 13.8f), P (19, 13.2f), P (110, 13.2f), P (111.5f, 12.4f), P (111.5f, 0) },
             { { 14.99f, grille }, { 18.99f, trim }, { 1e9f, body } },
             58.0f,
             80.0f,
             13.3f };
}

//==============================================================================
// The side-address microphones stand upright with their front toward the cabinet; the capsule's
// front centre is the origin, so the body's axis stands `radius` in front of it.
void shockMountAndStand (Build& b, float axisZ, float ringTopY, float ringBottomY, float ringRadius, float bottomY)
{
    const Vec3 axis { 0, 1, 0 };
    b.add (shapes::ring (b.view, { 0, ringTopY, axisZ }, axis, ringRadius, 6.0f, clip));
    b.add (shapes::ring (b.view, { 0, ringBottomY, axisZ }, axis, ringRadius, 6.0f, clip));
    for (const float side : { -1.0f, 1.0f })
        b.add (shapes::tube (b.view,
                             { { side * ringRadius, ringTopY, axisZ },
                               { side * ringRadius, ringBottomY, axisZ },
                               { side * ringRadius * 0.9f, bottomY + 18.0f, axisZ },
                               { side * ringRadius * 0.35f, bottomY + 2.0f, axisZ },
                               { 0, bottomY, axisZ } },
                             3.2f, stand));
    // Elastic cords from each ring to the body, crossing at the sides.
    for (const float ringY : { ringTopY, ringBottomY })
        for (int k = 0; k < 4; ++k)
        {
            const float a = pi * 0.25f + pi * 0.5f * (float) k;
            const Vec3 outer { std::cos (a) * ringRadius, ringY, axisZ + std::sin (a) * ringRadius };
            const float b2 = a + 0.7f;
            const Vec3 inner { std::cos (b2) * (ringRadius - 11.0f), ringY + (ringY > ringBottomY ? -9.0f : 9.0f),
                               axisZ + std::sin (b2) * (ringRadius - 11.0f) };
            b.add (shapes::tube (b.view, { outer, (outer + inner) * 0.5f, inner }, 1.3f, cable));
        }
    const Frame knuckle { { -13.0f, bottomY - 6.0f, axisZ }, { 1, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 } };
    b.add (shapes::turned (b.view, knuckle,
                           { P (0, 0), P (0, 6.5f), P (1, 7.5f), P (25, 7.5f), P (26, 6.5f), P (26, 0) },
                           bands ({ { 1e9f, clip } })));
    b.add (shapes::tube (
        b.view, { { 0, bottomY - 8.0f, axisZ }, { 0, bottomY - 100.0f, axisZ }, { 0, bottomY - 220.0f, axisZ } }, 5.0f,
        stand, [] (float s) { return fadeAfter (0.22f, s); }));
}

void buildCondenser87 (Build& b)
{
    constexpr float radius = 35.2f, top = 52.0f;
    const Frame frame { { 0, top, radius }, { 0, -1, 0 }, { 1, 0, 0 }, { 0, 0, 1 } };
    b.add (shapes::turned (b.view, frame,
                           { P (0, 0), P (0.8f, 10), P (2.5f, 18), P (5.5f, 25), P (10, 30.5f), P (17, 34),
                             P (25, 35.2f), P (90, 35.2f), P (90, 35.8f), P (97, 35.8f), P (97, 35), P (250, 33.5f),
                             P (252, 32.5f), P (254, 26), P (254, 13), P (262, 13), P (262, 0) },
                           [] (float angle, float t)
                           {
                               if (t < 90.0f)
                                   // The grille's frame runs down both sides of the head.
                                   return std::abs (std::cos (angle)) > 0.992f && t > 14.0f ? (int) trim : (int) grille;
                               if (t < 97.0f)
                                   return (int) trim;
                               return t < 253.9f ? (int) body : (int) trim;
                           }));
    connectorAndCable (b, { 0, top - 262.0f, radius }, { 0, -1, 0 }, { 1, 0, 0 }, { 0.35f, -0.2f, 0.9f }, 150.0f);
    shockMountAndStand (b, radius, top - 130.0f, top - 225.0f, 50.0f, top - 300.0f);
}

void buildRibbon121 (Build& b)
{
    constexpr float radius = 23.6f, top = 45.0f;
    const Frame frame { { 0, top, radius }, { 0, -1, 0 }, { 1, 0, 0 }, { 0, 0, 1 } };
    b.add (
        shapes::turned (b.view, frame,
                        { P (0, 0), P (0.5f, 9), P (1.8f, 16), P (4, 20.5f), P (7.5f, 23), P (11, 23.6f), P (86, 23.6f),
                          P (86, 24.3f), P (92, 24.3f), P (92, 23.6f), P (198, 23.6f), P (200, 22.5f), P (200, 0) },
                        [] (float angle, float t)
                        {
                            if (t >= 85.99f && t < 92.0f)
                                return (int) trim;
                            if (t > 11.0f && t < 84.0f)
                            {
                                // Two rounded windows, front and back: the ribbon hears both ways.
                                for (const float centre : { 0.5f * pi, -0.5f * pi })
                                {
                                    const float across = std::remainder (angle - centre, 2.0f * pi) * radius;
                                    const float along = std::max (0.0f, std::abs (t - 47.5f) - 20.0f);
                                    if (across * across + along * along < 15.5f * 15.5f)
                                        return (int) grille;
                                }
                            }
                            return (int) body;
                        }));
    // The yoke: knobs on both sides, its arms meeting under the microphone.
    const float knobY = top - 125.0f;
    for (const float side : { -1.0f, 1.0f })
    {
        const Frame knob { { side * radius, knobY, radius }, { side, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 } };
        b.add (shapes::turned (b.view, knob,
                               { P (0, 0), P (0, 6), P (0.6f, 7.4f), P (8, 7.4f), P (9.4f, 6), P (9.4f, 0) },
                               bands ({ { 1e9f, clip } })));
    }
    const float arm = radius + 10.5f, bottom = top - 262.0f;
    b.add (shapes::tube (b.view,
                         { { arm, knobY, radius },
                           { arm, knobY - 80.0f, radius },
                           { arm * 0.85f, bottom + 22.0f, radius },
                           { 0, bottom, radius },
                           { -arm * 0.85f, bottom + 22.0f, radius },
                           { -arm, knobY - 80.0f, radius },
                           { -arm, knobY, radius } },
                         3.3f, stand));
    connectorAndCable (b, { 0, top - 200.0f, radius }, { 0, -1, 0 }, { 1, 0, 0 }, { -0.3f, -0.25f, 0.9f }, 140.0f);
    b.add (shapes::tube (b.view,
                         { { 0, bottom, radius }, { 0, bottom - 100.0f, radius }, { 0, bottom - 200.0f, radius } },
                         5.0f, stand, [] (float s) { return fadeAfter (0.2f, s); }));
}

Look condenser87Look()
{
    return { { Kind::satin, juce::Colour (0xffc4c3bd) },
             { Kind::mesh, juce::Colour (0xffd8d9db), 2.1f },
             { Kind::chrome, juce::Colour (0xffeceef2) } };
}

Look ribbon121Look()
{
    return { { Kind::satin, juce::Colour (0xff85878c) },
             { Kind::mesh, juce::Colour (0xffcfd1d5), 1.6f },
             { Kind::chrome, juce::Colour (0xffeceef2) } };
}

//==============================================================================
struct Model
{
    const char* name;
    std::function<Look()> look;
    std::function<void (Build&)> build;
};

const std::vector<Model>& models()
{
    static const std::vector<Model> table {
        { "SM57", [] { return dynamic57().look; }, [] (Build& b) { buildEndAddress (b, dynamic57()); } },
        { "MD421", [] { return dynamic421().look; }, [] (Build& b) { buildEndAddress (b, dynamic421()); } },
        { "R121", ribbon121Look, buildRibbon121 },
        { "M160", [] { return ribbon160().look; }, [] (Build& b) { buildEndAddress (b, ribbon160()); } },
        { "U87", condenser87Look, buildCondenser87 },
        { "KM84", [] { return condenser84().look; }, [] (Build& b) { buildEndAddress (b, condenser84()); } },
    };
    return table;
}

// Straight, turned 45 degrees with the body swung left, and with it swung right.
constexpr const char* angleNames[] { "Straight", "45L", "45R" };
constexpr float yaws[] { 0.0f, -0.25f * pi, 0.25f * pi };

struct Pose
{
    juce::String name;
    juce::Image image;
    juce::Point<float> pickup;
};

Pose renderPose (const Model& model, int angle)
{
    Build b { Placement::fromAbove (elevation, yaws[angle]), {} };
    model.build (b);
    SurfaceRenderer renderer (materialsFor (model.look()), pixelsPerUnit);
    for (auto& s : b.surfaces)
        renderer.add (std::move (s));
    const auto picture = renderer.render();
    const auto pickup = SurfaceRenderer::project (picture, b.view.apply ({}), pixelsPerUnit);
    return { juce::String (model.name) + "_" + angleNames[angle], picture.image, pickup };
}

double rounded (float v)
{
    return std::round ((double) v * 100.0) / 100.0;
}
} // namespace

void makeMicrophones (Output& out)
{
    // Each pose renders on its own; six workers keep the build machine's other cores free.
    std::vector<std::pair<const Model*, int>> work;
    for (const auto& model : models())
        for (int angle = 0; angle < 3; ++angle)
            work.emplace_back (&model, angle);
    std::vector<Pose> done (work.size());
    std::atomic<size_t> next { 0 };
    std::vector<std::thread> workers;
    for (int w = 0; w < 6; ++w)
        workers.emplace_back (
            [&]
            {
                for (size_t i = next++; i < work.size(); i = next++)
                    done[i] = renderPose (*work[i].first, work[i].second);
            });
    for (auto& w : workers)
        w.join();

    nlohmann::ordered_json sprites = nlohmann::ordered_json::object();
    for (const auto& pose : done)
    {
        out.archivePng ("revision/microphones/" + pose.name + ".png", pose.image);
        sprites[pose.name.toStdString()] = { { "pickup_in_1x_px",
                                               { rounded (pose.pickup.x), rounded (pose.pickup.y) } } };
    }
    const nlohmann::ordered_json anchors { { "raster_scale", rasterScale }, { "sprites", sprites } };
    out.archiveText ("revision/microphones/anchors.json", juce::String (anchors.dump (2)) + "\n");
}
} // namespace art
