#pragma once

#include "widgets/CoveringOverlay.h"

#include <functional>
#include <memory>
#include <vector>

namespace ZorvRevision
{
// The about page: the plug-in's name, version and credits on frosted glass over a darkened,
// blurred picture of the editor. Any press on it, or Escape, closes it.
class InfoOverlay : public CoveringOverlay, private juce::KeyListener
{
public:
    // Opens over `editor`; `scale` gives the editor's design scale whenever it is laid out.
    InfoOverlay (juce::Component& editor, std::function<float()> scale);
    ~InfoOverlay() override;

    void resized() override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent&) override;

    void close();
    int numLines() const noexcept { return (int) lines.size(); }
    juce::Label& line (int index) { return *lines[(size_t) index]; }
    juce::Label& footerLabel() noexcept { return footer; }

private:
    void layoutTextComponents();
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override;

    std::function<float()> scale;
    juce::Image background;
    std::vector<std::unique_ptr<juce::Label>> lines;
    std::vector<float> sizes; // design units; 0 for the spacer
    juce::Label footer;
    juce::Colour textColour { 0xffdddddd };
};
} // namespace ZorvRevision
