#include "widgets/ZorvFigmaPageButton.h"

#include "widgets/DesignRounding.h"
#include "widgets/ZorvFigmaDrawables.h"
#include "widgets/ZorvFigmaFont.h"

namespace ZorvFigma
{
namespace
{
struct PageIcon
{
    const char* drawable;
    float x, y, w, h; // in units of the button's scale
    float tracking;
};

const PageIcon& iconFor (int kind)
{
    static const PageIcon icons[] {
        { "icon_pedal.svg", 32.63f, 10.8f, 32.4f, 48.9595f, 0.72f },
        { "icon_amp.svg", 21.78f, 10.8f, 55.44f, 48.9598f, 1.44f },
        { "icon_cab.svg", 24.71f, 10.8f, 48.96f, 48.96f, 1.44f },
        { "icon_fx_inner.svg", 39.58f, 25.2f, 20.16f, 20.16f, 2.88f },
        { "icon_post.svg", 26.5f, 10.8f, 46.08f, 48.9595f, 2.16f },
    };
    return icons[kind >= 0 && kind <= postPage ? kind : postPage];
}

void paintCaption (juce::Graphics& g, float s, float opacity, const juce::String& text, juce::Rectangle<float> textBox,
                   float size, float tracking)
{
    g.setColour (juce::Colours::white.withAlpha (opacity));
    g.setFont (font (size, false, tracking, s));
    g.drawText (text, textBox, juce::Justification::centredLeft, false);
}
} // namespace

void paintPageButton (juce::Graphics& g, juce::Rectangle<float> r, int kind, const juce::String& text, bool toggled,
                      bool selected, bool bypassed, bool highlighted, bool down)
{
    const float alpha = bypassed ? 0.22f : selected ? 1.0f : (highlighted || down) ? 0.7f : 0.4f;
    const float lit = selected ? 1.0f : (highlighted || down) ? 0.85f : 0.6f;

    if (kind == midiButton)
    {
        const float s = r.getWidth() / 79.0f;
        const auto icon = designImage ("midi.png");
        if (icon.isValid())
        {
            g.setOpacity (lit);
            g.drawImage (icon, { r.getX() + 10.0f * s, r.getY() + 10.0f * s, 59.0f * s, 59.0f * s });
            g.setOpacity (1.0f);
        }
        paintCaption (g, s, lit, text,
                      { r.getX() + 18.5f * s, r.getY() + 80.22f * s + 0.2805f * s, 3000.0f, 18.989f * s }, 17.0f, 1.7f);
        return;
    }

    if (kind == tunerButton)
    {
        const float s = r.getWidth() / 66.0f;
        const auto icon = designImage ("tuning_fork.png");
        if (icon.isValid())
        {
            juce::Graphics::ScopedSaveState save (g);
            g.reduceClipRegion (designRound::nearest (r.getX() + 10.0f * s), designRound::nearest (r.getY() + 8.0f * s),
                                designRound::nearest (46.0f * s), designRound::nearest (42.0f * s));
            g.setOpacity (lit);
            g.drawImage (icon, { r.getX() + 4.0f * s, r.getY(), 58.0f * s, 58.0f * s });
        }
        paintCaption (g, s, lit, text,
                      { r.getX() + 8.0f * s, r.getY() + 62.0f * s + 0.2376f * s, 3000.0f, 16.0848f * s }, 14.4f, 0.0f);
        return;
    }

    const float s = r.getWidth() / 99.0f;
    if (toggled)
    {
        const auto q = r.reduced (0.9f * s);
        g.setColour (juce::Colours::white.withAlpha (0.018f));
        g.fillRoundedRectangle (q, 4.5f * s);
        g.setColour (juce::Colours::white.withAlpha (0.6f));
        g.drawRoundedRectangle (q, 4.5f * s, 1.8f * s);
    }
    const auto& icon = iconFor (kind);
    if (kind == fxPage)
    {
        const auto frame = juce::Rectangle<float> (r.getX() + 33.28f * s, r.getY() + 10.8f * s, 32.693f * s, 48.96f * s)
                               .reduced (0.691f * s);
        g.setColour (juce::Colours::white.withAlpha (alpha));
        g.drawRoundedRectangle (frame, 4.32f * s, 1.382f * s);
    }
    svg (icon.drawable, true).draw (g, { r.getX() + icon.x * s, r.getY() + icon.y * s, icon.w * s, icon.h * s }, alpha);
    g.setColour (juce::Colours::white.withAlpha (alpha));
    g.setFont (font (14.4f, selected, icon.tracking, s));
    g.drawText (text,
                juce::Rectangle<float> (r.getX() + r.getWidth() * 0.5f - 1500.0f, r.getY() + 71.64f * s + 0.2376f * s,
                                        3000.0f, 16.0848f * s),
                juce::Justification::centred, false);
}
} // namespace ZorvFigma
