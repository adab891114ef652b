/*
 * Paints a page button in one of two styles. A kind of zero or more is passed to the shared page
 * button painter with all its states, while a negative kind draws an image, a caption and state
 * marks here, scaled from a design 110 units wide.
 */
#include "editor/PageButton.h"

#include "widgets/DesignRounding.h"
#include "widgets/DesignTypefaces.h"
#include "widgets/ZorvFigmaPageButton.h"

void PageButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    if (kind >= 0)
    {
        ZorvFigma::paintPageButton (g, getLocalBounds().toFloat(), kind, text, getToggleState(), selected, bypassed,
                                    highlighted, down);
        return;
    }
    // At a width of 55 the factor is 0.5, so the picture box is 45 by 41 at (5, 7).
    const float a = (float) getWidth() / 110.0f;
    const auto& image = selected ? onImage : offImage;
    if (image.isValid())
    {
        // Bypassed takes precedence over pressed, so a bypassed button does not change its
        // picture's opacity when held down.
        g.setOpacity (bypassed ? 0.45f : down ? 0.8f : 1.0f);
        const juce::Rectangle<int> box (designRound::nearest (10.0f * a), designRound::nearest (14.0f * a),
                                        designRound::nearest (90.0f * a), designRound::nearest (82.0f * a));
        g.drawImage (image, box.toFloat(), juce::RectanglePlacement::centred);
        g.setOpacity (1.0f);
    }
    const auto colour = juce::Colours::white.withAlpha (bypassed ? 0.4f : (selected || highlighted) ? 1.0f : 0.65f);
    g.setColour (colour);
    g.setFont (DesignTypefaces::font (22.0f * a, true));
    g.drawText (text, juce::Rectangle<float> (0.0f, 114.0f * a, (float) getWidth(), 30.0f * a),
                juce::Justification::centred, true);
    if (getToggleState())
        g.fillRect ((float) getWidth() * 0.35f, (float) getHeight() - 2.0f * a, (float) getWidth() * 0.3f, a);
    if (hasKeyboardFocus (false))
        g.drawRect (getLocalBounds().reduced (1), 1);
}
