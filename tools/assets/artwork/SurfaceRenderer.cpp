/*
 * Renders the added parametric surfaces into one antialiased image. render() first probes each
 * surface on a coarse grid to find its extent, both in the view and in the light's plane, and to
 * choose its splat density. The dense pass then keeps the nearest point per view sample and the
 * greatest height toward the light per shadow texel, and closeGaps patches both buffers before
 * shading. Shading takes a light share from the shadow buffer and a colour from shadeSample.
 * Surface functions are called again in each pass, so they must return the same points for the
 * same arguments.
 */
#include "SurfaceRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace art
{
float Vec3::length() const noexcept
{
    return std::sqrt (x * x + y * y + z * z);
}

// A zero vector has no direction, so it becomes (0, 0, 1), facing the viewer, instead of dividing
// by zero.
Vec3 Vec3::normalised() const noexcept
{
    const float l = length();
    return l > 0.0f ? *this * (1.0f / l) : Vec3 { 0.0f, 0.0f, 1.0f };
}

namespace
{
// Samples per output pixel along each axis, and the density of splats in samples.
constexpr int supersample = 3;
constexpr float splatSpacing = 0.7f;
// The shadow map's resolution does not follow the output scale, so a soft shadow edge keeps its
// width in design units.
constexpr float lightPixelsPerUnit = 4.0f;
// Marks a sample that nothing hit. It loses to any finite depth while splatting and reads as no
// occluder in the shadow test.
constexpr float emptyDepth = -std::numeric_limits<float>::infinity();

const Vec3 toLight = Vec3 { -0.42f, -0.60f, 0.68f }.normalised();
const Vec3 towardViewer { 0.0f, 0.0f, 1.0f };
const Vec3 halfway = (toLight + towardViewer).normalised();
const Vec3 fillLight = Vec3 { 0.75f, -0.25f, 0.6f }.normalised();

// Eases from 0 at a to 1 at b, with flat ends. The two edges must differ, since their gap is the
// divisor.
float smoothstep (float a, float b, float x) noexcept
{
    const float t = juce::jlimit (0.0f, 1.0f, (x - a) / (b - a));
    return t * t * (3.0f - 2.0f * t);
}

struct Rgb
{
    float r = 0.0f, g = 0.0f, b = 0.0f;
    Rgb operator+ (Rgb o) const noexcept { return { r + o.r, g + o.g, b + o.b }; }
    Rgb operator* (float k) const noexcept { return { r * k, g * k, b * k }; }
    Rgb operator* (Rgb o) const noexcept { return { r * o.r, g * o.g, b * o.b }; }
};

Rgb rgbOf (juce::Colour c) noexcept
{
    return { c.getFloatRed(), c.getFloatGreen(), c.getFloatBlue() };
}

Rgb mix (Rgb a, Rgb b, float t) noexcept
{
    return a * (1.0f - t) + b * t;
}

// The studio a polished surface mirrors: a bright box light where the light comes from, a weaker
// one on the right, a pale ceiling, a bright horizon and the dark wooden room below. `soft`
// (0..1) widens every feature, for brushed and rough metals. `lit` dims the lights in shadow.
Rgb studio (Vec3 r, float soft, float lit) noexcept
{
    const float up = -r.y;
    float base = up > 0.0f ? 0.34f + 0.22f * (1.0f - up) : 0.2f + 0.16f * (1.0f + up);
    base += 0.42f * std::exp (-std::pow (up / (0.07f + 0.25f * soft), 2.0f));
    Rgb room = Rgb { 0.97f, 0.94f, 0.9f } * base;
    // At soft = 0 the light's edge runs from 0.93 to 0.975 in cosine, at soft = 1 from 0.48 to
    // 0.895. spread takes up to 45 percent off the brightness as the reflection widens. lit scales
    // this light alone; the fill and the room stay visible in shadow.
    const float key = smoothstep (0.93f - 0.45f * soft, 0.975f - 0.08f * soft, r.dot (toLight));
    const float fill = smoothstep (0.95f - 0.4f * soft, 0.985f - 0.06f * soft, r.dot (fillLight));
    const float spread = 1.0f - 0.45f * soft;
    return room + Rgb { 1.0f, 0.98f, 0.95f } * ((1.9f * key * spread) * lit)
           + Rgb { 0.8f, 0.85f, 0.95f } * (0.55f * fill * spread);
}

struct Buffer
{
    Buffer (int w, int h) : width (w), height (h), depth ((size_t) w * (size_t) h, emptyDepth) {}

    int width, height;
    std::vector<float> depth;
};

struct GBuffer : Buffer
{
    GBuffer (int w, int h) : Buffer (w, h), points ((size_t) w * (size_t) h) {}
    std::vector<SurfacePoint> points;
};

// Both ends are included, so n must be at least 2: steps (5) gives 0, 0.25, 0.5, 0.75 and 1.
std::vector<float> steps (int n)
{
    std::vector<float> ts ((size_t) n);
    for (int i = 0; i < n; ++i)
        ts[(size_t) i] = (float) i / (float) (n - 1);
    return ts;
}

// How many splats a surface needs along s and t so neighbours land closer than the spacing.
std::pair<int, int> splatCounts (const SurfaceRenderer::Surface& f, float samplesPerUnit)
{
    constexpr int coarse = 33;
    const auto ts = steps (coarse);
    std::vector<std::vector<SurfacePoint>> grid (coarse);
    for (int i = 0; i < coarse; ++i)
        f (ts[(size_t) i], ts, grid[(size_t) i]);
    // The longest grid line in each direction sets the count, so the widest part of a surface is
    // dense enough and narrower parts get more splats than they need.
    float alongS = 0.0f, alongT = 0.0f;
    for (size_t j = 0; j < coarse; ++j)
    {
        float sum = 0.0f;
        for (size_t i = 1; i < coarse; ++i)
            sum += (grid[i][j].position - grid[i - 1][j].position).length();
        alongS = std::max (alongS, sum);
    }
    for (size_t i = 0; i < coarse; ++i)
    {
        float sum = 0.0f;
        for (size_t j = 1; j < coarse; ++j)
            sum += (grid[i][j].position - grid[i][j - 1].position).length();
        alongT = std::max (alongT, sum);
    }
    // The coarse polyline shortens curves; a little headroom covers it.
    const auto count = [&] (float length)
    { return std::max (2, (int) std::ceil (length * samplesPerUnit * 1.08f / splatSpacing) + 1); };
    // A length of 10 units at 12 samples per unit gives ceil (10 * 12 * 1.08 / 0.7) + 1 = 187
    // splats. The minimum of 2 keeps the divisions by count - 1 in render() and steps() valid.
    return { count (alongS), count (alongT) };
}

// Fills single-sample gaps that a grazing surface leaves between its splats.
template <typename Copy> void closeGaps (Buffer& b, Copy copy)
{
    const auto filled = [&b] (int x, int y)
    { return x >= 0 && y >= 0 && x < b.width && y < b.height && b.depth[(size_t) y * b.width + x] != emptyDepth; };
    // A hole needs filled neighbours on two opposite sides, so a straight silhouette does not
    // grow. Filling happens in place: a patched sample counts as filled for the samples visited
    // after it.
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
        {
            if (filled (x, y))
                continue;
            int fromX = -1, fromY = -1;
            if (filled (x - 1, y) && filled (x + 1, y))
            {
                // The greater depth is the nearer one, so the front surface closes the gap.
                const bool left = b.depth[(size_t) y * b.width + x - 1] > b.depth[(size_t) y * b.width + x + 1];
                fromX = left ? x - 1 : x + 1;
                fromY = y;
            }
            else if (filled (x, y - 1) && filled (x, y + 1))
            {
                const bool up = b.depth[(size_t) (y - 1) * b.width + x] > b.depth[(size_t) (y + 1) * b.width + x];
                fromX = x;
                fromY = up ? y - 1 : y + 1;
            }
            if (fromX >= 0)
                copy ((size_t) fromY * b.width + fromX, (size_t) y * b.width + x);
        }
}

// `samplesPerUnit` tells how finely the weave of a mesh is sampled, so a weave too fine to show
// turns into its average grey instead of beating against the samples.
Rgb shadeSample (const SurfaceMaterial& m, const SurfacePoint& p, float lit, float samplesPerUnit) noexcept
{
    const Vec3 n = p.normal;
    const float diffuse = std::max (0.0f, n.dot (toLight)) * lit;
    // Besides the key light, a soft fill from the player's side, as product photographs have.
    const float ambient = 0.2f + 0.08f * std::max (0.0f, -n.y) + 0.22f * std::max (0.0f, n.z);
    const float nh = std::max (0.0f, n.dot (halfway));
    // Mirrors the view direction about the normal, which must have unit length; render()
    // normalises it before the call. As the viewer is at (0, 0, 1), the dot product of the two is
    // just n.z.
    const Vec3 r = n * (2.0f * n.z) - towardViewer;
    const Rgb c = rgbOf (m.colour);
    switch (m.kind)
    {
        case SurfaceMaterial::Kind::paint:
        {
            const float speck = 0.96f + 0.08f * hash01 ((int) (p.u * 6.0f), (int) (p.v * 6.0f), 77U);
            return c * ((ambient + 0.8f * diffuse) * speck) + Rgb { 1, 1, 1 } * (0.3f * std::pow (nh, 26.0f) * lit)
                   + studio (r, 0.8f, lit) * 0.05f;
        }
        case SurfaceMaterial::Kind::chrome:
            return c * studio (r, 0.0f, lit) * 0.92f + c * (0.06f * diffuse);
        case SurfaceMaterial::Kind::satin:
        {
            // The noise runs fifteen times faster along v than along u, which stretches it into
            // streaks along u.
            const float brush = 0.94f + 0.1f * valueNoise (p.u * 0.6f, p.v * 9.0f, 31U);
            return c * (studio (r, 0.75f, lit) * 0.45f + Rgb { 1, 1, 1 } * ((ambient + 0.55f * diffuse) * 0.7f)) * brush
                   + Rgb { 1, 1, 1 } * (0.22f * std::pow (nh, 14.0f) * lit);
        }
        case SurfaceMaterial::Kind::mesh:
        {
            // a and b count pitches across the two diagonal sets of wires, with a wire centred on
            // each whole number. da is 0.5 on a wire and 0 midway between two, so 0.5 - da is the
            // distance to the nearest wire. With pitch 1.6, the point u = 1.6, v = 0 gives a = b =
            // 1, a crossing.
            const float a = (p.u + p.v) / m.pitch, b = (p.u - p.v) / m.pitch;
            const float da = std::abs (a - std::floor (a) - 0.5f), db = std::abs (b - std::floor (b) - 0.5f);
            constexpr float halfWidth = 0.2f;
            // Plain weave: in alternate cells the other wire lies on top and catches more light.
            const bool aOnTop = (((int) std::floor (a) + (int) std::floor (b)) & 1) == 0;
            const float wireA = 1.0f - smoothstep (halfWidth - 0.06f, halfWidth + 0.04f, 0.5f - da);
            const float wireB = 1.0f - smoothstep (halfWidth - 0.06f, halfWidth + 0.04f, 0.5f - db);
            const float coverage = std::max (wireA, wireB);
            // Height of a round wire's section: 1 on its centre line, 0 from halfWidth outward,
            // where max keeps the root's argument from going negative.
            const float roundA = std::sqrt (std::max (0.0f, 1.0f - std::pow ((0.5f - da) / halfWidth, 2.0f)));
            const float roundB = std::sqrt (std::max (0.0f, 1.0f - std::pow ((0.5f - db) / halfWidth, 2.0f)));
            const float round = (wireA >= wireB) == aOnTop ? roundA : roundB;
            const Rgb wire = c * (studio (r, 0.55f, lit) * 0.6f + Rgb { 1, 1, 1 } * ((ambient + 0.5f * diffuse) * 0.5f))
                             * (0.55f + 0.5f * round);
            const Rgb inside = Rgb { 0.03f, 0.032f, 0.036f } + Rgb { 1, 1, 1 } * (0.06f * diffuse);
            // One weave period in samples, shortened where the surface turns away. With pitch 1.6
            // and 6 samples per unit it is 9.6 facing the viewer, so resolved is about 0.73; at
            // n.z = 0.5 it is 4.8 and the flat 72 percent mix takes over.
            const float period = m.pitch * samplesPerUnit * std::max (0.2f, std::abs (n.z));
            const float resolved = smoothstep (5.0f, 12.0f, period);
            return mix (mix (inside, wire, 0.72f), mix (inside, wire, coverage), resolved);
        }
        case SurfaceMaterial::Kind::rubber:
            return c * (ambient + 0.65f * diffuse) + Rgb { 1, 1, 1 } * (0.14f * std::pow (nh, 9.0f) * lit)
                   + studio (r, 1.0f, lit) * 0.04f;
        case SurfaceMaterial::Kind::hole:
            return c * (0.35f + 0.3f * diffuse);
    }
    return c;
}
} // namespace

SurfaceRenderer::SurfaceRenderer (std::vector<SurfaceMaterial> m, float pixelsPerUnit)
    : materials (std::move (m)), scale (pixelsPerUnit)
{
}

void SurfaceRenderer::add (Surface surface)
{
    surfaces.push_back (std::move (surface));
}

// pixelsPerUnit must be the value the picture was rendered with. For an origin at 46 and 2 pixels
// per unit, x = 5 lands at 56; z has no effect in an orthographic view.
juce::Point<float> SurfaceRenderer::project (const Picture& picture, Vec3 p, float pixelsPerUnit) noexcept
{
    return { picture.origin.x + p.x * pixelsPerUnit, picture.origin.y + p.y * pixelsPerUnit };
}

SurfaceRenderer::Picture SurfaceRenderer::render() const
{
    const float k = scale * (float) supersample;
    // With toLight these form a perpendicular unit basis: two axes address the shadow map, and the
    // dot product with toLight measures height toward the light.
    const Vec3 lightX = toLight.cross (Vec3 { 0.0f, 1.0f, 0.0f }).normalised();
    const Vec3 lightY = toLight.cross (lightX);

    // Bounds of the view and of the light's view, from a coarse pass.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    float minA = 1e9f, minB = 1e9f, maxA = -1e9f, maxB = -1e9f;
    std::vector<std::pair<int, int>> counts;
    // Points without opacity are skipped here as in the dense pass, so a faded end does not
    // enlarge the picture. At least one visible point must exist, since the image size comes from
    // these bounds.
    for (const auto& f : surfaces)
    {
        const auto ts = steps (49);
        std::vector<SurfacePoint> row;
        for (const float s : ts)
        {
            f (s, ts, row);
            for (const auto& p : row)
            {
                if (p.alpha <= 0.0f)
                    continue;
                minX = std::min (minX, p.position.x);
                maxX = std::max (maxX, p.position.x);
                minY = std::min (minY, p.position.y);
                maxY = std::max (maxY, p.position.y);
                const float a = p.position.dot (lightX), b = p.position.dot (lightY);
                minA = std::min (minA, a);
                maxA = std::max (maxA, a);
                minB = std::min (minB, b);
                maxB = std::max (maxB, b);
            }
        }
        // counts keeps the order of surfaces. The same splats fill the view and the shadow map, so
        // the finer resolution of the two decides.
        counts.push_back (splatCounts (f, std::max (k, lightPixelsPerUnit)));
    }
    // Leaves room for extremes that fall between the coarse grid's points. Bounds 40 units wide at
    // scale 2 give ceil (46 * 2) = 92 pixels, or 276 samples.
    constexpr float margin = 3.0f;
    const int outW = (int) std::ceil ((maxX - minX + 2.0f * margin) * scale);
    const int outH = (int) std::ceil ((maxY - minY + 2.0f * margin) * scale);
    const float x0 = minX - margin, y0 = minY - margin;
    GBuffer view (outW * supersample, outH * supersample);
    const float a0 = minA - margin, b0 = minB - margin;
    Buffer light ((int) std::ceil ((maxA - minA + 2.0f * margin) * lightPixelsPerUnit),
                  (int) std::ceil ((maxB - minB + 2.0f * margin) * lightPixelsPerUnit));

    for (size_t n = 0; n < surfaces.size(); ++n)
    {
        const auto& f = surfaces[n];
        const auto [ns, nt] = counts[n];
        const auto ts = steps (nt);
        std::vector<SurfacePoint> row;
        for (int i = 0; i < ns; ++i)
        {
            f ((float) i / (float) (ns - 1), ts, row);
            for (const auto& p : row)
            {
                if (p.alpha <= 0.0f)
                    continue;
                // The limit lies below 0 so that points just past the silhouette still help to
                // close its edge.
                if (p.normal.z > -0.3f)
                {
                    const int x = (int) ((p.position.x - x0) * k), y = (int) ((p.position.y - y0) * k);
                    if (x >= 0 && y >= 0 && x < view.width && y < view.height)
                    {
                        const auto at = (size_t) y * (size_t) view.width + (size_t) x;
                        // The nearest point replaces the stored one whole, alpha included, so a
                        // translucent surface hides what lies behind it instead of blending with
                        // it.
                        if (p.position.z > view.depth[at])
                        {
                            view.depth[at] = p.position.z;
                            view.points[at] = p;
                        }
                    }
                }
                if (p.normal.dot (toLight) > -0.3f)
                {
                    const int x = (int) ((p.position.dot (lightX) - a0) * lightPixelsPerUnit);
                    const int y = (int) ((p.position.dot (lightY) - b0) * lightPixelsPerUnit);
                    if (x >= 0 && y >= 0 && x < light.width && y < light.height)
                    {
                        auto& d = light.depth[(size_t) y * (size_t) light.width + (size_t) x];
                        d = std::max (d, p.position.dot (toLight));
                    }
                }
            }
        }
    }
    // Patching waits for the last surface, which may cover a hole itself, and comes before
    // shading, which reads both buffers.
    closeGaps (view,
               [&view] (size_t from, size_t to)
               {
                   view.depth[to] = view.depth[from];
                   view.points[to] = view.points[from];
               });
    closeGaps (light, [&light] (size_t from, size_t to) { light.depth[to] = light.depth[from]; });

    // The share of the light a point receives: depth-map tests over a small disc soften the edge.
    const auto lit = [&] (Vec3 p)
    {
        const float fx = (p.dot (lightX) - a0) * lightPixelsPerUnit, fy = (p.dot (lightY) - b0) * lightPixelsPerUnit;
        const float d = p.dot (toLight);
        int seen = 0, total = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
            {
                // Drops the corners of the 5 by 5 block, leaving 21 texels. With 7 of them open
                // the result is 0.15 + 0.85 * 7 / 21, about 0.43.
                if (dx * dx + dy * dy > 5)
                    continue;
                ++total;
                const int x = (int) fx + dx, y = (int) fy + dy;
                if (x < 0 || y < 0 || x >= light.width || y >= light.height)
                {
                    ++seen;
                    continue;
                }
                const float occluder = light.depth[(size_t) y * (size_t) light.width + (size_t) x];
                // The slack of 1.4 units keeps a surface from shadowing itself through the coarse
                // texels; an occluder closer than that casts no shadow here.
                if (occluder <= d + 1.4f)
                    ++seen;
            }
        return 0.15f + 0.85f * (float) seen / (float) total;
    };

    auto image = newImage (outW, outH);
    juce::Image::BitmapData out (image, juce::Image::BitmapData::writeOnly);
    // Each call writes the rows from r0 up to but not including r1 and just reads the shared
    // buffers, so ranges do not depend on one another.
    parallelRows (outH,
                  [&] (int r0, int r1)
                  {
                      for (int oy = r0; oy < r1; ++oy)
                          for (int ox = 0; ox < outW; ++ox)
                          {
                              Rgb sum;
                              float alpha = 0.0f;
                              for (int sy = 0; sy < supersample; ++sy)
                                  for (int sx = 0; sx < supersample; ++sx)
                                  {
                                      const int x = ox * supersample + sx, y = oy * supersample + sy;
                                      const auto at = (size_t) y * (size_t) view.width + (size_t) x;
                                      if (view.depth[at] == emptyDepth)
                                          continue;
                                      auto p = view.points[at];
                                      p.normal = p.normal.normalised();
                                      // The shadow test uses the sample's own centre, because
                                      // p.position of a patched gap belongs to a neighbour.
                                      const Vec3 here { x0 + ((float) x + 0.5f) / k, y0 + ((float) y + 0.5f) / k,
                                                        view.depth[at] };
                                      const auto c = shadeSample (materials[(size_t) p.material], p, lit (here), k);
                                      sum = sum + c * p.alpha;
                                      alpha += p.alpha;
                                  }
                              if (alpha <= 0.0f)
                                  continue;
                              // Dividing the colour by alpha, not by n, keeps empty samples from
                              // darkening edges: three opaque samples of 0.6 among nine give 1.8 /
                              // 3 = 0.6, stored as 153, at opacity 1/3. Values above 1 are clipped
                              // here.
                              const float n = (float) (supersample * supersample);
                              const auto ch = [&] (float v)
                              { return (juce::uint8) juce::jlimit (0, 255, (int) std::lround (v / alpha * 255.0f)); };
                              out.setPixelColour (ox, oy,
                                                  juce::Colour (ch (sum.r), ch (sum.g), ch (sum.b))
                                                      .withAlpha (juce::jlimit (0.0f, 1.0f, alpha / n)));
                          }
                  });
    return { image, { -x0 * scale, -y0 * scale } };
}
} // namespace art
