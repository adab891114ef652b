// The editor's own painting: the page surface under the children and the pinned labels over
// them, and the page pictures a slide is made of.
#include "editor/PluginEditor.h"

#include "core/PluginProcessor.h"
#include "editor/ChromeLayout.h"
#include "editor/PageTable.h"
#include "widgets/DesignRounding.h"
#include "widgets/EditorComponentIds.h"
#include "widgets/ZorvFigmaFont.h"

void KAVAMPAudioProcessorEditor::paint (juce::Graphics& g)
{
    paintPageSurface (g);
    paintPinnedLabels (g);
}

void KAVAMPAudioProcessorEditor::paintPageSurface (juce::Graphics& g)
{
    paintRevisionBackground (g);
}

void KAVAMPAudioProcessorEditor::paintRevisionBackground (juce::Graphics& g)
{
    const auto* irChoice = polled.irChoice;
    const auto* irEnable = polled.irenable;
    const auto* bank = polled.ampBank;
    const bool cabinetOn = irEnable != nullptr && irEnable->load() > 0.5f;
    background.paint (g, { currentPage,
                           PageBackground::cabinetFor (irChoice != nullptr ? irChoice->load() : 0.0f, cabinetOn),
                           bank == nullptr ? -1 : (bank->load() > 0.5f ? 1 : 0), transform.designArea() });
    paintBoardOverlays (g);

    // The cabinet buttons stand out of the page on their shadows.
    if ((currentPage == pageTable::amp || currentPage == pageTable::cab) && cabButtonShadow.isValid())
    {
        g.setOpacity (1.0f);
        for (const auto& b : cabButtons)
            g.drawImageAt (cabButtonShadow, b->getX() - cabShadowMargin, b->getY() - cabShadowMargin);
    }
}

void KAVAMPAudioProcessorEditor::paintPinnedLabels (juce::Graphics& g)
{
    const float s = transform.scale;
    const auto px = [this, s] (float x) { return x * s + (float) transform.offsetX; };
    const auto py = [this, s] (float y) { return y * s + (float) transform.offsetY; };

    // Soft floor shadows under the two meter towers, drawn once per scale: they are painted over
    // every frame of a slide.
    const int side = juce::jmax (1, designRound::nearest (580.0 * s));
    if (floorShadow.getWidth() != side)
    {
        floorShadow = juce::Image (juce::Image::ARGB, side, side, true);
        juce::Graphics sg (floorShadow);
        const float r = (float) side * 0.5f;
        juce::ColourGradient shadow (juce::Colours::black.withAlpha (0.3f), r, r, juce::Colours::transparentBlack,
                                     2.0f * r, r, true);
        shadow.addColour (0.45, juce::Colours::black.withAlpha (0.22f));
        sg.setGradientFill (shadow);
        sg.fillEllipse (0.0f, 0.0f, 2.0f * r, 2.0f * r);
    }
    g.setOpacity (1.0f);
    for (const auto& [cx, cy] : { std::pair<float, float> { 117.0f, 1301.5f }, { 2112.2f, 1301.6f } })
        g.drawImageAt (floorShadow, designRound::nearest (px (cx - 290.0f)), designRound::nearest (py (cy - 290.0f)));

    g.setColour (juce::Colours::white.withAlpha (0.9f));
    g.setFont (ZorvFigma::font (17.0f, true, 0.85f, s));
    const float captionHeight = 18.989f * s;
    const auto leftAligned = [&] (const char* text, float x, float y)
    {
        g.drawText (text, juce::Rectangle<float> (px (x), py (y), 3000.0f, captionHeight),
                    juce::Justification::centredLeft, false);
    };
    leftAligned ("INPUT", 64.0f, 36.2805f);
    leftAligned ("OUTPUT", 2075.0f, 36.2805f);
    g.drawText ("GATE", juce::Rectangle<float> (px (324.5f) - 1500.0f, py (103.0805f), 3000.0f, captionHeight),
                juce::Justification::centred, false);
    leftAligned ("PITCH", 518.0f, 103.0805f);

    // Glass over the preset name.
    const float top = 73.8f;
    juce::ColourGradient glass (juce::Colours::white.withAlpha (0.12f), 0.0f, py (top + 0.075f * 77.0f),
                                juce::Colour (0xff999999).withAlpha (0.15f), 0.0f, py (top + 0.93f * 77.0f), false);
    g.setGradientFill (glass);
    g.fillRoundedRectangle (px (878.05f), py (top), 486.0f * s, 77.0f * s, 15.0f * s);
}

bool KAVAMPAudioProcessorEditor::isPinnedPageChild (juce::Component& child) const
{
    if (&child == valueLabel.get() || &child == midiButton.get() || &child == tunerButton.get()
        || child.getComponentID() == editorComponentIds::windowOverlay || transform.scale <= 0.0f)
        return true;
    const auto centre = toDesign (child.getBounds().getCentre());
    return centre.x < chromeLayout::pinnedLeft || centre.x > chromeLayout::pinnedRight
           || centre.y < chromeLayout::pinnedTop;
}

juce::Image KAVAMPAudioProcessorEditor::snapshotPageSurface()
{
    // Opaque, so that a slide copies its pictures rather than blending them.
    juce::Image image (juce::Image::RGB, juce::jmax (1, getWidth()), juce::jmax (1, getHeight()), true);
    juce::Graphics g (image);
    if (pageSlide != nullptr && pageSlide->isVisible())
    {
        pageSlide->paintPages (g);
        return image;
    }
    paintPageSurface (g);
    for (auto* child : getChildren())
    {
        // The tooltip and open overlays float over the editor; they are no part of the page.
        const bool floating = child == &tips || child == tunerDimmer.get() || child == rackTuner.get()
                              || child->getComponentID() == editorComponentIds::windowOverlay
                              || child->getComponentID() == editorComponentIds::designDropdown;
        if (! child->isVisible() || child == pageSlide.get() || floating || isPinnedPageChild (*child))
            continue;
        juce::Graphics::ScopedSaveState save (g);
        g.setOrigin (child->getPosition());
        g.reduceClipRegion (child->getLocalBounds());
        child->paintEntireComponent (g, true);
    }
    return image;
}
