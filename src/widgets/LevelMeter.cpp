#include "widgets/LevelMeter.h"

namespace CleanTopUI
{
namespace
{
void fillBackground (juce::Graphics& g, juce::Rectangle<float> b)
{
    g.setColour (juce::Colour (0xffd9d9d9).withAlpha (0.05f));
    g.fillRoundedRectangle (b, 0.1f * b.getWidth());
}

// A tall bar with rounded ends: the straight middle as a plain rectangle and only the ends as
// paths, so that the fill stays cheap when it repaints every tick. It draws what the rounded
// rectangle draws.
void fillTallRoundedRect (juce::Graphics& g, juce::Rectangle<float> r, float corner)
{
    const float end = 2.0f * corner;
    if (r.getHeight() <= 2.0f * end)
    {
        g.fillRoundedRectangle (r, corner);
        return;
    }
    juce::Path ends;
    ends.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), end, corner, corner, true, true, false, false);
    ends.addRoundedRectangle (r.getX(), r.getBottom() - end, r.getWidth(), end, corner, corner, false, false, true,
                              true);
    g.fillPath (ends);
    g.fillRect (r.withTrimmedTop (end).withTrimmedBottom (end));
}
} // namespace

void LevelMeter::setBackdrop (juce::Image picture)
{
    backdrop = {};
    if (picture.getBounds() == getLocalBounds() && ! picture.isNull())
    {
        // The meter's own track, which never changes, goes into the picture.
        juce::Graphics g (picture);
        fillBackground (g, picture.getBounds().toFloat());
        backdrop = std::move (picture);
    }
    setOpaque (backdrop.isValid());
    repaint();
}

void LevelMeter::paint (juce::Graphics& g)
{
    const auto b = getLocalBounds().toFloat();
    if (backdrop.isValid())
    {
        g.setOpacity (1.0f);
        g.drawImageAt (backdrop, 0, 0);
    }
    else
        fillBackground (g, b);

    const float x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight(), c = 0.1f * w;
    if (level > 0.001f)
    {
        const float top = y + h - level * h;
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.4f), 0.0f, top,
                                                 juce::Colour (0xff383838).withAlpha (0.4f), 0.0f, y + h, false));
        fillTallRoundedRect (g, { x, top, w, juce::jmax (y + h - top, 0.0f) }, c);
    }
    if (peak > 0.004f)
    {
        // 729 is the meter's design height: the marker is 4.86 units high, 16.5 above the level.
        const float u = h / 729.0f;
        const float top = juce::jmax (y + h - h * peak - 16.5f * u, y);
        g.setColour ((peak >= clipThreshold ? juce::Colour (0xffff7a7a) : juce::Colours::white).withAlpha (0.8f));
        g.fillRoundedRectangle (x, top, w, 4.86f * u, c);
    }
}
} // namespace CleanTopUI
