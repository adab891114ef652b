#pragma once

// A small renderer for round objects that gradients cannot draw convincingly (microphones,
// cables, stands): parametric surfaces are splatted densely into a depth buffer at three times
// the output resolution, shaded per sample under the kit's one light with soft shadows from a
// depth map seen from the light, and averaged down, so edges come out smooth. The view is
// orthographic: x right, y down, z toward the viewer, in design units.

#include "ArtKit.h"

#include <functional>
#include <vector>

namespace art
{
struct Vec3
{
    float x = 0.0f, y = 0.0f, z = 0.0f;

    Vec3 operator+ (Vec3 o) const noexcept { return { x + o.x, y + o.y, z + o.z }; }
    Vec3 operator- (Vec3 o) const noexcept { return { x - o.x, y - o.y, z - o.z }; }
    Vec3 operator* (float k) const noexcept { return { x * k, y * k, z * k }; }
    float dot (Vec3 o) const noexcept { return x * o.x + y * o.y + z * o.z; }
    Vec3 cross (Vec3 o) const noexcept { return { y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x }; }
    float length() const noexcept;
    Vec3 normalised() const noexcept;
};

// What a surface is made of.
struct SurfaceMaterial
{
    enum class Kind
    {
        paint,  // satin painted or cast metal
        chrome, // polished, mirrors the studio
        satin,  // brushed nickel: a blurred mirror
        mesh,   // woven wire over a dark inside; `pitch` is the weave in design units
        rubber, // cable jackets and elastic
        hole    // a dark opening
    };
    Kind kind = Kind::paint;
    juce::Colour colour;
    float pitch = 1.6f;
};

// One point of a surface: where it is, which way it faces, the texture coordinates (design units
// along and around it), its material and how opaque it is.
struct SurfacePoint
{
    Vec3 position, normal;
    float u = 0.0f, v = 0.0f;
    int material = 0;
    float alpha = 1.0f;
};

class SurfaceRenderer
{
public:
    // Fills `row` with the surface's points at s for every t of `ts` (s and t in [0, 1]); a whole
    // row at once, so what depends only on s is worked out once per row.
    using Surface = std::function<void (float s, const std::vector<float>& ts, std::vector<SurfacePoint>& row)>;

    SurfaceRenderer (std::vector<SurfaceMaterial> materials, float pixelsPerUnit);

    void add (Surface surface);

    // The picture of everything added: the image and where the view's origin lies in it (pixels).
    struct Picture
    {
        juce::Image image;
        juce::Point<float> origin;
    };
    Picture render() const;

    // Where a point of the view lands in a rendered picture.
    static juce::Point<float> project (const Picture& picture, Vec3 p, float pixelsPerUnit) noexcept;

private:
    std::vector<SurfaceMaterial> materials;
    std::vector<Surface> surfaces;
    float scale;
};
} // namespace art
