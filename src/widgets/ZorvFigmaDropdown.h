#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace ZorvFigma
{
// One row of a design dropdown.
struct DropdownItem
{
    int identifier = 0;
    juce::String label;
    bool current = false;   // drawn brighter; the list opens scrolled to it
    bool favourite = false; // its star is filled
    bool selectable = true; // reacts to hover, clicks and its star
    bool header = false;    // a section title
};

struct DropdownStyle
{
    bool showStars = false;
    bool showFavouritesHeader = false; // a band of 56 units with the "FAVOURITES ONLY" switch
    bool favouritesOnly = false;
    bool centreLabels = false;
    float textTop = 24.0f; // from a row's top to its text, design units
    juce::Colour tint { 0x73111111 };
    juce::Colour border { 0xff6a6a6a };
    juce::Colour lines { 0xff363636 };
    int maxVisibleRows = 14;
};

// The editor's own list popup: a child that covers the editor and paints a frosted, rounded list
// panel under an anchor field. Clicks become callbacks; the owner closes it. A callback may
// delete the dropdown, so nothing here touches it after calling one.
class Dropdown : public juce::Component
{
public:
    static constexpr float rowHeight = 67.0f;    // design units
    static constexpr float headerHeight = 56.0f; // design units
    static constexpr float starColumn = 415.0f;  // design units from the panel's left

    // `panel` in the owner's pixels, `scale` pixels per design unit.
    Dropdown (std::vector<DropdownItem> items, juce::Rectangle<float> panel, float scale, DropdownStyle style,
              juce::Image background);
    ~Dropdown() override = default;

    std::function<void (int)> onSelect;
    std::function<void (int, bool)> onStar;
    std::function<void()> onDismiss;
    std::function<void()> onFavouritesOnly;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void paint (juce::Graphics& g) override;

    void pressAt (juce::Point<float> point);

    // The row under a point, or -1.
    int rowAt (juce::Point<float> point) const noexcept;
    // Where row `index` is drawn while it is visible; empty otherwise.
    juce::Rectangle<float> rowBounds (int index) const noexcept;

    const std::vector<DropdownItem>& items() const noexcept { return rows; }
    const DropdownStyle& style() const noexcept { return look; }
    juce::Rectangle<float> panelBounds() const noexcept { return panel; }
    int visibleRows() const noexcept { return shownRows; }
    int scrollPosition() const noexcept { return scroll; }
    int hoveredRow() const noexcept { return hovered; }

    // How many rows fit below `panelTop` in an owner of `ownerHeight` pixels: at least 1, at
    // most the style's limit and the item count (1 without items).
    static int rowsThatFit (float ownerHeight, float panelTop, float header, float scale, int maxRows,
                            int count) noexcept;

private:
    float header() const noexcept { return look.showFavouritesHeader ? headerHeight * s : 0.0f; }
    void setHovered (int row);

    std::vector<DropdownItem> rows;
    juce::Rectangle<float> panel;
    float s;
    DropdownStyle look;
    juce::Image frosted;
    int shownRows = 1;
    int scroll = 0;
    int hovered = -1;
};

// The favourite star in `r`: filled from the design asset, or its outline.
void drawStar (juce::Graphics& g, juce::Rectangle<float> r, bool filled, float alpha);
} // namespace ZorvFigma
