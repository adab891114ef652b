/*
 * Paints a fader from back to front: halo, slot, ticks, cap shadow, then the cap with its grooves
 * and outline. Nearly all sizes are fractions of the given width and height, with lower limits
 * that keep the slot and cap visible on small sliders. The value enters only through the slider
 * position, taken as the vertical centre of the cap, and nothing is kept between calls.
 */
#include "editor/FaderLookAndFeel.h"

void FaderLookAndFeel::drawLinearSlider (juce::Graphics& g, int xi, int yi, int wi, int hi, float sliderPos, float,
                                         float, juce::Slider::SliderStyle, juce::Slider&)
{
    const float x = (float) xi, y = (float) yi, w = (float) wi, h = (float) hi;
    // A width of 40 gives a slot 6.8 wide with radius 3.4, starting 16.6 from the left. Below a
    // width of about 17.6 the minimum of 3 takes over.
    const float cx = x + w / 2.0f, tw = juce::jmax (0.17f * w, 3.0f), r = tw / 2.0f, tl = cx - r;

    g.setColour (juce::Colours::black.withAlpha (0.1f));
    // The four translucent shapes overlap, so the shade deepens toward the slot, from 10 percent
    // in the outer ring to about 34 percent beside it.
    for (const float grow : { 4.4f, 3.3f, 2.2f, 1.1f })
    {
        const auto halo = juce::Rectangle<float> (tl, y, tw, h).expanded (grow);
        g.fillRoundedRectangle (halo, halo.getWidth() / 2.0f);
    }
    juce::ColourGradient track (juce::Colour (0xff000000), cx, y, juce::Colour (0xff1b1b1f), cx, y + h, false);
    track.addColour (0.5, juce::Colour (0xff0a0a0c));
    g.setGradientFill (track);
    g.fillRoundedRectangle (tl, y, tw, h, r);
    g.setColour (juce::Colour (0x38ffffff));
    g.drawLine (tl + 0.5f, y + r, tl + 0.5f, y + h - r, 1.0f);
    g.setColour (juce::Colour (0x14ffffff));
    g.drawLine (tl + tw - 0.5f, y + r, tl + tw - 0.5f, y + h - r, 1.0f);

    for (int k = 0; k <= 4; ++k)
    {
        // The end ticks, the middle tick and the quarter ticks get different lengths: 17.6, 20.8
        // and 13.6 for a width of 40.
        const float length = (k == 0 || k == 4) ? 0.44f * w : (k == 2 ? 0.52f * w : 0.34f * w);
        const int alpha = (k == 0 || k == 4) ? 70 : (k == 2 ? 130 : 45);
        const float ty = y + (float) k * h / 4.0f - 0.5f;
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) alpha));
        // Both halves stop 0.75 slot widths from the centre, which leaves a gap around the slot.
        g.fillRect (cx - length, ty, length - 0.75f * tw, 1.0f);
        g.fillRect (cx + 0.75f * tw, ty, length - 0.75f * tw, 1.0f);
    }

    // The cap overhangs the given width by 9 percent on either side. Its height is 17 for a slider
    // 200 high and stays at 8 below roughly 94.
    const float cw = 1.18f * w, ch = juce::jmax (0.085f * h, 8.0f), left = cx - cw / 2.0f, top = sliderPos - ch / 2.0f,
                u = 0.22f * ch;
    g.setColour (juce::Colours::black.withAlpha (0.13f));
    for (int i = 5; i >= 1; --i)
    {
        const float k = (float) i * 0.2f; // 1.0 for the widest ring, 0.2 for the narrowest
        // The widest ring starts 3.75 below the cap's top and ends 6.25 below its bottom, so the
        // shadow falls downward.
        g.fillRoundedRectangle (left - 3.0f * k, top + 3.75f * k, cw + 6.0f * k, ch + 2.5f * k, u + 2.0f * k);
    }
    juce::ColourGradient body (juce::Colour (0xfff6f6f8), 0.0f, top, juce::Colour (0xff4c4d51), 0.0f, top + ch, false);
    body.addColour (0.18, juce::Colour (0xffcfd0d4));
    body.addColour (0.46, juce::Colour (0xff8e8f95));
    body.addColour (0.56, juce::Colour (0xff6d6e73));
    g.setGradientFill (body);
    g.fillRoundedRectangle (left, top, cw, ch, u);

    const float yc = top + ch / 2.0f;
    g.setColour (juce::Colour (0x30000000));
    // Three grooves lie on either side of the middle, at 0.1, 0.2 and 0.3 of the cap height.
    for (int k = 1; k <= 3; ++k)
        for (const float side : { -1.0f, 1.0f })
            g.fillRect (left + 0.1f * cw, yc + side * (float) k * 0.1f * ch, 0.8f * cw, 0.8f);
    g.setColour (juce::Colour (0xe60e0e10));
    g.fillRect (left + 0.06f * cw, yc - 1.0f, 0.88f * cw, 2.0f);
    g.setColour (juce::Colour (0x40ffffff));
    g.fillRect (left + 0.06f * cw, yc + 1.0f, 0.88f * cw, 0.7f);
    g.setColour (juce::Colour (0x90000000));
    g.drawRoundedRectangle (left, top, cw, ch, u, 1.0f);
}
