/*
 * Builds surface functions for turned bodies, tubes along curves and rings. The preparation, such
 * as profile normals or a resampled curve with its frames, runs once when a shape is made, and the
 * returned lambda shares that constant result by pointer. On each call the lambda turns s into an
 * arc length, finds the segment it falls in and sweeps ts around the section, so equal steps in s
 * cover equal distances. A ring is a closed tube through points on a circle.
 */
#include "SurfaceShapes.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace art::shapes
{
// Angles are in radians. The three vectors stay perpendicular and of unit length for any angles;
// at zero they are (1, 0, 0), (0, -1, 0) and (0, 0, 1), which flips y for a view where y grows
// downward.
Placement Placement::fromAbove (float elevation, float yaw) noexcept
{
    const float ce = std::cos (elevation), se = std::sin (elevation);
    const float cy = std::cos (yaw), sy = std::sin (yaw);
    return { { cy, 0.0f, sy }, { -se * sy, -ce, se * cy }, { -ce * sy, se, ce * cy } };
}

namespace
{
// start, from and to have one entry per segment, one fewer than points.
struct Profile
{
    std::vector<juce::Point<float>> points;   // (t, r)
    std::vector<float> start;                 // arc length where each segment starts
    std::vector<juce::Point<float>> from, to; // (axial, radial) normals at each segment's ends
    float length = 0.0f;
};

juce::Point<float> unit (juce::Point<float> p)
{
    const float l = std::hypot (p.x, p.y);
    return l > 0.0f ? p / l : juce::Point<float> (0.0f, 1.0f);
}

Profile prepare (std::vector<juce::Point<float>> points)
{
    Profile p;
    // Near-duplicates would give segments without a direction, so they are dropped. At least two
    // distinct points must remain.
    for (const auto& q : points)
        if (p.points.empty() || q.getDistanceFrom (p.points.back()) > 1e-4f)
            p.points.push_back (q);
    const size_t segments = p.points.size() - 1;
    std::vector<juce::Point<float>> own (segments);
    for (size_t i = 0; i < segments; ++i)
    {
        const auto d = p.points[i + 1] - p.points[i];
        // The normal lies a quarter turn from the direction of travel, so the order of the points
        // decides which side is outside: from (0, 5) to (10, 5) it is (0, 1), away from the axis.
        own[i] = unit ({ -d.y, d.x });
        p.start.push_back (p.length);
        p.length += std::hypot (d.x, d.y);
    }
    // Bends under 40 degrees share one averaged normal and look round; sharper ones keep separate
    // normals and show as an edge. A 45 degree chamfer stays crisp, as its cosine 0.707 is below
    // 0.766.
    const float smoothLimit = std::cos (juce::degreesToRadians (40.0f));
    for (size_t i = 0; i < segments; ++i)
    {
        auto a = own[i], b = own[i];
        if (i > 0 && own[i].getDotProduct (own[i - 1]) > smoothLimit)
            a = unit (own[i] + own[i - 1]);
        if (i + 1 < segments && own[i].getDotProduct (own[i + 1]) > smoothLimit)
            b = unit (own[i] + own[i + 1]);
        p.from.push_back (a);
        p.to.push_back (b);
    }
    return p;
}

struct Curve
{
    std::vector<Vec3> at, normalA, normalB;
    std::vector<float> length;
};

// Passes through p1 at t = 0 and p2 at t = 1; p0 and p3 just shape the slopes there.
Vec3 catmullRom (Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) noexcept
{
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2
            + (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3)
           * 0.5f;
}

Curve smoothCurve (const std::vector<Vec3>& points, bool closed)
{
    Curve c;
    const int n = (int) points.size();
    // A closed curve wraps its indices, the added n handling -1, while an open one repeats its end
    // points as the missing neighbours.
    const auto pick = [&] (int i)
    { return closed ? points[(size_t) ((i % n + n) % n)] : points[(size_t) juce::jlimit (0, n - 1, i)]; };
    const int segments = closed ? n : n - 1;
    constexpr int steps = 24;
    for (int s = 0; s < segments; ++s)
        for (int k = 0; k < steps; ++k)
            c.at.push_back (catmullRom (pick (s - 1), pick (s), pick (s + 1), pick (s + 2), (float) k / steps));
    // The loop stops short of t = 1 in each segment, so the final point is added here. A closed
    // curve of 24 points yields 24 * 24 + 1 = 577 samples.
    c.at.push_back (closed ? c.at.front() : points.back());
    float total = 0.0f;
    for (size_t i = 0; i < c.at.size(); ++i)
    {
        if (i > 0)
            total += (c.at[i] - c.at[i - 1]).length();
        c.length.push_back (total);
    }
    // Frames carried along the curve with the least twist.
    const auto tangent = [&c] (size_t i)
    {
        const size_t a = i == 0 ? 0 : i - 1, b = std::min (c.at.size() - 1, i + 1);
        return (c.at[b] - c.at[a]).normalised();
    };
    auto t0 = tangent (0);
    // The helper axis changes when the tangent is nearly parallel to y, where the cross product
    // would shrink toward zero.
    Vec3 n1 =
        std::abs (t0.y) < 0.9f ? t0.cross (Vec3 { 0, 1, 0 }).normalised() : t0.cross (Vec3 { 1, 0, 0 }).normalised();
    for (size_t i = 0; i < c.at.size(); ++i)
    {
        const auto t = tangent (i);
        // Removing the part along the new tangent carries the previous normal forward, so the
        // frame turns no more than the curve does.
        n1 = (n1 - t * n1.dot (t)).normalised();
        c.normalA.push_back (n1);
        c.normalB.push_back (t.cross (n1));
    }
    return c;
}
} // namespace

SurfaceRenderer::Surface turned (const Placement& view, const Frame& frame, std::vector<juce::Point<float>> points,
                                 MaterialAt material)
{
    auto profile = std::make_shared<const Profile> (prepare (std::move (points)));
    return [view, frame, profile, material] (float s, const std::vector<float>& ts, std::vector<SurfacePoint>& row)
    {
        const auto& p = *profile;
        const float arc = s * p.length;
        // Picks the last segment starting at or before arc. With starts 0 and 5 and a total of 15,
        // s = 0.5 gives arc 7.5, segment 1 and f = 0.25.
        const auto it = std::upper_bound (p.start.begin(), p.start.end(), arc);
        const size_t i = (size_t) std::max<std::ptrdiff_t> (0, (it - p.start.begin()) - 1);
        const float segment = (i + 1 < p.start.size() ? p.start[i + 1] : p.length) - p.start[i];
        const float f = segment > 0.0f ? juce::jlimit (0.0f, 1.0f, (arc - p.start[i]) / segment) : 0.0f;
        const auto q = p.points[i] + (p.points[i + 1] - p.points[i]) * f;
        const auto n = unit (p.from[i] + (p.to[i] - p.from[i]) * f);
        const Vec3 centre = view.apply (frame.origin + frame.axis * q.x);
        const Vec3 axial = view.apply (frame.axis * n.x);
        const Vec3 across = view.apply (frame.across), up = view.apply (frame.up);
        // On a face across the axis q.x hardly changes, so the texture uses flat coordinates there
        // instead of angle and axial position.
        const bool facesAlong = std::abs (n.x) > 0.75f;
        row.resize (ts.size());
        for (size_t j = 0; j < ts.size(); ++j)
        {
            // The seam lies on the frame's -up side, which the placements keep out of sight.
            const float angle = 2.0f * pi * ts[j] - 0.5f * pi;
            const float c = std::cos (angle), sn = std::sin (angle);
            const Vec3 radial = across * c + up * sn;
            auto& out = row[j];
            out.position = centre + radial * q.y;
            out.normal = axial + radial * n.y;
            out.u = facesAlong ? q.y * c : angle * q.y;
            out.v = facesAlong ? q.y * sn : q.x;
            out.material = material (angle, q.x);
            out.alpha = 1.0f;
        }
    };
}

SurfaceRenderer::Surface tube (const Placement& view, std::vector<Vec3> points, float radius, int material,
                               std::function<float (float)> alpha, bool closed)
{
    auto curve = std::make_shared<const Curve> (smoothCurve (points, closed));
    return
        [view, curve, radius, material, alpha] (float s, const std::vector<float>& ts, std::vector<SurfacePoint>& row)
    {
        const auto& c = *curve;
        const float arc = s * c.length.back();
        const auto it = std::upper_bound (c.length.begin(), c.length.end(), arc);
        // At s = 1 the search runs past the end; the clamp to the second-last sample keeps i + 1
        // valid.
        const size_t i =
            (size_t) juce::jlimit<std::ptrdiff_t> (0, (std::ptrdiff_t) c.at.size() - 2, (it - c.length.begin()) - 1);
        const float segment = c.length[i + 1] - c.length[i];
        const float f = segment > 0.0f ? juce::jlimit (0.0f, 1.0f, (arc - c.length[i]) / segment) : 0.0f;
        const Vec3 centre = view.apply (c.at[i] + (c.at[i + 1] - c.at[i]) * f);
        const Vec3 a = view.apply ((c.normalA[i] + (c.normalA[i + 1] - c.normalA[i]) * f).normalised());
        const Vec3 b = view.apply ((c.normalB[i] + (c.normalB[i + 1] - c.normalB[i]) * f).normalised());
        // An empty function means fully opaque. Where it returns 0 or less, render() leaves the
        // row out.
        const float opacity = alpha ? alpha (s) : 1.0f;
        row.resize (ts.size());
        for (size_t j = 0; j < ts.size(); ++j)
        {
            const float angle = 2.0f * pi * ts[j];
            const Vec3 radial = a * std::cos (angle) + b * std::sin (angle);
            auto& out = row[j];
            out.position = centre + radial * radius;
            out.normal = radial;
            out.u = angle * radius;
            out.v = arc;
            out.material = material;
            out.alpha = opacity;
        }
    };
}

SurfaceRenderer::Surface ring (const Placement& view, Vec3 centre, Vec3 normal, float radius, float thickness,
                               int material)
{
    const Vec3 n = normal.normalised();
    const Vec3 a = (std::abs (n.y) < 0.9f ? n.cross (Vec3 { 0, 1, 0 }) : n.cross (Vec3 { 1, 0, 0 })).normalised();
    const Vec3 b = n.cross (a);
    std::vector<Vec3> points;
    for (int i = 0; i < 24; ++i)
    {
        const float angle = 2.0f * pi * (float) i / 24.0f;
        points.push_back (centre + (a * std::cos (angle) + b * std::sin (angle)) * radius);
    }
    // radius reaches the middle of the band, so radius 10 and thickness 2 span 9 to 11. The points
    // are still unplaced here; tube applies the view.
    return tube (view, std::move (points), thickness * 0.5f, material, {}, true);
}
} // namespace art::shapes
