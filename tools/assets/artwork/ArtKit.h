#pragma once

// The drawing kit every piece of artwork is made with: deterministic noise, float planes for
// height fields and masks, one light with its shading and soft shadows, the design fonts and
// the writer of the finished files. Everything is pure arithmetic on the framework's software
// images, so the same program draws the same bytes on every machine.

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <functional>
#include <future>
#include <vector>

namespace art
{
constexpr float pi = juce::MathConstants<float>::pi;

//==============================================================================
// Noise. Every value depends only on its arguments.
float hash01 (int x, int y, std::uint32_t seed) noexcept;
// Smooth noise in 0..1 with unit lattice spacing.
float valueNoise (float x, float y, std::uint32_t seed) noexcept;
// Octaves of value noise, each twice the frequency and half the weight; 0..1.
float fbm (float x, float y, int octaves, std::uint32_t seed) noexcept;
// Distance to the nearest of one random point per unit cell (0 at a point, about 1 at most).
float cells (float x, float y, std::uint32_t seed) noexcept;

//==============================================================================
// A plane of floats: height fields, masks and blurred alphas.
struct Plane
{
    Plane() = default;
    Plane (int w, int h, float fill = 0.0f);

    float& at (int x, int y) noexcept { return v[(size_t) y * (size_t) width + (size_t) x]; }
    float at (int x, int y) const noexcept { return v[(size_t) y * (size_t) width + (size_t) x]; }
    // Clamped to the edges.
    float sample (int x, int y) const noexcept;

    int width = 0, height = 0;
    std::vector<float> v;
};

// Runs `rows` (first row, end row) over bands of [0, h) on a few threads; each row's result
// depends only on its coordinates, so the bands may run in any order.
void parallelRows (int h, const std::function<void (int, int)>& rows);

Plane makePlane (int w, int h, const std::function<float (int x, int y)>& f);
// Three box passes: close to a Gaussian of about `radius` / 1.7 deviation.
void blur (Plane& p, int radius);
// The alpha channel of an image, 0..1.
Plane alphaOf (const juce::Image& image);

//==============================================================================
// The light comes from the upper left, in front of the artwork. Shadows fall down and a little
// to the right, as far as the casting part stands out.
juce::Point<float> shadowOffset (float height) noexcept;
// Brightness of a surface tilted by the slopes of its height field (1 = facing the viewer).
float lambert (float slopeX, float slopeY) noexcept;

struct Finish
{
    juce::Colour colour;
    float relief = 1.0f;   // slope multiplier of the height field
    float ambient = 0.45f; // light that reaches every point
    float diffuse = 0.6f;  // light that follows the surface's tilt
    float specular = 0.2f; // white highlight strength
    float shininess = 20.0f;
};

// Colours a height field under the light. `tint` may give each pixel its own base colour.
juce::Image shade (const Plane& height, const Finish& finish,
                   const std::function<juce::Colour (int x, int y)>& tint = {});

//==============================================================================
// Composition.
juce::Image newImage (int w, int h, bool alpha = true);
// White shapes drawn by `draw`; their alpha is the coverage.
juce::Image mask (int w, int h, const std::function<void (juce::Graphics&)>& draw);
// The texture with its alpha multiplied by the mask's alpha.
juce::Image cut (const juce::Image& texture, const juce::Image& shapeMask);
// Draws a blurred black copy of a shape's alpha, moved by `offset`.
void softShadow (juce::Graphics& g, const juce::Image& shape, float radius, juce::Point<float> offset, float opacity,
                 juce::Colour colour = juce::Colours::black);
void softShadow (juce::Graphics& g, const juce::Path& shape, float radius, juce::Point<float> offset, float opacity,
                 juce::Colour colour = juce::Colours::black);
// A darkening just inside the edge of a shape on the side toward the light, as the rim of a
// recess throws it; drawn only inside the shape.
void innerShadow (juce::Graphics& g, const juce::Path& shape, float radius, float opacity);
// The same with any offset: (0, 0) darkens all round the edge, as a rounded body turning away.
void edgeShade (juce::Graphics& g, const juce::Path& shape, float radius, float opacity, juce::Point<float> offset);
// A rim lit on its upper left and dark on its lower right.
void bevel (juce::Graphics& g, const juce::Path& shape, float width, float lightAlpha, float darkAlpha);

juce::Colour mixColour (juce::Colour a, juce::Colour b, float t) noexcept;

// Draws an image at full opacity: the framework draws images at the alpha of the current colour.
void place (juce::Graphics& g, const juce::Image& image, int x, int y);
void place (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area);

//==============================================================================
// Fonts: the design sans (regular and bold) and the seven-segment face, loaded once.
void loadFonts (const juce::File& regular, const juce::File& bold);
juce::Font sans (float height, bool bold, float tracking = 0.0f);

// The outline of a line of text with its baseline at (x, baseline).
juce::Path textPath (const juce::String& s, const juce::Font& f, float x, float baseline);

// Text centred in the box; `tracking` in font heights is already part of the font.
void text (juce::Graphics& g, const juce::String& s, const juce::Font& f, juce::Rectangle<float> box,
           juce::Justification j, juce::Colour c);
// Printed legend with a faint light line under it, as screen printing on metal reads.
void printed (juce::Graphics& g, const juce::String& s, const juce::Font& f, juce::Rectangle<float> box,
              juce::Justification j, juce::Colour ink, float liftAlpha);

//==============================================================================
// The finished files. Entries of the asset archive go under `archive`, the design assets and the
// in-file pedal artwork under `inFile`; each written entry is listed in a manifest that the
// packers read.
class Output
{
public:
    Output (const juce::File& archiveFolder, const juce::File& inFileFolder);

    void archivePng (const juce::String& entry, const juce::Image& image);
    void archiveText (const juce::String& entry, const juce::String& content);
    void designAsset (const juce::String& name, const juce::Image& image);
    void designAsset (const juce::String& name, const juce::String& svgText);
    void pedalArtPng (const juce::String& entry, const juce::Image& image);
    void pedalArtText (const juce::String& entry, const juce::String& content);

    // Waits for the images still being encoded, then lists every entry.
    void writeManifests();

private:
    void encodeLater (const juce::File& file, const juce::Image& image);

    static void write (const juce::File& file, const juce::MemoryBlock& bytes);
    static void writeText (const juce::File& file, const juce::String& content);
    static juce::MemoryBlock png (const juce::Image& image);

    juce::File archiveRoot, inFileRoot;
    juce::StringArray archiveEntries, pedalArtEntries, designEntries;
    std::vector<std::future<void>> encoding;
};
} // namespace art
