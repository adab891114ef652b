/*
 * Places the dropdown arrow inside the field and paints it at an opacity set by the mouse state.
 */
#include "widgets/PresetFieldButton.h"

PresetFieldButton::PresetFieldButton() : juce::Button ("preset list") {}

juce::Rectangle<float> PresetFieldButton::arrowArea (juce::Rectangle<float> field, int w, int h) noexcept
{
    if (w <= 0 || h <= 0 || field.isEmpty())
        return {};
    // A 200 x 40 field with a 20 x 10 image gives an arrow 40 wide and 20 high, from x = 150 to
    // 190.
    const float height = field.getHeight() * 0.5f;
    const float width = height * (float) w / (float) h;
    const float right = field.getRight() - field.getHeight() * 0.25f;
    return { right - width, field.getCentreY() - height * 0.5f, width, height };
}

void PresetFieldButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    if (! arrow.isValid())
        return;
    g.setOpacity (down ? 0.8f : highlighted ? 0.55f : 0.3f);
    g.drawImage (arrow, arrowArea (getLocalBounds().toFloat(), arrow.getWidth(), arrow.getHeight()),
                 juce::RectanglePlacement::stretchToFit);
    g.setOpacity (1.0f);
}
