#pragma once

// Surfaces for the renderer, built in a world of their own (x right, y up, z toward the viewer)
// and turned into the renderer's view by a placement: turned bodies from a profile, tubes along a
// curve (cables, stands, rings).

#include "SurfaceRenderer.h"

namespace art::shapes
{
// A rotation about the origin, then the view's axes (y down).
struct Placement
{
    Vec3 row0 { 1, 0, 0 }, row1 { 0, -1, 0 }, row2 { 0, 0, 1 };

    Vec3 apply (Vec3 p) const noexcept { return { row0.dot (p), row1.dot (p), row2.dot (p) }; }

    // Seen from above at `elevation` radians, after turning about the vertical axis by `yaw`
    // radians (positive turns +z toward +x).
    static Placement fromAbove (float elevation, float yaw) noexcept;
};

// Axes of a turned body: `origin` at t = 0, `axis` along t, `across` and `up` the directions of
// angle 0 and a quarter turn.
struct Frame
{
    Vec3 origin, axis, across, up;
};

// Chooses the material of a point of a turned body from its angle (0 = `across`, pi / 2 = `up`)
// and its place along the axis.
using MaterialAt = std::function<int (float angle, float t)>;

// A body turned about the frame's axis from a profile of (t, radius) points; a step where t stays
// makes a flat ring. Neighbouring profile segments less than 40 degrees apart are shaded smoothly.
SurfaceRenderer::Surface turned (const Placement& view, const Frame& frame, std::vector<juce::Point<float>> profile,
                                 MaterialAt material);

// A tube of `radius` along a smooth curve through `points`; `alpha` gives its opacity along its
// length (0..1 of the length), for cables and stands that leave the picture.
SurfaceRenderer::Surface tube (const Placement& view, std::vector<Vec3> points, float radius, int material,
                               std::function<float (float along)> alpha = {}, bool closed = false);

// A ring of `radius` round `centre` in the plane square to `normal`, its section `thickness` across.
SurfaceRenderer::Surface ring (const Placement& view, Vec3 centre, Vec3 normal, float radius, float thickness,
                               int material);
} // namespace art::shapes
