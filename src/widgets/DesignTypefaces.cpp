/*
 * Turns embedded font data into shared typefaces: function-local statics hold them, so callers on
 * different threads still get one and the same reference-counted face.
 */
#include "widgets/DesignTypefaces.h"

#include "assets/DesignFontData.h"
#include "assets/TunerDigitalFontData.h"

namespace DesignTypefaces
{
juce::Typeface::Ptr sans (bool bold)
{
    // The first call for either weight creates both, so a later switch between them parses
    // nothing.
    static const auto regular =
        juce::Typeface::createSystemTypefaceFor (DesignFontData::sansRegular, (size_t) DesignFontData::sansRegularSize);
    static const auto heavy =
        juce::Typeface::createSystemTypefaceFor (DesignFontData::sansBold, (size_t) DesignFontData::sansBoldSize);
    return bold ? heavy : regular;
}

juce::Typeface::Ptr sevenSegment()
{
    static const auto face =
        juce::Typeface::createSystemTypefaceFor (TunerDigitalFontData::ttf, (size_t) TunerDigitalFontData::ttfSize);
    return face;
}

juce::Font font (float height, bool bold)
{
    return juce::Font (sans (bold)).withHeight (height);
}
} // namespace DesignTypefaces
