#pragma once

#include <juce_graphics/juce_graphics.h>

// The outline of the amp head on its 2000 x 1348 canvas. The artwork generator cuts the head
// images with it and the editor clips their drawing to it.
namespace KavHeadSilhouette
{
constexpr int width = 2000;
constexpr int height = 1348;

// The head is drawn this far from the design origin; the layout elements of its controls are in
// its own canvas and placed with the same offset.
constexpr int offsetX = 103;
constexpr int offsetY = -33;

inline juce::Path path()
{
    juce::Path p;
    p.startNewSubPath (74.0f, 391.0f);
    p.cubicTo (72.0f, 353.0f, 92.0f, 340.0f, 146.0f, 340.0f);
    p.lineTo (416.0f, 340.0f);
    p.lineTo (571.0f, 328.0f);
    p.lineTo (577.0f, 318.0f);
    p.lineTo (625.0f, 313.0f);
    p.cubicTo (817.0f, 289.0f, 1187.0f, 289.0f, 1376.0f, 313.0f);
    p.lineTo (1417.0f, 319.0f);
    p.lineTo (1424.0f, 329.0f);
    p.lineTo (1591.0f, 340.0f);
    p.lineTo (1845.0f, 340.0f);
    p.cubicTo (1906.0f, 338.0f, 1926.0f, 353.0f, 1926.0f, 391.0f);
    p.lineTo (1926.0f, 1000.0f);
    p.cubicTo (1925.0f, 1030.0f, 1910.0f, 1045.0f, 1870.0f, 1044.0f);
    p.lineTo (1820.0f, 1041.0f);
    p.lineTo (175.0f, 1041.0f);
    p.lineTo (137.0f, 1045.0f);
    p.cubicTo (94.0f, 1045.0f, 74.0f, 1031.0f, 74.0f, 999.0f);
    p.closeSubPath();
    return p;
}
} // namespace KavHeadSilhouette
