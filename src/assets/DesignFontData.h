#pragma once

// The design font of the editor, regular and bold (TrueType files compiled into the module at
// build time). No system font is used: the framework would fall back to another face.
namespace DesignFontData
{
extern const char sansRegular[];
extern const int sansRegularSize;
extern const char sansBold[];
extern const int sansBoldSize;
} // namespace DesignFontData
