#include "widgets/ZorvFigmaFont.h"

#include "widgets/DesignTypefaces.h"

namespace ZorvFigma
{
juce::Font font (float size, bool bold, float tracking, float scale)
{
    const float height = size * 1.117f;
    const float kerning = height > 0.0f ? tracking / height : 0.0f;
    return DesignTypefaces::font (height * scale, bold).withExtraKerningFactor (kerning);
}
} // namespace ZorvFigma
