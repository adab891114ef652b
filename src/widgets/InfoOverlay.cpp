/*
 * Shows the about page over the editor: centred text lines on a glass panel, with a footer hint
 * beneath. The constructor takes a blurred picture of the editor, creates the labels and lays them
 * out; resizing repeats the layout. Painting derives the panel from the label positions, so it
 * relies on that layout. A press that no link takes, or the escape key, closes the page.
 */
#include "widgets/InfoOverlay.h"

#include "widgets/DesignRounding.h"
#include "widgets/DesignTypefaces.h"
#include "widgets/LinkLabel.h"
#include "widgets/ZorvFigmaGlass.h"

namespace ZorvRevision
{
namespace
{
// A size of 0 marks a blank spacer line, and a null link makes a plain label. Sizes are in design
// units and are multiplied by the scale at layout.
struct Line
{
    const char* text;
    float size;
    const char* link;
};

const Line aboutLines[] {
    { "KAV AMP", 70.0f, nullptr },
    { "By Dunmor Sound", 40.0f, nullptr },
    { "Version 3.0.1", 30.0f, nullptr },
    { "", 0.0f, nullptr },
    { "Amp, pedal and cabinet modelling by the Dunmor Sound engineering team", 25.0f, nullptr },
    { "Artwork by the Dunmor Sound design studio", 25.0f, "https://dunmorsound.example/design" },
    { "dunmorsound.example", 25.0f, "https://dunmorsound.example/" },
    { "Copyright Dunmor Sound. All rights reserved.", 25.0f, nullptr },
    { "VST is a registered trademark of Steinberg Media Technologies GmbH.", 20.0f, nullptr },
};

// The editor as it stands, darkened, from a half-size picture: blurred as much again as the
// design blur alone would.
juce::Image frostedPictureOf (juce::Component& editor)
{
    // Half size leaves a quarter of the pixels to blur; the darkening goes in before the blur.
    auto picture = editor.createComponentSnapshot (editor.getLocalBounds(), true, 0.5f);
    {
        juce::Graphics g (picture);
        g.fillAll (juce::Colours::black.withAlpha (0.66f));
    }
    return ZorvFigma::blurSource (picture);
}
} // namespace

InfoOverlay::InfoOverlay (juce::Component& editor, std::function<float()> designScale)
    : CoveringOverlay (editor), scale (std::move (designScale))
{
    // The picture is taken before this overlay is drawn into it.
    setVisible (false);
    background = frostedPictureOf (editor);
    setVisible (true);

    for (const auto& l : aboutLines)
    {
        // Both kinds are held as plain labels, so layout and painting treat them alike.
        auto label = l.link != nullptr ? std::make_unique<LinkLabel> (l.text, l.link)
                                       : std::make_unique<juce::Label> (juce::String(), l.text);
        label->setJustificationType (juce::Justification::centred);
        label->setColour (juce::Label::textColourId, textColour);
        // Presses outside the links close the page.
        label->setInterceptsMouseClicks (l.link != nullptr, false);
        addAndMakeVisible (*label);
        lines.push_back (std::move (label));
        // Kept index for index with lines; layoutTextComponents reads both with the same index.
        sizes.push_back (l.size);
    }
    footer.setText ("Click anywhere to exit", juce::dontSendNotification);
    footer.setJustificationType (juce::Justification::centred);
    footer.setColour (juce::Label::textColourId, textColour.withAlpha (0.7f));
    footer.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (footer);

    layoutTextComponents();
    setWantsKeyboardFocus (true);
    // The overlay listens to its own keys, and the destructor takes the listener off again.
    addKeyListener (this);
    toFront (true);
    repaint();
}

InfoOverlay::~InfoOverlay()
{
    removeKeyListener (this);
}

void InfoOverlay::resized()
{
    layoutTextComponents();
}

// Works in two passes: the first sets fonts and adds up the heights, the second places the lines
// once the total is known and the block can be centred.
void InfoOverlay::layoutTextComponents()
{
    const float s = scale ? scale() : 1.0f;
    const int w = getWidth();
    // The two cases meet at a width of 280, where both give 200; a narrower editor keeps the 200
    // column.
    const int column = w <= 280 ? 200 : w - 80;
    const int gap = juce::jmax (4, designRound::nearest (5.1 * s));
    const int footerGap = juce::jmax (4, designRound::nearest (10.0 * s));

    std::vector<int> heights;
    int block = 0;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const float height = sizes[i] * s;
        // Text gets 5 percent more than its letter height, so size 40 at scale 1 takes 42 pixels;
        // a spacer takes 18.
        const int h = sizes[i] > 0.0f ? designRound::nearest (1.05 * height) : designRound::nearest (18.0 * s);
        if (sizes[i] > 0.0f)
            lines[i]->setFont (DesignTypefaces::font (height, true));
        heights.push_back (h);
        // Gaps count only between lines, hence none before the first.
        block += h + (i > 0 ? gap : 0);
    }
    const float footerHeight = 18.0f * s;
    footer.setFont (DesignTypefaces::font (footerHeight, false));
    const int footerH = designRound::nearest (1.05 * footerHeight);

    const int left = (w - column) / 2;
    int y = (getHeight() - (block + footerGap + footerH)) / 2;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        lines[i]->setBounds (left, y, column, heights[i]);
        y += heights[i] + gap;
    }
    // The loop has added a gap after the last line too; it is taken back before the wider footer
    // gap is applied.
    footer.setBounds (left, y - gap + footerGap, column, footerH);
}

void InfoOverlay::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (0.66f));
    if (lines.empty())
        return;
    const float s = scale ? scale() : 1.0f;
    // At least 12 pixels stay free on each side: at scale 1 an editor 1000 wide gets a panel of
    // 976.
    const float width = juce::jmin (1160.0f * s, (float) getWidth() - 24.0f);
    // The panel reaches 30 design units beyond the first and last line; the footer is not counted
    // in.
    const float top = (float) lines.front()->getY() - 30.0f * s;
    const float bottom = (float) lines.back()->getBottom() + 30.0f * s;
    const juce::Rectangle<float> panel (((float) getWidth() - width) * 0.5f, top, width, bottom - top);
    ZorvFigma::drawGlass (g, panel, s, background, getLocalBounds().toFloat(), true);
}

void InfoOverlay::mouseDown (const juce::MouseEvent&)
{
    close();
}

void InfoOverlay::close()
{
    leaveParentLater();
}

bool InfoOverlay::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Other keys are reported as unhandled so that they can travel on.
    if (key != juce::KeyPress::escapeKey)
        return false;
    close();
    return true;
}

} // namespace ZorvRevision
