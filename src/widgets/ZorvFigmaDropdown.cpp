#include "widgets/ZorvFigmaDropdown.h"

#include "widgets/DesignRounding.h"
#include "widgets/ZorvFigmaDrawables.h"
#include "widgets/ZorvFigmaFont.h"

#include <cmath>

namespace ZorvFigma
{
namespace
{
constexpr float starWidth = 38.0423f;
constexpr float starHeight = 36.1803f;
} // namespace

int Dropdown::rowsThatFit (float ownerHeight, float panelTop, float headerH, float scale, int maxRows,
                           int count) noexcept
{
    const float step = rowHeight * scale;
    int n = step > 0.0f ? (int) std::floor ((ownerHeight - 12.0f * scale - panelTop - headerH) / step) : 1;
    n = juce::jmin (juce::jmax (n, 1), juce::jmax (maxRows, 1));
    return juce::jmin (n, juce::jmax (count, 1));
}

Dropdown::Dropdown (std::vector<DropdownItem> items, juce::Rectangle<float> panelArea, float scale, DropdownStyle style,
                    juce::Image background)
    : rows (std::move (items)), panel (panelArea), s (scale), look (style), frosted (std::move (background))
{
    setWantsKeyboardFocus (true);
    const float step = rowHeight * s;
    shownRows = step > 0.0f ? juce::jmax (1, designRound::nearest ((panel.getHeight() - header()) / step)) : 1;
    const int count = (int) rows.size();
    for (int i = 0; i < count; ++i)
        if (rows[(size_t) i].current)
            scroll = juce::jlimit (0, juce::jmax (0, count - shownRows), i - shownRows + 1);
}

int Dropdown::rowAt (juce::Point<float> p) const noexcept
{
    const float top = panel.getY() + header();
    if (! panel.contains (p) || p.y < top)
        return -1;
    const int index = (int) std::floor ((p.y - top) / (rowHeight * s)) + scroll;
    return index < (int) rows.size() ? index : -1;
}

juce::Rectangle<float> Dropdown::rowBounds (int index) const noexcept
{
    const int r = index - scroll;
    if (r < 0 || r >= shownRows || index >= (int) rows.size())
        return {};
    return { panel.getX(), panel.getY() + header() + (float) r * rowHeight * s, panel.getWidth(), rowHeight * s };
}

void Dropdown::setHovered (int row)
{
    if (row == hovered)
        return;
    hovered = row;
    repaint();
}

void Dropdown::mouseMove (const juce::MouseEvent& e)
{
    setHovered (rowAt (e.position));
}

void Dropdown::mouseExit (const juce::MouseEvent&)
{
    setHovered (-1);
}

void Dropdown::mouseDown (const juce::MouseEvent& e)
{
    pressAt (e.position);
}

void Dropdown::pressAt (juce::Point<float> p)
{
    const float headerBottom = panel.getY() + header();
    if (header() > 0.0f && p.x >= panel.getX() && p.x < panel.getRight() && p.y >= panel.getY() && p.y < headerBottom)
    {
        if (auto callback = onFavouritesOnly)
            callback();
        return;
    }
    const int row = rowAt (p);
    if (row < 0)
    {
        if (auto callback = onDismiss)
            callback();
        return;
    }
    auto& item = rows[(size_t) row];
    if (! item.selectable)
        return;
    const int id = item.identifier;
    if (look.showStars && p.x >= panel.getX() + starColumn * s)
    {
        item.favourite = ! item.favourite;
        const bool on = item.favourite;
        const juce::Component::SafePointer<Dropdown> self (this);
        if (auto callback = onStar)
            callback (id, on);
        if (self != nullptr)
            repaint();
        return;
    }
    if (auto callback = onSelect)
        callback (id);
}

void Dropdown::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    const int last = juce::jmax (0, (int) rows.size() - shownRows);
    int next = scroll;
    if (wheel.deltaY > 0.0f)
        --next;
    else if (wheel.deltaY < 0.0f)
        ++next;
    next = juce::jlimit (0, last, next);
    if (next != scroll)
    {
        scroll = next;
        repaint();
    }
}

bool Dropdown::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey)
        return false;
    if (auto callback = onDismiss)
        callback();
    return true;
}

void Dropdown::paint (juce::Graphics& g)
{
    const float left = panel.getX(), top = panel.getY(), width = panel.getWidth();
    const auto u = [this] (float v) { return v * s; };
    juce::Path outline;
    outline.addRoundedRectangle (panel, u (15.0f));
    juce::DropShadow (juce::Colours::black.withAlpha (0.4f), juce::jmax (1, designRound::nearest (36.0 * s)),
                      { 0, designRound::nearest (14.0 * s) })
        .drawForPath (g, outline);

    {
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (outline);
        g.setOpacity (1.0f);
        if (frosted.isValid())
            g.drawImage (frosted, panel, juce::RectanglePlacement::stretchToFit);
        g.setColour (look.tint);
        g.fillRect (panel);

        const float band = header();
        if (band > 0.0f)
        {
            if (look.favouritesOnly)
            {
                g.setColour (juce::Colours::white.withAlpha (0.07f));
                g.fillRect (left, top, width, band);
            }
            g.setColour (juce::Colours::white.withAlpha (0.85f));
            g.setFont (font (18.0f, false, 1.4f, s));
            g.drawText ("FAVOURITES ONLY",
                        juce::Rectangle<float> (left + u (24.0f), top + u (19.297f), u (380.0f), u (20.106f)),
                        juce::Justification::centredLeft, false);
            drawStar (g, { left + u (431.0f), top + u (12.0f), u (32.0f), u (30.0f) }, look.favouritesOnly, 1.0f);
            g.setColour (look.lines.withAlpha (0.65f));
            g.fillRect (left + u (23.0f), top + band - u (1.0f), width - u (46.0f), u (1.0f));
        }

        const int count = (int) rows.size();
        int number = 0;
        for (int i = 0; i < scroll && i < count; ++i)
            number += rows[(size_t) i].header ? 0 : 1;

        const auto rowFont = font (20.0f, false, 2.0f, s);
        for (int r = 0; r < shownRows && scroll + r < count; ++r)
        {
            const int index = scroll + r;
            const auto& item = rows[(size_t) index];
            const float rowTop = top + band + (float) r * u (rowHeight);
            const float textTop = rowTop + u (look.textTop);
            const bool over = index == hovered && item.selectable;
            if (over)
            {
                g.setColour (juce::Colours::white.withAlpha (0.05f));
                g.fillRect (left, rowTop, width, u (rowHeight));
            }
            if (item.header)
            {
                g.setColour (juce::Colours::white.withAlpha (0.8f));
                g.setFont (font (18.0f, true, 1.6f, s));
                g.drawText (
                    item.label,
                    juce::Rectangle<float> (left + u (24.0f), textTop + u (0.297f), width - u (48.0f), u (22.34f)),
                    juce::Justification::centredLeft, true);
            }
            else
            {
                ++number;
                g.setFont (rowFont);
                g.setColour (juce::Colour (0xff9e9e9e).withAlpha (0.27f));
                g.drawText (juce::String (number) + ".",
                            juce::Rectangle<float> (left + u (15.0f), textTop + u (0.33f), u (39.0f), u (20.106f)),
                            juce::Justification::centredLeft, false);
                const float labelRight =
                    look.showStars ? left + u (starColumn) - u (8.0f) : panel.getRight() - u (24.0f);
                if (look.centreLabels)
                {
                    g.setColour (juce::Colours::white.withAlpha (item.current ? 0.81f : over ? 0.62f : 0.36f));
                    g.drawText (
                        item.label,
                        juce::Rectangle<float> (left + u (54.0f), textTop + u (0.33f), width - u (108.0f), u (20.106f)),
                        juce::Justification::centred, true);
                }
                else
                {
                    g.setColour (item.current ? juce::Colours::white.withAlpha (0.9f)
                                 : over       ? juce::Colours::white.withAlpha (0.78f)
                                              : juce::Colour (0xff9e9e9e).withAlpha (0.81f));
                    g.drawText (item.label,
                                juce::Rectangle<float> (left + u (54.0f), textTop + u (0.33f),
                                                        labelRight - left - u (54.0f), u (20.106f)),
                                juce::Justification::centredLeft, true);
                }
            }
            if (look.showStars && item.selectable)
            {
                const juce::Rectangle<float> star (left + u (427.98f), rowTop + u (14.0f), u (starWidth),
                                                   u (starHeight));
                drawStar (g, star, item.favourite, 1.0f);
                if (over && ! item.favourite)
                    drawStar (g, star, false, 0.5f);
            }
            if (r + 1 < shownRows && index + 1 < count)
            {
                g.setColour (look.lines.withAlpha (0.5f));
                g.fillRect (left + u (23.0f), rowTop + u (rowHeight) - juce::jmax (1.0f, s) * 0.5f, width - u (46.0f),
                            juce::jmax (1.0f, s));
            }
        }

        if (count > shownRows)
        {
            const float trackTop = top + band + u (8.0f);
            const float track = panel.getHeight() - band - u (16.0f);
            const float thumb = track * (float) shownRows / (float) count;
            const float thumbTop = trackTop + (float) scroll * (track - thumb) / (float) (count - shownRows);
            g.setColour (juce::Colours::white.withAlpha (0.28f));
            g.fillRoundedRectangle (panel.getRight() - u (9.0f), thumbTop, u (4.0f), thumb, u (2.0f));
        }
    }
    g.setColour (look.border);
    g.drawRoundedRectangle (panel.reduced (0.5f), u (15.0f), juce::jmax (1.0f, s));
}

void drawStar (juce::Graphics& g, juce::Rectangle<float> r, bool filled, float alpha)
{
    if (filled)
    {
        svg ("star_filled.svg", false).draw (g, r, alpha);
        return;
    }
    static const float points[][2] { { 19.0211f, 0.0f },     { 23.5114f, 13.8197f }, { 38.0423f, 13.8197f },
                                     { 26.2866f, 22.3607f }, { 30.7768f, 36.1803f }, { 19.0211f, 27.6393f },
                                     { 7.26542f, 36.1803f }, { 11.7557f, 22.3607f }, { 0.0f, 13.8197f },
                                     { 14.5308f, 13.8197f } };
    const float sx = r.getWidth() / starWidth, sy = r.getHeight() / starHeight;
    juce::Path star;
    for (size_t i = 0; i < std::size (points); ++i)
    {
        const juce::Point<float> p (r.getX() + points[i][0] * sx, r.getY() + points[i][1] * sy);
        if (i == 0)
            star.startNewSubPath (p);
        else
            star.lineTo (p);
    }
    star.closeSubPath();
    drawSvgInside (g, "star_outline.svg", star, r, alpha);
}
} // namespace ZorvFigma
