/*
 * Paints a black rounded plate with a pale outline first, then has juce::Label draw the text over
 * it.
 */
#include "widgets/ValueLabel.h"

#include "widgets/DesignGeometry.h"

namespace ZorvRevision
{
void ValueLabel::paint (juce::Graphics& g)
{
    const auto b = getLocalBounds().toFloat();
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (b, 5.0f);
    g.setColour (juce::Colours::white.withAlpha (0.68f));
    g.drawRoundedRectangle (designGeometry::halfInset (b), 5.0f, 1.0f);
    juce::Label::paint (g);
}
} // namespace ZorvRevision
