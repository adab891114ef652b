/*
 * Animates a page change by drawing two still pictures at an offset computed from elapsed time.
 * Starting stores the pictures and the clock, every tick updates the progress, and the last tick
 * hides the component and releases the pictures.
 */
#include "editor/PageSlideComponent.h"

#include "widgets/DesignRounding.h"

PageSlideComponent::PageSlideComponent()
{
    // Opaque means nothing beneath is painted, so the two pictures together must cover the whole
    // area.
    setOpaque (true);
    setInterceptsMouseClicks (true, false);
}

void PageSlideComponent::begin (juce::Image oldPage, juce::Image newPage, int x, int y)
{
    oldImage = std::move (oldPage);
    newImage = std::move (newPage);
    dx = x;
    dy = y;
    progress = 0.0f;
    startTime = juce::Time::getMillisecondCounterHiRes();
    setVisible (true);
    repaint();
}

void PageSlideComponent::stop()
{
    setVisible (false);
    oldImage = {};
    newImage = {};
}

void PageSlideComponent::advance()
{
    if (! isVisible())
        return;
    // Progress comes from the clock, so late ticks skip ahead and do not lengthen the slide.
    progress = (float) juce::jlimit (0.0, 1.0, (juce::Time::getMillisecondCounterHiRes() - startTime) / durationMs);
    if (progress < 1.0f)
        repaint();
    else
        stop();
}

juce::Point<int> PageSlideComponent::offsetAt (float t, int width, int height, int x, int y) noexcept
{
    // Halfway through, the factor is 0.0625, so a page 800 wide has only 50 pixels left to travel.
    const double e = std::pow (1.0 - (double) t, 4.0);
    return { designRound::nearest (width * x * e), designRound::nearest (height * y * e) };
}

void PageSlideComponent::paintPages (juce::Graphics& g)
{
    const auto o = offsetAt (progress, getWidth(), getHeight(), dx, dy);
    const juce::Rectangle<int> incoming (o.x, o.y, getWidth(), getHeight());
    {
        juce::Graphics::ScopedSaveState save (g);
        // The old picture is drawn only where the new one will not cover it, and the saved state
        // lifts this clip again before the new one is drawn.
        g.excludeClipRegion (incoming);
        g.drawImageAt (oldImage, 0, 0);
    }
    if (incoming.intersects (getLocalBounds()))
        g.drawImageAt (newImage, o.x, o.y);
}

void PageSlideComponent::paint (juce::Graphics& g)
{
    paintPages (g);
    if (paintOver)
        paintOver (g);
}
