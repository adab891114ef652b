/*
 * Turns arithmetic into pictures and writes them to disk. Noise functions feed `makePlane`, whose
 * height field goes to `shade`; `cut` then gives the shaded texture a mask's outline, and the
 * shadow functions blur an alpha plane and draw it through `place`. Rows are split over threads by
 * `parallelRows`, so functions handed to `makePlane` and `shade` run on several threads at once.
 * State kept between calls is the typefaces, which `loadFonts` must set before `sans` is used, and
 * each `Output`'s entry lists and pending encodings, which `writeManifests` collects at the end.
 */
#include "ArtKit.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace art
{
namespace
{
// Each step can be undone (a shift-xor, or a multiplication by an odd number), so distinct inputs
// keep distinct outputs. Zero stays zero.
std::uint32_t mix (std::uint32_t h) noexcept
{
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

// The slope is zero at t = 0 and t = 1, so neighbouring noise cells meet without a crease. For
// example, 0.25 becomes 0.15625.
float smooth (float t) noexcept
{
    return t * t * (3.0f - 2.0f * t);
}

// Unit vector toward the light.
constexpr float lightX = -0.42f, lightY = -0.60f, lightZ = 0.68f;

// Null until `loadFonts` fills it. It is returned by reference so that `loadFonts` can write the
// same slot that `sans` reads.
juce::Typeface::Ptr& regularFace()
{
    static juce::Typeface::Ptr face;
    return face;
}

juce::Typeface::Ptr& boldFace()
{
    static juce::Typeface::Ptr face;
    return face;
}
} // namespace

float hash01 (int x, int y, std::uint32_t seed) noexcept
{
    // Negative coordinates wrap to large unsigned values, which is well defined, so the noise runs
    // on across zero. y and the seed are mixed before x joins them, so the two axes are not
    // interchangeable.
    const auto h = mix ((std::uint32_t) x * 0x8da6b343U ^ mix ((std::uint32_t) y * 0xd8163841U ^ seed * 0xcb1ab31fU));
    // 24 bits fit a float exactly: the largest value, 16777215, gives just under 1, so 1 itself is
    // not returned. Converting all 32 bits could round up to 1.
    return (float) (h >> 8) * (1.0f / 16777216.0f);
}

float valueNoise (float x, float y, std::uint32_t seed) noexcept
{
    // Rounding down, not toward zero, keeps the fraction in 0..1 for negative input: -0.25 lies in
    // cell -1 at 0.75, while a plain cast would give cell 0 at -0.25.
    const float fx = std::floor (x), fy = std::floor (y);
    const int ix = (int) fx, iy = (int) fy;
    const float tx = smooth (x - fx), ty = smooth (y - fy);
    const float a = hash01 (ix, iy, seed), b = hash01 (ix + 1, iy, seed);
    const float c = hash01 (ix, iy + 1, seed), d = hash01 (ix + 1, iy + 1, seed);
    // Blends the upper pair of corners by tx, the lower pair by tx, then the two results by ty.
    // The weights add up to 1, so the result stays within the range of the four corners.
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// `octaves` must be at least 1; with none, the final division is 0 / 0.
float fbm (float x, float y, int octaves, std::uint32_t seed) noexcept
{
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int o = 0; o < octaves; ++o)
    {
        // Each octave gets its own seed, so the layers do not repeat one lattice at different
        // sizes.
        sum += weight * valueNoise (x, y, seed + (std::uint32_t) o * 101U);
        total += weight;
        // Slightly more than 2, so the lattice lines of successive octaves do not fall on top of
        // each other away from the origin.
        x *= 2.03f;
        y *= 2.03f;
        weight *= 0.5f;
    }
    // Divides by the weights actually used, which keeps the range at 0..1 for any number of
    // octaves: three give 0.5 + 0.25 + 0.125 = 0.875.
    return sum / total;
}

float cells (float x, float y, std::uint32_t seed) noexcept
{
    const int ix = (int) std::floor (x), iy = (int) std::floor (y);
    // A squared distance. The point in the sample's own cell is less than 2 away in squared terms,
    // so this start value is always replaced.
    float best = 4.0f;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
        {
            const int cx = ix + dx, cy = iy + dy;
            const float px = (float) cx + hash01 (cx, cy, seed);
            // A second seed makes the two coordinates independent; with the same one, each point
            // would sit on its cell's diagonal.
            const float py = (float) cy + hash01 (cx, cy, seed + 7U);
            const float d = (px - x) * (px - x) + (py - y) * (py - y);
            best = std::min (best, d);
        }
    return std::sqrt (best);
}

//==============================================================================
Plane::Plane (int w, int h, float fill) : width (w), height (h), v ((size_t) w * (size_t) h, fill) {}

// Lets `shade` ask for neighbours beyond the border. The plane must have at least one row and one
// column, or there is no edge to clamp to.
float Plane::sample (int x, int y) const noexcept
{
    return at (juce::jlimit (0, width - 1, x), juce::jlimit (0, height - 1, y));
}

// Blocks until every band is done. `rows` is called from several threads at once, so it must write
// nothing that two bands share, and an exception leaving it on a worker would end the program.
void parallelRows (int h, const std::function<void (int, int)>& rows)
{
    // `hardware_concurrency` may return 0 when the count is unknown; the lower limit keeps the
    // division below valid.
    const int threads = juce::jlimit (1, 6, (int) std::thread::hardware_concurrency());
    // Rounded up so that the bands cover every row: 400 rows on 6 threads give five bands of 67
    // and a last one of 65. With fewer rows than threads, each band is one row; with none, no
    // thread starts.
    const int band = (h + threads - 1) / threads;
    std::vector<std::thread> workers;
    for (int y0 = 0; y0 < h; y0 += band)
        workers.emplace_back (rows, y0, std::min (h, y0 + band));
    // The callers' lambdas refer to their local variables, so no worker may outlive this call.
    // Destroying a thread that was not joined would also end the program.
    for (auto& w : workers)
        w.join();
}

// Each element is written by exactly one band, so the writes need no lock. `f` itself must be able
// to run on several threads at once.
Plane makePlane (int w, int h, const std::function<float (int, int)>& f)
{
    Plane p (w, h);
    parallelRows (h,
                  [&] (int y0, int y1)
                  {
                      for (int y = y0; y < y1; ++y)
                          for (int x = 0; x < w; ++x)
                              p.at (x, y) = f (x, y);
                  });
    return p;
}

// Works in place. Samples beyond the border repeat the edge value, so a shape that must fade out
// needs an empty margin as wide as the blur reaches, three times `radius`.
void blur (Plane& p, int radius)
{
    if (radius < 1 || p.width == 0 || p.height == 0)
        return;
    // Small planes (the shadows of controls) are blurred on the calling thread: starting threads
    // would cost more than the blur.
    const bool small = (size_t) p.width * (size_t) p.height < 250000;
    // One box pass along each line of `count` lines of `length` samples; lines are independent.
    const auto pass = [radius, small] (int count, int length, auto get, auto set)
    {
        const auto lines = [&] (int first, int end)
        {
            // A copy of the line is needed because `set` overwrites the plane while the moving
            // window still has to subtract the old samples.
            std::vector<float> line ((size_t) length);
            const float scale = 1.0f / (float) (2 * radius + 1);
            for (int i = first; i < end; ++i)
            {
                for (int k = 0; k < length; ++k)
                    line[(size_t) k] = get (i, k);
                float sum = 0.0f;
                // Fills the window for sample 0. With radius 2 it adds samples 0, 0, 0, 1 and 2,
                // which are the 2 * radius + 1 terms that `scale` divides by.
                for (int k = -radius; k <= radius; ++k)
                    sum += line[(size_t) juce::jlimit (0, length - 1, k)];
                for (int k = 0; k < length; ++k)
                {
                    set (i, k, sum * scale);
                    // Moves the window one sample on by adding the one that enters and removing
                    // the one that leaves, so the cost does not grow with the radius.
                    sum += line[(size_t) juce::jlimit (0, length - 1, k + radius + 1)]
                           - line[(size_t) juce::jlimit (0, length - 1, k - radius)];
                }
            }
        };
        if (small)
            lines (0, count);
        else
            parallelRows (count, lines);
    };
    for (int n = 0; n < 3; ++n)
    {
        // Rows first, then columns. `parallelRows` joins its threads, so the column pass reads
        // finished rows. Both accessors take the line number first, which is why x and y change
        // places in the second call.
        pass (
            p.height, p.width, [&] (int y, int x) { return p.at (x, y); },
            [&] (int y, int x, float value) { p.at (x, y) = value; });
        pass (
            p.width, p.height, [&] (int x, int y) { return p.at (x, y); },
            [&] (int x, int y, float value) { p.at (x, y) = value; });
    }
}

// An image without an alpha channel gives 1 everywhere.
Plane alphaOf (const juce::Image& image)
{
    Plane p (image.getWidth(), image.getHeight());
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.at (x, y) = data.getPixelColour (x, y).getFloatAlpha();
    return p;
}

//==============================================================================
juce::Point<float> shadowOffset (float height) noexcept
{
    // A part 10 high casts its shadow 3.2 to the right and 10 down, as y grows downward.
    return { 0.32f * height, 1.0f * height };
}

float lambert (float slopeX, float slopeY) noexcept
{
    // The normal of a height field leans against its slope: a surface rising to the right faces
    // left, toward the light, and becomes brighter.
    const float nx = -slopeX, ny = -slopeY, nz = 1.0f;
    const float len = std::sqrt (nx * nx + ny * ny + nz * nz);
    const float flat = lightZ;
    // Dividing by the flat surface's value makes level ground exactly 1. Surfaces tilted to the
    // light exceed 1, up to about 1.47, so a caller that needs 0..1 has to clamp.
    return std::max (0.0f, (nx * lightX + ny * lightY + nz * lightZ) / len) / flat;
}

// The result is opaque and as large as the plane. `tint` is called on several threads at once.
// With the default finish, a flat pixel of base 0.5 gets 0.5 * (0.45 + 0.6 * 0.68) + 0.035 =
// 0.464, which is stored as 118.
juce::Image shade (const Plane& height, const Finish& f, const std::function<juce::Colour (int, int)>& tint)
{
    auto image = newImage (height.width, height.height, false);
    juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    // Half vector between the light and a viewer straight in front.
    float hx = lightX, hy = lightY, hz = lightZ + 1.0f;
    const float hl = std::sqrt (hx * hx + hy * hy + hz * hz);
    hx /= hl;
    hy /= hl;
    hz /= hl;
    parallelRows (
        height.height,
        [&] (int y0, int y1)
        {
            for (int y = y0; y < y1; ++y)
                for (int x = 0; x < height.width; ++x)
                {
                    // The difference across two pixels, halved, is the slope per pixel. On the
                    // border one neighbour is the pixel itself, so the slope there comes out at
                    // half strength.
                    const float sx = (height.sample (x + 1, y) - height.sample (x - 1, y)) * 0.5f * f.relief;
                    const float sy = (height.sample (x, y + 1) - height.sample (x, y - 1)) * 0.5f * f.relief;
                    const float nl = std::sqrt (sx * sx + sy * sy + 1.0f);
                    const float nx = -sx / nl, ny = -sy / nl, nz = 1.0f / nl;
                    const float diffuse = std::max (0.0f, nx * lightX + ny * lightY + nz * lightZ);
                    const float gloss =
                        std::pow (std::max (0.0f, nx * hx + ny * hy + nz * hz), f.shininess) * f.specular;
                    // When `tint` is given, the finish's own colour is not read; an empty function
                    // counts as not given.
                    const auto base = tint ? tint (x, y) : f.colour;
                    const float k = f.ambient + f.diffuse * diffuse;
                    // Ambient, diffuse and gloss can add up to more than 1, so the value is
                    // clamped before the cast; otherwise bright pixels would wrap round to dark
                    // ones. Gloss is added equally to each channel, which keeps the highlight
                    // white.
                    const auto channel = [&] (float c)
                    { return (juce::uint8) juce::jlimit (0, 255, (int) std::lround ((c * k + gloss) * 255.0f)); };
                    data.setPixelColour (x, y,
                                         juce::Colour (channel (base.getFloatRed()), channel (base.getFloatGreen()),
                                                       channel (base.getFloatBlue())));
                }
        });
    return image;
}

//==============================================================================
juce::Image newImage (int w, int h, bool alpha)
{
    // The image starts cleared: transparent with alpha, black without. The software type keeps the
    // pixels in plain memory.
    return juce::Image (alpha ? juce::Image::ARGB : juce::Image::RGB, w, h, true, juce::SoftwareImageType());
}

juce::Image mask (int w, int h, const std::function<void (juce::Graphics&)>& draw)
{
    auto image = newImage (w, h);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    draw (g);
    return image;
}

// The result has the mask's size: a larger texture is cropped at the right and bottom, a smaller
// one leaves the rest transparent.
juce::Image cut (const juce::Image& texture, const juce::Image& shapeMask)
{
    auto result = newImage (shapeMask.getWidth(), shapeMask.getHeight());
    {
        // The inner scope ends the drawing context before the pixels are read and changed
        // directly.
        juce::Graphics g (result);
        place (g, texture, 0, 0);
    }
    juce::Image::BitmapData out (result, juce::Image::BitmapData::readWrite);
    const juce::Image::BitmapData m (shapeMask, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < result.getHeight(); ++y)
        for (int x = 0; x < result.getWidth(); ++x)
        {
            // The cast holds because `newImage` made this image ARGB. Its pixels are
            // premultiplied, so colour and alpha are scaled together.
            auto* p = reinterpret_cast<juce::PixelARGB*> (out.getPixelPointer (x, y));
            const auto a = m.getPixelColour (x, y).getAlpha();
            p->multiplyAlpha ((int) a);
        }
    return result;
}

namespace
{
// The blurred alpha of `alpha` (padded by the blur's reach) as a coloured image.
juce::Image blurredCopy (Plane a, float radius, float opacity, juce::Colour colour)
{
    // At least 1, since `blur` does nothing below that. A radius of 10 blurs by 6 and reaches 3 *
    // 6 = 18 pixels, which fits the 22 that `padFor` leaves.
    blur (a, std::max (1, (int) std::lround (radius * 0.6f)));
    auto shadow = newImage (a.width, a.height);
    juce::Image::BitmapData data (shadow, juce::Image::BitmapData::writeOnly);
    // `withAlpha` replaces the colour's own alpha, so the strength comes from the blurred coverage
    // and `opacity` alone.
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            data.setPixelColour (x, y, colour.withAlpha (juce::jlimit (0.0f, 1.0f, a.at (x, y) * opacity)));
    return shadow;
}

int padFor (float radius)
{
    return (int) std::ceil (radius * 2.0f) + 2;
}
} // namespace

void softShadow (juce::Graphics& g, const juce::Image& shape, float radius, juce::Point<float> offset, float opacity,
                 juce::Colour colour)
{
    const int pad = padFor (radius);
    Plane a (shape.getWidth() + 2 * pad, shape.getHeight() + 2 * pad);
    const juce::Image::BitmapData data (shape, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < shape.getHeight(); ++y)
        for (int x = 0; x < shape.getWidth(); ++x)
            a.at (x + pad, y + pad) = data.getPixelColour (x, y).getFloatAlpha();
    // The plane starts `pad` pixels up and left of the shape, so that much is taken off again. The
    // shape counts as lying at (0, 0), and the offset is rounded to whole pixels.
    place (g, blurredCopy (std::move (a), radius, opacity, colour), (int) std::lround (offset.x) - pad,
           (int) std::lround (offset.y) - pad);
}

void softShadow (juce::Graphics& g, const juce::Path& shape, float radius, juce::Point<float> offset, float opacity,
                 juce::Colour colour)
{
    // Whole-pixel bounds keep the path's fractional position inside the mask; the offset below
    // adds the corner back to return the shadow to its place.
    const auto area = shape.getBounds().getSmallestIntegerContainer();
    const auto local =
        mask (area.getWidth() + 1, area.getHeight() + 1,
              [&] (juce::Graphics& m)
              { m.fillPath (shape, juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY())); });
    softShadow (g, local, radius, offset + area.getPosition().toFloat(), opacity, colour);
}

void innerShadow (juce::Graphics& g, const juce::Path& shape, float radius, float opacity)
{
    // Half the radius serves as the height: radius 20 moves the shade by (3.2, 10), which thickens
    // it along the top and left.
    edgeShade (g, shape, radius, opacity, shadowOffset (radius * 0.5f));
}

void edgeShade (juce::Graphics& g, const juce::Path& shape, float radius, float opacity, juce::Point<float> offset)
{
    // The outside of the shape, blurred and moved down-right, seen only inside the shape.
    const int pad = padFor (radius);
    const auto area = shape.getBounds().getSmallestIntegerContainer().expanded (pad);
    const auto inside =
        mask (area.getWidth(), area.getHeight(),
              [&] (juce::Graphics& m)
              { m.fillPath (shape, juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY())); });
    // Starts as 1, meaning outside. With the expanded area this leaves a solid band of 2 * pad
    // around the shape, so the moved copy still covers it up to its edges.
    Plane a (area.getWidth() + 2 * pad, area.getHeight() + 2 * pad, 1.0f);
    const juce::Image::BitmapData in (inside, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < inside.getHeight(); ++y)
        for (int x = 0; x < inside.getWidth(); ++x)
            a.at (x + pad, y + pad) = 1.0f - in.getPixelColour (x, y).getFloatAlpha();
    juce::Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (shape);
    place (g, blurredCopy (std::move (a), radius, opacity, juce::Colours::black),
           area.getX() - pad + (int) std::lround (offset.x), area.getY() - pad + (int) std::lround (offset.y));
}

void bevel (juce::Graphics& g, const juce::Path& shape, float width, float lightAlpha, float darkAlpha)
{
    const auto b = shape.getBounds();
    juce::ColourGradient grad (juce::Colours::white.withAlpha (lightAlpha), b.getX(), b.getY(),
                               juce::Colours::black.withAlpha (darkAlpha), b.getX() + b.getWidth() * 0.35f,
                               b.getBottom(), false);
    // The change from light to dark is squeezed into the middle tenth of the gradient, with both
    // sides already faint there, so no hard line shows where white turns to black.
    grad.addColour (0.45, juce::Colours::white.withAlpha (lightAlpha * 0.15f));
    grad.addColour (0.55, juce::Colours::black.withAlpha (darkAlpha * 0.3f));
    g.setGradientFill (grad);
    // The stroke is centred on the outline, so half of `width` falls outside the shape unless the
    // caller clips.
    g.strokePath (shape, juce::PathStrokeType (width));
}

juce::Colour mixColour (juce::Colour a, juce::Colour b, float t) noexcept
{
    return a.interpolatedWith (b, t);
}

void place (juce::Graphics& g, const juce::Image& image, int x, int y)
{
    // This stays set on `g`, so a translucent colour chosen before the call has to be set again
    // afterwards.
    g.setOpacity (1.0f);
    g.drawImageAt (image, x, y);
}

void place (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area)
{
    g.setOpacity (1.0f);
    g.drawImage (image, area, juce::RectanglePlacement::stretchToFit);
}

//==============================================================================
void loadFonts (const juce::File& regular, const juce::File& bold)
{
    // A missing or empty file throws here, not later as missing lettering.
    const auto load = [] (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        if (! file.loadFileAsData (bytes) || bytes.getSize() == 0)
            throw std::runtime_error ("cannot read the font " + file.getFullPathName().toStdString());
        return juce::Typeface::createSystemTypefaceFor (bytes.getData(), bytes.getSize());
    };
    regularFace() = load (regular);
    boldFace() = load (bold);
}

juce::Font sans (float height, bool bold, float tracking)
{
    // The faces are null before `loadFonts`. Tracking is a share of the height: 0.12 at height 40
    // adds 4.8 units after each letter.
    return juce::Font (bold ? boldFace() : regularFace()).withHeight (height).withExtraKerningFactor (tracking);
}

juce::Path textPath (const juce::String& s, const juce::Font& f, float x, float baseline)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (f, s, x, baseline);
    juce::Path p;
    glyphs.createPath (p);
    return p;
}

void text (juce::Graphics& g, const juce::String& s, const juce::Font& f, juce::Rectangle<float> box,
           juce::Justification j, juce::Colour c)
{
    g.setColour (c);
    g.setFont (f);
    // The last argument turns off the ellipsis for text too long for its box.
    g.drawText (s, box, j, false);
}

void printed (juce::Graphics& g, const juce::String& s, const juce::Font& f, juce::Rectangle<float> box,
              juce::Justification j, juce::Colour ink, float liftAlpha)
{
    // The light copy goes first and one unit lower, so the ink covers it except along the lower
    // edges.
    if (liftAlpha > 0.0f)
        text (g, s, f, box.translated (0.0f, 1.0f), j, juce::Colours::white.withAlpha (liftAlpha));
    text (g, s, f, box, j, ink);
}

//==============================================================================
Output::Output (const juce::File& archiveFolder, const juce::File& inFileFolder)
    : archiveRoot (archiveFolder), inFileRoot (inFileFolder)
{
}

juce::MemoryBlock Output::png (const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat format;
    if (! format.writeImageToStream (image, out))
        throw std::runtime_error ("cannot encode an image");
    return out.getMemoryBlock();
}

// Throws on failure. On an encoder's thread the exception is kept in the future until
// `writeManifests` asks for it.
void Output::write (const juce::File& file, const juce::MemoryBlock& bytes)
{
    // Encoders find their folders already made (encodeLater makes them on the calling thread).
    file.getParentDirectory().createDirectory();
    if (! file.replaceWithData (bytes.getData(), bytes.getSize()))
        throw std::runtime_error ("cannot write " + file.getFullPathName().toStdString());
}

void Output::encodeLater (const juce::File& file, const juce::Image& image)
{
    // The encoder only reads its own copy of the pixels. Folders are made here, one at a time:
    // encoders making the same folder at once would trip over each other.
    file.getParentDirectory().createDirectory();
    // The copy is made on the calling thread before the task starts; a plain `juce::Image` copy
    // would share its pixels with the caller. The future must be stored, as the destructor of one
    // from `std::async` waits for the task.
    encoding.push_back (
        std::async (std::launch::async, [file, copy = image.createCopy()] { write (file, png (copy)); }));
}

void Output::archivePng (const juce::String& entry, const juce::Image& image)
{
    encodeLater (archiveRoot.getChildFile (entry), image);
    archiveEntries.add (entry);
}

void Output::writeText (const juce::File& file, const juce::String& content)
{
    const auto utf8 = content.toUTF8();
    // The size includes the terminating zero, which must not reach the file: "abc" counts 4 bytes
    // and writes 3.
    write (file, juce::MemoryBlock (utf8.getAddress(), utf8.sizeInBytes() - 1));
}

void Output::archiveText (const juce::String& entry, const juce::String& content)
{
    writeText (archiveRoot.getChildFile (entry), content);
    archiveEntries.add (entry);
}

void Output::designAsset (const juce::String& name, const juce::Image& image)
{
    // The manifest lists the name without the "design" folder.
    encodeLater (inFileRoot.getChildFile ("design").getChildFile (name), image);
    designEntries.add (name);
}

void Output::designAsset (const juce::String& name, const juce::String& svgText)
{
    writeText (inFileRoot.getChildFile ("design").getChildFile (name), svgText);
    designEntries.add (name);
}

void Output::pedalArtPng (const juce::String& entry, const juce::Image& image)
{
    encodeLater (inFileRoot.getChildFile ("pedal-art").getChildFile (entry), image);
    pedalArtEntries.add (entry);
}

void Output::pedalArtText (const juce::String& entry, const juce::String& content)
{
    writeText (inFileRoot.getChildFile ("pedal-art").getChildFile (entry), content);
    pedalArtEntries.add (entry);
}

// Call it last: entries added afterwards are missing from the lists. `get` rethrows an encoder's
// failure, in which case no list is written.
void Output::writeManifests()
{
    for (auto& e : encoding)
        e.get();
    encoding.clear();
    // Takes a copy, so sorting leaves the stored order alone. Sorted lines do not depend on the
    // order of the calls, and each ends in a newline; an empty list gives an empty file.
    const auto list = [] (juce::StringArray entries)
    {
        entries.sort (false);
        return entries.joinIntoString ("\n") + (entries.isEmpty() ? "" : "\n");
    };
    archiveRoot.getChildFile ("artwork-entries.txt").replaceWithText (list (archiveEntries), false, false, "\n");
    inFileRoot.getChildFile ("pedal-art-entries.txt").replaceWithText (list (pedalArtEntries), false, false, "\n");
    inFileRoot.getChildFile ("design-entries.txt").replaceWithText (list (designEntries), false, false, "\n");
}
} // namespace art
