/*
 * Draws fill, outline and text in units of 1/32 of the button's height, so a button 64 high
 * doubles every measure.
 */
#include "widgets/OutlineButtonPainter.h"

#include "widgets/ZorvFigmaFont.h"

namespace ZorvFigma
{
void paintOutlineButton (juce::Graphics& g, juce::Rectangle<int> bounds, const juce::String& text, float b)
{
    const float e = (float) bounds.getHeight() / 32.0f;
    const auto q = bounds.toFloat().reduced (0.9f * e);
    g.setColour (juce::Colours::white.withAlpha (0.03f * b));
    g.fillRoundedRectangle (q, 4.5f * e);
    g.setColour (juce::Colours::white.withAlpha (b));
    g.drawRoundedRectangle (q, 4.5f * e, 1.8f * e);
    g.setFont (font (14.4f, false, 1.44f, e));
    // The text box is 3000 wide around the button's middle, shifted right by 0.7 units, so a
    // narrow button does not shorten the text.
    g.drawText (text,
                juce::Rectangle<float> ((float) bounds.getWidth() * 0.5f + 0.7f * e - 1500.0f, 7.2f * e + 0.2376f * e,
                                        3000.0f, 16.0848f * e),
                juce::Justification::centred, false);
}
} // namespace ZorvFigma
