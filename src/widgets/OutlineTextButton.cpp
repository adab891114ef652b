/*
 * Passes its own text to the shared painter, brighter under the pointer and brightest when
 * pressed.
 */
#include "widgets/OutlineTextButton.h"

#include "widgets/OutlineButtonPainter.h"

namespace ZorvFigma
{
void OutlineTextButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    paintOutlineButton (g, getLocalBounds(), getButtonText(), down ? 1.0f : highlighted ? 0.95f : 0.75f);
}
} // namespace ZorvFigma
