#pragma once

// The seven-segment display font of the device screens (a TrueType font compiled into the
// module at build time).
namespace TunerDigitalFontData
{
extern const char ttf[];
extern const int ttfSize;
} // namespace TunerDigitalFontData
