/*
 * Paints the button through the shared outline painter; press, hover and keyboard focus change
 * only its brightness.
 */
#include "widgets/InputLearnButton.h"

#include "widgets/OutlineButtonPainter.h"

void InputLearnButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const float b = down ? 1.0f : highlighted ? 0.9f : hasKeyboardFocus (true) ? 0.9f : 0.5f;
    ZorvFigma::paintOutlineButton (g, getLocalBounds(), "LEARN", b);
}
