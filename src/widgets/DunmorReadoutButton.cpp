/*
 * Paints a rounded pill whose fill, text opacity and text size all follow the same two states, on
 * and lit.
 */
#include "widgets/DunmorReadoutButton.h"

#include "widgets/DesignGeometry.h"
#include "widgets/DesignTypefaces.h"

void DunmorReadoutButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    // A disabled button is drawn as off even while its toggle state is set.
    const bool on = isEnabled() && getToggleState();
    // Needs the on state, so hovering or focusing an off button changes nothing.
    const bool lit = on && (highlighted || down || hasKeyboardFocus (true));
    const auto r = designGeometry::halfInset (getLocalBounds().toFloat());
    const float corner = 0.32f * r.getHeight();
    g.setColour (juce::Colour (lit ? 0x60ffffffu : on ? 0x28ffffffu : 0x10ffffffu));
    g.fillRoundedRectangle (r, corner);
    g.setColour (juce::Colour (0x40000000));
    g.drawRoundedRectangle (r, corner, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (lit ? 0.95f : on ? 0.72f : 0.30f));
    g.setFont (DesignTypefaces::font (r.getHeight() * (on ? 0.52f : 0.44f), true));
    g.drawText (getButtonText(), r, juce::Justification::centred, false);
}
