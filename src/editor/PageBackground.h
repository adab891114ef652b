#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

// The page surface under every page: the background artwork with the page's own layers,
// composed at the artwork's size when the page, cabinet, bank or window size change, and drawn
// as a cached window-sized picture otherwise.
class PageBackground
{
public:
    PageBackground(); // reads the background and the layers' origins

    struct View
    {
        int page;                    // 0 PEDAL .. 4 POST
        int cabinet;                 // 0..2 the designed cabinets, 3 none
        int bank;                    // 1 the second bank, 0 the first, -1 when unknown
        juce::Rectangle<int> target; // the design area in window pixels
    };

    // Black when there is no background artwork.
    void paint (juce::Graphics& g, const View& view);

    // The cabinet a page shows: irChoice 1..3 while the cabinet is on, else none.
    static int cabinetFor (float irChoice, bool cabinetOn) noexcept;
    // The cached page picture's key: the cabinet on CAB, cabinet and bank on AMP, -1 elsewhere.
    static int keyFor (int page, int cabinet, int bank) noexcept;

    // Where a layer goes inside the background, in its pixels; (0, 0) when not listed.
    juce::Point<int> originOf (const juce::String& layer) const;

    bool hasArtwork() const noexcept { return background.isValid(); }
    int compositesBuilt() const noexcept { return builds; }
    int paintsDrawn() const noexcept { return paints; }

    // The board page's layers over the background (pages 0 and 2), drawn in artwork pixels.
    std::function<void (juce::Graphics&)> boardLayers;

private:
    juce::Image compose (int page, int cabinet, int bank) const;
    void drawLayer (juce::Graphics& g, const juce::String& layer) const;

    juce::Image background;
    juce::var origins;
    juce::Image boardComposite, pageComposite;
    int cachedPage = -1, cachedKey = 0;
    int builds = 0, paints = 0;
};
